#pragma once
#include <cstdint>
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
    Rect rect;             // the graphic's screen rectangle
};

// The active canvases of the world in drawing order (sorting order, then scene order).
std::vector<Canvas*> ActiveCanvases();
// Every enabled graphic under the active overlay canvases, bottom first. The order and the rectangles are
// kept between calls: the order while the tree stays the same (World::treeStamp), each rectangle while no
// transform above it changes.
const std::vector<UiItem>& CollectUi();
// Whether the last CollectUi found anything changed since the one before: the order, a rectangle, a
// canvas group's alpha or a mask.
bool UiLayoutChanged();
// Renewed by every CollectUi that finds something changed; so one caller of several a frame can tell.
uint64_t UiLayoutStamp();
// Renewed by every CollectUi that finds the interface's drawing may differ: its layout, a graphic's marked
// change, a picture a graphic shows, or what a graphic that cannot mark its changes reads.
uint64_t UiDrawStamp();
// The graphics of the canvases `camera` draws in its own space, clipped to `target` (nullptr: the overlay
// canvases, as CollectUi); `behindWorld` picks its canvases of negative sorting order, else the others.
class Camera;
std::vector<UiItem> CollectUiDrawnBy(const Camera* camera, Rect target, bool behindWorld = false);
// Draws the camera-space canvases of `camera` in target pixels (the camera's hook, installed with the ui
// types).
class Painter;
void DrawCameraCanvases(Painter& painter, const Camera& camera, Vector2 targetSize, bool behindWorld);
// The top-most hittable graphic at a screen point, or nullptr.
Graphic* RaycastUi(Vector2 screenPoint);

}  // namespace plumage
