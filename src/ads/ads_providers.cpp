/*
 * Keeps one process-wide set of ad, analytics and social providers behind static getters. A getter
 * builds the built-in implementation when its slot is empty, so a provider installed earlier is
 * used instead. Install destroys the previous occupant, which ends the life of references handed
 * out before; installing null makes the next getter build the built-in one again.
 */
#include "ads/ads_providers.h"

#include "ads/built_in_social_sdk.h"
#include "ads/file_analytics.h"
#include "ads/simulated_ad_network.h"

namespace plumage {
namespace {

struct Installed {
    std::unique_ptr<AdNetwork> network;
    std::unique_ptr<AnalyticsSdk> analytics;
    std::unique_ptr<SocialSdk> social;
    std::filesystem::path dataFolder;
};

Installed& Providers() {
    static Installed p;
    return p;
}

}  // namespace

AdNetwork& AdsProviders::Network() {
    auto& p = Providers().network;
    if (!p) p = std::make_unique<SimulatedAdNetwork>();
    return *p;
}

AnalyticsSdk& AdsProviders::Analytics() {
    auto& p = Providers().analytics;
    if (!p) {
        auto file = std::make_unique<FileAnalytics>();
        // The folder may have been set before the analytics existed; without one, events stay in
        // memory.
        if (!Providers().dataFolder.empty()) file->SetFile(Providers().dataFolder / "analytics.jsonl");
        p = std::move(file);
    }
    return *p;
}

SocialSdk& AdsProviders::Social() {
    auto& p = Providers().social;
    if (!p) p = std::make_unique<BuiltInSocialSdk>();
    return *p;
}

void AdsProviders::Install(std::unique_ptr<AdNetwork> network) { Providers().network = std::move(network); }
void AdsProviders::Install(std::unique_ptr<AnalyticsSdk> analytics) {
    Providers().analytics = std::move(analytics);
}
void AdsProviders::Install(std::unique_ptr<SocialSdk> social) { Providers().social = std::move(social); }

void AdsProviders::UseDataFolder(const std::filesystem::path& dir) {
    Providers().dataFolder = dir;
    // Covers the other order, analytics created before the folder was known. The cast gives null
    // for an empty slot or another SDK, and the stored folder then waits for the getter.
    if (auto* file = dynamic_cast<FileAnalytics*>(Providers().analytics.get()))
        file->SetFile(dir / "analytics.jsonl");
}

// Forgets the data folder too, so it must be set again before analytics reach a file.
void AdsProviders::Reset() { Providers() = Installed{}; }

}  // namespace plumage
