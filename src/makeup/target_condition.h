#pragma once
#include <cstdint>
#include <vector>

#include "platform/content/action_list.h"
#include "platform/object/component.h"
#include "platform/object/ref.h"

namespace plumage {

template <typename T>
class Fields;
class Image;
class ItemDrag;

enum class EEffectTriggerEnum : int32_t { OnTriggerEnter = 0, OnTriggerStay = 1, OnRub = 2 };
enum class ETargetDoneGood : int32_t { UnderDone = 0, DoneGood = 1, OverDone = 2 };

// A target area's rule for when a dragged tool has done its work there.
class TargetConditionBase : public Behaviour {
   public:
    static void Describe(Fields<TargetConditionBase>& f);

    bool countTarget = true;  // a done target counts toward the tool's targetsToBeDone
    EEffectTriggerEnum effectTriggerEnum = EEffectTriggerEnum::OnTriggerEnter;
    ActionList event_TargetDone;

    virtual void TargetCondition() = 0;
    virtual void TargetEffects_Start();
    virtual void TargetEffects_Stop();

    // The tool working this target hears event_TargetDone through these.
    void AddDoneListener(ItemDrag* drag);
    void RemoveDoneListener(ItemDrag* drag);

   protected:
    // Raises event_TargetDone, then tells the tools; over copies, so a listener may leave meanwhile.
    void RaiseTargetDone();

   private:
    std::vector<Ref<ItemDrag>> doneListeners_;
};

class TargetCondition_DragToPlace : public TargetConditionBase {
   public:
    static constexpr const char* kTypeName = "TargetCondition_DragToPlace";
    static void Describe(Fields<TargetCondition_DragToPlace>& f);
    void Start() override;
    void TargetCondition() override;
};

// Each evaluation makes the target's image more opaque (FadeIn) or more transparent (FadeOut).
class TargetCondition_Fade : public TargetConditionBase {
   public:
    float fadeAmount = 0;  // thousandths of alpha per evaluation
    Ref<Image> targetImage;
    bool targetDone = false;
    void Start() override;
    void TargetCondition() override;

   protected:
    explicit TargetCondition_Fade(bool in) : in_(in) {}
    template <typename T>
    static void DescribeFade(Fields<T>& f);

   private:
    bool in_;
};

class TargetCondition_FadeIn : public TargetCondition_Fade {
   public:
    static constexpr const char* kTypeName = "TargetCondition_FadeIn";
    static void Describe(Fields<TargetCondition_FadeIn>& f);
    TargetCondition_FadeIn() : TargetCondition_Fade(true) {}
};

class TargetCondition_FadeOut : public TargetCondition_Fade {
   public:
    static constexpr const char* kTypeName = "TargetCondition_FadeOut";
    static void Describe(Fields<TargetCondition_FadeOut>& f);
    TargetCondition_FadeOut() : TargetCondition_Fade(false) {}
};

class TargetCondition_FinishAfterPeriodOfTime : public TargetConditionBase {
   public:
    static constexpr const char* kTypeName = "TargetCondition_FinishAfterPeriodOfTime";
    static void Describe(Fields<TargetCondition_FinishAfterPeriodOfTime>& f);
    float periodOfTime = 0;  // seconds of evaluation
    float timer = 0;
    bool targetDone = false;
    void Start() override;
    void TargetCondition() override;
};

// Done only when the tool leaves between minTime and maxTime of evaluation; later fails it.
class TargetCondition_RightAmountOfTime : public TargetConditionBase {
   public:
    static constexpr const char* kTypeName = "TargetCondition_RightAmountOfTime";
    static void Describe(Fields<TargetCondition_RightAmountOfTime>& f);
    float minTime = 0, maxTime = 0;  // seconds
    ActionList event_BecameGoodDone, event_BecameOverDone, event_TargetFail;
    float timer = 0;
    ETargetDoneGood tgd = ETargetDoneGood::UnderDone;
    bool goodDoneFlag = false, overDoneFlag = false;
    void Start() override;
    void TargetCondition() override;
    void TargetEffects_Stop() override;
};

}  // namespace plumage
