/*
 * Declares three scene behaviours with small visual effects: one plays animations and fades, one
 * steps an animator's state counter up and down, and one shows or hides a group of items one at a
 * time. Each keeps its state in its own public fields, so instances on different objects do not
 * affect each other. The group manager's place is a single counter that its inline methods set to
 * either end of the list.
 */
#pragma once
#include <string>
#include <vector>

#include "platform/base/color.h"
#include "platform/content/action_list.h"
#include "platform/object/component.h"
#include "platform/object/ref.h"
#include "platform/object/routine.h"

namespace plumage {

template <typename T>
class Fields;
class Animator;
class GameObject;
class Image;

// Feedback the scene binds to the tools' and targets' events.
class OtherBasicEffects : public Behaviour {
   public:
    static constexpr const char* kTypeName = "OtherBasicEffects";
    static void Describe(Fields<OtherBasicEffects>& f);

    int32_t tempAnimCounter = 0;
    Ref<Image> tmpImage;
    Color tmpColor;

    void Effect_Destroy();
    void Effect_EnableDragableItem(bool enabled);
    void Effect_PlayAnimation(std::string animStateName);
    void Effect_StopAnimation() {}
    void IncreaseAnimatorCounter();
    void Effect_SoftAppear(float ammount);
    void Effect_SoftDisappear(float ammount);

   private:
    Routine FadeC(bool appear);
};

class BasicEffects_AnimatorStateManager : public Behaviour {
   public:
    static constexpr const char* kTypeName = "BasicEffects_AnimatorStateManager";
    static void Describe(Fields<BasicEffects_AnimatorStateManager>& f);

    Ref<Animator> anim;

    void Start() override;
    void Effect_IncreaseStateCounter();
    void Effect_DecreaseStateCounter();
};

class BasicEffects_ItemGroupManager : public Behaviour {
   public:
    static constexpr const char* kTypeName = "BasicEffects_ItemGroupManager";
    static void Describe(Fields<BasicEffects_ItemGroupManager>& f);

    std::vector<Ref<GameObject>> items;
    ActionList finishedGroupOfItems;
    int32_t counter = 0;

    void Start() override { counter = 0; }
    void SetCounterToZero() { counter = 0; }
    // The counter is a zero-based index, so four items give 3. An empty group gives -1, which is
    // no valid index.
    void SetCounterToMax() { counter = int32_t(items.size()) - 1; }
    // Past the end of the group these touch no item (logged).
    void Effect_ActivateOneByOneForward(bool destroyPrevious);
    void Effect_DeactivateOneByOneForward(bool destroyPrevious);

   private:
    GameObject* Item(int32_t index) const;
};

}  // namespace plumage
