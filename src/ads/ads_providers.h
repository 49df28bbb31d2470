#pragma once
#include <filesystem>
#include <memory>

#include "ads/ad_network.h"
#include "ads/analytics_sdk.h"
#include "ads/social_sdk.h"

namespace plumage {

// The three outside SDKs the game talks to; the built-in ones until others are installed.
class AdsProviders {
   public:
    static AdNetwork& Network();
    static AnalyticsSdk& Analytics();
    static SocialSdk& Social();

    static void Install(std::unique_ptr<AdNetwork> network);
    static void Install(std::unique_ptr<AnalyticsSdk> analytics);
    static void Install(std::unique_ptr<SocialSdk> social);
    // The built-in analytics writes DIR/analytics.jsonl.
    static void UseDataFolder(const std::filesystem::path& dir);
    // Back to fresh built-in providers (tests).
    static void Reset();
};

}  // namespace plumage
