/*
 * Switches mirrored painting on and off for the body and eyebrow painters together. Start and
 * Toggle both go through SetOn, which asks Mirror to set or clear each painter's mirror line and
 * then shows or hides the mark. The face decides: its result becomes isOn, and the brows follow
 * that value.
 */
#include "makeup/mirror_brush.h"

#include "makeup/make_up_manager.h"
#include "makeup/texture_symmetry.h"
#include "platform/base/log.h"
#include "platform/content/fields.h"
#include "platform/object/game_object.h"
#include "platform/paint/texture_painter.h"
#include "platform/render/texture.h"

namespace plumage {

void MirrorBrush::Describe(Fields<MirrorBrush>& f) {
    f.Field("faceSymmetry", &MirrorBrush::faceSymmetry);
    f.Field("browSymmetry", &MirrorBrush::browSymmetry);
    f.Field("onMark", &MirrorBrush::onMark);
    f.Field("isOn", &MirrorBrush::isOn);
    f.Operation("Toggle", &MirrorBrush::Toggle);
}

// Runs the stored flag through SetOn, so the painters and the mark agree with it from the start.
void MirrorBrush::Start() { SetOn(isOn); }

void MirrorBrush::Toggle() { SetOn(!isOn); }

bool MirrorBrush::Mirror(TexturePainter* painter, const TextureSymmetry* symmetry, bool on,
                         const char* what) {
    if (!painter) return false;
    // Cleared before anything can fail, so a refusal leaves no old line behind.
    painter->mirrorX.reset();
    if (!on) return true;
    const std::shared_ptr<Texture>& canvas = painter->canvas();
    // This text stands when the canvas or the symmetry is missing; otherwise LineFor can replace
    // it with its own reason.
    std::string error = "no symmetry line is set";
    std::optional<float> line;
    if (canvas && symmetry) line = symmetry->LineFor(canvas->width(), error);
    if (!line) {
        Log::Error(std::string("MirrorBrush: the ") + what + " cannot be mirrored (" + error + ")");
        return false;
    }
    painter->mirrorX = line;
    return true;
}

void MirrorBrush::SetOn(bool on) {
    auto* manager = gameObject().GetComponent<MakeUpManager>();
    TexturePainter* body = manager ? manager->chickBody.get() : nullptr;
    TexturePainter* brows = manager ? manager->eyebrows.get() : nullptr;
    // Without her face's line the toggle stays off; brows without theirs are painted unmirrored.
    isOn = Mirror(body, faceSymmetry.get(), on, "face") && on;
    if (!isOn) Mirror(body, nullptr, false, "face");
    Mirror(brows, browSymmetry.get(), isOn, "eyebrows");
    if (GameObject* mark = onMark.get()) mark->SetActive(isOn);
}

}  // namespace plumage
