// The runner's rays: `raycast X Y` and `expect hit ...` ask the mesh colliders what a touch at a screen
// point of the main camera meets, as a salon does to paint on her face.
#include <limits>
#include <optional>

#include "platform/backend/headless/object_json.h"
#include "platform/backend/headless/runner.h"
#include "platform/backend/headless/runner_outcome.h"
#include "platform/view/camera.h"
#include "platform/view/mesh_collider.h"

namespace plumage {
namespace {

struct ScreenHit {
    RaycastHit hit;
    std::string path;  // the collider's object
};

// Empty when the point meets nothing; an error outcome when there is no camera to look through.
std::optional<ScreenHit> HitAt(double x, double y, std::string& error) {
    const Camera* camera = Camera::main();
    if (!camera) {
        error = "the scene has no enabled camera to cast a ray through";
        return std::nullopt;
    }
    const Ray ray = camera->ScreenPointToRay({static_cast<float>(x), static_cast<float>(y), 0});
    ScreenHit out;
    if (!MeshCollider::RaycastNearest(ray, out.hit, std::numeric_limits<float>::infinity()) ||
        !out.hit.collider)
        return std::nullopt;
    out.path = out.hit.collider->gameObject().Path();
    return out;
}

std::string Uv(Vector2 uv) { return "[" + std::to_string(uv.x) + ", " + std::to_string(uv.y) + "]"; }

}  // namespace

AutomationRunner::Outcome AutomationRunner::Raycast(const ScriptCommand& c) {
    std::string error;
    std::optional<ScreenHit> h = HitAt(c.x, c.y, error);
    if (!error.empty()) return Outcome::Error(error);
    Json j = Json::object();
    j["hit"] = h.has_value();
    if (h) {
        j["path"] = h->path;
        j["textureCoord"] = Json::array({h->hit.textureCoord.x, h->hit.textureCoord.y});
        j["point"] = Json::array({h->hit.point.x, h->hit.point.y, h->hit.point.z});
        j["distance"] = h->hit.distance;
        j["triangleIndex"] = h->hit.triangleIndex;
    }
    out_ << JsonLine(j) << '\n';
    return Outcome::Ok();
}

AutomationRunner::Outcome AutomationRunner::ExpectHit(const ScriptCommand& c) {
    std::string error;
    std::optional<ScreenHit> h = HitAt(c.x, c.y, error);
    if (!error.empty()) return Outcome::Error(error);
    const std::string expected = "a hit on \"" + c.path + "\" with textureCoord in [" +
                                 std::to_string(c.uvMin[0]) + ", " + std::to_string(c.uvMax[0]) + "] x [" +
                                 std::to_string(c.uvMin[1]) + ", " + std::to_string(c.uvMax[1]) + "]";
    if (!h) return Outcome::Failed(expected, "no hit");
    const Vector2 uv = h->hit.textureCoord;
    const bool inside = uv.x >= c.uvMin[0] && uv.x <= c.uvMax[0] && uv.y >= c.uvMin[1] && uv.y <= c.uvMax[1];
    if (h->path == c.path && inside) return Outcome::Ok();
    return Outcome::Failed(expected, "a hit on \"" + h->path + "\" at " + Uv(uv));
}

}  // namespace plumage
