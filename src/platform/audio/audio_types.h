#pragma once

namespace plumage {

void RegisterAudioTypes();

}  // namespace plumage
