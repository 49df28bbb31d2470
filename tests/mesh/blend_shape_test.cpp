/*
 * Checks that blend shape weights deform a mesh when it is baked, that a collider follows the
 * baked mesh, and that animator tracks can drive the weights. The fixture writes a two-part glTF
 * body, loads a game object from JSON and keeps pointers to its renderer and collider. Tests set
 * weights from 0 to 100, bake into a separate mesh and tell face from eyelid by the texture x a
 * ray reports.
 */
#include "mesh_fixture.h"
#include "platform/animation/animator.h"
#include "platform/backend/headless/object_json.h"
#include "platform/content/object_loader.h"
#include "platform/mesh/mesh_asset.h"
#include "platform/object/game_object.h"
#include "platform/view/mesh_collider.h"
#include "platform/view/skinned_mesh_renderer.h"

namespace plumage::testing {
namespace {

// A face (sub-mesh 0, uv x in 0..0.5) and an eyelid (sub-mesh 1, uv x in 0.8..1) that hangs closed above
// the eye at y 1.5; blend shape 1 ("blink") pulls its lower edge down to y 1.0, over the eye.
GltfBuilder FaceWithLid() {
    GltfBuilder b;
    GltfBuilder::Primitive face = GltfBuilder::Quad(0, 0, 2, 2);
    face.uvs = {0, 1, 0.5f, 1, 0.5f, 0, 0, 0};
    face.targets = {std::vector<float>(12, 0.0f), std::vector<float>(12, 0.0f)};
    // The lid sits at z 0.01, just in front of the face at z 0, so a ray coming from z 5 meets it
    // first where the two overlap. Its first corner becomes vertex 4 of the loaded mesh, after the
    // face's four.
    GltfBuilder::Primitive lid = GltfBuilder::Quad(0, 1.5f, 2, 1.5f, 0.01f);  // no height when open
    lid.positions[10] = 1.6f;
    lid.positions[7] = 1.6f;  // top edge a little above
    lid.uvs = {0.8f, 1, 1, 1, 1, 0, 0.8f, 0};
    lid.targets = {std::vector<float>(12, 0.0f), std::vector<float>(12, 0.0f)};
    lid.targets[0][0] = 0.1f;  // "smile" only nudges a corner sideways
    // Components 1 and 4 are the y of the lid's two lower corners: 1.5 - 0.5 = 1.0 at full weight,
    // while the top stays at 1.6.
    lid.targets[1][1] = lid.targets[1][4] = -0.5f;
    b.primitives = {face, lid};
    b.targetNames = {"smile", "blink"};
    return b;
}

class BlendShapes : public MeshTest {
   protected:
    GameObject* body = nullptr;
    SkinnedMeshRenderer* renderer = nullptr;
    MeshCollider* collider = nullptr;
    void SetUp() override {
        MeshTest::SetUp();
        WriteFile("meshes/heroine/body.gltf", FaceWithLid().Text());
        Json j = Content::ParseJson(R"({"name": "chick_body01", "components": [
            {"type": "SkinnedMeshRenderer", "sharedMesh": "mesh:heroine/body", "sortingOrder": 2},
            {"type": "MeshCollider", "sharedMesh": "mesh:heroine/body"}]})",
                                    "test");
        ReadContext ctx("templates/test.json");
        body = World::Instance().activeScene().AddRoot(ObjectLoader::Build(j, ctx));
        renderer = body->GetComponent<SkinnedMeshRenderer>();
        collider = body->GetComponent<MeshCollider>();
        // A fatal failure in SetUp makes the framework skip the test body, so the tests use both
        // pointers unchecked.
        ASSERT_TRUE(renderer && collider);
    }
    // Shoots straight along the z axis, so p is exactly the x and y struck, and the texture x in
    // hit says which part was nearest.
    bool Hit(Vector2 p, RaycastHit& hit) const {
        return collider->Raycast(Ray({p.x, p.y, 5}, {0, 0, -1}), hit, 100);
    }
};

TEST_F(BlendShapes, TheEyelidsCloseAtWeight100AndTheColliderFollowsTheBake) {
    EXPECT_EQ(renderer->blendShapeWeights, (std::vector<float>{0, 0}));  // one per shape once awake
    RaycastHit hit;
    // At y 1.25 the point lies below the open lid (1.5 to 1.6) and inside the closed one (1.0 to
    // 1.6). At x 1 the face gives texture x 0.25 and the lid 0.9.
    const Vector2 eye{1, 1.25f};
    ASSERT_TRUE(Hit(eye, hit));
    EXPECT_LT(hit.textureCoord.x, 0.5f);  // the face: lids open

    renderer->SetBlendShapeWeight(1, 100);
    EXPECT_EQ(renderer->GetBlendShapeWeight(1), 100);
    ASSERT_TRUE(Hit(eye, hit));
    EXPECT_LT(hit.textureCoord.x, 0.5f) << "the shared mesh is not changed by a weight";

    // The collider tests against the mesh it was given, so a pose reaches it only through a baked
    // mesh, which holds finished vertices and no shapes.
    auto baked = std::make_shared<Mesh>();
    renderer->BakeMesh(*baked);
    EXPECT_EQ(baked->vertices[4].y, 1.0f);
    EXPECT_EQ(baked->blendShapeCount(), 0);
    EXPECT_EQ(renderer->sharedMesh->vertices[4].y, 1.5f);
    collider->sharedMesh = baked;
    ASSERT_TRUE(Hit(eye, hit));
    EXPECT_GE(hit.textureCoord.x, 0.8f);  // the lid now covers the eye

    // Baking again into the same mesh: the collider sees the new pose without being told.
    renderer->SetBlendShapeWeight(1, 0);
    renderer->BakeMesh(*baked);
    ASSERT_TRUE(Hit(eye, hit));
    EXPECT_LT(hit.textureCoord.x, 0.5f);
}

TEST_F(BlendShapes, WeightsMixLinearlyClampAndRefuseUnknownShapes) {
    renderer->SetBlendShapeWeight(1, 50);
    renderer->SetBlendShapeWeight(0, 100);
    Mesh m;
    renderer->BakeMesh(m);
    // Half of blink's -0.5 gives 1.5 - 0.25 = 1.25, and full smile adds 0.1 to x; the shapes
    // simply add up.
    EXPECT_FLOAT_EQ(m.vertices[4].y, 1.25f);
    EXPECT_FLOAT_EQ(m.vertices[4].x, 0.1f);
    renderer->SetBlendShapeWeight(1, 250);
    EXPECT_EQ(renderer->GetBlendShapeWeight(1), 100);
    renderer->SetBlendShapeWeight(1, -3);
    EXPECT_EQ(renderer->GetBlendShapeWeight(1), 0);
    Log::Clear();
    // One index past the end and one negative: each logs an error and leaves the weight list at
    // its two entries.
    renderer->SetBlendShapeWeight(2, 100);
    renderer->SetBlendShapeWeight(-1, 100);
    EXPECT_EQ(Errors().size(), 2u);
    EXPECT_NE(Errors()[0].find("chick_body01"), std::string::npos) << Errors()[0];
    EXPECT_EQ(renderer->blendShapeWeights.size(), 2u);
    // Weights written past the range by content clamp when baked too.
    renderer->blendShapeWeights = {0, 400};
    // Writing the list directly skips the setter's clamp. Unclamped, 400 would carry the lid to
    // 1.5 - 2.0 = -0.5; the bake treats it as 100 and stops at 1.0.
    renderer->BakeMesh(m);
    EXPECT_FLOAT_EQ(m.vertices[4].y, 1.0f);
}

TEST_F(BlendShapes, PrintShowsTheWeights) {
    renderer->SetBlendShapeWeight(1, 100);
    Json fields = ComponentFieldsJson(*renderer);
    EXPECT_EQ(fields["blendShapeWeights"], Json::array({0.0, 100.0}));
    EXPECT_EQ(fields["sharedMesh"], "mesh:heroine/body");
    EXPECT_EQ(fields["sortingOrder"], 2);
    EXPECT_TRUE(fields.contains("materials"));
}

TEST_F(BlendShapes, AnAnimatorTrackBlinks) {
    // The two tracks use both accepted spellings, with and without the component's name. The first
    // rises to 100 at 0.5 and falls back; the second has one key and so holds 30.
    auto c = AnimatorController::FromJson(Content::ParseJson(R"({"states": [{"name": "Blink", "loop": true,
        "length": 1, "tracks": [
        {"property": "SkinnedMeshRenderer.blendShapeWeights[1]", "keys": [{"t": 0, "value": 0},
                                                                         {"t": 0.5, "value": 100},
                                                                         {"t": 1, "value": 0}]},
        {"property": "blendShapeWeights[0]", "keys": [{"t": 0, "value": 30}]}]}]})",
                                                             "test"),
                                          "animators/blink.json");
    ASSERT_TRUE(Errors().empty()) << Errors()[0];
    body->AddComponent<Animator>()->controller = c;
    // The peak lasts an instant and a frame need not land on it, so the highest weight seen is
    // kept and compared with 90 instead of 100.
    float most = 0;
    for (int i = 0; i < 40; ++i) {
        Frames();
        most = std::max(most, renderer->GetBlendShapeWeight(1));
    }
    EXPECT_GT(most, 90);
    EXPECT_FLOAT_EQ(renderer->GetBlendShapeWeight(0), 30);

    // A track for a shape the mesh does not have is reported once, naming it.
    auto bad = AnimatorController::FromJson(
        Content::ParseJson(
            R"({"states": [{"name": "S", "tracks": [{"property": "blendShapeWeights[7]", "keys": [{"t": 0, "value": 1}]}]}]})",
            "test"),
        "animators/bad.json");
    GameObject* other = World::Instance().activeScene().AddRoot(std::make_unique<GameObject>("Other"));
    other->AddComponent<Animator>()->controller = bad;
    Log::Clear();
    Frames(2);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("no blend shape 7"), std::string::npos) << Errors()[0];
    // Malformed indexes are caught while the controller is read: no frame runs and no object uses
    // it.
    for (const char* wrong : {"blendShapeWeights[x]", "blendShapeWeights[]", "blendShapeWeights[1"}) {
        Log::Clear();
        AnimatorController::FromJson(
            Content::ParseJson(std::string(R"({"states": [{"name": "S", "tracks": [{"property": ")") + wrong +
                                   R"(", "keys": [{"t": 0, "value": 1}]}]}]})",
                               "test"),
            "animators/wrong.json");
        EXPECT_EQ(Errors().size(), 1u) << wrong;
    }
}

TEST_F(BlendShapes, AMissingMeshLeavesTheRendererWithoutOne) {
    Json j = Content::ParseJson(R"({"name": "ghost", "components": [
        {"type": "SkinnedMeshRenderer", "sharedMesh": "mesh:heroine/none", "blendShapeWeights": [0, 100]},
        {"type": "MeshCollider", "sharedMesh": "mesh:heroine/none"}]})",
                                "test");
    ReadContext ctx("templates/test.json");
    Log::Clear();
    GameObject* ghost = World::Instance().activeScene().AddRoot(ObjectLoader::Build(j, ctx));
    EXPECT_EQ(Errors().size(), 1u);
    auto* r = ghost->GetComponent<SkinnedMeshRenderer>();
    Mesh m;
    // Content gave two weights but there is no mesh to have shapes; baking has to cope with that
    // and give an empty mesh.
    r->BakeMesh(m);
    EXPECT_TRUE(m.vertices.empty());
    RaycastHit hit;
    EXPECT_FALSE(ghost->GetComponent<MeshCollider>()->Raycast(Ray({0, 0, 5}, {0, 0, -1}), hit, 100));
    Frames();  // nothing to draw, nothing breaks
}

}  // namespace
}  // namespace plumage::testing
