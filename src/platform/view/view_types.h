#pragma once

namespace plumage {

void RegisterViewTypes();

}  // namespace plumage
