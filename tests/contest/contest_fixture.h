#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/game.h"
#include "contest/global_ranking.h"
#include "platform/base/date_time.h"
#include "platform/content/content.h"
#include "platform/object/world.h"
#include "platform/store/prefs.h"
#include "support/engine_support.h"
#include "support/game_support.h"

namespace plumage::testing {

// Every type of the game, a fresh engine, services and ranking, a private content folder with a names
// text of `kRivals` rivals ("Rival 1" first) and a scene "Ranking" holding only the ranking.
class ContestTest : public ::testing::Test {
   protected:
    static constexpr int kRivals = 8;
    TempContent content{"plumage-contest"};
    const std::filesystem::path& dir = content.path();
    TimePoint now{};

    void SetUp() override {
        RegisterAllTypes();
        ResetEngine();
        ResetGameServices();
        GlobalRanking::ResetShared();
        std::string names;
        for (int i = 1; i <= kRivals; ++i) names += "Rival " + std::to_string(i) + (i % 2 ? "\r\n" : "\n\n");
        Write("texts/imena.txt", names);
        Write("scenes/Ranking.json", R"({"roots": [{"name": "Ranking", "components": [
            {"type": "GlobalRanking", "rivalNames": "text:imena", "defaultPlayerName": "Player"}]}]})");
        now = *ParseLocalDateTime("2024-05-10 12:00:00");
        WallClock::Set(now);
    }
    void TearDown() override {
        ResetEngine();
        ResetGameServices();
        GlobalRanking::ResetShared();
    }
    void Write(const std::string& rel, const std::string& text) { content.Write(rel, text); }
    void CopyGameContent(const std::string& rel) {
        const std::filesystem::path to = dir / rel;
        std::filesystem::create_directories(to.parent_path());
        std::filesystem::copy_file(std::filesystem::path(PLUMAGE_SOURCE_DIR) / "content" / rel, to,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    static GameObject* At(const std::string& path) { return World::Instance().activeScene().FindPath(path); }
    static GlobalRanking& Ranking() { return *GlobalRanking::Instance(); }
    // The ranking started as on a launch `hoursLater` after the stored "TimeInit".
    void LaunchHoursAfter(double hoursLater) {
        const TimePoint then = now - std::chrono::seconds(static_cast<long long>(hoursLater * 3600));
        Prefs::SetString("TimeInit", FormatLocalDateTime(then));
        EnterScene("Ranking");
    }
};

}  // namespace plumage::testing
