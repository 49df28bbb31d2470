/*
 * Runs the game's ads from one component that outlives scene changes. Awake settles which instance
 * is live, OnEnable starts the outside SDKs, and Start sets up the ad units and requests the first
 * loads. From then on events from the ad network drive it: a failed load schedules another, and an
 * ad that closes or cannot be displayed leads to a fresh request. A screen's callback waits in
 * rewardCallback or interCallback for the event that answers it, while isShowAds and removeAds
 * decide whether a paced interstitial may show.
 */
#include "ads/ads_manager.h"

#include <cassert>
#include <cmath>
#include <utility>

#include "ads/ads_providers.h"
#include "core/timer.h"
#include "platform/base/log.h"
#include "platform/base/time.h"
#include "platform/content/fields.h"
#include "platform/loop/frame_loop.h"
#include "platform/object/world.h"
#include "platform/store/prefs.h"

namespace plumage {

// Gives settings and operations the string names they are known by outside the class. The
// callbacks, isShowAds and removeAds are run-time state and stay out of the list.
void AdsManager::Describe(Fields<AdsManager>& f) {
    f.Field("SDK_KEY", &AdsManager::SDK_KEY);
    f.Field("bannerAdUnitId", &AdsManager::bannerAdUnitId);
    f.Field("bannerPos", &AdsManager::bannerPos);
    f.Field("bannerBgColor", &AdsManager::bannerBgColor);
    f.Field("interstitialAdUnitId", &AdsManager::interstitialAdUnitId);
    f.Field("retryAttempt", &AdsManager::retryAttempt);
    f.Field("rewardAdUnitId", &AdsManager::rewardAdUnitId);
    f.Field("timeDelayAds", &AdsManager::timeDelayAds);
    f.Operation("ShowVideo", &AdsManager::ShowVideo);
    f.Operation("ShowInterstitialButton", &AdsManager::ShowInterstitialButton);
    f.Operation("ShowBanner", &AdsManager::ShowBanner);
    f.Operation("HideBanner", &AdsManager::HideBanner);
}

void AdsManager::Awake() {
    // A second manager removes its whole game object and leaves the live one, with its callbacks
    // and pacing, in place.
    if (instance_ && instance_.get() != this) {
        Destroy(&gameObject());
        return;
    }
    instance_ = this;
    DontDestroyOnLoad(&gameObject());
    // Nonzero hides the banner and refuses paced interstitials; rewarded videos and the
    // interstitial button do not look at it.
    removeAds = Prefs::GetInt("removeAds", 0);
}

void AdsManager::OnEnable() {
    // Keeps a duplicate that Awake turned away from starting the SDKs a second time.
    if (instance_.get() != this) return;
    AdNetwork& ads = AdsProviders::Network();
    ads.SetSdkKey(SDK_KEY);
    ads.Initialize([] {});

    SocialSdk& social = AdsProviders::Social();
    if (social.IsInitialized()) {
        social.ActivateApp();
    } else {
        // The first callback asks IsInitialized again, since being called does not prove success.
        // The second stops game time while the SDK hides the game and starts it again when the
        // game is shown.
        social.Init(
            [] {
                SocialSdk& s = AdsProviders::Social();
                if (s.IsInitialized())
                    s.ActivateApp();
                else
                    Log::Write("Failed to initialise the social SDK");
            },
            [](bool gameShown) { Time::timeScale = gameShown ? 1.0f : 0.0f; });
    }

    // The continuation may run on the SDK's own thread: it hands its work to the frame loop,
    // which runs it on the game's thread at the start of the next frame.
    AdsProviders::Analytics().CheckAndFixDependenciesAsync([](std::string status) {
        // The status text moves into the posted work, which therefore owns it after this callback
        // has returned. Nothing here captures the manager.
        FrameLoop::Post([status = std::move(status)] {
            assert(FrameLoop::OnMainThread());
            AdsProviders::Analytics().SetCollectionEnabled(true);
            if (status != "available") Log::Error("Could not resolve all analytics dependencies: " + status);
        });
    });
}

void AdsManager::Start() {
    if (instance_.get() != this) return;
    // The banner has to exist before ShowBanner below addresses it by its id.
    InitializeBannerAds();
    InitializeRewardedAds();
    InitializeInterstitialAds();
    ShowBanner();
    // Paced interstitials are refused until this point, because the flag starts false.
    isShowAds = true;
}

void AdsManager::InitializeBannerAds() {
    AdNetwork& ads = AdsProviders::Network();
    ads.CreateBanner(bannerAdUnitId, bannerPos);
    ads.SetBannerBackgroundColor(bannerAdUnitId, bannerBgColor);
}

// Handlers reach the manager through a weak handle: the SDK may outlive it.
std::function<void()> AdsManager::Handler(void (AdsManager::*fn)()) {
    return [self = Ref<AdsManager>(this), fn] {
        if (AdsManager* m = self.get()) (m->*fn)();
    };
}

void AdsManager::InitializeRewardedAds() {
    AdUnitEvents e;
    e.loaded = Handler(&AdsManager::OnRewardedAdLoadedEvent);
    e.loadFailed = Handler(&AdsManager::OnRewardedAdFailedEvent);
    e.hidden = Handler(&AdsManager::OnRewardedAdHiddenEvent);
    e.displayFailed = Handler(&AdsManager::OnRewardedAdFailedToDisplayEvent);
    e.rewardReceived = Handler(&AdsManager::OnRewardedAdReceivedRewardEvent);
    // The handlers are set before the first load is requested, so its result cannot arrive
    // unheard.
    AdsProviders::Network().SetEvents(AdUnitKind::Rewarded, std::move(e));
    LoadRewardedAd();
}

void AdsManager::InitializeInterstitialAds() {
    AdUnitEvents e;
    e.loaded = Handler(&AdsManager::OnInterstitialLoadedEvent);
    e.loadFailed = Handler(&AdsManager::OnInterstitialFailedEvent);
    // Displaying is what answers an interstitial's callback; a rewarded video waits for
    // rewardReceived instead.
    e.displayed = Handler(&AdsManager::OnInterstitialDisplayedEvent);
    e.hidden = Handler(&AdsManager::OnInterstitialDismissedEvent);
    e.displayFailed = Handler(&AdsManager::OnInterstitialAdFailedToDisplayEvent);
    AdsProviders::Network().SetEvents(AdUnitKind::Interstitial, std::move(e));
    LoadInterstitial();
}

void AdsManager::LoadInterstitial() {
    AdsProviders::Network().Load(AdUnitKind::Interstitial, interstitialAdUnitId);
}

void AdsManager::LoadRewardedAd() { AdsProviders::Network().Load(AdUnitKind::Rewarded, rewardAdUnitId); }

// Waits 2^n seconds, n being the failure count capped at 6: after a successful load the waits are
// 2, 4, 8, 16, 32, then 64 s from there on. With the default count of 3, a first failure makes it
// 4 and waits 16 s. Both units share the count, so failures of one lengthen the other's wait and a
// success of either resets it.
void AdsManager::RetryLoad(AdUnitKind kind) {
    ++retryAttempt;
    const double delay = std::pow(2.0, std::min(6, retryAttempt));
    const bool rewarded = kind == AdUnitKind::Rewarded;
    Log::Write(std::string("AdsManager: ") + (rewarded ? "rewarded" : "interstitial") +
               " load failed (retryAttempt " + std::to_string(retryAttempt) + "); next request in " +
               std::to_string(static_cast<long long>(delay)) + " s");
    Timer::Schedule(*this, static_cast<float>(delay), [this, rewarded] {
        if (rewarded)
            LoadRewardedAd();
        else
            LoadInterstitial();
    });
}

void AdsManager::LogAnalytics(const char* event) { AdsProviders::Analytics().LogEvent(event); }

void AdsManager::ShowRewardedAd(Callback callback) {
    // Stored before Show, so the reward event finds it however soon it comes. A callback still
    // waiting from an earlier request is replaced.
    rewardCallback = callback;
    AdNetwork& ads = AdsProviders::Network();
    if (ads.IsReady(AdUnitKind::Rewarded, rewardAdUnitId)) {
        ads.Show(AdUnitKind::Rewarded, rewardAdUnitId);
        LogAnalytics("VIDEO_REWARD_AD");
        return;
    }
    // Only requests a video for a later try; it is not shown by itself once loaded.
    LoadRewardedAd();
    if (callback) callback(false);
}

// Takes no callback and logs no analytics event. With no video ready it just requests one, and the
// player has to ask again.
void AdsManager::ShowVideo() {
    AdNetwork& ads = AdsProviders::Network();
    if (ads.IsReady(AdUnitKind::Rewarded, rewardAdUnitId))
        ads.Show(AdUnitKind::Rewarded, rewardAdUnitId);
    else
        LoadRewardedAd();
}

void AdsManager::ShowInterstitial(Callback callback) {
    interCallback = callback;
    // Two gates: the pause since the last paced interstitial must be over and ads must not be
    // removed. A closed gate answers false without requesting a load; open gates with nothing
    // ready request one and still answer false.
    if (isShowAds && removeAds == 0) {
        AdNetwork& ads = AdsProviders::Network();
        if (ads.IsReady(AdUnitKind::Interstitial, interstitialAdUnitId)) {
            // Closed before Show, so a second request during the pause is refused. The pause
            // counts from here, not from the moment the ad closes: with the default, 30 s.
            isShowAds = false;
            ads.Show(AdUnitKind::Interstitial, interstitialAdUnitId);
            LogAnalytics("INTER_AD_SHOW");
            // Paced interstitials are allowed again after the pause the content sets.
            Timer::Schedule(*this, timeDelayAds, [this] { isShowAds = true; });
            return;
        }
        LoadInterstitial();
    }
    // Answered: an interstitial the button shows later does not call it again.
    interCallback = nullptr;
    // The parameter still holds the function after the member was cleared, so the caller gets its
    // answer.
    if (callback) callback(false);
}

// Passes by both gates and leaves the pause and interCallback untouched, so pressing the button
// does not delay the next paced interstitial.
void AdsManager::ShowInterstitialButton() {
    AdNetwork& ads = AdsProviders::Network();
    if (ads.IsReady(AdUnitKind::Interstitial, interstitialAdUnitId)) {
        ads.Show(AdUnitKind::Interstitial, interstitialAdUnitId);
        LogAnalytics("INTER_AD_SHOW");
    } else {
        LoadInterstitial();
    }
}

// Follows removeAds, so calling it again after that flag is set hides a banner already on screen.
void AdsManager::ShowBanner() {
    if (removeAds != 0)
        AdsProviders::Network().HideBanner(bannerAdUnitId);
    else
        AdsProviders::Network().ShowBanner(bannerAdUnitId);
}

void AdsManager::HideBanner() { AdsProviders::Network().HideBanner(bannerAdUnitId); }

void AdsManager::OnRewardedAdLoadedEvent() { retryAttempt = 0; }
void AdsManager::OnRewardedAdFailedEvent() { RetryLoad(AdUnitKind::Rewarded); }

// Sets game time running again when the video closes, whether or not a reward was earned.
void AdsManager::OnRewardedAdHiddenEvent() {
    Time::timeScale = 1;
    LoadRewardedAd();
}

void AdsManager::OnRewardedAdFailedToDisplayEvent() { LoadRewardedAd(); }

void AdsManager::OnRewardedAdReceivedRewardEvent() {
    // The callback is taken and run without a lock, which relies on events staying on this thread.
    assert(FrameLoop::OnMainThread() && "the ad SDK delivers its events on the frame loop's thread");
    LoadRewardedAd();
    // Taken, not copied: a reward pays its callback once, and a later video (ShowVideo) pays
    // nothing until a screen asks again. The callback may ask for the next video itself.
    if (Callback cb = std::exchange(rewardCallback, nullptr)) cb(true);
}

void AdsManager::OnInterstitialLoadedEvent() { retryAttempt = 0; }
void AdsManager::OnInterstitialFailedEvent() { RetryLoad(AdUnitKind::Interstitial); }

// The screen hears true as soon as the ad appears, not when it is closed.
void AdsManager::OnInterstitialDisplayedEvent() {
    assert(FrameLoop::OnMainThread() && "the ad SDK delivers its events on the frame loop's thread");
    // Once: an interstitial shown later by the button must not answer an old screen again.
    if (Callback cb = std::exchange(interCallback, nullptr)) cb(true);
}

void AdsManager::OnInterstitialDismissedEvent() { LoadInterstitial(); }

void AdsManager::OnInterstitialAdFailedToDisplayEvent() {
    // Logged only when the device is offline; the next load is requested either way.
    if (!AdsProviders::Network().InternetReachable()) LogAnalytics("INTER_AD_ERROR");
    LoadInterstitial();
}

}  // namespace plumage
