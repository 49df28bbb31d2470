/*
 * Sets up a painter as a canvas in two stages, run as a routine from Start. First come the
 * surface, the brush and drawing itself; after a short wait come the mask, the area lock and the
 * flags that confine strokes. SetTex is separate and hands the painter's current texture to
 * another material.
 */
#include "makeup/paint3d.h"

#include "platform/base/log.h"
#include "platform/content/fields.h"
#include "platform/object/game_object.h"
#include "platform/paint/texture_painter.h"
#include "platform/render/material.h"
#include "platform/view/mesh_renderer.h"

namespace plumage {

void Paint3d::Describe(Fields<Paint3d>& f) {
    f.Field("paintEngine", &Paint3d::paintEngine);
    f.Field("paintSurface", &Paint3d::paintSurface);
    f.Field("maskTex", &Paint3d::maskTex);
    f.Field("mat", &Paint3d::mat);
    f.Operation("SetTex", &Paint3d::SetTex);
}

void Paint3d::Start() { StartRoutine(PrepareC()); }

Routine Paint3d::PrepareC() {
    co_await Wait::NextFrame();
    TexturePainter* p = paintEngine.get();
    if (!p) {
        Log::Error("Paint3d on '" + gameObject().Path() + "': no painter (paintEngine)");
        co_return;
    }
    p->SetDrawingTexture(paintSurface);
    PaintBrush b;
    b.shape = BrushShape::Circle;
    b.width = b.height = 32;
    b.color = {0, 0, 1, 1};
    b.restrictedToMask = true;
    b.brushAlpha = true;
    p->SetVectorBrush(b);
    p->drawingEnabled = true;
    co_await Wait::Seconds(0.1f);
    // The painter may have gone during the wait, so the reference is resolved again instead of
    // reusing the old pointer.
    if (!(p = paintEngine.get())) co_return;
    // A refused mask leaves drawing off: unmasked strokes would cover the whole canvas.
    if (!p->SetDrawingMask(maskTex)) co_return;
    // Reached only with an accepted mask, so the lock and its flags are never set up without one.
    p->CreateAreaLock(256, 256);
    p->drawingEnabled = true;
    p->restrictedToLockArea = true;
    p->maskLayerOnly = true;
}

void Paint3d::SetTex() {
    TexturePainter* p = paintEngine.get();
    auto* renderer = p ? p->gameObject().GetComponent<MeshRenderer>() : nullptr;
    if (!renderer || renderer->materials.empty() || !mat) {
        Log::Error("Paint3d on '" + gameObject().Path() + "': SetTex needs the painter's renderer and mat");
        return;
    }
    // Takes whatever texture the first material shows at this moment; if that material is given
    // another one later, SetTex has to run again.
    mat->SetMainTexture(renderer->materials[0]->mainTexture());
}

}  // namespace plumage
