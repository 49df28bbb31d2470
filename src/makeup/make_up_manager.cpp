/*
 * Turns a chosen colour or texture into a ready painter: mask, brush, ray source and, last,
 * permission to draw. Most setters run as a routine with short waits, and all of these share
 * paintRoutine_, so a new choice cancels one still waiting; blush and brows are set up at once and
 * cancel it themselves. Lashes and eye colour bypass the painter and swap a material's texture.
 * Closing or opening the eyes animates the lids and then bakes the collider anew, so that rays
 * meet the shape that is seen. The Bind methods parse text arguments and call the same setters.
 */
#include "makeup/make_up_manager.h"

#include <sstream>

#include "core/effort_tally.h"
#include "core/global_variables.h"
#include "core/sound_manager.h"
#include "makeup/item_drag.h"
#include "makeup/make_up_pallete.h"
#include "makeup/make_up_undo.h"
#include "makeup/makeup_textures.h"
#include "platform/animation/animator.h"
#include "platform/base/log.h"
#include "platform/content/assets.h"
#include "platform/content/fields.h"
#include "platform/mesh/mesh.h"
#include "platform/object/game_object.h"
#include "platform/object/world.h"
#include "platform/paint/texture_painter.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"
#include "platform/view/mesh_collider.h"
#include "platform/view/mesh_renderer.h"
#include "platform/view/skinned_mesh_renderer.h"

namespace plumage {
namespace {

constexpr Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1}, kWhite{1, 1, 1, 1};

// Sets up the circular brush that every setter here uses. The three flags at the end are
// positional and easy to swap: additive, restricted to the mask, brush alpha. Callers that pass
// restricted as true set the drawing mask on the painter beforehand.
PaintBrush Brush(int size, Color colour, std::shared_ptr<Texture> pattern, bool additive, bool restricted,
                 bool brushAlpha) {
    PaintBrush b;
    b.shape = BrushShape::Circle;
    b.width = b.height = size;
    b.color = colour;
    b.pattern = std::move(pattern);
    b.additive = additive;
    b.mayPaintOnBlack = false;
    b.restrictedToMask = restricted;
    b.brushAlpha = brushAlpha;
    return b;
}

// "#RRGGBB" or "#RRGGBBAA".
bool ParseColour(const std::string& text, Color& out) {
    // Seven characters give three colour pairs and nine give a fourth for alpha. Other lengths
    // fail here, so substr below always gets a full pair.
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    // Alpha starts at 255 and stays there when the text has no fourth pair. "#FF8000" gives 255,
    // 128, 0, 255, which becomes about 1, 0.5, 0, 1.
    unsigned v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        const std::string part = text.substr(1 + i * 2, 2);
        char* end = nullptr;
        v[i] = unsigned(std::strtoul(part.c_str(), &end, 16));
        // strtoul stops at the first character that is not a hex digit, so anything left over in
        // the pair rejects the whole colour. The output is written only after all pairs have
        // passed.
        if (!end || *end) return false;
    }
    out = {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
    return true;
}

// Splits "VALUE [PATH]"; the path names the ray source from the scene root.
bool SplitArgs(const std::string& args, const char* op, std::string& value, Ref<GameObject>& raySource) {
    // Splits at white space, so a path that contains a space arrives as a third word and is
    // refused below. "#FF0000 Canvas/Brush" gives the colour text and the path.
    std::istringstream in(args);
    std::string path, extra;
    in >> value >> path >> extra;
    if (value.empty() || !extra.empty()) {
        Log::Error(std::string("MakeUpManager.") + op + ": expected \"VALUE [RAY SOURCE PATH]\", got \"" +
                   args + "\"");
        return false;
    }
    // Without a path raySource is left as the caller passed it, which is empty in the Bind
    // methods. A path that is given but not found fails the whole call.
    if (!path.empty()) {
        GameObject* source = World::Instance().FindPath(path);
        if (!source) {
            Log::Error(std::string("MakeUpManager.") + op + ": no ray source \"" + path + "\"");
            return false;
        }
        raySource = Ref<GameObject>(source);
    }
    return true;
}

// Fails if either the split or the colour fails, and both cases are logged, so callers only need
// to skip the setter.
bool ColourArgs(const std::string& args, const char* op, Color& c, Ref<GameObject>& raySource) {
    std::string value;
    if (!SplitArgs(args, op, value, raySource)) return false;
    if (ParseColour(value, c)) return true;
    Log::Error(std::string("MakeUpManager.") + op + ": \"" + value + "\" is not a colour #RRGGBB[AA]");
    return false;
}

bool TextureArgs(const std::string& args, const char* op, std::shared_ptr<Texture>& tex,
                 Ref<GameObject>& raySource) {
    std::string value;
    if (!SplitArgs(args, op, value, raySource)) return false;
    // rfind with start position 0 can only match at the very beginning, so this tests for a
    // prefix.
    if (value.rfind("texture:", 0) != 0) {
        Log::Error(std::string("MakeUpManager.") + op + ": \"" + value + "\" is not \"texture:PATH\"");
        return false;
    }
    // 8 is the length of "texture:", so the rest is the asset path.
    tex = Assets::Get<Texture>(value.substr(8));
    return true;
}

}  // namespace

// Ties names to members and methods. The strings are what the outside uses, so renaming a member
// in C++ must leave its string alone.
void MakeUpManager::Describe(Fields<MakeUpManager>& f) {
    using M = MakeUpManager;
    f.Field("canvas", &M::canvas);
    f.Field("dressesHolder", &M::dressesHolder);
    f.Field("shirtsHolder", &M::shirtsHolder);
    f.Field("skinTex", &M::skinTex);
    f.Field("lipsMask", &M::lipsMask);
    f.Field("lipsPattern", &M::lipsPattern);
    f.Field("lipstickPallete", &M::lipstickPallete);
    f.Field("lipstickChoiceTemplate", &M::lipstickChoiceTemplate);
    f.Field("lipGlossChoiceTemplate", &M::lipGlossChoiceTemplate);
    f.Field("lipGlossTex", &M::lipGlossTex);
    f.Field("eyeShadowsMask", &M::eyeShadowsMask);
    f.Field("eyeShadowsPallete", &M::eyeShadowsPallete);
    f.Field("eyeShadowChoiceTemplate", &M::eyeShadowChoiceTemplate);
    f.Field("eyeShadowPatternMask", &M::eyeShadowPatternMask);
    f.Field("eyeShadowPattern", &M::eyeShadowPattern);
    f.Field("blushesMask", &M::blushesMask);
    f.Field("blushesPallete", &M::blushesPallete);
    f.Field("blushChoiceTemplate", &M::blushChoiceTemplate);
    f.Field("eyeLinersMask", &M::eyeLinersMask);
    f.Field("eyeLinersPallete", &M::eyeLinersPallete);
    f.Field("eyeLinerChoiceTemplate", &M::eyeLinerChoiceTemplate);
    f.Field("eyeLashesPallete", &M::eyeLashesPallete);
    f.Field("eyeLashChoiceTemplate", &M::eyeLashChoiceTemplate);
    f.Field("facePaintPallete", &M::facePaintPallete);
    f.Field("facePaintChoiceTemplate", &M::facePaintChoiceTemplate);
    f.Field("facePaintMask", &M::facePaintMask);
    f.Field("chickBody", &M::chickBody);
    f.Field("eyebrows", &M::eyebrows);
    f.Field("eyeBrowsPallete", &M::eyeBrowsPallete);
    f.Field("eyebrowChoiceTemplate", &M::eyebrowChoiceTemplate);
    f.Field("eyeColorPallete", &M::eyeColorPallete);
    f.Field("eyeColorChoice", &M::eyeColorChoice);
    f.Field("eyesObject", &M::eyesObject);
    f.Field("makeUpRemover", &M::makeUpRemover);
    f.Field("smr", &M::smr);
    f.Field("collider", &M::collider);
    // The counters are fields as well as working state: TapLocked overwrites them when a video is
    // asked for, and the RewardAds operations read them.
    f.Field("indexAds", &M::indexAds);
    f.Field("indexAds1", &M::indexAds1);
    f.Field("indexAds2", &M::indexAds2);
    f.Field("indexAds3", &M::indexAds3);
    f.Field("indexAds4", &M::indexAds4);
    f.Field("indexAds5", &M::indexAds5);
    f.Field("indexAds6", &M::indexAds6);
    f.Field("indexAds7", &M::indexAds7);
    f.Operation("OpenEyeShadowsCategory", &M::OpenEyeShadowsCategory);
    f.Operation("OpenLipsCategory", &M::OpenLipsCategory);
    f.Operation("OpenBlushesCategory", &M::OpenBlushesCategory);
    f.Operation("OpenEyeLinersCategory", &M::OpenEyeLinersCategory);
    f.Operation("OpenEyebrowsCategory", &M::OpenEyebrowsCategory);
    f.Operation("OpenEyeLashesCategory", &M::OpenEyeLashesCategory);
    f.Operation("OpenLipGlossCategory", &M::OpenLipGlossCategory);
    f.Operation("OpenEyeColorCategory", &M::OpenEyeColorCategory);
    f.Operation("OpenFacePaintCategory", &M::OpenFacePaintCategory);
    f.Operation("NextClicked", &M::NextClicked);
    f.Operation("LoadDressUpChoices", &M::LoadDressUpChoices);
    f.Operation("CleanScroll", &M::CleanScroll);
    f.Operation("DeselectCategories", &M::DeselectCategories);
    f.Operation("DeselectChoices", &M::DeselectChoices);
    f.Operation("TapEntry", &M::TapEntry);
    f.Operation("Purchase", &M::Purchase);
    f.Operation("RewardAds1", &M::RewardAds1);
    f.Operation("RewardAds2", &M::RewardAds2);
    f.Operation("RewardAds3", &M::RewardAds3);
    f.Operation("RewardAds4", &M::RewardAds4);
    f.Operation("RewardAds5", &M::RewardAds5);
    f.Operation("RewardAds6", &M::RewardAds6);
    f.Operation("RewardAds7", &M::RewardAds7);
    f.Operation("RewardAds8", &M::RewardAds8);
    f.Operation("RewardAds9", &M::RewardAds9);
    f.Operation("RewardAds10", &M::RewardAds10);
    f.Operation("RewardAds11", &M::RewardAds11);
    f.Operation("RewardAds12", &M::RewardAds12);
    f.Operation("RewardAds13", &M::RewardAds13);
    f.Operation("RewardAds14", &M::RewardAds14);
    f.Operation("RewardAds15", &M::RewardAds15);
    // The setters take colours, textures and object references, which the Bind versions make from
    // one text argument. They are registered under the names of the setters they stand for.
    f.Operation("SetEyeShadow", &MakeUpManager::BindEyeShadow);
    f.Operation("SetLipstick", &MakeUpManager::BindLipstick);
    f.Operation("SetLipGloss", &MakeUpManager::BindLipGloss);
    f.Operation("SetBlush", &MakeUpManager::BindBlush);
    f.Operation("SetEyeLiner", &MakeUpManager::BindEyeLiner);
    f.Operation("SetFacePaint", &MakeUpManager::BindFacePaint);
    f.Operation("SetMakeUpRemover", &MakeUpManager::BindMakeUpRemover);
    f.Operation("SetEyeBrow", &MakeUpManager::BindEyeBrow);
    f.Operation("ChooseEyeColor", &MakeUpManager::BindChooseEyeColor);
    f.Operation("SetPaintLips", &MakeUpManager::SetPaintLips);
    f.Operation("OpenEyes", &MakeUpManager::OpenEyes);
    f.Operation("CloseEyes", &MakeUpManager::CloseEyes);
    f.Operation("UpdateMesh", &MakeUpManager::UpdateMesh);
    f.Operation("StopPendingPainting", &MakeUpManager::StopPendingPainting);
}

// Collects the parts of the scene that the lists need. The canvas comes first because the other
// paths are searched below it.
void MakeUpManager::Start() {
    // A "Canvas" found in the world replaces the one set as a field. If none is found, the field
    // keeps its value.
    if (GameObject* c = World::Instance().Find("Canvas")) canvas = Ref<GameObject>(c);
    bakedMesh = std::make_shared<Mesh>();
    // Logs a missing path only when there is a canvas. Without one, the three references just stay
    // empty.
    auto under = [this](const char* path) {
        GameObject* go = canvas ? canvas->Find(path) : nullptr;
        if (!go && canvas) Log::Error(std::string("MakeUpManager: the scene has no \"Canvas/") + path + "\"");
        return Ref<GameObject>(go);
    };
    selectionScroll = under("MakeUpSalon/ScrollHolder/SelectionScrollView/Viewport/Content");
    categoryScroll = under("MakeUpSalon/ScrollHolder/CategoryScrollView/Viewport/Content");
    scrollHolder = under("MakeUpSalon/ScrollHolder");
    // Gives the collider a baked shape from the start, before the eyes have moved for the first
    // time.
    UpdateMesh();
    LoadDressUpChoices();
}

// The step text only serves the log. Routines call this again after a wait, because the painter
// may have gone in the meantime.
TexturePainter* MakeUpManager::Body(const char* step) {
    if (TexturePainter* p = chickBody.get()) return p;
    Log::Error(std::string("MakeUpManager: no body painter (chickBody) for ") + step);
    return nullptr;
}

// Each kind of make-up counts once per flag: three lipsticks one after another raise itemsUsed by
// 1, a lipstick and an eye shadow by 2.
void MakeUpManager::FirstUse(bool& flag) {
    if (flag) return;
    flag = true;
    GlobalVariables::itemsUsed += 1;
    EffortTally::Count(EffortKind::MakeUp);
}

// A missing canvas or hint is passed over without a log line.
void MakeUpManager::Hint(const char* path) {
    GameObject* c = canvas.get();
    GameObject* hint = c ? c->Find(path) : nullptr;
    if (hint) hint->SetActive(true);
}

void MakeUpManager::Sound() {
    if (SoundManager* s = SoundManager::Instance()) s->Play_MakeUpButtonClick();
}

// An empty source turns the alternative ray off but leaves the old raySource in the painter, so
// the flag decides whether it counts.
void MakeUpManager::Ray(TexturePainter& painter, const Ref<GameObject>& raySource) {
    if (raySource) {
        painter.raySource = raySource;
        painter.alternativeRay = true;
    } else {
        painter.alternativeRay = false;
    }
}

// The canvas as painted so far, not the bare skin. Lipstick and gloss build their patterns on it,
// so make-up already on the face goes into them.
std::shared_ptr<Texture> MakeUpManager::FaceTexture() {
    TexturePainter* body = chickBody.get();
    return body ? body->canvas() : nullptr;
}

// Also used by setters that do not run as a routine. Without it, an earlier choice could wake from
// its wait and put its brush over theirs.
void MakeUpManager::StopPendingPainting() {
    if (paintRoutine_.running()) StopRoutine(paintRoutine_);
    paintRoutine_ = {};
}

// Keeps one painting routine at a time, so with two quick taps the later one decides.
void MakeUpManager::StartPainting(Routine routine) {
    StopPendingPainting();
    paintRoutine_ = StartRoutine(std::move(routine));
}

// This and the wrappers that follow only start the routine of the same name. They return before
// the painter is armed.
void MakeUpManager::SetEyeShadow(Color c, Ref<GameObject> raySource) {
    StartPainting(SetEyeShadowC(c, std::move(raySource)));
}
void MakeUpManager::SetLipstick(Color c, Ref<GameObject> raySource) {
    StartPainting(SetLipstickC(c, std::move(raySource)));
}
void MakeUpManager::SetLipGloss(Ref<GameObject> raySource) {
    StartPainting(SetLipGlossC(std::move(raySource)));
}
void MakeUpManager::SetEyeLiner(Color c, Ref<GameObject> raySource) {
    StartPainting(SetEyeLinerC(c, std::move(raySource)));
}
void MakeUpManager::SetFacePaint(std::shared_ptr<Texture> maskTex, Ref<GameObject> raySource) {
    StartPainting(SetFacePaintC(std::move(maskTex), std::move(raySource)));
}
void MakeUpManager::SetMakeUpRemover(std::shared_ptr<Texture> mask) {
    StartPainting(SetMakeUpRemoverC(std::move(mask)));
}

// Shows the pattern most of the routines follow: sound and counting at once, a short wait, the
// mask, the end of the frame, then brush, ray and drawing. The painter is fetched again after each
// wait.
Routine MakeUpManager::SetEyeShadowC(Color c, Ref<GameObject> raySource) {
    CloseEyes();
    Sound();
    FirstUse(beyeshadow);
    Hint("MakeUpTutorial/EyeShadows");
    co_await Wait::Seconds(0.2f);
    TexturePainter* body = Body("eye shadow");
    if (!body || !eyeShadowPattern) co_return;
    // Whether the mask was accepted is remembered until the end. If not, drawing stays off, as a
    // restricted brush without its mask has no area to keep to.
    const bool masked = body->SetDrawingMask(eyeShadowsMask);
    std::shared_ptr<Texture> shadow = ColourEyeShadow(*eyeShadowPattern, c);
    co_await Wait::EndOfFrame();
    if (!(body = Body("eye shadow"))) co_return;
    // The brush does not carry a flat colour alone: its pattern combines the skin with the tinted
    // shadow by way of eyeShadowPatternMask.
    body->SetVectorBrush(Brush(10, c, CombineTex(skinTex, shadow, eyeShadowPatternMask), false, true, false));
    Ray(*body, raySource);
    // Comes last, when mask, brush and ray all belong to this choice.
    body->drawingEnabled = masked;
}

// Needs no drawing mask, because the brush is not restricted. The lips come from the pattern,
// which joins the tinted lips to the current face.
Routine MakeUpManager::SetLipstickC(Color c, Ref<GameObject> raySource) {
    Sound();
    FirstUse(blipstick);
    Hint("MakeUpTutorial/Lips");
    co_await Wait::Seconds(0.2f);
    // Checked before the pattern is dereferenced for tinting. The sound and the count have already
    // happened by then.
    if (!lipsPattern) {
        Log::Error("MakeUpManager: no lipsPattern for the lipstick");
        co_return;
    }
    std::shared_ptr<Texture> tinted = TintLips(*lipsPattern, c);
    co_await Wait::EndOfFrame();
    TexturePainter* body = Body("lipstick");
    if (!body) co_return;
    body->SetVectorBrush(Brush(10, c, CombineTex(FaceTexture(), tinted, facePaintMask), false, false, false));
    // Unlike Ray(), an empty source changes nothing here, so the painter keeps the ray settings it
    // had.
    if (raySource) {
        body->raySource = raySource;
        body->alternativeRay = true;
    }
    body->drawingEnabled = true;
}

// Waits before it plays the sound and counts the use, so a tap that is replaced within 0.2 seconds
// leaves no trace.
Routine MakeUpManager::SetLipGlossC(Ref<GameObject> raySource) {
    co_await Wait::Seconds(0.2f);
    Sound();
    FirstUse(bgloss);
    co_await Wait::EndOfFrame();
    Hint("MakeUpTutorial/Lips");
    TexturePainter* body = Body("lip gloss");
    if (!body) co_return;
    body->SetVectorBrush(
        Brush(10, kRed, CombineTex(FaceTexture(), lipGlossTex, facePaintMask), false, false, false));
    Ray(*body, raySource);
    body->drawingEnabled = true;
}

// Takes effect at once, so it has to cancel a waiting routine itself. The colour is laid on
// additively with the brush's alpha, inside blushesMask.
void MakeUpManager::SetBlush(Color c, Ref<GameObject> raySource) {
    StopPendingPainting();
    TexturePainter* body = Body("blush");
    if (!body) return;
    const bool masked = body->SetDrawingMask(blushesMask);
    body->SetVectorBrush(Brush(10, c, nullptr, true, true, true));
    // Stays on after this choice until one of the openers that reset the painter clears it.
    body->connectStrokes = true;
    Ray(*body, raySource);
    body->drawingEnabled = masked;
}

// Like eye shadow, but with no pattern, so the plain colour is painted within eyeLinersMask.
Routine MakeUpManager::SetEyeLinerC(Color c, Ref<GameObject> raySource) {
    CloseEyes();
    Sound();
    FirstUse(bliner);
    Hint("MakeUpTutorial/EyeLiners");
    co_await Wait::Seconds(0.2f);
    TexturePainter* body = Body("eye liner");
    if (!body) co_return;
    const bool masked = body->SetDrawingMask(eyeLinersMask);
    co_await Wait::EndOfFrame();
    if (!(body = Body("eye liner"))) co_return;
    body->SetVectorBrush(Brush(10, c, nullptr, false, true, false));
    Ray(*body, raySource);
    body->drawingEnabled = masked;
}

// Uses a brush twice as wide as the lips and eyes do, 20 against 10. The chosen texture is joined
// to the skin to form the pattern, and facePaintMask serves both for that join and as the limit
// for drawing.
Routine MakeUpManager::SetFacePaintC(std::shared_ptr<Texture> maskTex, Ref<GameObject> raySource) {
    Sound();
    FirstUse(bfpaint);
    co_await Wait::Seconds(0.2f);
    TexturePainter* body = Body("face paint");
    if (!body) co_return;
    const bool masked = body->SetDrawingMask(facePaintMask);
    co_await Wait::EndOfFrame();
    if (!(body = Body("face paint"))) co_return;
    body->SetVectorBrush(Brush(20, kRed, CombineTex(skinTex, maskTex, facePaintMask), false, true, false));
    co_await Wait::EndOfFrame();
    if (!(body = Body("face paint"))) co_return;
    body->raySource = raySource;
    body->alternativeRay = true;
    body->drawingEnabled = masked;
}

// Delays the arming by 0.3 seconds. The routine can be cancelled in that time, so a colour chosen
// right after the remover wins.
Routine MakeUpManager::SetMakeUpRemoverC(std::shared_ptr<Texture> mask) {
    co_await Wait::Seconds(0.3f);
    ArmRemover(mask);
}

// Removing means painting the original skin back: skinTex is the pattern and the mask limits it to
// one kind of make-up. Other make-up inside the same mask goes with it.
void MakeUpManager::ArmRemover(const std::shared_ptr<Texture>& mask) {
    TexturePainter* body = Body("the remover");
    if (!body) return;
    const bool masked = body->SetDrawingMask(mask);
    body->SetVectorBrush(Brush(20, kWhite, skinTex, false, true, false));
    body->drawingEnabled = masked;  // a refused mask leaves drawing off
}

// Paints through the separate eyebrow painter, with the chosen texture as a wide pattern and no
// mask. It runs without a wait and so cancels pending painting first.
void MakeUpManager::SetEyeBrow(std::shared_ptr<Texture> tex, Ref<GameObject> raySource) {
    StopPendingPainting();
    Sound();
    FirstUse(beyebrow);
    Hint("MakeUpTutorial/EyeBrows");
    // Keeps the same stroke from also drawing on the face with the brush of an earlier choice.
    if (TexturePainter* body = chickBody.get()) body->drawingEnabled = false;
    TexturePainter* brows = eyebrows.get();
    if (!brows) {
        Log::Error("MakeUpManager: no eyebrow painter (eyebrows)");
        return;
    }
    brows->SetVectorBrush(Brush(50, kRed, std::move(tex), false, false, false));
    Ray(*brows, raySource);
    brows->drawingEnabled = true;
}

// Applies nothing yet. It attaches a listener to the icon's drag, and the lashes change when the
// dragged icon enters a trigger. The index counts children of the list, not palette choices.
void MakeUpManager::SetEyeLash(int index, std::shared_ptr<Texture> tex) {
    Sound();
    FirstUse(blash);
    Hint("MakeUpTutorial/EyeLashes");
    GameObject* c = canvas.get();
    GameObject* list = c ? c->Find("MakeUpSalon/ScrollHolder/SelectionScrollView/Viewport/Content") : nullptr;
    GameObject* entry = list ? list->GetChild(index) : nullptr;
    GameObject* icon = entry ? entry->Find("Icon") : nullptr;
    ItemDrag* drag = icon ? icon->GetComponent<ItemDrag>() : nullptr;
    if (!drag) {
        Log::Error("MakeUpManager: no ItemDrag on \"Icon\" of selection-list entry " + std::to_string(index));
        return;
    }
    Ref<TexturePainter> body = chickBody;
    Ref<MakeUpUndo> undo(gameObject().GetComponent<MakeUpUndo>());
    // Runs later, so it holds references and looks up the renderer at that moment. The texture is
    // held by shared pointer and stays loaded until then.
    drag->onTriggerEnter.AddListener([body, tex, undo] {
        TexturePainter* p = body.get();
        auto* renderer = p ? p->gameObject().GetComponent<MeshRenderer>() : nullptr;
        // The lashes are the body's second material, so a body with fewer slots is left alone.
        if (!renderer || renderer->materials.size() < 2 || !renderer->materials[1]) return;
        // Her own lash material: the loaded one is shared with every scene.
        if (!Assets::NameOf(renderer->materials[1].get()).empty())
            renderer->materials[1] = std::make_shared<Material>(*renderer->materials[1]);
        // Recorded after the material has been made her own and before the new texture is set.
        // Earlier, the undo would point at the shared material; later, the old texture would be
        // lost.
        if (MakeUpUndo* u = undo.get())
            u->RecordSwap(renderer->materials[1], renderer->materials[1]->mainTexture(), tex);
        renderer->materials[1]->SetMainTexture(tex);
    });
}

// Swaps the texture on the first material of the eyes at once, with no painter involved.
void MakeUpManager::ChooseEyeColor(std::shared_ptr<Texture> tex) {
    GameObject* eyes = eyesObject.get();
    auto* renderer = eyes ? eyes->GetComponent<MeshRenderer>() : nullptr;
    if (!renderer || renderer->materials.empty() || !renderer->materials[0]) {
        Log::Error("MakeUpManager: no eye material (eyesObject)");
        return;
    }
    // A material with an asset name is a loaded one, so it is copied before it is changed. The
    // copy is meant to have no such name, so further choices reuse it.
    if (!Assets::NameOf(renderer->materials[0].get()).empty())
        renderer->materials[0] = std::make_shared<Material>(*renderer->materials[0]);
    // Has to come before the change below, while mainTexture() still gives the old colour.
    if (auto* undo = gameObject().GetComponent<MakeUpUndo>())
        undo->RecordSwap(renderer->materials[0], renderer->materials[0]->mainTexture(), tex);
    renderer->materials[0]->SetMainTexture(std::move(tex));
}

// Puts skinTex in as the drawing texture and arms a plain blue brush of size 32 limited to
// lipsMask. The ray settings are not touched.
void MakeUpManager::SetPaintLips() {
    StopPendingPainting();
    TexturePainter* body = Body("SetPaintLips");
    if (!body) return;
    body->SetDrawingTexture(skinTex);
    const bool masked = body->SetDrawingMask(lipsMask);
    body->SetVectorBrush(Brush(32, kBlue, nullptr, false, true, true));
    body->drawingEnabled = masked;
}

void MakeUpManager::OpenEyes() {
    // Cleared before the routine starts, because openEyesC reads it at its end to decide whether
    // blinking may resume.
    eyesHeldClosed_ = false;
    StartRoutine(openEyesC());
}
void MakeUpManager::CloseEyes() {
    // Her blink writes the same blend shape: it would open the lids under the brush.
    eyesHeldClosed_ = true;
    // Switched off before the lids start to move, so that the blink and the routine do not both
    // write the weight.
    Blinking(false);
    StartRoutine(closeEyesC());
}

// Does nothing without an animator that has a controller, so a body without a blink animation can
// be used too.
void MakeUpManager::Blinking(bool on) {
    SkinnedMeshRenderer* s = smr.get();
    Animator* blink = s ? s->gameObject().GetComponent<Animator>() : nullptr;
    if (blink && blink->controller) blink->SetBool("Blinking", on);
}

// Raises the weight by 5 per frame, 5, 10, 15 and so on up to about 100, which takes about 20
// frames. The speed thus depends on the frame rate.
Routine MakeUpManager::closeEyesC() {
    float a = 0;
    do {
        a += 0.05f;
        co_await Wait::EndOfFrame();
        if (SkinnedMeshRenderer* s = smr.get()) s->SetBlendShapeWeight(1, a * 100);
    } while (a < 1);
    // The collider is baked once the lids are closed. While they move it still has the earlier
    // shape.
    UpdateMesh();
}

// The mirror of closeEyesC: the first weight written is 95, the last about 0. It starts from there
// whatever the lids were doing, so calling it with open eyes closes them for a moment.
Routine MakeUpManager::openEyesC() {
    Log::Write("OPEN EYES!");
    float a = 1;
    do {
        a -= 0.05f;
        co_await Wait::EndOfFrame();
        if (SkinnedMeshRenderer* s = smr.get()) s->SetBlendShapeWeight(1, a * 100);
    } while (a > 0);
    UpdateMesh();
    // Blinking again once the lids are open, unless a new close came meanwhile.
    if (!eyesHeldClosed_) Blinking(true);
}

// Copies the current pose and blend shapes of the skinned mesh into the collider. Anything that
// changes the shape has to call this, or rays keep hitting the old one.
void MakeUpManager::UpdateMesh() {
    MeshCollider* c = collider.get();
    SkinnedMeshRenderer* s = smr.get();
    if (!c || !s) return;
    // This is also registered as an operation, so it does not count on Start having made the mesh.
    if (!bakedMesh) bakedMesh = std::make_shared<Mesh>();
    // The same Mesh object is filled again each time. Taking it off first makes the assignment
    // below a real change and not the same pointer once more.
    c->sharedMesh = nullptr;
    s->BakeMesh(*bakedMesh);
    c->sharedMesh = bakedMesh;
}

// Like the other Bind methods, it calls the setter only when the whole text was understood. The
// errors are already logged by the parser.
void MakeUpManager::BindEyeShadow(std::string args) {
    Color c;
    Ref<GameObject> source;
    if (ColourArgs(args, "SetEyeShadow", c, source)) SetEyeShadow(c, source);
}
void MakeUpManager::BindLipstick(std::string args) {
    Color c;
    Ref<GameObject> source;
    if (ColourArgs(args, "SetLipstick", c, source)) SetLipstick(c, source);
}
void MakeUpManager::BindLipGloss(std::string args) {
    Ref<GameObject> source;
    std::string value;
    // The one value is the ray source here; "-" for none.
    if (!SplitArgs(args, "SetLipGloss", value, source)) return;
    // "Canvas/Gloss" is looked up as the source, and "-" keeps whatever SplitArgs found, which is
    // nothing unless a second word named a path.
    if (value != "-") {
        GameObject* g = World::Instance().FindPath(value);
        if (!g) {
            Log::Error("MakeUpManager.SetLipGloss: no ray source \"" + value + "\"");
            return;
        }
        source = Ref<GameObject>(g);
    }
    SetLipGloss(source);
}
void MakeUpManager::BindBlush(std::string args) {
    Color c;
    Ref<GameObject> source;
    if (ColourArgs(args, "SetBlush", c, source)) SetBlush(c, source);
}
void MakeUpManager::BindEyeLiner(std::string args) {
    Color c;
    Ref<GameObject> source;
    if (ColourArgs(args, "SetEyeLiner", c, source)) SetEyeLiner(c, source);
}
void MakeUpManager::BindFacePaint(std::string args) {
    std::shared_ptr<Texture> tex;
    Ref<GameObject> source;
    if (TextureArgs(args, "SetFacePaint", tex, source)) SetFacePaint(tex, source);
}
// Here the texture is the mask that limits the removing, not something to paint with.
void MakeUpManager::BindMakeUpRemover(std::string args) {
    std::shared_ptr<Texture> tex;
    Ref<GameObject> source;
    if (!TextureArgs(args, "SetMakeUpRemover", tex, source)) return;
    // The remover's ray source is the caller's to set.
    if (TexturePainter* body = chickBody.get()) Ray(*body, source);
    SetMakeUpRemover(tex);
}
void MakeUpManager::BindEyeBrow(std::string args) {
    std::shared_ptr<Texture> tex;
    Ref<GameObject> source;
    if (TextureArgs(args, "SetEyeBrow", tex, source)) SetEyeBrow(tex, source);
}
// A path in the text is still checked and must exist, but the source is then left unused, since
// the swap needs no ray.
void MakeUpManager::BindChooseEyeColor(std::string args) {
    std::shared_ptr<Texture> tex;
    Ref<GameObject> source;
    if (TextureArgs(args, "ChooseEyeColor", tex, source)) ChooseEyeColor(tex);
}

}  // namespace plumage
