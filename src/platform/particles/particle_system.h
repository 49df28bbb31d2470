#pragma once
#include <memory>
#include <vector>

#include "platform/base/color.h"
#include "platform/base/math.h"
#include "platform/render/sprite.h"
#include "platform/ui/graphic.h"

namespace plumage {

template <typename T>
class Fields;

struct Particle {
    Vector2 position;  // screen pixels
    Vector2 velocity;  // pixels per second
    float age = 0, lifetime = 0;
    float rotation = 0, spin = 0;  // degrees, degrees per second
};

// How a particle looks at its age.
struct ParticleLook {
    float size = 0;  // pixels
    Color color;
};

// Bursts of sprites flung out from the object's position: each particle gets a speed, a direction
// inside `spread` around `direction`, a lifetime and a spin from the game's seeded random, falls with
// `gravity` and changes size and colour over its life. Particles stay where they were flung when the
// object moves. Drawn in the interface it sits in, in the order of its place there; lengths are
// reference pixels, scaled with the object (the canvas scale).
class ParticleSystem : public Graphic {
   public:
    static constexpr const char* kTypeName = "ParticleSystem";
    // What content may ask of one system, far above the salon's effects; a frame's cost stays bounded
    // whatever is set from code, too (counts are cut, sizes clamped, drawing stops at kMaxDrawnScreens).
    static constexpr int32_t kMaxParticles = 1000;  // burstCount and maxParticles
    static constexpr float kMaxSize = 1024;         // startSize and endSize, reference pixels either way
    static constexpr float kMaxSpeed = 10000;       // speedMin and speedMax, pixels per second either way
    static constexpr float kMaxLifetime = 60;       // lifetimeMin and lifetimeMax, seconds
    static constexpr int kMaxDrawnScreens = 8;      // pixels drawn a frame, in clips' worth
    static void Describe(Fields<ParticleSystem>& f);
    ParticleSystem() { SetRaycastTarget(false); }

    std::shared_ptr<Sprite> sprite;  // none: soft squares of the colour
    int32_t burstCount = 12;
    float speedMin = 80, speedMax = 200;  // pixels per second
    float direction = 90;                 // degrees, 0 = right, 90 = up
    float spread = 360;                   // degrees of the cone around `direction`
    float gravity = 0;                    // pixels per second squared, downwards
    float lifetimeMin = 0.6f, lifetimeMax = 1.0f;
    float startSize = 24, endSize = 8;
    Color startColor = Color::White();
    Color endColor = Color::White();
    bool fadeOverLife = true;  // alpha eases out to 0 at the end of life (1 - t^2)
    float spin = 0;            // largest spin, degrees per second either way
    float rotationRange = 0;   // start rotations spread over this many degrees
    float radius = 0;          // particles start up to this far out along their direction
    bool looping = false;      // burst again every `duration` seconds until stopped
    float duration = 1;
    bool playOnAwake = false;
    int32_t maxParticles = 500;

    // Emits a burst now (every call does) and plays on; ignored while the object is inactive.
    void Play();
    // No further bursts; the particles in the air finish their lives.
    void Stop();
    void Clear();
    // From Play until Stop, or until the last particle of a non-looping burst has died.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    ParticleLook Look(const Particle& p) const;

    // Advances the particles by `dt` seconds of game time (Update does, by the frame's time).
    void Simulate(float dt);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Draw(Painter& painter, float alpha) const override;
    bool Raycast(Vector2) const override { return false; }

   private:
    void Emit(int count);
    float Scale() const;

    std::vector<Particle> particles_;
    bool playing_ = false, emitting_ = false;
    float sinceBurst_ = 0;
    bool reported_ = false, unseenReported_ = false;
    mutable bool overdrawReported_ = false;
};

}  // namespace plumage
