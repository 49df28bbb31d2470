#pragma once

namespace plumage {

void RegisterUiTypes();

}  // namespace plumage
