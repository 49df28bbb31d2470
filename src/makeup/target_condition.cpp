/*
 * Decides when a dragged tool has finished with a target area: on placement, at a fade limit,
 * after a set time or inside a time window. One call of TargetCondition is one evaluation; it
 * moves the rule's alpha or timer on and, once the rule is met, goes through RaiseTargetDone,
 * which fires the configured actions and then tells the registered tools. The time window differs:
 * its evaluations only grade the work, and TargetEffects_Stop delivers the verdict and resets it.
 * Both timers grow by the fixed time step per call, so they measure evaluations rather than
 * wall-clock time.
 */
#include "makeup/target_condition.h"

#include <algorithm>
#include <sstream>

#include "makeup/item_drag.h"
#include "platform/base/log.h"
#include "platform/base/time.h"
#include "platform/content/fields.h"
#include "platform/object/game_object.h"
#include "platform/physics2d/collider2d.h"
#include "platform/ui/image.h"

namespace plumage {
namespace {

// Stream formatting drops trailing zeros: 0.5 gives "0.5", where std::to_string would give
// "0.500000".
std::string Number(float v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// Only reports the setting: both Start methods ignore the result, and the trigger stays as
// configured.
bool CheckTimedTrigger(const TargetConditionBase& c) {
    if (c.effectTriggerEnum != EEffectTriggerEnum::OnTriggerEnter) return true;
    Log::Error("effectTriggerEnum should be set OnTriggerStay or OnRub for this effect");
    return false;
}

}  // namespace

void TargetConditionBase::Describe(Fields<TargetConditionBase>& f) {
    f.Field("countTarget", &TargetConditionBase::countTarget);
    f.Field("effectTriggerEnum", &TargetConditionBase::effectTriggerEnum);
    f.Field("event_TargetDone", &TargetConditionBase::event_TargetDone);
}

void TargetConditionBase::TargetEffects_Start() { Log::Write("TargetEffects_Start"); }
void TargetConditionBase::TargetEffects_Stop() { Log::Write("TargetEffects_Stop"); }

void TargetConditionBase::AddDoneListener(ItemDrag* drag) { doneListeners_.emplace_back(drag); }

// Takes out the first match only, so a tool added twice needs two removals.
void TargetConditionBase::RemoveDoneListener(ItemDrag* drag) {
    auto it = std::find_if(doneListeners_.begin(), doneListeners_.end(),
                           [drag](const Ref<ItemDrag>& r) { return r.get() == drag; });
    if (it != doneListeners_.end()) doneListeners_.erase(it);
}

void TargetConditionBase::RaiseTargetDone() {
    event_TargetDone.Invoke();
    // Copied after the event's actions have run, so tools they add or remove are already accounted
    // for. A tool removed during the loop is still in the copy and still gets its call, provided
    // its Ref resolves.
    const std::vector<Ref<ItemDrag>> now = doneListeners_;
    for (const Ref<ItemDrag>& d : now)
        if (ItemDrag* drag = d.get()) drag->TargetDone(*this);
}

void TargetCondition_DragToPlace::Describe(Fields<TargetCondition_DragToPlace>& f) {
    f.Inherit<TargetConditionBase>();
}
// Overrides whatever trigger the content has set.
void TargetCondition_DragToPlace::Start() { effectTriggerEnum = EEffectTriggerEnum::OnTriggerEnter; }
// There is no done flag here, so each evaluation raises the event again.
void TargetCondition_DragToPlace::TargetCondition() { RaiseTargetDone(); }

template <typename T>
void TargetCondition_Fade::DescribeFade(Fields<T>& f) {
    f.template Inherit<TargetConditionBase>();
    // &T::fadeAmount has the base class's member type, because the field is declared in
    // TargetCondition_Fade; the cast turns it into a member of T, matching Fields<T>.
    f.Field("fadeAmount", static_cast<float T::*>(&T::fadeAmount));
    f.Field("targetImage", static_cast<Ref<Image> T::*>(&T::targetImage));
    f.Field("targetDone", static_cast<bool T::*>(&T::targetDone));
}
void TargetCondition_FadeIn::Describe(Fields<TargetCondition_FadeIn>& f) { DescribeFade(f); }
void TargetCondition_FadeOut::Describe(Fields<TargetCondition_FadeOut>& f) { DescribeFade(f); }

void TargetCondition_Fade::Start() {
    targetImage = Ref<Image>(gameObject().GetComponent<Image>());
    if (!targetImage) Log::Error("Image component is missing!");
}

void TargetCondition_Fade::TargetCondition() {
    if (targetDone) return;
    Image* image = gameObject().GetComponent<Image>();
    if (!image) return;
    const float a = image->color().a;
    // The alpha is tested before it is changed, so the step that reaches the limit does not finish
    // the target; the next evaluation does. With fadeAmount 50 a fade-in adds 0.05 per call:
    // roughly 20 calls from 0 to 1, then one more to finish.
    if (in_ ? a < 1 : a > 0) {
        Color c = image->color();
        c.a += (in_ ? 1 : -1) * fadeAmount / 1000;
        image->SetColor(c);
        return;
    }
    Log::Write("Aplha limit reached: " + Number(a));
    // Set before the listeners run, so an evaluation they trigger returns at the top instead of
    // finishing twice.
    targetDone = true;
    if (auto* c = gameObject().GetComponent<Collider2D>()) c->SetEnabled(false);
    RaiseTargetDone();
}

void TargetCondition_FinishAfterPeriodOfTime::Describe(Fields<TargetCondition_FinishAfterPeriodOfTime>& f) {
    f.Inherit<TargetConditionBase>();
    f.Field("periodOfTime", &TargetCondition_FinishAfterPeriodOfTime::periodOfTime);
    f.Field("timer", &TargetCondition_FinishAfterPeriodOfTime::timer);
    f.Field("targetDone", &TargetCondition_FinishAfterPeriodOfTime::targetDone);
}
void TargetCondition_FinishAfterPeriodOfTime::Start() { CheckTimedTrigger(*this); }
void TargetCondition_FinishAfterPeriodOfTime::TargetCondition() {
    if (targetDone) return;
    // As with the fade, the call that brings timer up to periodOfTime still returns here, and the
    // following one raises the event. A period of 0 finishes on the first call.
    if (timer < periodOfTime) {
        timer += Time::fixedDeltaTime;
        Log::Write("Object: " + name() + "Timer: " + Number(timer));
        return;
    }
    targetDone = true;
    RaiseTargetDone();
}

void TargetCondition_RightAmountOfTime::Describe(Fields<TargetCondition_RightAmountOfTime>& f) {
    using T = TargetCondition_RightAmountOfTime;
    f.Inherit<TargetConditionBase>();
    f.Field("minTime", &T::minTime);
    f.Field("maxTime", &T::maxTime);
    f.Field("event_BecameGoodDone", &T::event_BecameGoodDone);
    f.Field("event_BecameOverDone", &T::event_BecameOverDone);
    f.Field("event_TargetFail", &T::event_TargetFail);
    f.Field("timer", &T::timer);
    f.Field("tgd", &T::tgd);
    f.Field("goodDoneFlag", &T::goodDoneFlag);
    f.Field("overDoneFlag", &T::overDoneFlag);
}
void TargetCondition_RightAmountOfTime::Start() {
    timer = 0;
    tgd = ETargetDoneGood::UnderDone;
    CheckTimedTrigger(*this);
}
void TargetCondition_RightAmountOfTime::TargetCondition() {
    timer += Time::fixedDeltaTime;
    Log::Write("Right Amount timer: " + Number(timer));
    if (timer < maxTime) {
        // Both ends are exclusive: with minTime 2 and maxTime 4, a timer of exactly 2 is still
        // UnderDone, just above 2 becomes DoneGood, and 4 is OverDone. The flags let each event
        // fire once per visit.
        if (timer > minTime && !goodDoneFlag) {
            Log::Write("GoodDoned" + Number(timer));
            tgd = ETargetDoneGood::DoneGood;
            goodDoneFlag = true;
            event_BecameGoodDone.Invoke();
        }
    } else if (!overDoneFlag) {
        Log::Write("OverDoned" + Number(timer));
        tgd = ETargetDoneGood::OverDone;
        overDoneFlag = true;
        event_BecameOverDone.Invoke();
    }
}
// An UnderDone visit raises nothing. The reset comes after the events, so their handlers still see
// the final timer and grade, and the next visit starts from zero.
void TargetCondition_RightAmountOfTime::TargetEffects_Stop() {
    if (tgd == ETargetDoneGood::OverDone) event_TargetFail.Invoke();
    if (tgd == ETargetDoneGood::DoneGood) RaiseTargetDone();
    timer = 0;
    tgd = ETargetDoneGood::UnderDone;
    goodDoneFlag = overDoneFlag = false;
}

}  // namespace plumage
