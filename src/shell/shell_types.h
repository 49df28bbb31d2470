#pragma once

namespace plumage {

void RegisterShellTypes();

}  // namespace plumage
