#pragma once
#include <cstdint>
#include <vector>

#include "platform/mesh/mesh.h"
#include "platform/mesh/ray.h"

namespace plumage {

// A bounding-volume tree over a mesh's triangles, for ray queries in the mesh's own space.
class MeshBvh {
   public:
    void Build(const Mesh& mesh);

    // The nearest triangle the ray meets at a parameter in [0, maxT] (either side faces the ray);
    // of triangles met at the same point, the later one (drawn on top). Fills t, the triangle's
    // mesh-wide index and barycentric weights of its vertices.
    struct Hit {
        float t = 0;
        int triangle = -1;
        float b0 = 0, b1 = 0, b2 = 0;
    };
    bool Raycast(Vector3 origin, Vector3 direction, float maxT, Hit& hit) const;

    size_t triangleCount() const { return tris_.size(); }

   private:
    struct Box {
        Vector3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
        void Grow(Vector3 p);
        void Grow(const Box& b);
    };
    struct Node {
        Box box;
        uint32_t first = 0, count = 0;  // leaves: a range of tris_; inner: count 0, children first, first + 1
    };
    struct Tri {
        Vector3 a, e1, e2;  // a corner and the two edges from it
        int index = 0;      // mesh-wide triangle index
    };
    void BuildNode(uint32_t node, std::vector<Vector3>& centres, int depth);

    std::vector<Node> nodes_;
    std::vector<Tri> tris_;
};

}  // namespace plumage
