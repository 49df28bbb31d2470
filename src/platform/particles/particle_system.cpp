/*
 * Launches bursts of particles, then moves, ages and removes them. Play starts a burst through
 * Emit, which appends to particles_; Update passes the frame's time to Simulate, which advances
 * them, drops the expired ones and, when looping, calls Emit again. emitting_ says that more
 * bursts may come, while playing_ outlasts it until Simulate finds no particle left, unless Stop
 * clears both. Look derives size and colour from a particle's age on demand, so neither is stored.
 */
#include "platform/particles/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/asset_loaders.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/base/time.h"
#include "platform/content/fields.h"
#include "platform/object/game_object.h"
#include "platform/object/transform.h"
#include "platform/ui/canvas.h"

namespace plumage {
namespace {

constexpr float kDegrees = 3.14159265358979f / 180.0f;
constexpr int kMaxBurstsPerStep = 4;

template <typename T>
bool Under(const GameObject& go) {
    for (const GameObject* g = &go; g; g = g->parent())
        if (g->GetComponent<T>()) return true;
    return false;
}

Color Mix(const Color& a, const Color& b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

}  // namespace

void ParticleSystem::Describe(Fields<ParticleSystem>& f) {
    f.Inherit<Graphic>();
    f.Field("sprite", &ParticleSystem::sprite);
    f.Field("burstCount", &ParticleSystem::burstCount, 0, kMaxParticles);
    f.Field("speedMin", &ParticleSystem::speedMin, -kMaxSpeed, kMaxSpeed);
    f.Field("speedMax", &ParticleSystem::speedMax, -kMaxSpeed, kMaxSpeed);
    f.Field("direction", &ParticleSystem::direction);
    f.Field("spread", &ParticleSystem::spread);
    f.Field("gravity", &ParticleSystem::gravity);
    f.Field("lifetimeMin", &ParticleSystem::lifetimeMin, 0, kMaxLifetime);
    f.Field("lifetimeMax", &ParticleSystem::lifetimeMax, 0, kMaxLifetime);
    f.Field("startSize", &ParticleSystem::startSize, -kMaxSize, kMaxSize);
    f.Field("endSize", &ParticleSystem::endSize, -kMaxSize, kMaxSize);
    f.Field("startColor", &ParticleSystem::startColor);
    f.Field("endColor", &ParticleSystem::endColor);
    f.Field("fadeOverLife", &ParticleSystem::fadeOverLife);
    f.Field("spin", &ParticleSystem::spin);
    f.Field("rotationRange", &ParticleSystem::rotationRange);
    f.Field("radius", &ParticleSystem::radius);
    f.Field("looping", &ParticleSystem::looping);
    f.Field("duration", &ParticleSystem::duration);
    f.Field("playOnAwake", &ParticleSystem::playOnAwake);
    f.Field("maxParticles", &ParticleSystem::maxParticles, 0, kMaxParticles);
    f.Operation("Play", &ParticleSystem::Play);
    f.Operation("Stop", &ParticleSystem::Stop);
    f.Operation("Clear", &ParticleSystem::Clear);
}

// Takes the x scale alone and without its sign, so a flipped object does not reverse its
// particles. A zero or non-finite scale counts as 1.
float ParticleSystem::Scale() const {
    float s = std::abs(transform().lossyScale().x);
    return std::isfinite(s) && s > 0 ? s : 1;
}

void ParticleSystem::Play() {
    if (!isActiveAndEnabled()) return;
    if (!unseenReported_ && !Under<Canvas>(gameObject())) {
        unseenReported_ = true;
        Log::Error("ParticleSystem on " + gameObject().Path() +
                   " is not under a Canvas; its particles are not drawn");
    }
    playing_ = emitting_ = true;
    sinceBurst_ = 0;
    Emit(burstCount);
    // A single burst ends emission here, but playing_ stays set until Simulate finds the particles
    // gone.
    if (!looping) emitting_ = false;
}

void ParticleSystem::Stop() { playing_ = emitting_ = false; }

void ParticleSystem::Clear() {
    particles_.clear();
    // A system that is still emitting keeps playing with no particles, because its next burst is
    // yet to come.
    if (!emitting_) playing_ = false;
}

void ParticleSystem::Emit(int count) {
    const int cap = std::clamp(maxParticles, 0, kMaxParticles);
    // maxParticles can be lowered while more particles than that are alive, so the room is held at
    // 0 or above.
    int room = std::max(0, cap - particleCount());
    // A count within the cap but above the room is cut without a log line: with a cap of 500 and
    // 495 alive, a burst of 12 emits 5. A negative count or one above the cap is also reported,
    // once per system.
    if (count < 0 || count > room) {
        if (!reported_ && (count < 0 || count > cap)) {
            reported_ = true;
            Log::Error("ParticleSystem on " + gameObject().Path() + ": burstCount " + std::to_string(count) +
                       " is outside 0.." + std::to_string(cap) + "; bursts are cut to fit");
        }
        count = std::clamp(count, 0, room);
    }
    float scale = Scale();
    Vector3 origin = transform().position();
    for (int i = 0; i < count; ++i) {
        // Always the same draws in the same order, so a seed replays a burst exactly.
        float angle = (direction + Random::Range(-spread / 2, spread / 2)) * kDegrees;
        // Speed and distance are scaled at launch, so a later change of scale affects gravity and
        // size but not the velocity already given.
        float speed = Random::Range(speedMin, speedMax) * scale;
        float out = Random::Range(0.0f, radius) * scale;
        Particle p;
        Vector2 dir{std::cos(angle), std::sin(angle)};
        p.position = Vector2{origin.x, origin.y} + dir * out;
        p.velocity = dir * speed;
        p.lifetime = Random::Range(lifetimeMin, lifetimeMax);
        p.rotation = Random::Range(-rotationRange / 2, rotationRange / 2);
        p.spin = Random::Range(-spin, spin);
        particles_.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    // The negated comparison turns away NaN along with zero and negative steps.
    if (!(dt > 0)) return;
    float fall = gravity * Scale() * dt;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= fall;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
    }
    // A lifetime that is not a positive number ends at the first step.
    std::erase_if(particles_, [](const Particle& p) { return !(p.age < p.lifetime); });
    // Bursts come after the removal, so they can use the room that dead particles left, and new
    // particles are first aged in the next step.
    if (emitting_ && looping && duration > 0) {
        sinceBurst_ += dt;
        // With a duration of 0.5 and 1.3 seconds gathered, two bursts fire and 0.3 is carried
        // over, which keeps the rhythm independent of frame length.
        if (sinceBurst_ >= duration) {
            // A tiny duration must not stall the frame: a few bursts at most, and the rest is dropped.
            int bursts = static_cast<int>(std::min(sinceBurst_ / duration, float(kMaxBurstsPerStep)));
            sinceBurst_ = std::fmod(sinceBurst_, duration);
            for (int i = 0; i < bursts; ++i) Emit(burstCount);
        }
    }
    if (!emitting_ && particles_.empty()) playing_ = false;
}

ParticleLook ParticleSystem::Look(const Particle& p) const {
    // Halfway through life t is 0.5: sizes 24 and 8 give 16 before scaling, and the fade keeps
    // 0.75 of the alpha. A lifetime that is not positive gives the end look.
    float t = p.lifetime > 0 ? Clamp01(p.age / p.lifetime) : 1;
    ParticleLook look;
    look.size = std::clamp(Lerp(startSize, endSize, t), 0.0f, kMaxSize) * Scale();
    look.color = Mix(startColor, endColor, t);
    if (fadeOverLife) look.color.a *= 1 - t * t;
    return look;
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    Stop();
    // Stop leaves flying particles alone; without this they would still be there when the object
    // is enabled again.
    particles_.clear();
}

void ParticleSystem::Update() { Simulate(Time::deltaTime); }

}  // namespace plumage
