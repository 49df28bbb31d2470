/*
 * Turns an object with a sideways drag and lets it swing back on release. Start stores the pose to
 * return to, drag events add turns about y, and the end of a drag starts a routine that eases
 * back; a new drag stops that routine so the two do not compete.
 */
#include "photo/rotator.h"

#include <algorithm>
#include <cmath>

#include "platform/content/fields.h"
#include "platform/object/pointer_event.h"
#include "platform/object/transform.h"

namespace plumage {
namespace {

// The turntable turns only about y and her holder stands unrotated in the world, so world and local
// angles agree and the spherical interpolation is the shorter way round between the two y angles.
float ShortestTurn(float from, float to) {
    // From 350 to 10 the difference is -340, which becomes +20: a short turn forward instead of
    // nearly a full one back.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

}  // namespace

void Rotator::Describe(Fields<Rotator>& f) {
    f.Field("rotationObject", &Rotator::rotationObject);
    f.Field("startRotation", &Rotator::startRotation);
    f.Field("lastMousePos", &Rotator::lastMousePos);
    f.Field("delta", &Rotator::delta);
}

void Rotator::Start() {
    if (GameObject* go = rotationObject.get()) startRotation = go->transform().localEulerAngles();
}

void Rotator::OnBeginDrag(PointerEventData& e) {
    lastMousePos = {e.position.x, e.position.y, 0};
    StopAllRoutines();
}

void Rotator::OnDrag(PointerEventData& e) {
    GameObject* go = rotationObject.get();
    if (!go) return;
    // All zeros means no earlier point to measure from, so the first event only stores its
    // position.
    if (!(lastMousePos.x == 0 && lastMousePos.y == 0 && lastMousePos.z == 0)) {
        // A move of 30 pixels to the right gives 20 degrees, which are subtracted from y.
        delta = (e.position.x - lastMousePos.x) / 1.5f;
        const float y = go->transform().localEulerAngles().y;
        go->transform().SetLocalEulerAngles({startRotation.x, y - delta, startRotation.z});
    }
    lastMousePos = {e.position.x, e.position.y, 0};
}

void Rotator::OnEndDrag(PointerEventData&) {
    lastMousePos = {};
    StopAllRoutines();
    StartRoutine(returnToStartRotation());
}

// Each step covers the fraction t of what is left, and t grows by 0.005, so about 200 steps are
// needed. The last one sets startRotation exactly, leaving no rounding error.
Routine Rotator::returnToStartRotation() {
    float a = 0;
    do {
        a += 0.005f;
        if (GameObject* go = rotationObject.get()) {
            const Vector3 e = go->transform().localEulerAngles();
            const float t = std::min(a, 1.0f);
            go->transform().SetLocalEulerAngles(t >= 1 ? startRotation
                                                       : Vector3{e.x + (startRotation.x - e.x) * t,
                                                                 e.y + ShortestTurn(e.y, startRotation.y) * t,
                                                                 e.z + (startRotation.z - e.z) * t});
        }
        co_await Wait::Seconds(0.01f);
    } while (a < 1);
}

}  // namespace plumage
