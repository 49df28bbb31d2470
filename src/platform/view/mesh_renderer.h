#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/math.h"
#include "platform/mesh/mesh.h"
#include "platform/object/component.h"
#include "platform/render/material.h"
#include "platform/render/pixel_rect.h"
#include "platform/render/triangle_raster.h"

namespace plumage {

template <typename T>
class Fields;
class Bitmap;
class Camera;
struct Matrix4;

// Draws its object's mesh (the MeshFilter's) with a list of materials: sub-mesh i with slot i; a sub-mesh
// without a material is not drawn. Cameras draw renderers by sortingOrder, then world z (far first).
class MeshRenderer : public Behaviour {
   public:
    static constexpr const char* kTypeName = "MeshRenderer";
    static void Describe(Fields<MeshRenderer>& f);

    std::vector<std::shared_ptr<Material>> materials;
    int32_t sortingOrder = 0;

    // The first material, made if there is none.
    std::shared_ptr<Material>& material();

    // The mesh to draw now, or null.
    virtual const Mesh* DrawnMesh();
    // `worldToScreen` maps world points to the screen's pixels (bottom-left origin); `place` says where the
    // target lies on the screen, so a layer cut from the screen gets the screen's pixels.
    void Draw(Bitmap& target, const PixelRect& clip, TriangleRaster& raster, const Matrix4& worldToScreen,
              const RasterPlacement& place = {});
    // The screen rectangle the mesh covers now, or nothing when there is nothing to draw.
    std::optional<Rect> ScreenBounds(const Matrix4& worldToScreen);

    // Lets go of the pictures it drew with: a disabled renderer (a garment taken off) holds none.
    void OnDisable() override;

   private:
    std::string partsReported_;  // the mesh whose missing parts were said, once
    // The textures of the last draw, one per slot: the materials only name theirs.
    std::vector<std::shared_ptr<Texture>> drawnWith_;
};

}  // namespace plumage
