/*
 * Runs a contest from the draw of the rivals to the leaderboard. Start picks photos and likes, has
 * the leaderboard prepare its rows and starts a routine that waits, counts the likes up, reveals
 * the place and schedules the coins. Once the labels have faded in, ContestFinished moves the
 * ranking, shows the message and arms its button to open the leaderboard. Two flags guard the
 * ranking: revealed_ marks a contest that counts, and rankingApplied_ keeps it from counting
 * twice, whether it ends normally or through OnDestroy.
 */
#include "contest/contest_manager.h"

#include <cmath>
#include <string>

#include "contest/global_ranking.h"
#include "contest/pop_up_leaderboard.h"
#include "contest/result_card.h"
#include "core/game_balance.h"
#include "core/global_variables.h"
#include "core/timer.h"
#include "platform/animation/animator.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/content/fields.h"
#include "platform/object/game_object.h"
#include "platform/object/world.h"
#include "platform/render/texture.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "shell/menu_manager.h"

namespace plumage {
// Who stands where for each place of the player: the pictures of first, second and third place,
// the state that enlarges the winner and the balance's reward. Named, not in the unnamed namespace:
// the winner routine's frame holds a reference to one.
struct ContestOutcome {
    const char* pictures[3];
    const char* state;
    int32_t GameBalance::*reward;
};

namespace {

constexpr const char* kOkButton = "PopUps/PopUpMessage/AnimationHolder/Body/ButtonOk";
constexpr const char* kLeaderboard = "PopUps/PopUpLeaderboard";
constexpr const char* kPlaceNames[3] = {"1st Place", "2nd Place", "3rd Place"};

// Rows are indexed by place - 1, and in each the player's Pic2 stands at that same index: first in
// row 0, second in row 1, third in row 2. DecideWinner relies on this when it takes likes[place -
// 1] as the player's.
constexpr ContestOutcome kOutcomes[3] = {
    {{"Pic2", "Pic3", "Pic1"}, "Pic2Upscale", &GameBalance::firstPlaceReward},
    {{"Pic3", "Pic2", "Pic1"}, "Pic3Upscale", &GameBalance::secondPlaceReward},
    {{"Pic1", "Pic3", "Pic2"}, "Pic1Upscale", &GameBalance::thirdPlaceReward},
};

GameObject* Canvas() { return World::Instance().activeScene().FindPath("Canvas"); }

}  // namespace

void ContestManager::Describe(Fields<ContestManager>& f) {
    f.Field("otherGirls", &ContestManager::otherGirls);
    f.Field("pic1", &ContestManager::pic1);
    f.Field("pic2", &ContestManager::pic2);
    f.Field("pic3", &ContestManager::pic3);
    f.Field("animator", &ContestManager::animator);
    f.Field("standInPhoto", &ContestManager::standInPhoto);
    f.Field("leaderboard", &ContestManager::leaderboard);
}

int ContestManager::PlaceFor(int itemsUsed) {
    if (itemsUsed <= 2) return 3;
    if (itemsUsed <= 4) return 2;
    return 1;
}

void ContestManager::Start() {
    PickRivals();
    if (pic1) pic1->SetTexture(randomGirl1);
    if (pic3) pic3->SetTexture(randomGirl2);
    if (pic2) pic2->SetTexture(GlobalVariables::girlTex ? GlobalVariables::girlTex : standInPhoto);
    // The ranges descend and share no value, as Range leaves out its upper bound, so first place
    // shows more likes than second, and second more than third.
    votes1 = Random::Range(500, 700);
    votes2 = Random::Range(300, 500);
    votes3 = Random::Range(100, 300);
    if (!leaderboard)
        if (GameObject* canvas = Canvas(); GameObject* board = canvas ? canvas->Find(kLeaderboard) : nullptr)
            leaderboard = Ref<PopUpLeaderboard>(board->GetComponent<PopUpLeaderboard>());
    // The rows show the order before this contest, so that the player's move can be seen.
    if (leaderboard)
        leaderboard->Prepare();
    else
        Log::Error("ContestManager: the scene has no leaderboard at \"Canvas/" + std::string(kLeaderboard) +
                   "\"");
    StartRoutine(DecideWinner());
}

// Draws two photos from different positions of otherGirls. The first pick is erased before the
// second draw, which leaves the list one shorter: from three photos with i = 1, the second draw
// chooses between the old positions 0 and 2. An empty list leaves both rivals unset.
void ContestManager::PickRivals() {
    if (otherGirls.size() < 2)
        Log::Error("ContestManager on \"" + gameObject().Path() + "\" has " +
                   std::to_string(otherGirls.size()) + " rival photos; two are needed" +
                   (otherGirls.empty() ? "" : ", one shows twice"));
    if (otherGirls.empty()) return;
    const int i = Random::Range(0, static_cast<int>(otherGirls.size()));
    randomGirl1 = otherGirls[static_cast<size_t>(i)];
    if (otherGirls.size() == 1) {
        randomGirl2 = randomGirl1;
        return;
    }
    otherGirls.erase(otherGirls.begin() + i);
    const int j = Random::Range(0, static_cast<int>(otherGirls.size()));
    randomGirl2 = otherGirls[static_cast<size_t>(j)];
}

Routine ContestManager::DecideWinner() {
    co_await Wait::Seconds(3);
    const int place = PlaceFor(GlobalVariables::itemsUsed);
    // The table has static storage, so this reference stays valid while the routine is suspended.
    const ContestOutcome& outcome = kOutcomes[place - 1];
    const int likes[3] = {votes1, votes2, votes3};
    pointsToAddToPlayer = likes[place - 1];

    GameObject* stage = animator ? &animator->gameObject() : &gameObject();
    Text* counters[3] = {};
    Text* labels[3] = {};
    for (int k = 0; k < 3; ++k) {
        GameObject* pic = stage->Find(outcome.pictures[k]);
        if (!pic) {
            Log::Error("ContestManager: \"" + stage->Path() + "\" has no \"" + outcome.pictures[k] + "\"");
            continue;
        }
        GameObject* counter = pic->Find("LikesHolder/Text");
        GameObject* label = pic->Find("PlaceText");
        counters[k] = counter ? counter->GetComponent<Text>() : nullptr;
        labels[k] = label ? label->GetComponent<Text>() : nullptr;
    }

    // About a hundred steps of 0.05 s make the count last roughly five seconds; at t = 0.25, 640
    // likes show as about 160.
    for (float t = 0; t < 1; t += 0.01f) {
        for (int k = 0; k < 3; ++k)
            if (counters[k])
                counters[k]->SetText(std::to_string(static_cast<int>(static_cast<float>(likes[k]) * t)));
        co_await Wait::Seconds(0.05f);
    }

    if (animator) animator->Play(outcome.state);
    placeWon = place;
    GameBalance* balance = GameBalance::Instance();
    coinsAdded = balance ? balance->*outcome.reward : 0;
    // From here OnDestroy counts the contest even if the routine gets no further, so
    // pointsToAddToPlayer must already be set.
    revealed_ = true;
    // The award belongs to the balance, which outlives this scene: leaving now does not lose it.
    if (balance) {
        // The callback takes copies of the amount and the balance reference and nothing of this
        // object, which may be gone two seconds later.
        const int32_t amount = coinsAdded;
        Ref<GameBalance> payer(balance);
        Timer::Schedule(*balance, 2, [payer, amount] {
            if (payer) payer->AddCoins(amount);
        });
    }

    Color colour = labels[0] ? labels[0]->color() : Color::White();
    // The fade advances by frame, not by time: about a hundred frames, some 1.7 s at 60 frames a
    // second. It starts at alpha 0, so the labels do not flash when they are switched on.
    for (float b = 0; b < 1; b += 0.01f) {
        colour.a = b;
        for (int k = 0; k < 3; ++k) {
            if (!labels[k]) continue;
            labels[k]->gameObject().SetActive(true);
            labels[k]->SetText(kPlaceNames[k]);
            labels[k]->SetColor(colour);
        }
        co_await Wait::EndOfFrame();
    }
    co_await Wait::NextFrame();
    ContestFinished();
}

void ContestManager::ApplyRankingStep() {
    if (rankingApplied_) return;
    rankingApplied_ = true;
    GlobalRanking* ranking = GlobalRanking::Instance();
    if (!ranking) {
        Log::Error("ContestManager: no ranking; the contest's likes are not counted");
        return;
    }
    // The rivals gain 100 here and the player's row is left out. With 150 likes the next call
    // gives the player 149, a gain of 49 on the rivals.
    ranking->AddPointsToAllContest(1);
    ranking->AddPointsToPlayer(pointsToAddToPlayer - 1);
}

void ContestManager::ContestFinished() {
    // The ranking moves before the scene is searched, so a missing menu or button costs the
    // message but not the points.
    ApplyRankingStep();
    GameObject* canvas = Canvas();
    MenuManager* menu = canvas ? canvas->GetComponent<MenuManager>() : nullptr;
    if (!menu) {
        Log::Error("ContestManager: the scene has no \"Canvas\" with a MenuManager");
        return;
    }
    menu->ShowPopUpMessage("You won " + std::to_string(placeWon) + ". place",
                           "You earned " + std::to_string(coinsAdded) + " coins");
    if (ResultCard* card = ResultCard::OfScene()) card->Show(placeWon);
    GameObject* ok = canvas->Find(kOkButton);
    Button* button = ok ? ok->GetComponent<Button>() : nullptr;
    if (!button) {
        Log::Error("ContestManager: the scene has no \"Canvas/" + std::string(kOkButton) + "\"");
        return;
    }
    // Only the actions added in code go: the configured ones close the message.
    button->onClick.RemoveAllListeners();
    // A click may come after this component is gone, so the listener holds a Ref and tests it
    // first.
    Ref<ContestManager> self(this);
    button->onClick.AddListener([self] {
        if (!self || self->leaderboardOpened_) return;
        self->leaderboardOpened_ = true;
        GameObject* c = Canvas();
        MenuManager* m = c ? c->GetComponent<MenuManager>() : nullptr;
        GameObject* board = c ? c->Find(kLeaderboard) : nullptr;
        if (!m || !board) {
            Log::Error("ContestManager: the scene has no \"Canvas/" + std::string(kLeaderboard) + "\"");
            return;
        }
        m->ShowPopUpMenu(board);
        if (PopUpLeaderboard* l = board->GetComponent<PopUpLeaderboard>()) l->UpdatePlayerRanking();
    });
}

// A scene left after the reveal still counts the contest, once.
void ContestManager::OnDestroy() {
    // A scene left before the reveal changes no ranking and pays no coins; after ContestFinished
    // there is nothing left to count.
    if (!revealed_ || rankingApplied_) return;
    Log::Write("ContestManager: the scene ended after the reveal; the contest counts once");
    ApplyRankingStep();
}

}  // namespace plumage
