/*
 * Zooms and pans an orthographic camera inside the view it had at Start. Start records that view
 * and the followers' layout, and until it has done so the other methods leave the camera alone.
 * Wheel, pinch and button each work out a zoom and a world centre, then go through Place, which
 * narrows the camera, clamps the centre and moves the followers. Positions are derived from the
 * recorded base rather than from the previous frame, so errors do not build up.
 */
#include "makeup/salon_zoom.h"

#include <algorithm>
#include <cmath>

#include "platform/base/screen.h"
#include "platform/content/fields.h"
#include "platform/input/input.h"
#include "platform/object/game_object.h"
#include "platform/object/rect_transform.h"
#include "platform/object/transform.h"
#include "platform/ui/screen_point.h"
#include "platform/view/camera.h"

namespace plumage {

void SalonZoom::Describe(Fields<SalonZoom>& f) {
    f.Field("camera", &SalonZoom::camera);
    f.Field("maxZoom", &SalonZoom::maxZoom, 1.0f, 8.0f);
    f.Field("buttonStep", &SalonZoom::buttonStep, 0.05f, 8.0f);
    f.Field("wheelStep", &SalonZoom::wheelStep, 1.01f, 4.0f);
    f.Field("focus", &SalonZoom::focus);
    f.Field("followers", &SalonZoom::followers);
    f.Operation("ZoomButton", &SalonZoom::ZoomButton);
}

Camera* SalonZoom::Cam() const { return camera ? camera.get() : Camera::main(); }

void SalonZoom::Start() {
    Camera* cam = Cam();
    // Written as a negated comparison so that a NaN size is refused as well as zero or less;
    // based_ then stays false.
    if (!cam || !(cam->orthographicSize > 0)) return;
    baseSize_ = cam->orthographicSize;
    basePosition_ = cam->transform().position();
    based_ = true;
    for (const Ref<GameObject>& f : followers) {
        GameObject* go = f.get();
        auto* rect = go ? dynamic_cast<RectTransform*>(&go->transform()) : nullptr;
        std::optional<Vector2> at = go ? ScreenPointOf(*go) : std::nullopt;
        // Objects without a RectTransform or a screen point are left out here, so MoveFollowers
        // works only with complete records.
        if (rect && at) followers_.push_back({f, *at, rect->anchoredPosition(), rect->localScale()});
    }
}

void SalonZoom::MoveFollowers() {
    Camera* cam = Cam();
    // The orthographic size is half the view's height, so a screen 1000 pixels high at size 5 has
    // 100 pixels per world unit.
    const float ppu1 = float(Screen::height) / (2 * baseSize_);
    for (const Follower& f : followers_) {
        GameObject* go = f.object.get();
        auto* rect = go ? dynamic_cast<RectTransform*>(&go->transform()) : nullptr;
        if (!rect) continue;
        // The recorded screen point is turned into the world point it covered at zoom 1; the
        // follower then shifts by as much as that point has moved on screen.
        const Vector3 world{basePosition_.x + (f.screen.x - float(Screen::width) / 2) / ppu1,
                            basePosition_.y + (f.screen.y - float(Screen::height) / 2) / ppu1, 0};
        const Vector3 now = cam->WorldToScreenPoint(world);
        rect->SetAnchoredPosition(f.anchoredPosition + Vector2{now.x - f.screen.x, now.y - f.screen.y});
        rect->SetLocalScale({f.scale.x * zoom_, f.scale.y * zoom_, f.scale.z});
    }
}

void SalonZoom::OnDestroy() {
    // The camera belongs to the scene, which goes with this; a shared one gets its view back.
    if (Camera* cam = Cam(); cam && based_ && !cam->gameObject().destroyed()) {
        cam->orthographicSize = baseSize_;
        cam->transform().SetPosition(basePosition_);
    }
}

void SalonZoom::Place(Vector2 centre) {
    Camera* cam = Cam();
    if (!cam || !based_) return;
    cam->orthographicSize = baseSize_ / zoom_;
    // Half the unzoomed view less half the zoomed one: how far the centre may move off the base.
    const float aspect = float(Screen::width) / float(std::max(1, Screen::height));
    // Base size 5 at zoom 2 gives size 2.5 and a slack of 2.5 up and down. At zoom 1 the slack is
    // 0, so the camera returns exactly to its base position.
    const float slackY = baseSize_ - cam->orthographicSize, slackX = slackY * aspect;
    const float x = std::clamp(centre.x, basePosition_.x - slackX, basePosition_.x + slackX);
    const float y = std::clamp(centre.y, basePosition_.y - slackY, basePosition_.y + slackY);
    cam->transform().SetPosition({x, y, basePosition_.z});
    MoveFollowers();
}

void SalonZoom::ZoomAbout(Vector2 at, float z) {
    Camera* cam = Cam();
    // Non-finite values are stopped here because clamp lets NaN through, and it would stay in
    // zoom_.
    if (!cam || !based_ || !std::isfinite(z) || !std::isfinite(at.x) || !std::isfinite(at.y)) return;
    // Has to be read before Place changes the camera, while `at` still refers to the view on
    // screen.
    const Vector3 world = cam->ScreenToWorldPoint({at.x, at.y, 0});
    zoom_ = std::clamp(z, 1.0f, maxZoom);
    // After narrowing, the camera's centre is where `world` sits at `at` on the screen.
    const float ppu = float(Screen::height) / (2 * baseSize_ / zoom_);
    Place({world.x - (at.x - float(Screen::width) / 2) / ppu,
           world.y - (at.y - float(Screen::height) / 2) / ppu});
}

void SalonZoom::ZoomButton() {
    Camera* cam = Cam();
    if (!cam || !based_) return;
    // With the defaults the presses give 1.5, 2, 2.5 and then 1. The small margin keeps rounding
    // from skipping the last step. From 2.2, reached by wheel, the next press would pass the
    // maximum and goes straight back to 1.
    const float next = zoom_ + buttonStep > maxZoom + 1e-3f ? 1.0f : std::min(maxZoom, zoom_ + buttonStep);
    // Toward her face as laid out at zoom 1, wherever the view is now.
    const float ppu1 = float(Screen::height) / (2 * baseSize_);
    const Vector2 face{basePosition_.x + (focus.x - float(Screen::width) / 2) / ppu1,
                       basePosition_.y + (focus.y - float(Screen::height) / 2) / ppu1};
    zoom_ = next;
    Place(face);
}

void SalonZoom::Update() {
    Camera* cam = Cam();
    if (!cam || !based_) return;
    // The zoom is a power of the step, so two notches in give 1.15 * 1.15 = 1.3225 and two notches
    // out undo them, unless a limit was hit.
    for (const InputEvent& e : Input::Take())
        if (e.kind == InputEvent::Kind::Wheel && std::isfinite(e.amount))
            ZoomAbout(e.position, zoom_ * std::pow(wheelStep, std::clamp(e.amount, -20.0f, 20.0f)));

    const std::optional<Vector2> second = Input::secondTouch();
    // Lifting either finger ends the pinch, so the next one starts from a fresh distance and zoom.
    if (!second || !Input::pointerPressed()) {
        pinch_.reset();
        return;
    }
    const Vector2 first = Input::pointerPosition();
    const Vector2 mid = (first + *second) * 0.5f;
    const float distance = std::hypot(first.x - second->x, first.y - second->y);
    if (!pinch_) {
        if (distance < 1) return;  // two fingers on one spot say nothing of a scale
        const Vector3 w = cam->ScreenToWorldPoint({mid.x, mid.y, 0});
        // The first frame only records the start; its distance of at least 1 is the divisor in
        // later frames.
        pinch_ = Pinch{distance, zoom_, {w.x, w.y}};
        return;
    }
    // The point first between the fingers stays between them: spreading zooms, moving both pans.
    zoom_ = std::clamp(pinch_->zoom * distance / pinch_->distance, 1.0f, maxZoom);
    const float ppu = float(Screen::height) / (2 * baseSize_ / zoom_);
    Place({pinch_->world.x - (mid.x - float(Screen::width) / 2) / ppu,
           pinch_->world.y - (mid.y - float(Screen::height) / 2) / ppu});
}

}  // namespace plumage
