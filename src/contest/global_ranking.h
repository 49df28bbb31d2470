#pragma once
#include <memory>
#include <string>
#include <vector>

#include "contest/name_and_score.h"
#include "platform/object/component.h"

namespace plumage {

template <typename T>
class Fields;
class TextAsset;

// The player's standing against a fixed crowd of rivals, kept under "GlobalRankings" with the time of
// the last growth under "TimeInit". Rivals grow by whole days between launches and by every contest.
// One per run: a second copy removes itself. Every change is saved at once.
class GlobalRanking : public Behaviour {
   public:
    static constexpr const char* kTypeName = "GlobalRanking";
    static void Describe(Fields<GlobalRanking>& f);

    // The live ranking, or nullptr before the first one is created.
    static GlobalRanking* Instance() { return instance_.get(); }

    std::shared_ptr<TextAsset> rivalNames;     // one rival a line; the further down, the higher she starts
    std::string defaultPlayerName = "Player";  // the player's row before a name is typed

    std::vector<NameAndScore> entries;
    std::string playerName;

    void Awake() override;
    // Reads the ranking and grows it by the days since the last launch (first frame, so that the
    // clock of an automation script is set by then).
    void Start() override;

    void SaveToPrefs();
    void AddPointsToAll(int multiplier);
    void AddPointsToAllContest(int multiplier);
    void AddPointsToAllAfterTime(int multiplier, float time);
    void AddPointsToPlayer(int points);
    // Gives the player's one row the new name, keeping its score, and stores "PlayerName" with it.
    // False, nothing changed, for a name that is empty once made safe or that a rival holds.
    bool RenamePlayer(const std::string& name);
    // The position of the player's first row, -1 when there is none.
    int PlayerIndex() const;
    // True once the stored ranking has been read this run.
    bool loaded() const { return loaded_; }
    // Reads the ranking now if Start has not yet (a scene that needs it on its first frame).
    void EnsureLoaded();

    // Back to program start (tests).
    static void ResetShared() { instance_ = nullptr; }

   private:
    void Load();
    // False when nothing usable was stored (the list is then to be made from the names).
    bool LoadFromPrefs();
    void LoadFromFile();
    // Rivals of the names text that a damaged stored text lost, back at a starting score.
    void RestoreMissingRivals();
    void EnsurePlayerEntry();
    std::vector<std::string> RivalNames() const;
    void GrowRivals(int multiplier);

    bool loaded_ = false;
    inline static Ref<GlobalRanking> instance_;
};

}  // namespace plumage
