#pragma once

namespace plumage {

class Camera;
class Painter;

// Draws the world's sprite and mesh renderers as `camera` sees them, back to front: by sortingOrder,
// then world z (smaller, farther, first), then tree order.
// Meshes go through the painter as custom drawing bounded by their screen rectangle, so a recording
// painter repaints just their rows.
void DrawWorld(Painter& painter, const Camera& camera);

}  // namespace plumage
