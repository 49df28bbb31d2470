#pragma once
#include <string>

#include "platform/animation/animator_controller.h"
#include "platform/animation/blend_shape_target.h"
#include "platform/animation/color_target.h"
#include "platform/object/game_object.h"
#include "platform/object/ref.h"

namespace plumage {

// A track of the playing state tied to the object it moves.
struct BoundTrack {
    const AnimationTrack* track = nullptr;
    Ref<GameObject> target;
    Ref<Component> colorOwner;           // alpha and blend shape tracks: the component they move
    ColorTarget* color = nullptr;        // valid while colorOwner is
    BlendShapeTarget* shapes = nullptr;  // blend shape tracks: valid while colorOwner (its owner) is
};

// The object a track path names below `root` ("" is root itself), or nullptr.
GameObject* FindTrackTarget(GameObject& root, const std::string& path);
// The first live component of `go` that has a colour, or nullptr.
Component* FindColorTarget(const GameObject& go);

// The first live component of `go` with blend shapes, or nullptr.
Component* FindBlendShapeTarget(const GameObject& go);

// Resolves a track against the animator's object; a missing target stays empty.
BoundTrack BindTrack(GameObject& root, const AnimationTrack& track);
// Writes a sampled value to the bound target; does nothing once the target is gone.
void ApplyTrackValue(const BoundTrack& bound, const TrackValue& value);

}  // namespace plumage
