#pragma once
// clang-format off
// An animator controller: the states, parameters and transitions that an Animator
// plays, authored as content/animators/<path>.json and named "animator:<path>".
//
// {
//   "parameters": [{"name": "IsOpen", "type": "bool", "default": false},  // "bool" | "int" | "trigger"
//                  {"name": "Page", "type": "int", "default": 0},
//                  {"name": "Close", "type": "trigger"}],
//   "defaultState": "Closed",            // optional: the first state
//   "states": [{
//     "name": "Open",
//     "length": 0.5,                     // seconds; optional: the last key or event time
//     "loop": false, "speed": 1,         // optional; speed 0 or more
//     "tracks": [{
//       "path": "Body",                  // below the animator's object; "" (or absent): the object itself
//       "property": "position",          // "position" | "scale" | "rotation" | "alpha" | "active"
//                                        // | "blendShapeWeights[i]"
//       "keys": [{"t": 0, "value": [0, -600], "ease": "out"},
//                {"t": 0.5, "value": [0, 0]}]
//     }],
//     "events": [{"t": 0.5, "call": "Menu.ResetObject", "arg": "optional constant"}]
//   }],
//   "transitions": [{"from": "Closed",   // a state name or "Any"
//                    "to": "Open",
//                    "conditions": [{"param": "IsOpen", "mode": "if"}],
//                    "exitTime": null}]  // normalized time of "from" that must be reached first
// }
//
// Values by property: position [x, y] or [x, y, z] (anchoredPosition on a RectTransform,
// with z going to its localPosition.z; localPosition otherwise); scale a number (all
// axes), [x, y] or [x, y, z]; rotation a number (degrees about z) or [x, y, z]; alpha a
// number (the alpha of the target's ColorTarget); active true or false; blendShapeWeights[i]
// a number 0..100, the weight of blend shape i of the target's SkinnedMeshRenderer (also written
// "SkinnedMeshRenderer.blendShapeWeights[i]").
// A key's "ease" ("linear" by default, "in", "out", "inOut" quadratic, or "step" to hold
// the key's value) shapes the stretch from that key to the next; "active" always steps.
// Key and event times are seconds from the state's start and lie within its length.
// Condition modes: "if" / "ifNot" for bools, "if" for triggers (consumed by the
// transition that takes them); "equals" / "notEqual" / "greater" / "less" with a
// whole "value" for ints. A transition from "Any" needs at least one condition.
// Events call Component.Operation on the animator's own object with the optional
// constant; the component type must be registered before the file loads.
// A non-looping state that has reached its end has written its last pose and stops
// writing, so the game may move those objects afterwards.
// clang-format on
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/action_arg.h"
#include "platform/content/assets.h"
#include "platform/content/type_info.h"

namespace plumage {

enum class AnimatorParamType { Bool, Int, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParamType type = AnimatorParamType::Bool;
    int defaultValue = 0;  // bools and triggers: 0 or 1
};

enum class AnimatedProperty { Position, Scale, Rotation, Alpha, Active, BlendShape };
enum class Ease { Linear, In, Out, InOut, Step };

// One to three numbers; a bool is 0 or 1.
struct TrackValue {
    float v[3] = {0, 0, 0};
    int count = 1;
};

struct AnimationKey {
    float t = 0;  // seconds
    TrackValue value;
    Ease ease = Ease::Linear;  // towards the next key
};

struct AnimationTrack {
    std::string path;  // below the animator's object; "" is the object itself
    AnimatedProperty property = AnimatedProperty::Position;
    int index = 0;                   // blend shape tracks: which weight
    std::vector<AnimationKey> keys;  // ascending t, all of one shape
};

struct AnimationEvent {
    float t = 0;  // seconds
    std::string component;
    std::string operation;
    ActionArg arg;
};

struct AnimatorState {
    std::string name;
    float length = 0;  // seconds
    bool loop = false;
    float speed = 1;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;  // ascending t
};

enum class ConditionMode { If, IfNot, Equals, NotEqual, Greater, Less };

struct TransitionCondition {
    int parameter = 0;  // index into the controller's parameters
    ConditionMode mode = ConditionMode::If;
    int value = 0;  // ints only
};

struct AnimatorTransition {
    static constexpr int kAnyState = -1;
    int from = kAnyState;  // state index or kAnyState
    int to = 0;
    std::vector<TransitionCondition> conditions;
    std::optional<float> exitTime;  // normalized time of the current state
};

class AnimatorController {
   public:
    static constexpr const char* kAssetKind = "animator";  // "animator:ui/pop_up"
    std::string displayName;                               // the file, for messages
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    int defaultState = -1;  // -1 only when there are no states

    // Index or -1.
    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;

    // Builds a controller from its JSON; bad content logs one error naming the
    // place and gives an empty controller.
    static std::shared_ptr<AnimatorController> FromJson(const Json& j, const std::string& displayName);
    // The same, throwing ContentError.
    static std::shared_ptr<AnimatorController> Parse(const Json& j, const std::string& displayName);

    // Animators report missing track targets once per controller, not per object or frame.
    mutable bool missingTargetsReported = false;
};

// "animator:ui/pop_up" is content/animators/ui/pop_up.json (the asset loader of its kind).
std::shared_ptr<AnimatorController> LoadAnimatorController(std::string_view relativePath);

}  // namespace plumage
