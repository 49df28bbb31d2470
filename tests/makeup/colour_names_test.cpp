// Colour names of the make-up swatches: every colour of the content named, and plainly; the name shown
// while an entry is held, and a swatch without one logged, not shown.
#include "makeup/colour_names.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <set>
#include <sstream>

#include "core/global_variables.h"
#include "makeup/make_up_manager.h"
#include "makeup/make_up_pallete.h"
#include "platform/frame/ui_frame.h"
#include "platform/input/input.h"
#include "platform/object/rect_transform.h"
#include "platform/ui/text.h"
#include "wardrobe/salon_fixture.h"

namespace plumage::testing {
namespace {

using Kind = MakeUpManager::Kind;

// The tests count on getting the same palette object the manager reads: a lock or an emptied name
// written through this pointer shows up in the list. Whoever edits it has to put the old value
// back.
std::shared_ptr<MakeUpPallete> Palette(const std::string& name) {
    return Assets::Data<MakeUpPallete>("palettes/" + name);
}

// Hue (degrees), saturation and lightness, as HSL.
struct Hsl {
    float h, s, l;
};
// The largest component picks a sextant pair, the other two give the offset within it, and 60
// degrees a sextant makes the hue. For {0.9, 0.2, 0.3}: d is 0.7, lightness 0.55, saturation 0.7 /
// 0.9 = 0.78, and red being largest, (0.2 - 0.3) / 0.7 + 6 = 5.86 sextants, hue 351.
Hsl ToHsl(Color c) {
    const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b}), d = hi - lo;
    Hsl out{0, 0, (hi + lo) / 2};
    // Black, white and the greys leave here with hue and saturation 0, which also keeps d and both
    // saturation divisors below from being zero.
    if (d <= 0) return out;
    out.s = out.l > 0.5f ? d / (2 - hi - lo) : d / (hi + lo);
    // Towards blue the red sextant is negative; adding 6 and taking the remainder brings it to the
    // top of the circle, so hues stay within 0 to 360.
    if (hi == c.r)
        out.h = std::fmod((c.g - c.b) / d + 6, 6.0f);
    else if (hi == c.g)
        out.h = (c.b - c.r) / d + 2;
    else
        out.h = (c.r - c.g) / d + 4;
    out.h *= 60;
    return out;
}

// The colour words a name may use, each with the colours it may name.
const std::map<std::string, std::function<bool(Hsl)>>& Words() {
    // Both ends belong to the range. A range whose start is greater than its end runs through 0:
    // red, 340 to 12, takes 351 and 5 but not 20.
    auto hue = [](float from, float to) {
        return [=](Hsl c) { return from <= to ? c.h >= from && c.h <= to : c.h >= from || c.h <= to; };
    };
    // Built on the first call and kept, so the returned reference stays good. The ranges overlap
    // on purpose of the check: hue 35 passes as brown, bronze, caramel, beige or gold. The last
    // three words go by saturation or lightness and take whatever hue comes.
    static const std::map<std::string, std::function<bool(Hsl)>> words = {
        {"red", hue(340, 12)},
        {"pink", hue(300, 15)},
        {"rose", hue(330, 15)},
        {"coral", hue(0, 20)},
        {"peach", hue(5, 30)},
        {"apricot", hue(10, 30)},
        {"brown", hue(10, 40)},
        {"bronze", hue(15, 40)},
        {"caramel", hue(15, 40)},
        {"beige", hue(20, 45)},
        {"gold", hue(35, 55)},
        {"green", hue(90, 170)},
        {"teal", hue(165, 200)},
        {"blue", hue(190, 250)},
        {"violet", hue(255, 290)},
        {"purple", hue(260, 320)},
        {"lilac", hue(250, 290)},
        {"plum", hue(290, 330)},
        {"mauve", hue(300, 345)},
        {"berry", hue(320, 345)},
        {"nude", [](Hsl c) { return c.s < 0.6f; }},
        {"grey", [](Hsl c) { return c.s < 0.3f || c.l < 0.15f; }},
        {"black", [](Hsl c) { return c.l < 0.15f; }},
    };
    return words;
}

TEST_F(SalonTest, EveryColourSwatchOfTheContentHasAPlainNameThatFitsItsColour) {
    for (const char* name : {"makeup_lipsticks", "makeup_blushes", "makeup_eye_shadows", "makeup_eye_liners",
                             "makeup_eye_colors"}) {
        auto palette = Palette(name);
        ASSERT_NE(palette, nullptr) << name;
        ASSERT_GT(palette->size(), 0) << name;
        // Names are compared within one palette only, so a lipstick and a blush may share one.
        std::set<std::string> seen;
        for (int i = 0; i < palette->size(); ++i) {
            const MakeUpChoice& c = palette->makeupChoices[size_t(i)];
            const std::string where =
                std::string(name) + " #" + std::to_string(i) + " \"" + c.colorName + "\"";
            ASSERT_FALSE(c.colorName.empty()) << where;
            EXPECT_TRUE(seen.insert(c.colorName).second) << where << " twice";
            EXPECT_TRUE(std::all_of(c.colorName.begin(), c.colorName.end(), [](char ch) {
                return std::islower(uint8_t(ch)) || ch == ' ' || ch == '-';
            })) << where;
            EXPECT_LE(c.colorName.size(), 16u) << where << " does not fit the label";
            // For a swatch with a texture the checks above still hold, but its colour is not
            // compared with its name.
            if (!c.texture.empty()) continue;  // eye colours: their icon is the swatch
            int checked = 0;
            std::istringstream in(c.colorName);
            // The name is split at spaces only, so a hyphenated word is looked up whole. Words
            // missing from the table are passed over, but those found must all fit the colour, and
            // at least one has to be found.
            for (std::string w; in >> w;)
                if (auto it = Words().find(w); it != Words().end()) {
                    ++checked;
                    const Hsl hsl = ToHsl(c.color);
                    EXPECT_TRUE(it->second(hsl)) << where << ": \"" << w << "\" for hue " << hsl.h
                                                 << ", saturation " << hsl.s << ", lightness " << hsl.l;
                }
            EXPECT_GT(checked, 0) << where << " has no colour word";
        }
    }
    // Brows, lashes and face paint are shapes, not colours.
    for (Kind k : {Kind::Eyebrows, Kind::EyeLashes, Kind::FacePaint, Kind::LipGloss})
        EXPECT_FALSE(ColourNames::Named(k));
}

// Runs the make-up scene and presses on entries of the open list with real pointer events, reading
// the label by its path in the scene.
class HeldColour : public SalonTest {
   protected:
    void SetUp() override {
        SalonTest::SetUp();
        InstallUiFrameHooks();  // pointer events reach the frame as a backend's would
        EnterScene("MakeUpSalon");
        manager = At("MakeUpManager")->GetComponent<MakeUpManager>();
        ASSERT_NE(manager, nullptr);
    }
    // Takes the opening method as a member pointer, so one helper serves the different categories.
    // The wait matters: CentreOf reads positions at the moment of the call, and a list still
    // sliding would leave the press beside its entry.
    void Open(void (MakeUpManager::*open)()) {
        std::invoke(open, *manager);
        Frames(60);  // the list slides in
    }
    // Counts children of the list, not choices of the palette: where a remover comes first, child
    // n is choice n - 1. The place is measured afresh at each call, so it follows a list that has
    // moved.
    Vector2 CentreOf(int child) const {
        GameObject* entry = manager->selectionList()->GetChild(child);
        const Rect r = dynamic_cast<RectTransform&>(entry->transform()).WorldRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    // Only queues the event; the frames run after it let the game act on it.
    static void Pointer(InputEvent::Kind kind, Vector2 at) {
        InputEvent e;
        e.kind = kind;
        e.position = at;
        Input::Push(e);
    }
    static GameObject* Panel() { return At("Canvas/ColourName/Panel"); }
    static std::string Shown() { return At("Canvas/ColourName/Panel/Text")->GetComponent<Text>()->text(); }
    MakeUpManager* manager = nullptr;
};

// The waits bracket the timing instead of fixing it: no label after 12 frames of holding, a label
// after 24, still there 20 frames after the release and gone after 80.
TEST_F(HeldColour, AHeldEntryShowsItsNameBesideItUntilAMomentAfterTheRelease) {
    Open(&MakeUpManager::OpenLipsCategory);
    const Vector2 at = CentreOf(3);  // the remover is child 0: lipstick 2
    Pointer(InputEvent::Kind::PointerDown, at);
    Frames(12);
    EXPECT_FALSE(Panel()->activeSelf()) << "a short press is a tap";
    Frames(12);
    ASSERT_TRUE(Panel()->activeSelf());
    EXPECT_EQ(Shown(), Palette("makeup_lipsticks")->makeupChoices[2].colorName);
    const Rect label = dynamic_cast<RectTransform&>(Panel()->transform()).WorldRect();
    const Rect entry =
        dynamic_cast<RectTransform&>(manager->selectionList()->GetChild(3)->transform()).WorldRect();
    // The label's right edge may touch the entry's left edge but not pass it; the next check puts
    // their middles at the same height, within one unit.
    EXPECT_LE(label.x + label.width, entry.x) << "beside the entry, not over it";
    EXPECT_NEAR(label.y + label.height / 2, entry.y + entry.height / 2, 1);
    Pointer(InputEvent::Kind::PointerUp, at);
    Frames(20);
    EXPECT_TRUE(Panel()->activeSelf());
    Frames(60);
    EXPECT_FALSE(Panel()->activeSelf());

    // Eye colours are named too; a press that scrolls the list away names nothing.
    Open(&MakeUpManager::OpenEyeColorCategory);
    // This list is counted without a remover: child 1 is choice 1.
    Pointer(InputEvent::Kind::PointerDown, CentreOf(1));
    Frames(30);
    EXPECT_EQ(Shown(), Palette("makeup_eye_colors")->makeupChoices[1].colorName);
    Pointer(InputEvent::Kind::PointerUp, CentreOf(1));
    // Longer than the 80 frames after which the first label was seen gone, so the last check
    // cannot be met by a label left over from this press.
    Frames(90);
    Pointer(InputEvent::Kind::PointerDown, CentreOf(2));
    Frames(2);
    // The move comes after 2 frames, well before a hold shows its name, so the following 40 frames
    // would be enough for a label if the press still counted.
    Pointer(InputEvent::Kind::PointerMove, CentreOf(2) + Vector2{0, 80});
    Frames(40);
    EXPECT_FALSE(Panel()->activeSelf());
    Pointer(InputEvent::Kind::PointerUp, CentreOf(2));
    Frames(2);
}

TEST_F(HeldColour, LettingGoOfAColourWhoseNameWasReadIsNoTap) {
    // The release is aimed at the entry's place at that time, so a press ends on the entry it
    // began on.
    auto press = [&](int child, int frames) {
        Pointer(InputEvent::Kind::PointerDown, CentreOf(child));
        Frames(frames);
        Pointer(InputEvent::Kind::PointerUp, CentreOf(child));
        Frames(5);
    };
    GameObject* dialog = At("Canvas/PopUps/PopUpDialog");
    ASSERT_NE(dialog, nullptr);
    auto lipsticks = Palette("makeup_lipsticks");
    // A copy of the whole choice, taken before the lock is written into the shared palette.
    const MakeUpChoice kept = lipsticks->makeupChoices[3];
    lipsticks->makeupChoices[3].Locked = true;
    lipsticks->makeupChoices[3].lockType = LockType::Coins;
    Open(&MakeUpManager::OpenLipsCategory);
    // Zeroed after the list has opened, so the count below comes from the presses alone.
    GlobalVariables::itemsUsed = 0;
    press(3, 30);  // lipstick 2, held until its name shows
    EXPECT_EQ(Shown(), lipsticks->makeupChoices[2].colorName);
    EXPECT_EQ(GlobalVariables::itemsUsed, 0) << "the held colour was armed";
    // Child 4 is choice 3 because of the remover. A tap on it would open the unlock dialog, as the
    // last press shows.
    press(4, 30);  // the locked lipstick 3
    EXPECT_FALSE(dialog->activeSelf()) << "a hold asked to unlock";
    Frames(60);
    // A short press still taps.
    press(3, 3);
    EXPECT_EQ(GlobalVariables::itemsUsed, 1);
    press(4, 3);
    EXPECT_TRUE(dialog->activeSelf());
    // Only EXPECTs stand between the edit and this line, so a failed check still gets here; an
    // ASSERT would return first and leave the lipstick locked for later tests.
    lipsticks->makeupChoices[3] = kept;
}

TEST_F(HeldColour, ASwatchWithoutANameIsLoggedOnceAndShowsNoLabel) {
    auto blushes = Palette("makeup_blushes");
    const std::string kept = blushes->makeupChoices[1].colorName;
    blushes->makeupChoices[1].colorName.clear();
    Open(&MakeUpManager::OpenBlushesCategory);
    // The second opening meets the same nameless choice again and must not add a second line to
    // the log.
    Open(&MakeUpManager::OpenBlushesCategory);
    int told = 0;
    // Each matching line adds one, so a repeated message makes the count 2 and fails the check.
    for (const auto& l : LogErrors())
        told += l.find("\"makeup_blushes\": choice 1 has no \"colorName\"") != std::string::npos;
    EXPECT_EQ(told, 1);
    Pointer(InputEvent::Kind::PointerDown, CentreOf(1));  // blushes have no remover: choice 1
    Frames(40);
    EXPECT_FALSE(Panel()->activeSelf());
    Pointer(InputEvent::Kind::PointerUp, CentreOf(1));
    Frames(2);
    // Its neighbour still has its name.
    Pointer(InputEvent::Kind::PointerDown, CentreOf(0));
    Frames(40);
    EXPECT_EQ(Shown(), blushes->makeupChoices[0].colorName);
    Pointer(InputEvent::Kind::PointerUp, CentreOf(0));
    Frames(2);
    // Put back before the brows are opened; as above, no ASSERT may come between the clearing and
    // this.
    blushes->makeupChoices[1].colorName = kept;
    // Shapes carry no names and ask for none.
    Open(&MakeUpManager::OpenEyebrowsCategory);
    // Without the component an entry has nothing to show on a hold, and the log, read from the
    // start of the test, must not mention the palette either.
    EXPECT_EQ(manager->selectionList()->GetChild(0)->GetComponent<ChoiceColourName>(), nullptr);
    for (const auto& l : LogErrors()) EXPECT_EQ(l.find("makeup_eyebrows"), std::string::npos) << l;
}

}  // namespace
}  // namespace plumage::testing
