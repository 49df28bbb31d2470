#pragma once

namespace plumage {

void RegisterAdsTypes();

}  // namespace plumage
