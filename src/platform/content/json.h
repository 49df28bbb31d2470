#pragma once
#include <nlohmann/json.hpp>

namespace plumage {

// Content files keep their key order, so dumps read like the files they came from.
using Json = nlohmann::ordered_json;

}  // namespace plumage
