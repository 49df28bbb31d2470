/*
 * Turns a held pointer into brush stamps on a private copy of the material's texture. Update finds
 * the ray's hit and hands its texture coordinate to PaintAt, which converts it to a texel and
 * calls Stamp once, or twice with a mirror line. Stamp changes pixels and widens pending_, and
 * Flush uploads that rectangle. lastTexel_ carries the stroke from one stamp to the next until
 * EndStroke clears it. The canvas is made on demand from the material that Awake copied, so
 * nothing can be painted before Awake has run.
 */
#include "platform/paint/texture_painter.h"

#include <algorithm>
#include <cmath>

#include "platform/base/log.h"
#include "platform/content/fields.h"
#include "platform/input/input.h"
#include "platform/object/game_object.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"
#include "platform/ui/screen_point.h"
#include "platform/view/camera.h"
#include "platform/view/mesh_collider.h"
#include "platform/view/mesh_renderer.h"

namespace plumage {

void TexturePainter::Describe(Fields<TexturePainter>& f) {
    f.Field("alphaStrength", &TexturePainter::alphaStrength);
    f.Field("drawingEnabled", &TexturePainter::drawingEnabled);
    f.Field("raySource", &TexturePainter::raySource);
    f.Field("alternativeRay", &TexturePainter::alternativeRay);
    f.Field("connectStrokes", &TexturePainter::connectStrokes);
    f.Field("restrictedToLockArea", &TexturePainter::restrictedToLockArea);
    f.Field("maskLayerOnly", &TexturePainter::maskLayerOnly);
}

void TexturePainter::Awake() {
    // A material of its own: the loaded one is shared by every scene that shows her.
    auto* renderer = gameObject().GetComponent<MeshRenderer>();
    // Without a material, material_ stays null and EnsureCanvas fails from then on, so later
    // painting does nothing and logs nothing more.
    if (!renderer || renderer->materials.empty() || !renderer->materials[0]) {
        Log::Error("TexturePainter on '" + gameObject().Path() + "': no material to paint on");
        return;
    }
    material_ = std::make_shared<Material>(*renderer->materials[0]);
    // The renderer has to hold the copy, or later SetMainTexture calls would change a material
    // that it does not show.
    renderer->materials[0] = material_;
}

// Returns at once when a canvas exists, so the texture is copied only once. After a failure
// canvas_ stays null, and the next call tries again and may log again.
bool TexturePainter::EnsureCanvas() {
    if (canvas_) return true;
    if (!material_) return false;
    const std::shared_ptr<Texture>& shown = material_->mainTexture();
    if (!shown) {
        Log::Error("TexturePainter on '" + gameObject().Path() + "': the material shows no texture");
        return false;
    }
    if (!shown->isReadable) {
        Log::Error("TexturePainter on '" + gameObject().Path() + "': texture '" + shown->name +
                   "' is not readable; nothing is painted");
        return false;
    }
    canvas_ = shown->WritableCopy();
    material_->SetMainTexture(canvas_);
    return true;
}

const std::shared_ptr<Texture>& TexturePainter::canvas() {
    EnsureCanvas();
    return canvas_;
}

void TexturePainter::SetDrawingTexture(const std::shared_ptr<Texture>& texture) {
    if (!texture) {
        Log::Error("TexturePainter on '" + gameObject().Path() + "': no drawing texture given");
        return;
    }
    if (!texture->isReadable) {
        Log::Error("TexturePainter on '" + gameObject().Path() + "': texture '" + texture->name +
                   "' is not readable; the canvas stays");
        return;
    }
    if (!material_) return;
    // This comes before the swap because pending_ is measured on the old canvas and would
    // otherwise be applied to the new one.
    Flush();
    canvas_ = texture->WritableCopy();
    material_->SetMainTexture(canvas_);
    EndStroke();
}

bool TexturePainter::SetDrawingMask(const std::shared_ptr<Texture>& mask) {
    if (!EnsureCanvas()) return false;
    std::string error;
    // The mask is checked against the canvas size, which is why the canvas must exist first. An
    // empty result means failure, with the reason in error.
    LockMask m = LockMask::FromTexture(mask.get(), canvas_->width(), canvas_->height(), error);
    if (m.empty()) {
        Log::Error("TexturePainter on '" + gameObject().Path() + "': drawing mask refused (" + error +
                   "); drawing is off");
        mask_ = {};
        drawingEnabled = false;
        return false;
    }
    mask_ = std::move(m);
    // The old area was cut from the previous mask, so it is dropped; CreateAreaLock has to be
    // called again for the new one.
    areaLock_ = {};
    return true;
}

void TexturePainter::SetVectorBrush(const PaintBrush& brush) {
    brush_ = brush;
    if (brush_.pattern && !brush_.pattern->isReadable)
        Log::Error("TexturePainter on '" + gameObject().Path() + "': pattern '" + brush_.pattern->name +
                   "' is not readable; its stamps paint nothing");
}

void TexturePainter::CreateAreaLock(int x, int y) {
    // The area is cut from a copy, which leaves mask_ whole for locking another area later. If no
    // area is found the lock is emptied, and ActiveMask falls back to the whole mask.
    areaLock_ = mask_;
    if (!areaLock_.KeepAreaAt(x, y)) {
        Log::Error("TexturePainter on '" + gameObject().Path() + "': no paintable area at texel (" +
                   std::to_string(x) + ", " + std::to_string(y) + ")");
        areaLock_ = {};
    }
}

const LockMask* TexturePainter::ActiveMask() const {
    if (restrictedToLockArea && !areaLock_.empty()) return &areaLock_;
    return mask_.empty() ? nullptr : &mask_;
}

MeshCollider* TexturePainter::OwnCollider() const { return gameObject().GetComponent<MeshCollider>(); }

std::optional<Vector2> TexturePainter::RayScreenPoint() const {
    if (!alternativeRay) return Input::pointerPosition();
    // A ray source that was destroyed (its list entry cleaned away) is no hit, never a stale point.
    GameObject* source = raySource.get();
    if (!source || source->destroyed()) return std::nullopt;
    return ScreenPointOf(*source);
}

void TexturePainter::PaintAt(Vector2 uv) {
    if (!EnsureCanvas()) return;
    const int w = canvas_->width(), h = canvas_->height();
    // Wraps the coordinate into one repeat before scaling: on a side of 512 texels, 1.25 becomes
    // 0.25 and texel 128, and -0.25 becomes 0.75 and texel 384. Exactly 1 wraps to texel 0, and so
    // does a value that is not finite. The clamp is for a tiny negative value, which can round up
    // to 1 when wrapped and would give texel 512.
    auto texel = [](float t, int size) {
        if (!std::isfinite(t)) return 0;
        t -= std::floor(t);
        return std::clamp(int(t * float(size)), 0, size - 1);
    };
    const int x = texel(uv.x, w), y = texel(uv.y, h);
    Stamp(x, y, lastTexel_, std::nullopt);
    if (mirrorX && std::isfinite(*mirrorX)) Stamp(x, y, lastTexel_, *mirrorX);
    // Stored after both stamps, so that the mirrored one also joins from the previous texel and
    // not from this one.
    lastTexel_ = std::make_pair(x, y);
}

void TexturePainter::Stamp(int x, int y, const std::optional<std::pair<int, int>>& from,
                           std::optional<float> mirror) {
    const LockMask* mask = ActiveMask();
    const bool joined = connectStrokes && from;
    if (onBeforeStamp && brush_.width > 0) {
        auto image = [&](int tx) { return mirror ? MirrorTexel(tx, *mirror) : tx; };
        const int r = brush_.width - 1;
        const int ax = image(x), bx = joined ? image(from->first) : ax, by = joined ? from->second : y;
        // A box around both ends of the line, widened by r on each side. From (10, 5) to (14, 5)
        // with a brush width of 3, r is 2 and the box starts at (8, 3), 9 wide and 5 high.
        const PixelRect reach = PixelRect{std::min(ax, bx) - r, std::min(y, by) - r,
                                          std::abs(ax - bx) + 2 * r + 1, std::abs(y - by) + 2 * r + 1}
                                    .Intersect({0, 0, canvas_->width(), canvas_->height()});
        if (!reach.empty()) onBeforeStamp(*this, reach);
    }
    PixelRect touched;
    if (joined && mirror)
        touched = StampLineMirrored(*canvas_, mask, brush_, from->first, from->second, x, y, alphaStrength,
                                    *mirror);
    else if (joined)
        touched = StampLine(*canvas_, mask, brush_, from->first, from->second, x, y, alphaStrength);
    else
        touched = StampBrush(*canvas_, mask, brush_, mirror ? MirrorTexel(x, *mirror) : x, y, alphaStrength);
    pending_ = Union(pending_, touched);
}

void TexturePainter::Flush() {
    if (canvas_ && !pending_.empty()) canvas_->Apply(pending_);
    pending_ = {};
}

void TexturePainter::Update() {
    // Each frame that paints nothing ends the stroke, so a pointer that leaves the mesh and comes
    // back is not joined across the gap.
    if (!drawingEnabled || !Input::pointerPressed()) return EndStroke();
    const std::optional<Vector2> point = RayScreenPoint();
    Camera* camera = Camera::main();
    MeshCollider* collider = OwnCollider();
    RaycastHit hit;
    if (!point || !camera || !collider ||
        !collider->Raycast(camera->ScreenPointToRay({point->x, point->y, 0}), hit, 1e6f))
        return EndStroke();
    PaintAt(hit.textureCoord);
    Flush();
}

}  // namespace plumage
