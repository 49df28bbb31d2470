/*
 * Swaps the two camera icons when an animation calls one of the registered operations, looking
 * them up by path in the scene on each call.
 */
#include "photo/animation_events.h"

#include "platform/base/log.h"
#include "platform/content/fields.h"
#include "platform/object/game_object.h"
#include "platform/object/world.h"

namespace plumage {

void AnimationEvents::Describe(Fields<AnimationEvents>& f) {
    f.Operation("SelfieCamera", &AnimationEvents::SelfieCamera);
    f.Operation("RearCamera", &AnimationEvents::RearCamera);
}

void AnimationEvents::ShowIcons(bool selfie) {
    GameObject* canvas = World::Instance().Find("Canvas");
    GameObject* icon = canvas ? canvas->Find("AnimationHolder/BottomUI/ChangeCamera/Icon") : nullptr;
    GameObject* icon2 = canvas ? canvas->Find("AnimationHolder/BottomUI/ChangeCamera/Icon2") : nullptr;
    // Both icons must be found before either changes, so a missing one leaves the display as it
    // was.
    if (!icon || !icon2) {
        Log::Error(
            "AnimationEvents: \"Canvas/AnimationHolder/BottomUI/ChangeCamera/Icon\" or \"Icon2\" is missing");
        return;
    }
    // Opposite values keep exactly one icon switched on: Icon2 for selfie, Icon for rear.
    icon2->SetActive(selfie);
    icon->SetActive(!selfie);
}

void AnimationEvents::SelfieCamera() { ShowIcons(true); }
void AnimationEvents::RearCamera() { ShowIcons(false); }

}  // namespace plumage
