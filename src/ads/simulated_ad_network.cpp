/*
 * Simulates an ad network whose clock is an overlay object: the overlay's Update calls Tick, which
 * answers loads, runs the countdown and delivers events. Requests from the game only change state
 * or add to a queue, so the game's handlers run inside Tick and not inside Load or Show. The
 * methods that need the clock or the drawing therefore make sure the overlay exists first. Each ad
 * kind has its own unit with handlers and load state, while one full-screen ad at most is on
 * screen, shared by both kinds.
 */
#include "ads/simulated_ad_network.h"

#include <algorithm>
#include <filesystem>

#include "ads/simulated_ad_overlay.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/base/time.h"
#include "platform/content/content.h"
#include "platform/content/content_error.h"
#include "platform/content/object_loader.h"
#include "platform/object/world.h"

namespace plumage {
namespace {

constexpr const char* kOverlayTemplate = "ads/AdOverlay";

bool IsKeyCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

const char* UnitName(AdUnitKind k) { return k == AdUnitKind::Rewarded ? "rewarded" : "interstitial"; }

}  // namespace

SimulatedAdNetwork::SimulatedAdNetwork() = default;

SimulatedAdNetwork::~SimulatedAdNetwork() {
    // The overlay may outlive the network; its methods test this pointer and go idle when it is
    // null.
    if (overlay_) overlay_->network = nullptr;
}

void SimulatedAdNetwork::SetSdkKey(const std::string& key) {
    // The key is only checked for form. A bad one is logged and the network goes on working.
    if (key.size() != 86 || !std::all_of(key.begin(), key.end(), IsKeyCharacter))
        Log::Error("Simulated ads: the SDK key is not 86 letters, digits or underscores");
}

void SimulatedAdNetwork::Initialize(std::function<void()> initialized) {
    EnsureOverlay();
    // Completion goes through the same queue as ad events, so the caller returns from Initialize
    // before its callback runs.
    if (initialized) queued_.push_back(std::move(initialized));
}

void SimulatedAdNetwork::CreateBanner(const std::string&, BannerPosition position) {
    EnsureOverlay();
    bannerCreated_ = true;
    bannerPosition_ = position;
}

void SimulatedAdNetwork::SetBannerBackgroundColor(const std::string&, Color color) { bannerColor_ = color; }

void SimulatedAdNetwork::ShowBanner(const std::string&) {
    EnsureOverlay();
    // Showing before creation leaves the banner hidden, and the wish is not remembered: ShowBanner
    // has to be called again after CreateBanner.
    bannerShown_ = bannerCreated_;
}

void SimulatedAdNetwork::HideBanner(const std::string&) { bannerShown_ = false; }

void SimulatedAdNetwork::SetEvents(AdUnitKind kind, AdUnitEvents events) {
    unit(kind).events = std::move(events);
}

void SimulatedAdNetwork::Load(AdUnitKind kind, const std::string&) {
    EnsureOverlay();
    Unit& u = unit(kind);
    ++u.requests;
    // A loaded ad stays loaded; a request already under way is not doubled.
    if (u.loaded || u.pending) return;
    // With answers off the request is counted but never becomes pending, so neither loaded nor
    // loadFailed follows.
    u.pending = settings.answers;
    u.wait = settings.latency;
}

bool SimulatedAdNetwork::IsReady(AdUnitKind kind, const std::string&) const { return unit(kind).loaded; }

void SimulatedAdNetwork::Show(AdUnitKind kind, const std::string&) {
    EnsureOverlay();
    Unit& u = unit(kind);
    // An ad of either kind on screen blocks another, and the refusal is reported to the kind that
    // was asked for.
    if (!u.loaded || showing_) {
        Queue(kind, &AdUnitEvents::displayFailed);
        return;
    }
    // Showing uses the ad up; the game has to call Load again for the next one.
    u.loaded = false;
    showing_ = true;
    shownKind_ = kind;
    rewardGiven_ = false;
    // A length below zero from the content would never count down to the reward or the close button.
    countdown_ =
        std::max(0.0f, kind == AdUnitKind::Rewarded ? settings.rewardedLength : settings.interstitialLength);
    // A full-screen ad pauses the game underneath, as the device does.
    scaleBeforeShow_ = Time::timeScale;
    // Saved just above because Hide puts the old scale back, which may differ from 1.
    Time::timeScale = 0;
    Queue(kind, &AdUnitEvents::displayed);
}

void SimulatedAdNetwork::SetReady(AdUnitKind kind, bool ready) {
    Unit& u = unit(kind);
    // The fill mode outlasts this call and governs later loads. A request already pending keeps
    // its wait and is answered by the new mode.
    u.fill = ready ? Fill::Always : Fill::Never;
    u.loaded = ready;
}

bool SimulatedAdNetwork::WatchRewarded() {
    if (!showing_ || shownKind_ != AdUnitKind::Rewarded) return false;
    // The countdown may already have given the reward, so the flag keeps it to one per showing.
    // Queued before Hide, the reward reaches the game ahead of the hidden event.
    if (!rewardGiven_) Queue(AdUnitKind::Rewarded, &AdUnitEvents::rewardReceived);
    rewardGiven_ = true;
    Hide();
    return true;
}

bool SimulatedAdNetwork::CloseShown() {
    if (!showing_) return false;
    // Closing a video before its countdown ends queues no reward, only the hidden event.
    Hide();
    return true;
}

void SimulatedAdNetwork::Click() {
    if (showing_) Queue(shownKind_, &AdUnitEvents::clicked);
}

void SimulatedAdNetwork::Hide() {
    showing_ = false;
    // The game's time resumes at once, while the hidden handler waits for delivery in Tick.
    Time::timeScale = scaleBeforeShow_;
    Queue(shownKind_, &AdUnitEvents::hidden);
}

// The event is named by a member pointer, such as &AdUnitEvents::hidden, so one function serves
// them all. An event without a handler at delivery is dropped.
void SimulatedAdNetwork::Queue(AdUnitKind kind, std::function<void()> AdUnitEvents::*event) {
    // The handler is looked up when the event is delivered, like a subscription.
    queued_.push_back([this, kind, event] {
        if (const auto& handler = unit(kind).events.*event) handler();
    });
}

void SimulatedAdNetwork::Tick(float unscaledDt) {
    for (AdUnitKind kind : {AdUnitKind::Rewarded, AdUnitKind::Interstitial}) {
        Unit& u = unit(kind);
        // The wait shrinks only while a request is pending. A latency of 0.5 with frames of 0.25 s
        // leaves 0.25, then 0, and the second frame answers.
        if (!u.pending || (u.wait -= unscaledDt) > 0) continue;
        u.pending = false;
        // A random number is drawn only in Rate mode, so units forced to fill or fail do not
        // advance the generator.
        const bool fills =
            u.fill == Fill::Always || (u.fill == Fill::Rate && Random::Value() < settings.fillRate);
        u.loaded = fills;
        if (!fills)
            Log::Write(std::string("Simulated ads: no ") + UnitName(kind) + " ad to fill the request");
        Queue(kind, fills ? &AdUnitEvents::loaded : &AdUnitEvents::loadFailed);
    }
    if (showing_) {
        // Unscaled time is needed because Show stopped the scaled clock. Clamping gives exactly 0
        // at the end, which the equality tests here and in the overlay rely on.
        countdown_ = std::max(0.0f, countdown_ - unscaledDt);
        if (countdown_ == 0 && shownKind_ == AdUnitKind::Rewarded && !rewardGiven_) {
            rewardGiven_ = true;
            Queue(AdUnitKind::Rewarded, &AdUnitEvents::rewardReceived);
        }
    }
    // Handlers may queue more (a reload after a hide); those wait for the next frame.
    std::vector<std::function<void()>> now;
    // Swapping also keeps the loop valid, since a handler that queues an event would otherwise
    // grow the vector being walked. Events queued earlier in this Tick are delivered now.
    now.swap(queued_);
    for (auto& e : now) e();
}

void SimulatedAdNetwork::EnsureOverlay() {
    if (overlay_) return;
    GameObject* go = nullptr;
    if (std::filesystem::exists(Content::PathOf(std::string("templates/") + kOverlayTemplate + ".json"))) {
        try {
            go = Instantiate(Templates::Get(kOverlayTemplate), nullptr);
        } catch (const ContentError& e) {
            Log::Error(std::string("Simulated ads: ") + e.what());
        }
    }
    SimulatedAdOverlay* overlay = go ? go->GetComponent<SimulatedAdOverlay>() : nullptr;
    if (overlay) {
        // The template's values replace the whole settings struct, including anything assigned
        // before the overlay was made.
        settings = overlay->ContentSettings();
    } else {
        // Without its content the network still answers; it only draws nothing.
        if (!go) go = World::Instance().activeScene().AddRoot(std::make_unique<GameObject>("AdOverlay"));
        // Also reached when the template loads but lacks the component; it is then added to that
        // object, and the network keeps its own settings.
        overlay = go->AddComponent<SimulatedAdOverlay>();
    }
    overlay->network = this;
    overlay_ = Ref<SimulatedAdOverlay>(overlay);
    // The overlay carries the clock, so losing it with a scene would stop answers and events.
    DontDestroyOnLoad(go);
}

}  // namespace plumage
