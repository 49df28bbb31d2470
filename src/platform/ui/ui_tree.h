#pragma once
#include <vector>

#include "platform/base/math.h"

namespace plumage {

class Canvas;
class Graphic;

// One graphic in drawing order, with what the tree above it imposes.
struct UiItem {
    Graphic* graphic = nullptr;
    float alpha = 1;       // product of the canvas groups above
    Rect clip;             // intersection of the masks above
    bool hittable = true;  // raycast target, and no canvas group above blocks
};

// The active canvases of the world in drawing order (sorting order, then scene order).
std::vector<Canvas*> ActiveCanvases();
// Every enabled graphic under the active canvases, bottom first: the camera-space canvases in their
// cameras' order, then the overlay canvases (what a pointer can reach).
std::vector<UiItem> CollectUi();
// The graphics of the canvases `camera` draws (nullptr: the overlay canvases), clipped to `target`.
class Camera;
// With `camera`, `behindWorld` picks its canvases of negative sorting order, else the others.
std::vector<UiItem> CollectUiDrawnBy(const Camera* camera, Rect target, bool behindWorld = false);
// Draws the camera-space canvases of `camera` in target pixels (the camera's hook, installed with the ui
// types).
class Painter;
void DrawCameraCanvases(Painter& painter, const Camera& camera, Vector2 targetSize, bool behindWorld);
// The top-most hittable graphic at a screen point, or nullptr.
Graphic* RaycastUi(Vector2 screenPoint);

}  // namespace plumage
