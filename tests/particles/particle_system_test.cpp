/*
 * Runs a ParticleSystem through its life and checks both the particles it holds and the pixels
 * they leave in the framebuffer. Play draws a burst from the seeded Random, frames or Simulate
 * move and age the particles, Look turns an age into size and colour, and a frame draws them on
 * the canvas. Further tests hold the bounds on counts, sizes and covered area, for values read
 * from content and for values set from code. The last test plays two effects from their templates
 * and saves a picture.
 */
#include "platform/particles/particle_system.h"

#include <cmath>
#include <limits>

#include "platform/assets/asset_loaders.h"
#include "platform/base/random.h"
#include "platform/content/assets.h"
#include "platform/content/object_loader.h"
#include "platform/particles/particles_types.h"
#include "platform/render/png.h"
#include "ui/ui_fixture.h"

namespace plumage::testing {
namespace {

class ParticlesTest : public UiTest {
   protected:
    void SetUp() override {
        UiTest::SetUp();
        RegisterParticlesTypes();
        // Bursts draw from this shared generator, so seeding it here makes each test independent
        // of the ones run before it.
        Random::Seed(7);
    }
    // A system at screen point `at` with fixed speed and lifetime, flung straight right.
    ParticleSystem* System(Vector2 at, float speed = 0, float lifetime = 1) {
        GameObject* go = Box(canvas, "Fx", {at.x, at.y, 0, 0});
        auto* ps = go->AddComponent<ParticleSystem>();
        // Equal ends turn a random range into a fixed value, so a test can work out positions and
        // times by hand.
        ps->speedMin = ps->speedMax = speed;
        ps->lifetimeMin = ps->lifetimeMax = lifetime;
        ps->direction = 0;
        ps->spread = 0;
        return ps;
    }
    // Reads the last frame drawn, so a change to a system shows here only after Frames.
    static Rgba8 At(int x, int y) { return FrameRenderer::framebuffer().PixelAt(x, y); }
};

std::vector<float> Numbers(const ParticleSystem& ps) {
    // Flattens the particles into one list so that two bursts compare with a single ==. The
    // equality is exact, since the same seed must repeat the same floats.
    std::vector<float> out;
    for (const Particle& p : ps.particles())
        for (float v :
             {p.position.x, p.position.y, p.velocity.x, p.velocity.y, p.lifetime, p.rotation, p.spin})
            out.push_back(v);
    return out;
}

TEST_F(ParticlesTest, BurstIsDrawnFromTheSeededRandomInsideItsRanges) {
    ParticleSystem* ps = System({200, 300});
    ps->burstCount = 40;
    ps->speedMin = 100, ps->speedMax = 200;
    ps->direction = 90, ps->spread = 60;
    ps->lifetimeMin = 0.5f, ps->lifetimeMax = 1.5f;
    ps->spin = 90;
    ps->Play();
    ASSERT_EQ(ps->particleCount(), 40);
    for (const Particle& p : ps->particles()) {
        float speed = p.velocity.Length();
        float angle = std::atan2(p.velocity.y, p.velocity.x) * 180 / 3.14159265f;
        EXPECT_GE(speed, 99.99f);
        EXPECT_LE(speed, 200.01f);
        // A spread of 60 around 90 is 30 to each side, so 60 to 120 degrees. The 0.01 of slack is
        // for rounding in the length and the arc tangent; lifetimes are compared as stored and
        // need none.
        EXPECT_GE(angle, 59.99f);
        EXPECT_LE(angle, 120.01f);
        EXPECT_GE(p.lifetime, 0.5f);
        EXPECT_LE(p.lifetime, 1.5f);
        // A spin of 90 bounds the turn in both directions.
        EXPECT_LE(std::abs(p.spin), 90.0f);
    }
    std::vector<float> first = Numbers(*ps);
    // Play adds to the particles still alive, so without Clear the second list would hold the
    // first burst as well.
    ps->Clear();
    Random::Seed(7);
    ps->Play();
    EXPECT_EQ(Numbers(*ps), first);
    ps->Clear();
    // Another seed must give another burst, which shows that the values really come from Random.
    Random::Seed(8);
    ps->Play();
    EXPECT_NE(Numbers(*ps), first);
}

TEST_F(ParticlesTest, ParticlesDieAtTheEndOfTheirLifeAndPlayingEnds) {
    ParticleSystem* ps = System({200, 300}, 50, 0.5f);
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    // A frame is 1/60 s: 29 of them stay under the lifetime of 0.5, and two more make 0.517 s,
    // past it.
    for (int i = 0; i < 29; ++i) Frames();  // 0.483 s
    EXPECT_EQ(ps->particleCount(), 12);
    EXPECT_TRUE(ps->isPlaying());
    Frames(2);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    // Looping bursts again every duration until stopped; stopped, the last ones live out.
    ps->looping = true;
    ps->duration = 0.25f;
    ps->Play();
    // One second is four loops of 0.25 s. A burst lives 0.5 s, so at least one whole burst of 12
    // is alive at the end.
    Frames(60);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_GE(ps->particleCount(), 12);
    // Stop ends playing at once while particles are still in flight; 40 frames, 0.667 s, outlast
    // them.
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_GT(ps->particleCount(), 0);
    Frames(40);
    EXPECT_EQ(ps->particleCount(), 0);
    // An absurdly short loop gives a few bursts a step, not a stalled frame.
    ps->duration = 1e-9f;
    ps->Play();
    Frames();
    // One step of 1/60 s holds over 16 million loops of 1e-9 s. The count after Play and one frame
    // is five bursts of 12 in all.
    EXPECT_EQ(ps->particleCount(), 12 * 5);
}

TEST_F(ParticlesTest, SizeColourAndFadeFollowTheAge) {
    ParticleSystem* ps = System({200, 300});
    ps->startSize = 20, ps->endSize = 10;
    ps->startColor = {1, 0, 0, 1}, ps->endColor = {0, 0, 1, 0.5f};
    Particle p;
    p.lifetime = 2;
    // Age 1 of 2 is halfway: size 15, and alpha halfway from 1 to 0.5 is 0.75. The fade multiplies
    // that by 1 - 0.5^2 = 0.75, giving 0.5625. At age 1.5 it is 0.625 * (1 - 0.75^2) = 0.2734375.
    struct Case {
        float age;
        bool fade;
        float size, r, b, a;
    } cases[] = {
        {0, true, 20, 1, 0, 1},
        {1, true, 15, 0.5f, 0.5f, 0.5625f},
        {1, false, 15, 0.5f, 0.5f, 0.75f},
        {1.5f, true, 12.5f, 0.25f, 0.75f, 0.2734375f},
        {2, true, 10, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.age);
        ps->fadeOverLife = c.fade;
        // The particle is made by hand and never simulated: its age and lifetime, with the
        // system's fields, are all that this look is worked out from.
        p.age = c.age;
        ParticleLook look = ps->Look(p);
        EXPECT_FLOAT_EQ(look.size, c.size);
        EXPECT_FLOAT_EQ(look.color.r, c.r);
        EXPECT_FLOAT_EQ(look.color.b, c.b);
        EXPECT_FLOAT_EQ(look.color.a, c.a);
    }
}

TEST_F(ParticlesTest, GravityBendsTheFlight) {
    ParticleSystem* ps = System({200, 300}, 100, 5);
    ps->burstCount = 1;
    ps->gravity = 200;
    ps->Play();
    // Stepped directly, without frames, for exactly 50 * 0.01 = 0.5 s. At speed 100 that is 50 to
    // the right, and gravity 200 takes the upward velocity to -100.
    for (int i = 0; i < 50; ++i) ps->Simulate(0.01f);
    const Particle& p = ps->particles().at(0);
    EXPECT_NEAR(p.position.x, 250, 0.01f);
    EXPECT_NEAR(p.velocity.y, -100, 0.01f);
    // Summing in steps misses the exact 25 by up to half a unit: 24.5 if the position moves before
    // the velocity changes, 25.5 if after. The margin of 1 admits both.
    EXPECT_LT(p.position.y, 300 - 24);  // fell about g t^2 / 2 = 25
    EXPECT_GT(p.position.y, 300 - 26);
}

TEST_F(ParticlesTest, DrawnWhereTheParticlesAreAndFadingOut) {
    ParticleSystem* ps = System({100, 100}, 0, 1);
    ps->burstCount = 1;
    ps->startSize = ps->endSize = 20;
    ps->startColor = ps->endColor = {1, 0, 0, 1};
    Frames();
    // A corner far from the effect gives the background colour, so the test does not depend on
    // which colour that is.
    const Rgba8 clear = At(5, 5);
    EXPECT_EQ(At(100, 100), clear) << "nothing before Play";
    ps->Play();
    Frames();
    EXPECT_GT(At(100, 100).r, 240);
    // The particle is 20 wide and reaches 10 from its centre, so a point 20 away stays clear.
    EXPECT_EQ(At(120, 120), clear);
    // With the frame already run this makes 51 / 60 = 0.85 of a one-second life.
    Frames(50);  // 0.85 of its life: alpha 1 - 0.85^2
    Rgba8 old = At(100, 100);
    // Ordinary alpha blending: 0.2775 of full red over 0.7225 of the background. The tolerance of
    // 3 covers rounding to bytes.
    EXPECT_NEAR(old.r, 0.2775f * 255 + 0.7225f * clear.r, 3);
    // A sprite is drawn with its own picture: the heart's middle is pink, not the plain square.
    ps->sprite = Assets::Get<Sprite>("fx/heart");
    ASSERT_TRUE(ps->sprite && ps->sprite->texture);
    // White leaves the sprite's own colours as they are, so the pixels read below are the
    // picture's.
    ps->startColor = ps->endColor = Color::White();
    ps->startSize = ps->endSize = 64;
    // The red particle is still alive at this point and would be drawn along with the new one.
    ps->Clear();
    ps->Play();
    Frames();
    Rgba8 heart = At(100, 97);
    EXPECT_GT(heart.r, 200);
    EXPECT_LT(heart.g, 200);
    // Size 64 reaches 32 each way, so this point is just inside the particle's square but outside
    // the heart's outline.
    EXPECT_EQ(At(100 + 31, 100 + 31), clear) << "the corner outside the heart stays clear";
}

TEST_F(ParticlesTest, BurstCountOutsideTheLimitIsCutAndReported) {
    ParticleSystem* ps = System({100, 100});
    ps->burstCount = -3;
    ps->Play();
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(Log::Contains(
        "Error: ParticleSystem on Canvas/Fx: burstCount -3 is outside 0..500; bursts are cut to fit"));
    ps->burstCount = 100000;
    ps->Play();
    EXPECT_EQ(ps->particleCount(), 500);
    // The system is already full, so another burst adds nothing and the count stays at 500.
    ps->Play();
    EXPECT_EQ(ps->particleCount(), 500);
    // Outside every canvas nothing would draw it: said once, and it still runs.
    auto loose = std::make_unique<GameObject>("Loose");
    auto* lost = loose->AddComponent<ParticleSystem>();
    World::Instance().activeScene().AddRoot(std::move(loose));
    lost->Play();
    lost->Play();
    // Two bursts of 12 are alive, so both calls took effect, while the line about the missing
    // canvas was logged only once.
    EXPECT_EQ(lost->particleCount(), 24);
    const std::vector<std::string> lines = Log::Lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         "Error: ParticleSystem on Loose is not under a Canvas; its particles are not drawn"),
              1);
}

// A particle file asking for more than a system may have is refused at the field, with the file.
TEST_F(ParticlesTest, ContentPastTheBoundsIsRefusedWithFileAndPlace) {
    const std::pair<const char*, const char*> cases[] = {
        {R"("burstCount": 2147483647)", "burstCount: 2147483647 is outside 0..1000"},
        {R"("maxParticles": 100000)", "maxParticles: 100000 is outside 0..1000"},
        {R"("burstCount": -1)", "burstCount: -1 is outside 0..1000"},
        {R"("startSize": 3e38)", "startSize: 3e+38 is outside -1024..1024"},
        {R"("endSize": -5000)", "endSize: -5000 is outside -1024..1024"},
        {R"("speedMax": 1e9)", "speedMax: 1000000000 is outside -10000..10000"},
        {R"("lifetimeMax": 86400)", "lifetimeMax: 86400 is outside 0..60"},
        {R"("lifetimeMin": -1)", "lifetimeMin: -1 is outside 0..60"},
        // Text is bounded the same way: a glyph of 100,000 pixels is no text.
        {R"("type": "Text", "fontSize": 100000)", "fontSize: 100000 is outside 1..512"},
        {R"("type": "Text", "fontSize": 0)", "fontSize: 0 is outside 1..512"},
    };
    for (const auto& [field, expected] : cases) {
        // Entries that bring their own type are whole Text components; the others are single
        // fields and get the ParticleSystem type put in front.
        const std::string fields = std::string(field).find("\"type\"") == std::string::npos
                                       ? std::string(R"("type": "ParticleSystem", )") + field
                                       : std::string(field);
        const Json doc = Json::parse(R"({"name": "Fx", "components": [{)" + fields + "}]}");
        ReadContext ctx("templates/fx/Storm.json");
        try {
            ObjectLoader::Build(doc, ctx, true);
            // Reached only when Build returns without throwing, which means that the value was
            // accepted.
            ADD_FAILURE() << field << ": accepted";
        } catch (const ContentError& e) {
            // The whole message is compared, so the file, the component's index, the field, the
            // value and its range must all be right.
            EXPECT_EQ(std::string(e.what()),
                      std::string("templates/fx/Storm.json: at components[0].") + expected)
                << field;
        }
    }
    // Values lying exactly on a bound are inside it: 1000 particles, size 1024, speed -10000 and
    // lifetime 60 must all load.
    const Json edge = Json::parse(R"({"name": "Fx", "components": [{"type": "ParticleSystem",
        "burstCount": 1000, "maxParticles": 1000, "startSize": 1024, "speedMin": -10000, "lifetimeMax": 60}]})");
    ReadContext ctx("templates/fx/Edge.json");
    EXPECT_EQ(ObjectLoader::Build(edge, ctx, true)->GetComponent<ParticleSystem>()->burstCount, 1000);
}

// Set from code, past any bound: a frame still costs a bounded number of particles and pixels.
TEST_F(ParticlesTest, AFramesCostIsBoundedWhateverTheSystemAsks) {
    // The lifetime of 1e30 s keeps every particle alive, so the count cannot drop between the
    // frames below.
    ParticleSystem* ps = System({288, 512}, 0, 1e30f);
    ps->burstCount = ps->maxParticles = std::numeric_limits<int32_t>::max();
    ps->startSize = ps->endSize = 3e38f;
    ps->looping = true;
    ps->duration = 1e-30f;
    ps->Play();
    EXPECT_EQ(ps->particleCount(), ParticleSystem::kMaxParticles);
    // The size is cut in Look, so the field may hold 3e38 while what is drawn stays at kMaxSize.
    EXPECT_EQ(ps->Look(ps->particles()[0]).size, ParticleSystem::kMaxSize);
    // Emptied here so that the count below takes in only lines from the three drawn frames; the
    // message about the area must come once, not once a frame.
    Log::Clear();
    Frames(3);
    EXPECT_EQ(ps->particleCount(), ParticleSystem::kMaxParticles);
    const std::vector<std::string> logged = Log::Lines();
    EXPECT_EQ(std::count(logged.begin(), logged.end(),
                         "Error: ParticleSystem on Canvas/Fx: its particles cover more than 8 times the area "
                         "drawn; the rest are not drawn"),
              1);
    EXPECT_EQ(At(288, 512), (Rgba8{255, 255, 255, 255})) << "what fits is drawn";
}

// The salon's two effects from their templates, over the home background. Writes
// particles_preview.png into the build folder to look at.
TEST_F(ParticlesTest, SalonEffectsFromTheirTemplates) {
    GameObject* bg = Box(canvas, "Background", {0, 0, 576, 1024});
    bg->AddComponent<Image>()->SetSprite(Assets::Get<Sprite>("scenes/home_background"));
    Frames();
    // A copy, because the frames below draw into the framebuffer again; the later picture can be a
    // reference, since no frame runs after it is taken.
    Bitmap before = FrameRenderer::framebuffer();
    GameObject* sparkles = Instantiate(Templates::Get("fx/Sparkles"), canvas);
    GameObject* hearts = Instantiate(Templates::Get("fx/Hearts"), canvas);
    static_cast<RectTransform&>(sparkles->transform()).SetAnchoredPosition({-60, 140});  // from the centre
    static_cast<RectTransform&>(hearts->transform()).SetAnchoredPosition({60, -120});
    for (GameObject* fx : {sparkles, hearts}) {
        auto* ps = fx->GetComponent<ParticleSystem>();
        ASSERT_TRUE(ps && ps->sprite && ps->sprite->texture) << fx->name;
        ps->Play();
        EXPECT_GT(ps->particleCount(), 0);
    }
    // A third of a second lets the bursts spread out, so that they cover enough pixels to count.
    Frames(20);
    const Bitmap& after = FrameRenderer::framebuffer();
    int changed = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            if (after.PixelAt(x, y) != before.PixelAt(x, y)) ++changed;
    // A low bound instead of an exact number, since the test asks only that the effects show
    // clearly over the background.
    EXPECT_GT(changed, 5000);
    SavePng(std::string(PLUMAGE_BINARY_DIR) + "/particles_preview.png", after);
    // rfind with position 0 looks only at the start of the line, so 0 means that it begins with
    // Error. Any such line fails the test and is printed.
    for (const std::string& line : Log::Lines()) EXPECT_NE(line.rfind("Error", 0), 0u) << line;
}

}  // namespace
}  // namespace plumage::testing
