/*
 * Drives the ads manager through scene loads and frames against a simulated ad network, and checks
 * who gets paid, how often, and whether game time stops and resumes. The fixture installs the
 * network and the analytics before a test calls Start, since the manager begins loading ads on its
 * first frame; a test therefore sets what is ready beforehand. Network events arrive on a later
 * frame, so most checks of an outcome follow a Frames call. The last test leaves the fixture aside
 * and checks the analytics file alone.
 */
#include "ads/ads_manager.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "ads/ads_providers.h"
#include "ads/ads_types.h"
#include "ads/built_in_social_sdk.h"
#include "ads/file_analytics.h"
#include "ads/showinter.h"
#include "ads/simulated_ad_network.h"
#include "platform/base/log.h"
#include "platform/base/time.h"
#include "platform/content/assets.h"
#include "platform/content/content.h"
#include "platform/content/fields.h"
#include "platform/content/object_loader.h"
#include "platform/content/scenes.h"
#include "platform/loop/frame_loop.h"
#include "platform/object/platform_types.h"
#include "platform/object/world.h"
#include "platform/store/prefs.h"
#include "platform/ui/ui_types.h"
#include "platform/view/view_types.h"
#include "support/engine_support.h"
#include "support/game_support.h"

namespace plumage::testing {
namespace {

constexpr AdUnitKind kRewarded = AdUnitKind::Rewarded;
constexpr AdUnitKind kInter = AdUnitKind::Interstitial;

// Records what a screen's reward callback received.
class RewardScreen : public Behaviour {
   public:
    // The type is not registered; NewScreen adds it in code, so no scene file has to name it.
    static constexpr const char* kTypeName = "TestScreen";
    std::vector<bool> got;
    inline static int calls = 0;  // on any screen, live or not
    void Reward(bool check) {
        ++calls;
        got.push_back(check);
    }
};

class Ads : public ::testing::Test {
   protected:
    // Has to stay above `dir`, which is bound to its path: members are initialised in the order of
    // declaration.
    TempContent content{"plumage-ads"};
    const std::filesystem::path& dir = content.path();
    SimulatedAdNetwork* net = nullptr;
    FileAnalytics* analytics = nullptr;

    // Types are registered before any scene is built from JSON, and the engine and game services
    // are reset so that nothing carries over from the previous test. The static call counter has
    // to be cleared by hand.
    void SetUp() override {
        RegisterPlatformTypes();
        RegisterViewTypes();
        RegisterUiTypes();
        RegisterAdsTypes();
        ResetEngine();
        ResetGameServices();
        RewardScreen::calls = 0;
        // The delay of 30 seconds is what the paced interstitial test waits out.
        content.Write("scenes/Home.json", R"({"roots": [{"name": "Ads", "components": [
            {"type": "AdsManager", "SDK_KEY": "k", "timeDelayAds": 30}]}]})");
        net = InstallSimulatedAds();
        auto file = std::make_unique<FileAnalytics>();
        // Taken before the move below hands the object over; afterwards `file` is null and this
        // pointer is the tests' only way to the events.
        analytics = file.get();
        file->SetFile(dir / "analytics.jsonl");
        AdsProviders::Install(std::move(file));
    }
    void TearDown() override {
        ResetEngine();
        ResetGameServices();
    }
    // The manager starts on the first frame: banner, rewarded load, interstitial load.
    static void Start() { EnterScene("Home"); }
    static AdsManager& Manager() { return *AdsManager::instance(); }
    // The screen becomes a root of the active scene, so loading another scene destroys it. Call
    // this after Start, or the screen goes with the scene that Home replaces.
    RewardScreen& NewScreen(const char* name = "RewardScreen") {
        auto go = std::make_unique<GameObject>(name);
        auto* s = go->AddComponent<RewardScreen>();
        World::Instance().activeScene().AddRoot(std::move(go));
        return *s;
    }
};

TEST_F(Ads, NoVideoLoadedAnswersFalseDuringTheCallAndAsksForOne) {
    net->SetReady(kRewarded, false);
    Start();
    RewardScreen& screen = NewScreen();
    // Counted after Start, which already asks for a video itself, so the check below sees only the
    // request made by the refused call.
    const long long before = net->requests(kRewarded);
    Manager().ShowRewardedAd(AdsManager::Bound(&screen, &RewardScreen::Reward));
    // No frame has run since the call, so the refusal must have come from within it.
    EXPECT_EQ(screen.got, std::vector<bool>{false});
    EXPECT_EQ(net->requests(kRewarded), before + 1);
    EXPECT_TRUE(analytics->events().empty());
    // A second of frames shows that the new request, failing or not, does not answer the callback
    // a second time.
    Frames(60);
    EXPECT_EQ(screen.got, std::vector<bool>{false});
}

TEST_F(Ads, WatchedVideoRewardsOnceLaterAndReloads) {
    net->SetReady(kRewarded, true);
    Start();
    RewardScreen& screen = NewScreen();
    Manager().ShowRewardedAd(AdsManager::Bound(&screen, &RewardScreen::Reward));
    EXPECT_TRUE(screen.got.empty());
    EXPECT_EQ(analytics->events(), std::vector<std::string>{"VIDEO_REWARD_AD"});
    EXPECT_EQ(Time::timeScale, 0);  // the game waits under the video
    // Counted while the video is up, so that a higher count at the end can only be the reload.
    const long long before = net->requests(kRewarded);
    ASSERT_TRUE(net->WatchRewarded());
    EXPECT_TRUE(screen.got.empty());  // the SDK's events arrive on a later frame
    Frames(2);
    EXPECT_EQ(screen.got, std::vector<bool>{true});
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_GT(net->requests(kRewarded), before);
    // The event must reach the file as well as the list in memory, one JSON object to a line.
    std::ifstream in(dir / "analytics.jsonl");
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(Json::parse(line)["event"], "VIDEO_REWARD_AD");
}

TEST_F(Ads, VideoRunsOutItsCountdownToTheReward) {
    // One second at 60 frames a second: after 30 frames the video is half way, after 62 it has
    // ended with two frames to spare for the event. Game time stands still under a video, so the
    // countdown cannot depend on scaled time.
    net->settings.rewardedLength = 1;
    net->SetReady(kRewarded, true);
    Start();
    RewardScreen& screen = NewScreen();
    Manager().ShowRewardedAd(AdsManager::Bound(&screen, &RewardScreen::Reward));
    Frames(30);
    EXPECT_TRUE(screen.got.empty());
    Frames(32);
    EXPECT_EQ(screen.got, std::vector<bool>{true});
    // Closing the video after its reward must not pay a second time.
    ASSERT_TRUE(net->CloseShown());
    Frames(2);
    EXPECT_EQ(screen.got, std::vector<bool>{true});
}

// A length of zero or below in the content: the video pays on the next frames and the
// interstitial can be closed at once, instead of waiting for a countdown that never ends.
TEST_F(Ads, AdsOfNoLengthRewardAndCloseAtOnce) {
    // Both lengths run in one fixture, so the second pass loads Home again while the first manager
    // lives on. Each pass has its own screen and its own list of rewards.
    for (float length : {0.0f, -5.0f}) {
        SCOPED_TRACE(length);
        net->settings.rewardedLength = length;
        net->settings.interstitialLength = length;
        net->SetReady(kRewarded, true);
        Start();
        RewardScreen& screen = NewScreen();
        Manager().ShowRewardedAd(AdsManager::Bound(&screen, &RewardScreen::Reward));
        Frames(3);
        EXPECT_EQ(screen.got, std::vector<bool>{true});
        ASSERT_TRUE(net->CloseShown());
        Frames(2);
        net->SetReady(kInter, true);
        // Goes straight to the network, past the manager's pacing, since only the countdown is of
        // interest. A length of -5 must also read as 0.
        net->Show(kInter, "");
        EXPECT_EQ(net->countdown(), 0);
        ASSERT_TRUE(net->CloseShown());
        Frames(2);
        EXPECT_EQ(Time::timeScale, 1);
    }
}

TEST_F(Ads, VideoClosedEarlyRewardsNothingAndRestoresTime) {
    net->SetReady(kRewarded, true);
    Start();
    RewardScreen& screen = NewScreen();
    Manager().ShowRewardedAd(AdsManager::Bound(&screen, &RewardScreen::Reward));
    const long long before = net->requests(kRewarded);
    ASSERT_TRUE(net->CloseShown());
    // More than six seconds of frames, so a reward that came late would still be caught.
    Frames(400);
    EXPECT_TRUE(screen.got.empty());
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_GT(net->requests(kRewarded), before);
}

TEST_F(Ads, OnlyTheLatestCallbackIsRewarded) {
    net->SetReady(kRewarded, true);
    Start();
    RewardScreen& first = NewScreen("First");
    RewardScreen& second = NewScreen("Second");
    Manager().ShowRewardedAd(AdsManager::Bound(&first, &RewardScreen::Reward));
    // The first call has used up the loaded video, so this one answers `second` with false at
    // once. It still takes over as the latest callback, and the video already on screen pays
    // `second`: its list reads false, then true.
    Manager().ShowRewardedAd(AdsManager::Bound(&second, &RewardScreen::Reward));  // none loaded now
    net->WatchRewarded();
    Frames(2);
    EXPECT_TRUE(first.got.empty());
    EXPECT_EQ(second.got, (std::vector<bool>{false, true}));
}

TEST_F(Ads, RewardForAScreenThatWasReplacedTouchesNothing) {
    net->SetReady(kRewarded, true);
    Start();
    RewardScreen& screen = NewScreen();
    Manager().ShowRewardedAd(AdsManager::Bound(&screen, &RewardScreen::Reward));
    // The new scene has no ads manager of its own, so the one found after the load must be the
    // survivor from Home.
    std::ofstream(dir / "scenes/Next.json") << R"({"roots": [{"name": "Other"}]})";
    Scenes::Load("Next");
    Frames(1);  // the screen is gone, the manager survives
    ASSERT_TRUE(AdsManager::instance());
    RewardScreen& next = NewScreen("Next");
    net->WatchRewarded();
    Frames(2);  // under ASan a call on the dead screen would also be a use after free
    // The static counter is read because the old screen and its list no longer exist.
    EXPECT_EQ(RewardScreen::calls, 0);
    EXPECT_TRUE(next.got.empty());
    EXPECT_FALSE(Manager().rewardCallback);  // spent on the reward, though nobody was left to pay
    EXPECT_EQ(Time::timeScale, 1);
}

// A reward pays its callback once: a video shown afterwards through the bindable ShowVideo
// pays nothing, however it ends.
TEST_F(Ads, ALaterVideoDoesNotPayAPaidCallbackAgain) {
    net->settings.rewardedLength = 0;
    net->SetReady(kRewarded, true);
    Start();
    RewardScreen& screen = NewScreen();
    Manager().ShowRewardedAd(AdsManager::Bound(&screen, &RewardScreen::Reward));
    ASSERT_TRUE(net->WatchRewarded());
    Frames(2);
    ASSERT_EQ(screen.got, std::vector<bool>{true});
    // Two rounds, since a callback wrongly kept could pay on either. Each round needs SetReady
    // because showing a video uses up the loaded one.
    for (int i = 0; i < 2; ++i) {
        net->SetReady(kRewarded, true);
        Manager().ShowVideo();
        // Without a video on screen the round would pass while proving nothing.
        ASSERT_NE(net->shownKind(), nullptr);
        Frames(3);  // runs out its zero countdown: rewarded
        ASSERT_TRUE(net->CloseShown());
        Frames(2);
    }
    EXPECT_EQ(screen.got, std::vector<bool>{true});
}

// ShowVideo leaves the latest callback in place: a video closed early has not paid it yet.
TEST_F(Ads, ShowVideoPaysTheLatestCallbackThatWasNotPaid) {
    net->SetReady(kRewarded, true);
    Start();
    RewardScreen& screen = NewScreen();
    Manager().ShowRewardedAd(AdsManager::Bound(&screen, &RewardScreen::Reward));
    // Closed before the countdown ends, so the callback is still owed when ShowVideo runs;
    // contrast the test above, where it had already been paid.
    ASSERT_TRUE(net->CloseShown());
    Frames(2);
    net->SetReady(kRewarded, true);
    Manager().ShowVideo();
    ASSERT_TRUE(net->WatchRewarded());
    Frames(2);
    EXPECT_EQ(screen.got, std::vector<bool>{true});
    EXPECT_EQ(analytics->events(), std::vector<std::string>{"VIDEO_REWARD_AD"});  // ShowVideo logs none
}

// The interstitial callback is answered once, displayed or refused; the button's interstitials
// later answer nobody.
TEST_F(Ads, InterstitialCallbackIsAnsweredOnce) {
    struct Case {
        const char* name;
        bool ready;
        std::vector<bool> answer;
    };
    // An empty network answers false during the call, a loaded one answers true once the ad is
    // displayed. Both callbacks must then count as spent.
    for (const Case& c : {Case{"displayed", true, {true}}, Case{"none loaded", false, {false}}}) {
        SCOPED_TRACE(c.name);
        net->settings.interstitialLength = 0;
        net->SetReady(kInter, c.ready);
        Start();
        std::vector<bool> got;
        Manager().ShowInterstitial([&got](bool b) { got.push_back(b); });
        Frames(1);
        // Only the displayed case has something to close; with none loaded CloseShown returns
        // false and the wait is skipped.
        if (net->CloseShown()) Frames(2);
        ASSERT_EQ(got, c.answer);
        net->SetReady(kInter, true);
        // Shows an ad right after the previous one, so the button does not wait for the delay. Its
        // display must not reach the callback passed to ShowInterstitial.
        Manager().ShowInterstitialButton();
        ASSERT_NE(net->shownKind(), nullptr);
        Frames(2);
        EXPECT_EQ(got, c.answer);
        net->CloseShown();
        Frames(2);
    }
}

// Seconds between consecutive rewarded load requests while every load fails at once.
std::vector<float> RetryGaps(SimulatedAdNetwork& net, int gaps) {
    // Starts from the moment of the call, so the first gap runs from here to the first retry, not
    // between two retries.
    std::vector<float> at{Time::time};
    long long seen = net.requests(kRewarded);
    // Four gaps need five times, hence `<=`. The limit of 400 seconds ends the loop if retries
    // stop, and the result is then shorter than asked, which the callers check first. The longest
    // wait expected is 16 + 32 + 64 + 64 = 176 seconds.
    while (static_cast<int>(at.size()) <= gaps && Time::time < 400) {
        FrameLoop::RunFrame(1.0f / 60.0f);
        if (net.requests(kRewarded) != seen) {
            seen = net.requests(kRewarded);
            at.push_back(Time::time);
        }
    }
    std::vector<float> out;
    for (size_t i = 1; i < at.size(); ++i) out.push_back(at[i] - at[i - 1]);
    return out;
}

TEST_F(Ads, FailedLoadsAfterStartRetryAfter16_32_64And64Seconds) {
    net->SetReady(kRewarded, false);
    // Both ad kinds share one retry counter, so a load event from the interstitial would reset it
    // and shorten the gaps.
    net->SetReady(kInter, true);  // loaded already: it raises no event
    Start();
    const std::vector<float> gaps = RetryGaps(*net, 4);
    const float expected[] = {16, 32, 64, 64};
    ASSERT_EQ(gaps.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        // A retry falls on the first frame after its delay has passed, so a gap may run over by a
        // few frames but not under. The slack of 0.1 seconds is six frames.
        EXPECT_GE(gaps[i], expected[i]) << i;
        EXPECT_LT(gaps[i], expected[i] + 0.1f) << i;
    }
}

TEST_F(Ads, AnInterstitialLoadResetsTheSharedCounter) {
    net->SetReady(kRewarded, false);
    Start();  // the interstitial loads in the same frame as the rewarded fails
    Frames(1);
    const std::vector<float> gaps = RetryGaps(*net, 3);
    ASSERT_EQ(gaps.size(), 3u);
    // The first delay was fixed before the interstitial reset the counter, so it stays at 16; the
    // next failures count from the start again, giving 2 and 4.
    EXPECT_NEAR(gaps[0], 16, 0.1f);  // the rewarded failure came first
    EXPECT_NEAR(gaps[1], 2, 0.1f);
    EXPECT_NEAR(gaps[2], 4, 0.1f);
}

TEST_F(Ads, RemoveAdsHidesTheBannerAndRefusesPacedInterstitialsOnly) {
    // Stored before Start so that the manager finds it from its first frame.
    Prefs::SetInt("removeAds", 1);
    net->SetReady(kInter, true);
    Start();
    EXPECT_FALSE(net->bannerShown());
    std::vector<bool> got;
    Manager().ShowInterstitial([&got](bool b) { got.push_back(b); });
    EXPECT_EQ(got, std::vector<bool>{false});
    EXPECT_EQ(net->shownKind(), nullptr);
    Manager().ShowInterstitialButton();
    ASSERT_NE(net->shownKind(), nullptr);
    // One event for two calls: the refused interstitial logs nothing, the button's is logged.
    EXPECT_EQ(analytics->events(), std::vector<std::string>{"INTER_AD_SHOW"});
}

TEST_F(Ads, PacedInterstitialShowsOnceThenWaitsForTheDelay) {
    net->SetReady(kInter, true);
    Start();
    EXPECT_TRUE(net->bannerShown());
    std::vector<bool> got;
    auto cb = [&got](bool b) { got.push_back(b); };
    Manager().ShowInterstitial(cb);
    Frames(1);
    EXPECT_EQ(got, std::vector<bool>{true});  // displayed
    // The ad is already up; cutting the length now lets it be closed without sitting through its
    // countdown.
    net->settings.interstitialLength = 0;
    Frames(1);
    net->CloseShown();
    Frames(2);
    // With an ad known to be loaded, the false below can only come from the delay.
    ASSERT_TRUE(net->IsReady(kInter, ""));  // reloaded after the dismissal
    Manager().ShowInterstitial(cb);
    EXPECT_EQ(got, (std::vector<bool>{true, false}));
    // 31 seconds of frames, one more than the scene's timeDelayAds of 30.
    Frames(31 * 60);
    Manager().ShowInterstitial(cb);
    EXPECT_NE(net->shownKind(), nullptr);
}

TEST_F(Ads, DisplayFailureWithoutInternetIsLoggedAsAnError) {
    net->settings.internet = false;
    net->SetReady(kInter, false);
    Start();
    // Shown directly with nothing loaded, which makes the network report a display failure; the
    // manager turns that into the logged event on the next frame.
    net->Show(kInter, "");
    Frames(1);
    EXPECT_EQ(analytics->events(), std::vector<std::string>{"INTER_AD_ERROR"});
}

TEST_F(Ads, NetworkThatNeverAnswersLeavesEveryRequestAnswered) {
    net->settings.answers = false;
    Start();
    Frames(600);
    std::vector<bool> got;
    // The network stays silent, so both answers have to come from the manager during the calls.
    // The other two methods take no callback and must simply show nothing and leave time running.
    Manager().ShowRewardedAd([&got](bool b) { got.push_back(b); });
    Manager().ShowInterstitial([&got](bool b) { got.push_back(b); });
    Manager().ShowInterstitialButton();
    Manager().ShowVideo();
    EXPECT_EQ(got, (std::vector<bool>{false, false}));
    EXPECT_EQ(net->shownKind(), nullptr);
    EXPECT_EQ(Time::timeScale, 1);
}

TEST_F(Ads, SecondManagerRemovesItselfAndSocialSdkPausesTheGame) {
    Start();
    AdsManager* first = &Manager();
    // Loading Home again creates a second manager beside the one that outlived the first scene.
    Scenes::Load("Home");
    Frames(2);
    EXPECT_EQ(AdsManager::instance(), first);
    int managers = 0;
    // Both scenes are searched, so a duplicate left in either one is counted.
    for (Scene* s : {&World::Instance().activeScene(), &World::Instance().persistentScene()})
        for (auto& root : s->roots())
            if (root->GetComponent<AdsManager>()) ++managers;
    EXPECT_EQ(managers, 1);
    // A cast to a reference throws if another social SDK is installed, which fails the test at
    // this point.
    auto& social = dynamic_cast<BuiltInSocialSdk&>(AdsProviders::Social());
    EXPECT_TRUE(social.IsInitialized());
    social.SetGameShown(false);
    EXPECT_EQ(Time::timeScale, 0);
    social.SetGameShown(true);
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_EQ(social.activations(), 1);  // the second manager started nothing
}

// An analytics SDK that answers its dependency check from a thread of its own, as real ones do.
class ThreadedAnalytics : public AnalyticsSdk {
   public:
    std::thread worker;
    std::thread::id enabledOn;
    bool enabled = false;
    ~ThreadedAnalytics() override {
        // Destroying a thread that is still joinable ends the program, so a test that stops early
        // must still join it here.
        if (worker.joinable()) worker.join();
    }
    void CheckAndFixDependenciesAsync(std::function<void(std::string)> done) override {
        // The callback is moved into the thread because the parameter is gone once this method
        // returns.
        worker = std::thread([done = std::move(done)] { done("unavailable (missing)"); });
    }
    void SetCollectionEnabled(bool on) override {
        // Keeps the calling thread, so the test can tell whether the manager acted from the worker
        // or from the game loop.
        enabledOn = std::this_thread::get_id();
        enabled = on;
    }
    void LogEvent(const std::string&) override {}
};

TEST_F(Ads, AnalyticsAnswerFromAnotherThreadIsHandledOnTheGameThread) {
    auto sdk = std::make_unique<ThreadedAnalytics>();
    ThreadedAnalytics* threaded = sdk.get();
    AdsProviders::Install(std::move(sdk));
    Scenes::Load("Home");
    // Applies the load without running a frame, which leaves the manager no chance yet to handle
    // the answer.
    Scenes::ApplyPending();  // the manager is enabled: the check starts
    ASSERT_TRUE(threaded->worker.joinable());
    // Once joined, the answer has certainly been given. The two checks that follow then show that
    // it is only waiting, and the single frame after them is what handles it.
    threaded->worker.join();  // it has answered, on its own thread
    EXPECT_FALSE(threaded->enabled);
    EXPECT_FALSE(Log::Contains("Error: Could not resolve all analytics dependencies: unavailable (missing)"));
    Frames(1);
    EXPECT_TRUE(threaded->enabled);
    EXPECT_EQ(threaded->enabledOn, std::this_thread::get_id());
    EXPECT_TRUE(Log::Contains("Error: Could not resolve all analytics dependencies: unavailable (missing)"));
}

TEST_F(Ads, ShowinterShowsALoadedInterstitialOrAsksForOne) {
    net->SetReady(kInter, false);
    Start();
    showinter button;
    const long long before = net->requests(kInter);
    button.showads();
    // Exactly one request more and no retry mixed in, as no frame runs between the count and the
    // check.
    EXPECT_EQ(net->requests(kInter), before + 1);
    net->SetReady(kInter, true);
    button.showads();
    EXPECT_NE(net->shownKind(), nullptr);
}

}  // namespace
}  // namespace plumage::testing

namespace plumage {
namespace {

// An analytics.jsonl that is a pipe is named once and never waited on.
TEST(FileAnalyticsFile, APipeInItsPlaceIsNamedAndNeverBlocks) {
    const testing::TempFolder folder("plumage-analytics");
    const std::filesystem::path file = folder.path() / "analytics.jsonl";
    // Opening a pipe to write normally blocks until someone reads it, and nobody does here, so a
    // plain open would hang the test.
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    Log::Clear();
    FileAnalytics analytics;
    analytics.SetCollectionEnabled(true);
    analytics.SetFile(file);
    analytics.LogEvent("VIDEO_REWARD_AD");
    analytics.LogEvent("VIDEO_REWARD_AD");
    // Both events are kept in memory although neither can be written to the file.
    EXPECT_EQ(analytics.events().size(), 2u);
    const auto errors = testing::LogErrors();
    // Two events but one error: the problem is reported once, not for each event.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(file.string() + ": is a pipe, not a file"), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace plumage
