#pragma once
#include "platform/content/data_asset.h"
#include "platform/content/type_info.h"
#include "platform/object/game_object.h"

namespace plumage {

// The JSON views of the world that automation prints. Objects waiting for
// destruction are left out: they are gone at the end of the frame.

// {name, active, components: [type names], children: [...]}
Json ObjectTreeJson(const GameObject& go);
// {scene, roots: [...], surviving: [...]}: every root of the active and surviving scenes.
Json WorldTreeJson();
// {name, path, active, activeInHierarchy, components: [{type, enabled?, fields}]}, then what
// drawing shows: screenRect (interface rectangles), text, image, interactable (buttons).
Json ObjectDetailJson(const GameObject& go);
// The described fields of a component ({} when its type has no description).
Json ComponentFieldsJson(const Component& c);
// {name, path, type, fields}
Json DataAssetJson(const DataAsset& asset);
// Current preferences, key -> value; numbers as JSON numbers.
Json PrefsJson();
// One line of JSON; bad UTF-8 in a text is replaced instead of failing the dump.
std::string JsonLine(const Json& j);

}  // namespace plumage
