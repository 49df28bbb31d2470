/*
 * Gives the simulated network its frame clock and draws its state. Each Update first ticks the
 * network and then copies its banner, countdown and close button state into the template's child
 * objects. Input goes the other way: Close and Click forward to the network, which queues the
 * events. The overlay holds no ad state of its own, and without a network it does nothing.
 */
#include "ads/simulated_ad_overlay.h"

#include <cmath>
#include <string>

#include "platform/base/time.h"
#include "platform/content/fields.h"
#include "platform/object/game_object.h"
#include "platform/object/rect_transform.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace plumage {
namespace {

// A missing child or Text component is skipped, so an incomplete template, or the bare fallback
// object, still works as a clock.
void SetText(GameObject* root, const char* path, const std::string& s) {
    GameObject* go = root->Find(path);
    if (Text* t = go ? go->GetComponent<Text>() : nullptr) t->SetText(s);
}

void SetActive(GameObject* go, bool on) {
    // Draw runs each frame, so the object is touched only when its state really changes.
    if (go && go->activeSelf() != on) go->SetActive(on);
}

// Anchor and pivot of a banner position: columns left/centre/right, rows top/centre/bottom.
Vector2 BannerAnchor(BannerPosition p) {
    switch (p) {
        case BannerPosition::TopLeft:
            return {0, 1};
        case BannerPosition::TopCenter:
            return {0.5f, 1};
        case BannerPosition::TopRight:
            return {1, 1};
        case BannerPosition::Centered:
            return {0.5f, 0.5f};
        case BannerPosition::CenterLeft:
            return {0, 0.5f};
        case BannerPosition::CenterRight:
            return {1, 0.5f};
        case BannerPosition::BottomLeft:
            return {0, 0};
        case BannerPosition::BottomCenter:
            return {0.5f, 0};
        case BannerPosition::BottomRight:
            return {1, 0};
    }
    // Reached only by a value outside the cases above; it falls back to top centre.
    return {0.5f, 1};
}

}  // namespace

void SimulatedAdOverlay::Describe(Fields<SimulatedAdOverlay>& f) {
    // These names are the keys content uses, so renaming one breaks templates that set it.
    f.Field("fillRate", &SimulatedAdOverlay::fillRate);
    f.Field("latency", &SimulatedAdOverlay::latency);
    f.Field("answers", &SimulatedAdOverlay::answers);
    f.Field("rewardedLength", &SimulatedAdOverlay::rewardedLength);
    f.Field("interstitialLength", &SimulatedAdOverlay::interstitialLength);
    f.Field("internet", &SimulatedAdOverlay::internet);
    f.Operation("Close", &SimulatedAdOverlay::Close);
    f.Operation("Click", &SimulatedAdOverlay::Click);
}

// Copies field by field, so a setting added to the struct needs a line here, a member and a
// Describe entry to be settable from content.
SimulatedAdNetwork::Settings SimulatedAdOverlay::ContentSettings() const {
    SimulatedAdNetwork::Settings s;
    s.fillRate = fillRate;
    s.latency = latency;
    s.answers = answers;
    s.rewardedLength = rewardedLength;
    s.interstitialLength = interstitialLength;
    s.internet = internet;
    return s;
}

void SimulatedAdOverlay::Update() {
    if (!network) return;
    // Ticking before drawing lets an ad that ends or opens in this frame's handlers show correctly
    // at once. Unscaled time keeps it running while an ad holds the time scale at 0.
    network->Tick(Time::unscaledDeltaTime);
    Draw();
}

void SimulatedAdOverlay::Close() {
    if (!network) return;
    // The interstitial's close button shows once its countdown ends; the video can always be left.
    const AdUnitKind* kind = network->shownKind();
    // The condition is checked again here, not just in the button's visibility, because the
    // operation can be called while the button is hidden.
    if (kind && (*kind == AdUnitKind::Rewarded || network->countdown() == 0)) network->CloseShown();
}

void SimulatedAdOverlay::Click() {
    if (network) network->Click();
}

void SimulatedAdOverlay::Draw() {
    GameObject& root = gameObject();
    if (GameObject* banner = root.Find("Banner")) {
        SetActive(banner, network->bannerShown());
        if (auto* rt = dynamic_cast<RectTransform*>(&banner->transform())) {
            const Vector2 a = BannerAnchor(network->bannerPosition());
            // Equal anchors pin the banner to one point of its parent, and the same pivot keeps it
            // inside: {1, 0} puts its lower right corner on the parent's lower right corner.
            rt->SetAnchors(a, a);
            rt->SetPivot(a);
            rt->SetAnchoredPosition({0, 0});
        }
        if (Image* image = banner->GetComponent<Image>()) image->SetColor(network->bannerColor());
    }
    GameObject* full = root.Find("FullScreen");
    const AdUnitKind* kind = network->shownKind();
    // Runs before the early return, so the panel is switched off once no ad is showing.
    SetActive(full, kind != nullptr);
    if (!full || !kind) return;
    const bool rewarded = *kind == AdUnitKind::Rewarded;
    // Rounding up shows 2.1 s as 3 and reaches 0 only when the countdown itself is 0, so the text
    // and the close button agree with the test in Close.
    const int seconds = static_cast<int>(std::ceil(network->countdown()));
    SetText(full, "Card/Header/Text", rewarded ? "Rewarded video" : "Advertisement");
    std::string countdown;
    if (rewarded)
        countdown = seconds > 0 ? "Reward in " + std::to_string(seconds) + " s" : "Reward earned!";
    else
        countdown = seconds > 0 ? "You can close this in " + std::to_string(seconds) + " s" : "";
    SetText(full, "Card/Countdown", countdown);
    // Looked up from the root by its full path, unlike the texts above, whose paths start at the
    // full-screen panel.
    SetActive(root.Find("FullScreen/Card/Close"), rewarded || seconds == 0);
}

}  // namespace plumage
