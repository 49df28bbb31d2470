#pragma once
#include <memory>
#include <vector>

#include "platform/object/component.h"
#include "platform/object/routine.h"

namespace plumage {

template <typename T>
class Fields;
class Animator;
class RawImage;
class Texture;
class PopUpLeaderboard;

// The scene "Contest": the player's photo between two rival photos, the likes counting up, the place
// decided by the effort of the look (GlobalVariables::itemsUsed), the place's coins, the ranking moved.
class ContestManager : public Behaviour {
   public:
    static constexpr const char* kTypeName = "ContestManager";
    static void Describe(Fields<ContestManager>& f);

    std::vector<std::shared_ptr<Texture>> otherGirls;  // rival photos, at least two
    Ref<RawImage> pic1, pic2, pic3;                    // pic2, the middle one, is the player's
    Ref<Animator> animator;                            // plays "Pic1Upscale" .. "Pic3Upscale"
    std::shared_ptr<Texture> standInPhoto;             // the middle photo when no photo shoot came first
    Ref<PopUpLeaderboard> leaderboard;                 // built at the start, before the scores change

    std::shared_ptr<Texture> randomGirl1, randomGirl2;
    int votes1 = 0, votes2 = 0, votes3 = 0;
    int pointsToAddToPlayer = 0;
    int coinsAdded = 0;
    int placeWon = 0;

    void Start() override;
    void OnDestroy() override;

    // The player's place for an effort count: 3 up to 2, 2 for 3 and 4, 1 from 5.
    static int PlaceFor(int itemsUsed);

   private:
    Routine DecideWinner();
    void ContestFinished();
    // The rivals' contest growth and the player's likes, once per contest.
    void ApplyRankingStep();
    void PickRivals();

    bool revealed_ = false;
    bool rankingApplied_ = false;
    bool leaderboardOpened_ = false;
};

}  // namespace plumage
