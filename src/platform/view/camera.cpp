/*
 * Converts between world units and target pixels for an orthographic view and draws a camera's
 * picture in layers: optional clear, canvases behind, world, canvases in front. Both mappings rest
 * on the target size, taken from the camera's texture or else from the shared screen bitmap, so
 * SetScreen has to run before a camera without a texture can render. Enabling and disabling keep a
 * live list of cameras up to date, and the main camera is picked from it by depth.
 */
#include "platform/view/camera.h"

#include <algorithm>

#include "platform/content/fields.h"
#include "platform/object/game_object.h"
#include "platform/object/live_set.h"
#include "platform/object/transform.h"
#include "platform/object/world.h"
#include "platform/render/painter.h"
#include "platform/view/world_drawing.h"

namespace plumage {
namespace {
// Not owned: the bitmap must stay alive until SetScreen replaces it.
Bitmap* screenTarget = nullptr;
// Holds a share, so the active texture lives at least until another one is made active.
std::shared_ptr<RenderTexture> activeTexture;
uint64_t screenWriteCount = 0;

LiveSet<Camera>& LiveCameras() {
    static LiveSet<Camera> set;
    return set;
}
}  // namespace

uint64_t RenderTargets::screenWrites() { return screenWriteCount; }
void RenderTargets::NoteScreenWritten() { ++screenWriteCount; }

Bitmap* RenderTargets::screen() { return screenTarget; }
void RenderTargets::SetScreen(Bitmap* framebuffer) { screenTarget = framebuffer; }
Bitmap* RenderTargets::active() { return activeTexture ? &activeTexture->bitmap() : screenTarget; }
void RenderTargets::SetActive(const std::shared_ptr<RenderTexture>& texture) { activeTexture = texture; }

void Camera::Describe(Fields<Camera>& f) {
    f.Field("orthographicSize", &Camera::orthographicSize);
    f.Field("backgroundColor", &Camera::backgroundColor);
    f.Field("clearFlags", &Camera::clearFlags);
    f.Field("depth", &Camera::depth);
}

Vector2 Camera::TargetSize() const {
    if (targetTexture) return {float(targetTexture->width()), float(targetTexture->height())};
    if (screenTarget) return {float(screenTarget->width()), float(screenTarget->height())};
    // With no texture and no screen the mappings still need a size; at the default
    // orthographicSize of 5.12 this one gives 1024 / 10.24 = 100 pixels per unit.
    return {576, 1024};
}

float Camera::PixelsPerUnit() const {
    // orthographicSize is half the height, hence the doubling. A zero, negative or NaN size yields
    // 1 instead of a meaningless scale.
    return orthographicSize > 0 ? TargetSize().y / (2 * orthographicSize) : 1;
}

Vector3 Camera::WorldToScreenPoint(Vector3 w) const { return WorldToScreenMatrix().MultiplyPoint(w); }

Matrix4 Camera::WorldToScreenMatrix() const {
    Vector3 eye = transform().position();
    Vector2 size = TargetSize();
    float ppu = PixelsPerUnit();
    Matrix4 m = Matrix4::Scale({ppu, ppu, 1});
    // The offsets put the camera's position at the target's centre. On a 576-wide target at 100
    // pixels per unit with the eye at x = 1, the offset is 288 - 100 = 188, so world x = 1 lands
    // on 100 + 188 = 288.
    m.m[0][3] = size.x / 2 - eye.x * ppu;
    m.m[1][3] = size.y / 2 - eye.y * ppu;
    m.m[2][3] = -eye.z;
    return m;
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    Vector3 w = ScreenToWorldPoint(screen);
    return Ray({w.x, w.y, transform().position().z}, {0, 0, -1});
}

// Undoes WorldToScreenMatrix step by step, so the two must change together. The incoming z counts
// from the camera's plane: 0 gives the camera's own z.
Vector3 Camera::ScreenToWorldPoint(Vector3 s) const {
    Vector3 eye = transform().position();
    Vector2 size = TargetSize();
    float ppu = PixelsPerUnit();
    return {(s.x - size.x / 2) / ppu + eye.x, (s.y - size.y / 2) / ppu + eye.y, s.z + eye.z};
}

void Camera::RenderInto(Bitmap& target) const {
    Painter painter(target);
    RenderInto(painter);
}

void Camera::RenderInto(Painter& painter) const {
    if (clearFlags == Clear::SolidColor) painter.Clear(backgroundColor);
    if (drawCanvases) drawCanvases(painter, *this, TargetSize(), true);
    DrawWorld(painter, *this);
    if (drawCanvases) drawCanvases(painter, *this, TargetSize(), false);
}

void Camera::Render() {
    if (targetTexture)
        RenderInto(targetTexture->bitmap());
    else if (screenTarget) {
        RenderInto(*screenTarget);
        // Counted only here, so a caller that passes the screen's bitmap straight to RenderInto
        // leaves the counter as it was.
        RenderTargets::NoteScreenWritten();
    }
}

Camera* Camera::main() {
    auto all = AllCameras();
    // The lowest depth wins, which is also the camera that draws first; null when no camera is
    // enabled.
    return all.empty() ? nullptr : all.front();
}

void Camera::OnEnable() { LiveCameras().Add(this); }
void Camera::OnDisable() { LiveCameras().Remove(this); }

std::vector<Camera*> Camera::AllCameras() {
    std::vector<Camera*> out = LiveCameras().InTreeOrder();
    // A stable sort leaves cameras of equal depth in tree order, so main() does not flip between
    // them.
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return out;
}

}  // namespace plumage
