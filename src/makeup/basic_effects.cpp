/*
 * Small effects that scenes attach to objects: destroying, fading, switching drag and physics,
 * stepping an animator's "Counter" and walking through a group of items. The animator effects read
 * the current integer and write it back changed by one. Fades run as a routine on the component,
 * taking their image and step from its fields. The group manager keeps its place in `counter` and
 * raises an event when it passes the last item.
 */
#include "makeup/basic_effects.h"

#include "makeup/item_drag.h"
#include "platform/animation/animator.h"
#include "platform/base/log.h"
#include "platform/content/fields.h"
#include "platform/object/game_object.h"
#include "platform/object/world.h"
#include "platform/physics2d/collider2d.h"
#include "platform/physics2d/rigidbody2d.h"
#include "platform/ui/image.h"

namespace plumage {

void OtherBasicEffects::Describe(Fields<OtherBasicEffects>& f) {
    f.Field("tempAnimCounter", &OtherBasicEffects::tempAnimCounter);
    f.Field("tmpImage", &OtherBasicEffects::tmpImage);
    f.Field("tmpColor", &OtherBasicEffects::tmpColor);
    f.Operation("Effect_Destroy", &OtherBasicEffects::Effect_Destroy);
    f.Operation("Effect_EnableDragableItem", &OtherBasicEffects::Effect_EnableDragableItem);
    f.Operation("Effect_PlayAnimation", &OtherBasicEffects::Effect_PlayAnimation);
    f.Operation("Effect_StopAnimation", &OtherBasicEffects::Effect_StopAnimation);
    f.Operation("IncreaseAnimatorCounter", &OtherBasicEffects::IncreaseAnimatorCounter);
    f.Operation("Effect_SoftAppear", &OtherBasicEffects::Effect_SoftAppear);
    f.Operation("Effect_SoftDisappear", &OtherBasicEffects::Effect_SoftDisappear);
}

void OtherBasicEffects::Effect_Destroy() { World::Instance().Destroy(&gameObject()); }

// The drag flag and its target colliders need an ItemDrag, but the object's own collider and body
// are switched with or without one.
void OtherBasicEffects::Effect_EnableDragableItem(bool enabled) {
    if (ItemDrag* drag = gameObject().GetComponent<ItemDrag>()) {
        drag->isDraggable = enabled;
        for (const Ref<Collider2D>& t : drag->targets)
            if (Collider2D* c = t.get()) c->SetEnabled(enabled);
    }
    if (auto* c = gameObject().GetComponent<Collider2D>()) c->SetEnabled(enabled);
    if (auto* body = gameObject().GetComponent<Rigidbody2D>()) body->SetSimulated(enabled);
}

void OtherBasicEffects::Effect_PlayAnimation(std::string animStateName) {
    if (Animator* a = gameObject().GetComponent<Animator>()) a->Play(std::move(animStateName));
}

// Starts from the animator's own value, not from tempAnimCounter, so changes made elsewhere are
// counted; the field just keeps the last result.
void OtherBasicEffects::IncreaseAnimatorCounter() {
    Animator* a = gameObject().GetComponent<Animator>();
    if (!a) return;
    tempAnimCounter = a->GetInteger("Counter") + 1;
    a->SetInteger("Counter", tempAnimCounter);
}

// `ammount` is the alpha added per fixed step, not a duration: 0.25 takes the image from 0 to 1 in
// four steps. The object is activated before StartRoutine because a routine needs an active object
// to run on.
void OtherBasicEffects::Effect_SoftAppear(float ammount) {
    tmpImage = Ref<Image>(gameObject().GetComponent<Image>());
    if (!tmpImage) return;
    tmpImage->SetColor({1, 1, 1, 0});
    tmpColor = {0, 0, 0, ammount};
    gameObject().SetActive(true);
    StartRoutine(FadeC(true));
}

// Starts from opaque white whatever the colour was, and `ammount` is the alpha taken away per
// fixed step. FadeC deactivates the object at the end.
void OtherBasicEffects::Effect_SoftDisappear(float ammount) {
    tmpImage = Ref<Image>(gameObject().GetComponent<Image>());
    if (!tmpImage) return;
    tmpImage->SetColor({1, 1, 1, 1});
    tmpColor = {0, 0, 0, ammount};
    gameObject().SetActive(true);
    StartRoutine(FadeC(false));
}

// Uses only the alpha of tmpColor, as the step size. With a step of zero or less it returns before
// the loop and before the final deactivation, so a disappearing object stays active and opaque.
Routine OtherBasicEffects::FadeC(bool appear) {
    co_await Wait::EndOfFrame();
    // Nothing to fade by would never end.
    if (tmpColor.a <= 0) co_return;
    // The image is fetched from the reference again on each pass, since it may be gone after a
    // wait; the loop then ends.
    while (Image* image = tmpImage.get()) {
        if (appear ? image->color().a >= 1 : image->color().a <= 0) break;
        Color c = image->color();
        c.a += appear ? tmpColor.a : -tmpColor.a;
        image->SetColor(c);
        co_await Wait::FixedStep();
    }
    if (!appear) {
        // Full alpha is restored so that the image is visible when the object is next activated.
        if (Image* image = tmpImage.get()) image->SetColor({1, 1, 1, 1});
        gameObject().SetActive(false);
    }
}

void BasicEffects_AnimatorStateManager::Describe(Fields<BasicEffects_AnimatorStateManager>& f) {
    f.Field("anim", &BasicEffects_AnimatorStateManager::anim);
    f.Operation("Effect_IncreaseStateCounter",
                &BasicEffects_AnimatorStateManager::Effect_IncreaseStateCounter);
    f.Operation("Effect_DecreaseStateCounter",
                &BasicEffects_AnimatorStateManager::Effect_DecreaseStateCounter);
}

// An animator set in the scene wins over one on the same object. With neither, the error is logged
// here and the counter effects do nothing.
void BasicEffects_AnimatorStateManager::Start() {
    if (!anim) anim = Ref<Animator>(gameObject().GetComponent<Animator>());
    if (!anim)
        Log::Error("BasicEffects_AnimatorStateManager on '" + gameObject().Path() +
                   "': no animation controller is set or attached");
}

void BasicEffects_AnimatorStateManager::Effect_IncreaseStateCounter() {
    if (Animator* a = anim.get()) a->SetInteger("Counter", a->GetInteger("Counter") + 1);
}

void BasicEffects_AnimatorStateManager::Effect_DecreaseStateCounter() {
    if (Animator* a = anim.get()) a->SetInteger("Counter", a->GetInteger("Counter") - 1);
}

void BasicEffects_ItemGroupManager::Describe(Fields<BasicEffects_ItemGroupManager>& f) {
    f.Field("items", &BasicEffects_ItemGroupManager::items);
    f.Field("finishedGroupOfItems", &BasicEffects_ItemGroupManager::finishedGroupOfItems);
    f.Field("counter", &BasicEffects_ItemGroupManager::counter);
    f.Operation("SetCounterToZero", &BasicEffects_ItemGroupManager::SetCounterToZero);
    f.Operation("SetCounterToMax", &BasicEffects_ItemGroupManager::SetCounterToMax);
    f.Operation("Effect_ActivateOneByOneForward",
                &BasicEffects_ItemGroupManager::Effect_ActivateOneByOneForward);
    f.Operation("Effect_DeactivateOneByOneForward",
                &BasicEffects_ItemGroupManager::Effect_DeactivateOneByOneForward);
}

// Null has two causes: an index outside the list, which is logged, or an empty entry, which is
// not.
GameObject* BasicEffects_ItemGroupManager::Item(int32_t index) const {
    if (index < 0 || index >= int32_t(items.size())) {
        Log::Write("Group of items: no item at " + std::to_string(index));
        return nullptr;
    }
    return items[size_t(index)].get();
}

// `counter` is the position of the current item; the call moves on and activates the next. With
// three items and counter 1, item 2 is activated; the following call makes counter 3 and raises
// the event. Further calls raise it again, as any counter past the end takes that branch. The
// previous item stays active unless it is destroyed.
void BasicEffects_ItemGroupManager::Effect_ActivateOneByOneForward(bool destroyPrevious) {
    if (destroyPrevious)
        if (GameObject* g = Item(counter)) World::Instance().Destroy(g);
    counter += 1;
    Log::Write("Counter: " + std::to_string(counter) + " List count: " + std::to_string(items.size()));
    if (counter < int32_t(items.size())) {
        if (GameObject* g = Item(counter)) g->SetActive(true);
    } else {
        finishedGroupOfItems.Invoke();
        Log::Write("Group of items finished");
    }
}

// Acts on the current item before moving on, unlike the activating version, which acts on the
// next. With three items, the call at counter 2 deactivates the last one and raises the event. The
// equality test means later calls do not raise it again until the counter is set back.
void BasicEffects_ItemGroupManager::Effect_DeactivateOneByOneForward(bool destroyPrevious) {
    if (GameObject* g = Item(counter)) {
        g->SetActive(false);
        if (destroyPrevious) World::Instance().Destroy(g);
    }
    counter += 1;
    if (counter == int32_t(items.size())) finishedGroupOfItems.Invoke();
}

}  // namespace plumage
