/*
 * Connects animation tracks to the objects they move and writes sampled values to them. BindTrack
 * does the lookups by path and by component once, and ApplyTrackValue then uses the stored result
 * for each value. Objects and components are held through Ref, so a binding can outlive its target
 * and simply stop having an effect. The track itself is held by plain pointer and must outlive the
 * binding.
 */
#include "platform/animation/track_binding.h"

#include "platform/object/rect_transform.h"

namespace plumage {

GameObject* FindTrackTarget(GameObject& root, const std::string& path) {
    return path.empty() ? &root : root.Find(path);
}

// Returns the component and not its ColorTarget side, because BindTrack needs a Component to hold
// in a Ref. Destroyed components can still be in the list and are skipped.
Component* FindColorTarget(const GameObject& go) {
    for (auto& c : go.components())
        if (!c->destroyed() && dynamic_cast<ColorTarget*>(c.get())) return c.get();
    return nullptr;
}

Component* FindBlendShapeTarget(const GameObject& go) {
    for (auto& c : go.components())
        if (!c->destroyed() && dynamic_cast<BlendShapeTarget*>(c.get())) return c.get();
    return nullptr;
}

BoundTrack BindTrack(GameObject& root, const AnimationTrack& track) {
    BoundTrack b;
    b.track = &track;
    GameObject* target = FindTrackTarget(root, track.path);
    // The track is already set at this point, but the empty target is enough to make
    // ApplyTrackValue do nothing.
    if (!target) return b;
    b.target = Ref<GameObject>(target);
    if (track.property == AnimatedProperty::Alpha) {
        if (Component* owner = FindColorTarget(*target)) {
            b.colorOwner = Ref<Component>(owner);
            b.color = dynamic_cast<ColorTarget*>(owner);
        }
    } else if (track.property == AnimatedProperty::BlendShape) {
        if (Component* owner = FindBlendShapeTarget(*target)) {
            b.colorOwner = Ref<Component>(owner);
            b.shapes = dynamic_cast<BlendShapeTarget*>(owner);
        }
    }
    return b;
}

void ApplyTrackValue(const BoundTrack& bound, const TrackValue& value) {
    GameObject* go = bound.target.get();
    if (!go || !bound.track) return;
    Transform& t = go->transform();
    const float* v = value.v;
    switch (bound.track->property) {
        case AnimatedProperty::Position:
            if (auto* rt = dynamic_cast<RectTransform*>(&t)) {
                rt->SetAnchoredPosition({v[0], v[1]});
                // The z is written after the anchored position, with x and y read back, so that
                // only the depth changes.
                if (value.count == 3)
                    rt->SetLocalPosition({rt->localPosition().x, rt->localPosition().y, v[2]});
            } else {
                t.SetLocalPosition({v[0], v[1], value.count == 3 ? v[2] : t.localPosition().z});
            }
            break;
        case AnimatedProperty::Scale:
            if (value.count == 1)
                t.SetLocalScale({v[0], v[0], v[0]});
            else
                t.SetLocalScale({v[0], v[1], value.count == 3 ? v[2] : t.localScale().z});
            break;
        case AnimatedProperty::Rotation:
            if (value.count == 1)
                t.SetLocalEulerAngles({t.localEulerAngles().x, t.localEulerAngles().y, v[0]});
            else
                t.SetLocalEulerAngles({v[0], v[1], v[2]});
            break;
        case AnimatedProperty::Alpha:
            // The owner is tested before the raw pointer is used, since the pointer alone cannot
            // show that its component is gone.
            if (bound.colorOwner && bound.color) {
                // The current colour is read back first, so the fade changes alpha and keeps the
                // tint.
                Color c = bound.color->GetColor();
                c.a = Clamp01(v[0]);
                bound.color->SetColor(c);
            }
            break;
        case AnimatedProperty::BlendShape:
            // The index comes from the file and is held against the component's own count at each
            // write; one past the end is ignored.
            if (bound.colorOwner && bound.shapes &&
                bound.track->index < bound.shapes->blendShapeTargetCount())
                bound.shapes->SetBlendShapeWeight(bound.track->index, v[0]);
            break;
        case AnimatedProperty::Active:
            go->SetActive(v[0] >= 0.5f);
            break;
    }
}

}  // namespace plumage
