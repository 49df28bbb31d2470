/*
 * Enters the make-up types in the shared type registry in one call, so that content can use them.
 * Types attached to game objects go in through Component, plain data through Record.
 */
#include "makeup/makeup_types.h"

#include "makeup/basic_effects.h"
#include "makeup/colour_names.h"
#include "makeup/draggable_make_up_choice.h"
#include "makeup/item_drag.h"
#include "makeup/make_up_manager.h"
#include "makeup/make_up_pallete.h"
#include "makeup/make_up_undo.h"
#include "makeup/mirror_brush.h"
#include "makeup/paint3d.h"
#include "makeup/salon_zoom.h"
#include "makeup/target_condition.h"
#include "makeup/texture_symmetry.h"
#include "platform/content/fields.h"

namespace plumage {

void RegisterMakeUpTypes() {
    // Taken by reference so that the registrations reach the shared instance.
    auto& r = TypeRegistry::Instance();
    r.Record<MakeUpChoice>();
    r.Record<MakeUpPallete>();
    r.Component<MakeUpManager>();
    r.Component<DraggableMakeUpChoice>();
    r.Component<ChoiceColourName>();
    r.Component<ColourNameLabel>();
    r.Component<ItemDrag>();
    r.Component<TargetCondition_DragToPlace>();
    r.Component<TargetCondition_FadeIn>();
    r.Component<TargetCondition_FadeOut>();
    r.Component<TargetCondition_FinishAfterPeriodOfTime>();
    r.Component<TargetCondition_RightAmountOfTime>();
    r.Component<OtherBasicEffects>();
    r.Component<BasicEffects_AnimatorStateManager>();
    r.Component<BasicEffects_ItemGroupManager>();
    r.Component<Paint3d>();
    // TextureSymmetry is a Record although its neighbours are components: MirrorBrush holds it
    // through shared pointers as data and does not look it up on an object.
    r.Record<TextureSymmetry>();
    r.Component<MakeUpUndo>();
    r.Component<MirrorBrush>();
    r.Component<SalonZoom>();
}

}  // namespace plumage
