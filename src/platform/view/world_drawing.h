#pragma once

namespace plumage {

class Bitmap;
class Camera;

// Draws the world's sprite and mesh renderers as `camera` sees them, back to front: by sortingOrder,
// then world z (smaller, farther, first), then tree order.
void DrawWorld(Bitmap& target, const Camera& camera);

}  // namespace plumage
