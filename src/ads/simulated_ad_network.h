#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "ads/ad_network.h"
#include "platform/object/ref.h"

namespace plumage {

class SimulatedAdOverlay;

// The built-in ad network: loads fill after a latency with a fill rate, ads show as
// in-game overlays (a banner, full-screen interstitial and rewarded video with a
// countdown and a close button) and every event reaches the game on the next frame.
// The automation driver steers what is loaded.
class SimulatedAdNetwork : public AdNetwork {
   public:
    // What a unit's loads do: draw against the fill rate, always fill, or always fail.
    enum class Fill { Rate, Always, Never };
    struct Settings {
        float fillRate = 1;            // 0..1, for Fill::Rate
        float latency = 0.5f;          // seconds of unscaled time from a request to its answer
        bool answers = true;           // false: requests are never answered
        float rewardedLength = 5;      // seconds until the reward
        float interstitialLength = 3;  // seconds until the close button shows
        bool internet = true;          // what InternetReachable reports
    };

    SimulatedAdNetwork();
    ~SimulatedAdNetwork() override;

    Settings settings;

    void SetSdkKey(const std::string& key) override;
    void Initialize(std::function<void()> initialized) override;
    void CreateBanner(const std::string& unitId, BannerPosition position) override;
    void SetBannerBackgroundColor(const std::string& unitId, Color color) override;
    void ShowBanner(const std::string& unitId) override;
    void HideBanner(const std::string& unitId) override;
    void SetEvents(AdUnitKind kind, AdUnitEvents events) override;
    void Load(AdUnitKind kind, const std::string& unitId) override;
    bool IsReady(AdUnitKind kind, const std::string& unitId) const override;
    void Show(AdUnitKind kind, const std::string& unitId) override;
    bool InternetReachable() const override { return settings.internet; }

    // Steering (automation, tests). `ready`: an ad of that unit is loaded now and later loads
    // fill; `none`: the loaded ad is dropped and later loads fail. Neither raises an event.
    void SetReady(AdUnitKind kind, bool ready);
    // The rewarded video on screen: watched to its reward and closed, or closed before it.
    // False when none is on screen.
    bool WatchRewarded();
    bool CloseShown();
    // A tap on the ad itself.
    void Click();

    // One frame: answers due requests, runs the countdown, delivers queued events.
    void Tick(float unscaledDt);

    // What the overlay draws.
    bool bannerShown() const { return bannerShown_; }
    BannerPosition bannerPosition() const { return bannerPosition_; }
    Color bannerColor() const { return bannerColor_; }
    // The full-screen ad on screen, if any, and the seconds left on its countdown.
    const AdUnitKind* shownKind() const { return showing_ ? &shownKind_ : nullptr; }
    float countdown() const { return countdown_; }
    long long requests(AdUnitKind kind) const { return unit(kind).requests; }

   private:
    struct Unit {
        AdUnitEvents events;
        Fill fill = Fill::Rate;
        bool loaded = false;
        bool pending = false;
        float wait = 0;
        long long requests = 0;
    };
    Unit& unit(AdUnitKind k) { return units_[static_cast<size_t>(k)]; }
    const Unit& unit(AdUnitKind k) const { return units_[static_cast<size_t>(k)]; }
    void Queue(AdUnitKind kind, std::function<void()> AdUnitEvents::*event);
    void Hide();
    void EnsureOverlay();

    std::array<Unit, 2> units_;
    std::vector<std::function<void()>> queued_;
    bool bannerShown_ = false;
    bool bannerCreated_ = false;
    BannerPosition bannerPosition_ = BannerPosition::TopCenter;
    Color bannerColor_ = Color::White();
    bool showing_ = false;
    AdUnitKind shownKind_ = AdUnitKind::Interstitial;
    float countdown_ = 0;
    bool rewardGiven_ = false;
    float scaleBeforeShow_ = 1;
    Ref<SimulatedAdOverlay> overlay_;
};

}  // namespace plumage
