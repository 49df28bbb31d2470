#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "ads/ad_network.h"
#include "platform/base/color.h"
#include "platform/object/component.h"

namespace plumage {

template <typename T>
class Fields;

// The one advertising controller: starts the three outside SDKs, keeps a banner, an
// interstitial and a rewarded video loaded (retrying failed loads with a growing delay),
// shows them on request and tells the asking screen whether a video earned its reward.
class AdsManager : public Behaviour {
   public:
    static constexpr const char* kTypeName = "AdsManager";
    static void Describe(Fields<AdsManager>& f);

    using Callback = std::function<void(bool)>;

    std::string SDK_KEY;
    std::string bannerAdUnitId = "YOUR_BANNER_AD_UNIT_ID";
    BannerPosition bannerPos = BannerPosition::TopCenter;
    Color bannerBgColor = Color::White();
    std::string interstitialAdUnitId = "YOUR_AD_UNIT_ID";
    int32_t retryAttempt = 3;  // load failures since the last successful load, both units
    std::string rewardAdUnitId = "YOUR_AD_UNIT_ID";
    float timeDelayAds = 30;  // seconds after a paced interstitial before the next may show

    // The live manager; nullptr until one is created.
    static AdsManager* instance() { return instance_.get(); }

    // Each runs at most once with true: the reward's is cleared when it pays, the interstitial's
    // when it is answered, true or false.
    Callback rewardCallback;
    Callback interCallback;
    bool isShowAds = false;
    int32_t removeAds = 0;

    void Awake() override;
    void OnEnable() override;
    void Start() override;

    // `callback(false)` at once when no video is loaded; `callback(true)` later when the
    // reward is earned; nothing when the video is closed early. Only the latest callback is rewarded,
    // and only once.
    void ShowRewardedAd(Callback callback);
    void ShowVideo();
    void ShowInterstitial(Callback callback);
    void ShowInterstitialButton();
    void ShowBanner();
    void HideBanner();

    void InitializeBannerAds();
    void InitializeInterstitialAds();
    void InitializeRewardedAds();

    // A reward callback that runs `fn` only while `owner` still exists, so a reward that
    // arrives after its scene was replaced touches nothing.
    template <typename T>
    static Callback Bound(T* owner, void (T::*fn)(bool)) {
        return [ref = Ref<T>(owner), fn](bool check) {
            if (T* o = ref.get()) (o->*fn)(check);
        };
    }

    // Back to program start (tests).
    static void ResetShared() { instance_ = nullptr; }

   private:
    std::function<void()> Handler(void (AdsManager::*fn)());
    void LoadInterstitial();
    void LoadRewardedAd();
    void RetryLoad(AdUnitKind kind);
    void LogAnalytics(const char* event);

    void OnRewardedAdLoadedEvent();
    void OnRewardedAdFailedEvent();
    void OnRewardedAdHiddenEvent();
    void OnRewardedAdFailedToDisplayEvent();
    void OnRewardedAdReceivedRewardEvent();
    void OnInterstitialLoadedEvent();
    void OnInterstitialFailedEvent();
    void OnInterstitialDisplayedEvent();
    void OnInterstitialDismissedEvent();
    void OnInterstitialAdFailedToDisplayEvent();

    inline static Ref<AdsManager> instance_;
};

}  // namespace plumage
