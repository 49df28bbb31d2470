/*
 * Finds the nearest triangle along a ray without testing them all. Build copies the usable
 * triangles into tris_, and BuildNode splits them recursively, reordering tris_ so that each leaf
 * is one contiguous range. Raycast then walks nodes_ with a small stack, skipping boxes that start
 * beyond the best hit so far. The tree holds copies of the corners, so Build must run again after
 * the mesh changes.
 */
#include "platform/mesh/mesh_bvh.h"

#include <algorithm>
#include <cmath>

namespace plumage {
namespace {

constexpr uint32_t kLeafSize = 4;
// Also bounds the stack in Raycast: each inner node pops one entry and pushes two, so depth 40
// needs at most 41 of its 64 slots.
constexpr int kMaxDepth = 40;

Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
float Axis(Vector3 v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

}  // namespace

// A new box is inside out (lo above hi), so the first point sets both corners.
void MeshBvh::Box::Grow(Vector3 p) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
}
void MeshBvh::Box::Grow(const Box& b) {
    Grow(b.lo);
    Grow(b.hi);
}

void MeshBvh::Build(const Mesh& mesh) {
    nodes_.clear();
    tris_.clear();
    std::vector<Vector3> centres;
    const size_t n = mesh.triangleCount();
    tris_.reserve(n);
    centres.reserve(n);
    int index = 0;
    for (const auto& sub : mesh.subMeshes)
        for (size_t i = 0; i + 2 < sub.size(); i += 3, ++index) {
            // A skipped triangle still advances `index` in the loop header, so hits keep the
            // numbering of Mesh::GetTriangle.
            if (sub[i] >= mesh.vertices.size() || sub[i + 1] >= mesh.vertices.size() ||
                sub[i + 2] >= mesh.vertices.size())
                continue;
            Vector3 a = mesh.vertices[sub[i]], b = mesh.vertices[sub[i + 1]], c = mesh.vertices[sub[i + 2]];
            Vector3 e1 = b - a, e2 = c - a, nrm = Cross(e1, e2);
            // Zero-area triangles can never be hit; leaving them out keeps the test below simple.
            if (!(Dot(nrm, nrm) > 1e-20f) || !std::isfinite(Dot(nrm, nrm))) continue;
            tris_.push_back({a, e1, e2, index});
            centres.push_back((a + b + c) * (1.0f / 3.0f));
        }
    if (tris_.empty()) return;
    nodes_.reserve(2 * tris_.size() / kLeafSize + 2);
    nodes_.emplace_back();
    nodes_[0].first = 0;
    nodes_[0].count = uint32_t(tris_.size());
    BuildNode(0, centres, 0);
}

void MeshBvh::BuildNode(uint32_t node, std::vector<Vector3>& centres, int depth) {
    // Copied out, and nodes_ is indexed afresh below, because adding children can reallocate the
    // vector and leave references dangling.
    const uint32_t first = nodes_[node].first, count = nodes_[node].count;
    Box box, centreBox;
    for (uint32_t i = first; i < first + count; ++i) {
        const Tri& t = tris_[i];
        box.Grow(t.a);
        box.Grow(t.a + t.e1);
        box.Grow(t.a + t.e2);
        // The split uses the centres' bounds, not the corners', so one long triangle does not
        // decide the axis.
        centreBox.Grow(centres[i]);
    }
    nodes_[node].box = box;
    if (count <= kLeafSize || depth >= kMaxDepth) return;
    Vector3 extent = centreBox.hi - centreBox.lo;
    const int axis = extent.x >= extent.y && extent.x >= extent.z ? 0 : extent.y >= extent.z ? 1 : 2;
    if (!(Axis(extent, axis) > 0)) return;  // all centres coincide: keep one leaf
    // Median split on the longest axis of the centres.
    const uint32_t mid = first + count / 2;
    std::vector<uint32_t> order(count);
    for (uint32_t i = 0; i < count; ++i) order[i] = first + i;
    // Only a partition is needed, not a full sort: 10 triangles become 5 with the lower centres
    // and 5 with the higher. Indices are ordered first so that the same permutation can be applied
    // to both tris_ and centres, which must stay parallel.
    std::nth_element(order.begin(), order.begin() + (mid - first), order.end(),
                     [&](uint32_t a, uint32_t b) { return Axis(centres[a], axis) < Axis(centres[b], axis); });
    std::vector<Tri> tris(count);
    std::vector<Vector3> cs(count);
    for (uint32_t i = 0; i < count; ++i) tris[i] = tris_[order[i]], cs[i] = centres[order[i]];
    // Only this node's range is rewritten, so ranges already given to other nodes stay valid.
    std::copy(tris.begin(), tris.end(), tris_.begin() + first);
    std::copy(cs.begin(), cs.end(), centres.begin() + first);

    const uint32_t left = uint32_t(nodes_.size());
    nodes_.emplace_back();
    nodes_.emplace_back();
    nodes_[left].first = first;
    nodes_[left].count = mid - first;
    nodes_[left + 1].first = mid;
    nodes_[left + 1].count = first + count - mid;
    // From here `first` means the left child instead of a triangle, and count 0 marks the node as
    // inner. Leaves cannot be mistaken for it, as both halves of a split hold triangles.
    nodes_[node].first = left;
    nodes_[node].count = 0;
    BuildNode(left, centres, depth + 1);
    BuildNode(left + 1, centres, depth + 1);
}

bool MeshBvh::Raycast(Vector3 origin, Vector3 dir, float maxT, Hit& hit) const {
    // Written as a negation so that a NaN maxT is refused too.
    if (nodes_.empty() || !(maxT >= 0)) return false;
    // `dir` need not be unit length; t is measured in multiples of it, so doubling `dir` halves t.
    const Vector3 inv{1.0f / dir.x, 1.0f / dir.y, 1.0f / dir.z};
    auto enters = [&](const Box& b, float best) {
        // Slabs; an axis the ray runs along gives +-inf and is decided by the origin.
        float t0 = 0, t1 = best;
        for (int a = 0; a < 3; ++a) {
            const float o = Axis(origin, a), i = Axis(inv, a);
            float lo = (Axis(b.lo, a) - o) * i, hi = (Axis(b.hi, a) - o) * i;
            if (std::isnan(lo) || std::isnan(hi)) {  // 0 * inf: origin on the slab's face
                if (o < Axis(b.lo, a) || o > Axis(b.hi, a)) return false;
                continue;
            }
            // A ray going down the axis meets the high face first: from 6 with direction -1, a box
            // from 2 to 4 gives lo 4 and hi 2.
            if (lo > hi) std::swap(lo, hi);
            t0 = std::max(t0, lo);
            t1 = std::min(t1, hi);
            if (t0 > t1) return false;
        }
        return true;
    };
    bool found = false;
    float best = maxT;
    uint32_t stack[64];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
        const Node& n = nodes_[stack[--top]];
        // The limit is widened slightly so that a box holding a triangle at the same distance as
        // the best hit is still opened for the tie rule below.
        if (!enters(n.box, best * (1 + 1e-6f) + 1e-6f)) continue;
        if (n.count == 0) {
            stack[top++] = n.first;
            stack[top++] = n.first + 1;
            continue;
        }
        for (uint32_t i = n.first; i < n.first + n.count; ++i) {
            const Tri& tri = tris_[i];
            // Moller-Trumbore, both faces.
            const Vector3 p = Cross(dir, tri.e2);
            const float det = Dot(tri.e1, p);
            if (std::fabs(det) < 1e-12f) continue;  // the ray runs in the triangle's plane
            const float invDet = 1.0f / det;
            const Vector3 s = origin - tri.a;
            const float u = Dot(s, p) * invDet;
            if (u < 0 || u > 1) continue;
            const Vector3 q = Cross(s, tri.e1);
            const float v = Dot(dir, q) * invDet;
            if (v < 0 || u + v > 1) continue;
            const float t = Dot(tri.e2, q) * invDet;
            // Zero until something is found, so a first hit beyond maxT is refused. With a hit at
            // t = 5 the slack is 0.000005, and triangles within it count as equally far.
            const float slack = found ? 1e-6f * std::max(1.0f, std::fabs(hit.t)) : 0.0f;
            if (!(t >= 0) || t > best + slack) continue;
            // Equal distance (a shared edge, or coplanar layers): the later triangle, which is drawn on top.
            if (found && t >= hit.t - slack && tri.index < hit.triangle) continue;
            // u and v weigh the ends of e1 and e2, and corner `a` takes the rest, so the three
            // weights sum to 1.
            hit = {t, tri.index, 1 - u - v, u, v};
            best = t;
            found = true;
        }
    }
    return found;
}

}  // namespace plumage
