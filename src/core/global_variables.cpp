/*
 * Sets up the process-wide outfit and hair from the first keeper's settings, and clears the shared
 * variables for a new run. The values are static, so code reads them without the object; the
 * object supplies the defaults and the operations.
 */
#include "core/global_variables.h"

#include "core/effort_tally.h"
#include "core/painted_make_up.h"
#include "platform/base/log.h"
#include "platform/content/fields.h"
#include "platform/object/world.h"

namespace plumage {

void GlobalVariables::Describe(Fields<GlobalVariables>& f) {
    f.Field("defaultOutfit", &GlobalVariables::defaultOutfit);
    f.Field("defaultHair", &GlobalVariables::defaultHair);
    f.Operation("DisableLog", &GlobalVariables::DisableLog);
    f.Operation("AddItemsUsed", &GlobalVariables::AddItemsUsed);
}

void GlobalVariables::Awake() {
    // A second keeper (its scene loaded again) leaves the outfit and the hair of the run alone.
    if (instance_ && instance_.get() != this) {
        // Returns before any shared variable is written.
        Destroy(&gameObject());
        return;
    }
    instance_ = Ref<GlobalVariables>(this);
    DontDestroyOnLoad(&gameObject());
    if (!defaultOutfit) {
        Log::Error("GlobalVariables on \"" + gameObject().Path() +
                   "\" has no defaultOutfit; starting with an empty one");
        // From here defaultOutfit is never null, which the read of its type below relies on.
        defaultOutfit = Outfit::Empty();
    }
    // The very same record, not copies: dress-up changes reach the default too.
    currentOutfit = defaultOutfit;
    sdefaultOutfit = defaultOutfit;
    outfitType = defaultOutfit->type;
    chosenHair = defaultHair;
}

void GlobalVariables::DisableLog() { Log::SetEnabled(false); }

void GlobalVariables::AddItemsUsed(int count) { itemsUsed += count; }

// The default outfit and hair return only when a new keeper runs Awake; until then both are none.
void GlobalVariables::ResetShared() {
    instance_ = nullptr;
    outfitType = OutfitType::Dress;
    itemsUsed = 0;
    EffortTally::Reset();
    sdefaultOutfit.reset();
    currentOutfit.reset();
    stylistOutfit.reset();
    chosenHair = nullptr;
    shootingLocation.reset();
    girlTex.reset();
    ForgetMakeUp();
}

// Walks the same table that ApplyMakeUp reads, so a layer added there is also forgotten here.
void GlobalVariables::ForgetMakeUp() {
    for (const MakeUpLayer& layer : MakeUpLayers()) layer.forget();
}

}  // namespace plumage
