// `expect painted`: what a painter changed on a mesh's texture, against the picture it started from.
#include "platform/backend/headless/runner.h"
#include "platform/backend/headless/runner_outcome.h"
#include "platform/content/assets.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"
#include "platform/view/mesh_renderer.h"

namespace plumage {

// Holds when some texel transparent in MASK differs from BASE on PATH's first material and every
// other texel is as in BASE.
AutomationRunner::Outcome AutomationRunner::ExpectPainted(const ScriptCommand& c) {
    Outcome failure;
    GameObject* go = Object(c.path, failure);
    if (!go) return failure;
    auto* renderer = go->GetComponent<MeshRenderer>();
    if (!renderer || renderer->materials.empty() || !renderer->materials[0] ||
        !renderer->materials[0]->mainTexture())
        return Outcome::Failed("a painted texture", "(no material texture on \"" + c.path + "\")");
    const std::shared_ptr<Texture>& now = renderer->materials[0]->mainTexture();
    auto base = Assets::Get<Texture>(c.text.substr(8));
    auto mask = Assets::Get<Texture>(c.arg.substr(8));
    const int w = now->width(), h = now->height();
    if (base->width() != w || base->height() != h || mask->width() != w || mask->height() != h)
        return Outcome::Error("the texture, " + c.text + " and " + c.arg + " differ in size");
    long long inside = 0, outside = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Color a = now->GetPixel(x, y), b = base->GetPixel(x, y);
            if (a.r == b.r && a.g == b.g && a.b == b.b) continue;
            if (mask->GetPixel(x, y).a == 0) {
                ++inside;
            } else if (++outside == 1) {
                firstX = x, firstY = y;
            }
        }
    const std::string actual =
        std::to_string(inside) + " texels changed inside, " + std::to_string(outside) + " outside" +
        (outside ? " (first at " + std::to_string(firstX) + ", " + std::to_string(firstY) + ")"
                 : std::string());
    if (inside > 0 && outside == 0) return Outcome::Ok();
    return Outcome::Failed("texels changed inside the mask only", actual);
}

}  // namespace plumage
