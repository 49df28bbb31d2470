/*
 * Puts rays through screen points of a small scene and checks what the script commands `raycast`
 * and `expect hit` report. The fixture builds a camera and one textured square before a test body
 * runs; `Play` then runs script text against that scene and returns status, output and error text.
 * Status 1 stands for an expectation that failed, status 2 for a command that could not be carried
 * out.
 */
#include "platform/view/camera.h"
#include "platform/view/mesh_collider.h"
#include "runner_fixture.h"

namespace plumage::testing {
namespace {

// A camera at z 10 over a unit square "Face" at the origin whose texture coordinate is its position, so
// world (0.5, 0.5), screen (338, 562), meets uv (0.5, 0.5).
class RunnerRaycast : public RunnerTest {
   protected:
    // Owned by the scene; kept here so that a test can switch the camera off.
    GameObject* camera = nullptr;
    void SetUp() override {
        // An override replaces the base set-up, so it has to be called by hand, before the scene
        // is used.
        RunnerTest::SetUp();
        auto& scene = World::Instance().activeScene();
        camera = scene.AddRoot(std::make_unique<GameObject>("Main Camera"));
        camera->transform().SetLocalPosition({0, 0, 10});
        camera->AddComponent<Camera>();
        GameObject* face = scene.AddRoot(std::make_unique<GameObject>("Face"));
        auto mesh = std::make_shared<Mesh>();
        mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
        mesh->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        // The two triangles share the diagonal from (0, 0) to (1, 1), and the tested point (0.5,
        // 0.5) lies on it. Either triangle gives the same uv there.
        mesh->subMeshes = {{0, 1, 2, 0, 2, 3}};
        face->AddComponent<MeshCollider>()->sharedMesh = mesh;
    }
};

TEST_F(RunnerRaycast, PrintsTheNearestHitOrNoHit) {
    RunResult r = Play("raycast 338 562\nraycast 10 10\n");
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream lines(r.out);
    std::string hitLine, missLine;
    std::getline(lines, hitLine);
    std::getline(lines, missLine);
    const Json hit = Json::parse(hitLine);
    EXPECT_EQ(hit["hit"], true);
    EXPECT_EQ(hit["path"], "Face");
    EXPECT_NEAR(hit["textureCoord"][0].get<double>(), 0.5, 1e-4);
    EXPECT_NEAR(hit["textureCoord"][1].get<double>(), 0.5, 1e-4);
    EXPECT_NEAR(hit["point"][1].get<double>(), 0.5, 1e-4);
    // The depth from z 10 to z 0. The straight line from the camera's position to (0.5, 0.5, 0)
    // would be about 10.025, outside the tolerance.
    EXPECT_NEAR(hit["distance"].get<double>(), 10, 1e-4);
    // Compared as parsed values, so spacing does not matter, but an extra key would fail.
    EXPECT_EQ(Json::parse(missLine), Json::parse(R"({"hit": false})"));
}

TEST_F(RunnerRaycast, ExpectHitChecksTheObjectAndTheTextureCoordinatesBox) {
    struct Case {
        const char* line;
        int status;
        const char* actual;
    };
    // In turn: a box around uv (0.5, 0.5), a box that excludes it, the wrong object with a box
    // over the whole texture, and a point off the square.
    for (const Case& c :
         {Case{"expect hit 338 562 Face 0.45 0.45 0.55 0.55", 0, ""},
          Case{"expect hit 338 562 Face 0 0 0.2 0.2", 1, "actual:   a hit on \"Face\" at [0.5"},
          Case{"expect hit 338 562 Eyes 0 0 1 1", 1, "actual:   a hit on \"Face\""},
          Case{"expect hit 10 10 Face 0 0 1 1", 1, "actual:   no hit"}}) {
        RunResult r = Play(c.line);
        EXPECT_EQ(r.status, c.status) << c.line << "\n" << r.err;
        EXPECT_TRUE(Has(r.err, c.actual)) << c.line << "\n" << r.err;
    }
}

TEST_F(RunnerRaycast, WithoutACameraIsAScriptError) {
    // The object stays in the scene; disabling the component is enough to leave no usable camera.
    camera->GetComponent<Camera>()->SetEnabled(false);
    for (const char* line : {"raycast 338 562", "expect hit 338 562 Face 0 0 1 1"}) {
        RunResult r = Play(line);
        EXPECT_EQ(r.status, 2) << line;
        EXPECT_TRUE(Has(r.err, "no enabled camera")) << r.err;
    }
}

}  // namespace
}  // namespace plumage::testing
