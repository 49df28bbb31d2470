/*
 * Casts rays at a MeshCollider and checks that the nearest triangle in front of the ray answers,
 * with its distance, point, uv and index, and that a miss answers nothing. The fixture puts one
 * collider on one object and shares the mesh with the test, which edits it in place, marks it
 * changed and casts through Down. Later tests move the object, add a second collider to the scene,
 * and compare thousands of random triangles with a plain loop over them.
 */
#include <random>

#include "mesh_fixture.h"
#include "platform/object/game_object.h"
#include "platform/object/transform.h"
#include "platform/view/mesh_collider.h"

namespace plumage::testing {
namespace {

// A quad [x0, x1] x [y0, y1] at z with uv spanning the texture; appended as its own sub-mesh.
void AddQuad(Mesh& m, float x0, float y0, float x1, float y1, float z) {
    // Indices count from the start of the shared vertex array, so the base is read before the
    // insert: a second quad gets 4, 5, 6 and 4, 6, 7.
    const uint32_t b = uint32_t(m.vertices.size());
    m.vertices.insert(m.vertices.end(), {{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}});
    m.uv.insert(m.uv.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    m.subMeshes.push_back({b, b + 1, b + 2, b, b + 2, b + 3});
    // The arrays are edited in place, so the mesh has to be told; tests that change them by hand
    // after a cast do the same.
    m.MarkChanged();
}

class Raycast : public MeshTest {
   protected:
    GameObject* go = nullptr;
    MeshCollider* collider = nullptr;
    std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>();
    void SetUp() override {
        MeshTest::SetUp();
        go = World::Instance().activeScene().AddRoot(std::make_unique<GameObject>("Body"));
        collider = go->AddComponent<MeshCollider>();
        // The collider and the fixture hold the same Mesh, so editing *mesh changes what is hit.
        collider->sharedMesh = mesh;
    }
    // Straight down -z from in front, as a screen ray.
    bool Down(float x, float y, RaycastHit& hit, float maxDistance = 100) const {
        // The direction has unit length and the origin is at z 10, so a hit's distance is 10 minus
        // its z.
        return collider->Raycast(Ray({x, y, 10}, {0, 0, -1}), hit, maxDistance);
    }
};

TEST_F(Raycast, HitGivesTheInterpolatedTextureCoordinateAndMissesGiveNothing) {
    AddQuad(*mesh, 0, 0, 2, 4, 0);
    RaycastHit hit;
    // uv runs 0 to 1 over a 2 by 4 quad, so (0.5, 3) gives 0.5 / 2 = 0.25 and 3 / 4 = 0.75. With v
    // above u the point lies over the diagonal, in the second triangle.
    ASSERT_TRUE(Down(0.5f, 3, hit));
    EXPECT_NEAR(hit.textureCoord.x, 0.25f, 1e-5);
    EXPECT_NEAR(hit.textureCoord.y, 0.75f, 1e-5);
    EXPECT_NEAR(hit.distance, 10, 1e-5);
    EXPECT_NEAR(hit.point.x, 0.5f, 1e-5);
    EXPECT_EQ(hit.collider, collider);
    EXPECT_EQ(hit.triangleIndex, 1);  // the upper-left half
    ASSERT_TRUE(Down(1.5f, 0.5f, hit));
    EXPECT_EQ(hit.triangleIndex, 0);

    RaycastHit untouched;
    // No hit has a negative distance, so this value still being there shows that a miss leaves the
    // caller's hit alone.
    untouched.distance = -7;
    for (Vector2 p : {Vector2{-0.01f, 1}, Vector2{2.01f, 1}, Vector2{1, 4.01f}, Vector2{1, -0.01f}}) {
        EXPECT_FALSE(Down(p.x, p.y, untouched)) << p.x << "," << p.y;
        EXPECT_EQ(untouched.distance, -7);
    }
    // Behind the origin, beyond maxDistance, pointing away.
    EXPECT_FALSE(collider->Raycast(Ray({1, 1, -5}, {0, 0, -1}), hit, 100));
    // The quad is 10 away, so a limit of 9.9 ends just short of it.
    EXPECT_FALSE(Down(1, 1, hit, 9.9f));
    EXPECT_FALSE(collider->Raycast(Ray({1, 1, 10}, {0, 0, 1}), hit, 100));
}

TEST_F(Raycast, TheNearestLayerAnswersWhicheverWayItFaces) {
    AddQuad(*mesh, 0, 0, 1, 1, 0.5f);   // front
    AddQuad(*mesh, 0, 0, 1, 1, -0.5f);  // back
    // Reversed winding for the middle layer: faces away, still drawn and still hit.
    AddQuad(*mesh, 0, 0, 1, 1, 0.2f);
    // Swapping the last two corners of both triangles turns the winding round without moving a
    // vertex.
    std::swap(mesh->subMeshes[2][1], mesh->subMeshes[2][2]);
    std::swap(mesh->subMeshes[2][4], mesh->subMeshes[2][5]);
    RaycastHit hit;
    ASSERT_TRUE(Down(0.7f, 0.2f, hit));
    EXPECT_NEAR(hit.point.z, 0.5f, 1e-5);
    EXPECT_EQ(hit.triangleIndex, 0);
    // Dropping the front layer's indices leaves the reversed layer at 0.2 as the nearest from
    // above; its vertices stay behind unused.
    mesh->subMeshes.erase(mesh->subMeshes.begin());
    mesh->MarkChanged();
    ASSERT_TRUE(Down(0.7f, 0.2f, hit));
    EXPECT_NEAR(hit.point.z, 0.2f, 1e-5);
    // From behind, the back layer is the nearest.
    ASSERT_TRUE(collider->Raycast(Ray({0.7f, 0.2f, -10}, {0, 0, 1}), hit, 100));
    EXPECT_NEAR(hit.point.z, -0.5f, 1e-5);
}

TEST_F(Raycast, CoplanarLayersAnswerWithTheOneDrawnOnTop) {
    AddQuad(*mesh, 0, 0, 1, 1, 0);
    AddQuad(*mesh, 0.25f, 0.25f, 0.75f, 0.75f, 0);  // a decal in the same plane, drawn later
    RaycastHit hit;
    ASSERT_TRUE(Down(0.5f, 0.5f, hit));
    // Triangle numbers run on across sub-meshes: the base quad has 0 and 1, the decal 2 and 3. The
    // ray goes through the decal's diagonal, so either of its triangles will do.
    EXPECT_GE(hit.triangleIndex, 2);
    EXPECT_NEAR(hit.textureCoord.x, 0.5f, 1e-5);  // the decal's own uv centre
    ASSERT_TRUE(Down(0.1f, 0.1f, hit));
    EXPECT_LT(hit.triangleIndex, 2);
}

TEST_F(Raycast, EmptyDegenerateAndFlattenedMeshesAnswerNoHit) {
    RaycastHit hit;
    EXPECT_FALSE(Down(0, 0, hit));  // no triangles
    // Zero-area triangles: repeated corners and collinear corners.
    mesh->vertices = {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {0, 0, 0}};
    mesh->uv.assign(4, {});
    // Three triangles: 0 1 2 lies on the line x = y, 0 3 3 has all its corners at one place, and 1
    // 1 1 repeats one vertex. The points cast at below are on that line, where the area to divide
    // by is zero.
    mesh->subMeshes = {{0, 1, 2, 0, 3, 3, 1, 1, 1}};
    mesh->MarkChanged();
    for (Vector2 p : {Vector2{0, 0}, Vector2{1, 1}, Vector2{0.5f, 0.5f}}) EXPECT_FALSE(Down(p.x, p.y, hit));
    // A sound quad on an object scaled to nothing, or a collider switched off.
    *mesh = Mesh{};
    AddQuad(*mesh, 0, 0, 1, 1, 0);
    mesh->MarkChanged();
    EXPECT_TRUE(Down(0.5f, 0.5f, hit));
    // Scale 0 in x squeezes the quad into the plane x = 0, seen edge on by this ray, and leaves
    // the object's matrix without an inverse.
    go->transform().SetLocalScale({0, 1, 1});
    EXPECT_FALSE(Down(0, 0.5f, hit));
    // Each cause is undone before the next is tried, so every miss has one reason.
    go->transform().SetLocalScale({1, 1, 1});
    collider->SetEnabled(false);
    EXPECT_FALSE(Down(0.5f, 0.5f, hit));
    collider->SetEnabled(true);
    collider->sharedMesh = nullptr;
    EXPECT_FALSE(Down(0.5f, 0.5f, hit));
}

TEST_F(Raycast, TheObjectsTransformPlacesTheMesh) {
    AddQuad(*mesh, -1, -1, 1, 1, 0);
    go->transform().SetLocalPosition({10, 5, 1});
    go->transform().SetLocalScale({2, 2, 2});
    go->transform().SetLocalEulerAngles({0, 60, 0});  // a turntable turn: the quad spans x 10 +- 1
    RaycastHit hit;
    ASSERT_TRUE(Down(10.9f, 6.5f, hit));
    EXPECT_NEAR(hit.textureCoord.x, 0.5f + 0.9f / 2, 1e-4);  // local x = 0.9 / cos 60 / 2
    // Local y is (6.5 - 5) / 2 = 0.75, and (0.75 + 1) / 2 = 0.875.
    EXPECT_NEAR(hit.textureCoord.y, 0.875f, 1e-4);
    EXPECT_NEAR(hit.point.y, 6.5f, 1e-4);
    EXPECT_NEAR(hit.distance, 10 - hit.point.z, 1e-4);
    // The half width is 1 * 2 * cos 60 = 1, so the quad ends at x 11.
    EXPECT_FALSE(Down(11.1f, 6.5f, hit));
}

TEST_F(Raycast, TheNearestColliderOfTheWorldAnswersATouch) {
    AddQuad(*mesh, 0, 0, 1, 1, 0);
    GameObject* front = World::Instance().activeScene().AddRoot(std::make_unique<GameObject>("Front"));
    // The same mesh now also covers x 0.5 to 1.5 at z 0.5: the ray at 0.25 meets only the body,
    // the one at 0.75 meets both, this one first.
    front->transform().SetLocalPosition({0.5f, 0, 0.5f});
    auto* frontCollider = front->AddComponent<MeshCollider>();
    frontCollider->sharedMesh = mesh;
    RaycastHit hit;
    const Ray at0{{0.25f, 0.5f, 10}, {0, 0, -1}}, at1{{0.75f, 0.5f, 10}, {0, 0, -1}};
    ASSERT_TRUE(MeshCollider::RaycastNearest(at0, hit, 100));
    EXPECT_EQ(hit.collider, collider);
    ASSERT_TRUE(MeshCollider::RaycastNearest(at1, hit, 100));
    EXPECT_EQ(hit.collider, frontCollider);
    front->SetActive(false);
    ASSERT_TRUE(MeshCollider::RaycastNearest(at1, hit, 100));
    EXPECT_EQ(hit.collider, collider);
    EXPECT_FALSE(MeshCollider::RaycastNearest(Ray({5, 5, 10}, {0, 0, -1}), hit, 100));
}

// The tree must answer exactly what testing every triangle answers.
TEST_F(Raycast, ManyTrianglesAgreeWithTestingEachOne) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(0, 10), dz(-1, 1), size(0.05f, 1.5f);
    for (int i = 0; i < 3000; ++i) {
        const uint32_t b = uint32_t(mesh->vertices.size());
        // The edges are (size, dz) and (dz, size) in x and y, so the area can take either sign and
        // both windings occur.
        Vector3 a{pos(rng), pos(rng), dz(rng)};
        mesh->vertices.insert(mesh->vertices.end(), {a, a + Vector3{size(rng), dz(rng), dz(rng)},
                                                     a + Vector3{dz(rng), size(rng), dz(rng)}});
        mesh->uv.insert(mesh->uv.end(), {{0, 0}, {1, 0}, {0, 1}});
        // Sub-meshes start at triangles 0, 1000 and 2000, so numbering has to carry across three
        // of them.
        if (mesh->subMeshes.empty() || i % 1000 == 0) mesh->subMeshes.emplace_back();
        mesh->subMeshes.back().insert(mesh->subMeshes.back().end(), {b, b + 1, b + 2});
    }
    mesh->MarkChanged();
    ASSERT_EQ(mesh->Validate(), "");
    int hits = 0;
    for (int q = 0; q < 400; ++q) {
        const float x = pos(rng), y = pos(rng);
        // Brute force: every triangle's z at (x, y), the largest wins.
        float bestZ = -1e9f;
        int best = -1;
        for (size_t t = 0; t < mesh->triangleCount(); ++t) {
            uint32_t idx[3];
            mesh->GetTriangle(t, idx);
            Vector3 p0 = mesh->vertices[idx[0]], p1 = mesh->vertices[idx[1]], p2 = mesh->vertices[idx[2]];
            // d is twice the signed area seen from above, and u and v are the weights of p1 and
            // p2. Dividing by d cancels its sign, so both windings pass the same inside test.
            float d = (p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y);
            float u = ((x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (y - p0.y)) / d;
            float v = ((p1.x - p0.x) * (y - p0.y) - (x - p0.x) * (p1.y - p0.y)) / d;
            if (u < 0 || v < 0 || u + v > 1) continue;
            float z = p0.z + u * (p1.z - p0.z) + v * (p2.z - p0.z);
            if (z > bestZ) bestZ = z, best = int(t);
        }
        RaycastHit hit;
        const bool found = Down(x, y, hit);
        ASSERT_EQ(found, best >= 0) << x << "," << y;
        if (!found) continue;
        ++hits;
        EXPECT_NEAR(hit.point.z, bestZ, 1e-4) << x << "," << y;
    }
    // Keeps the test from passing on queries that nearly all missed.
    EXPECT_GT(hits, 100);
}

}  // namespace
}  // namespace plumage::testing
