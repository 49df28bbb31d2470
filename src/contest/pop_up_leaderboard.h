#pragma once
#include "platform/base/math.h"
#include "platform/object/component.h"
#include "platform/object/routine.h"

namespace plumage {

template <typename T>
class Fields;
class ScrollRect;

// The ranking as a scrolling list of rows, the player's row drawn with its own template. Each showing
// glides to the player's row; after a contest the row moves step by step to its new rank.
class PopUpLeaderboard : public Behaviour {
   public:
    static constexpr const char* kTypeName = "PopUpLeaderboard";
    static void Describe(Fields<PopUpLeaderboard>& f);

    Ref<GameObject> contentTransform;    // "AnimationHolder/Scroll/Content" when not set
    Ref<GameObject> variant1, variant2;  // rival rows, alternately
    Ref<GameObject> playerVariant;
    bool down = false;  // the scroll-down arrow is held
    bool up = false;
    Vector2 pos;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Builds the rows from the ranking's present order, once; later calls do nothing. A scene that
    // changes the scores calls it first, so that the move after the change shows.
    void Prepare();
    void InstantiateList();
    void UpdatePlayerRanking();
    Routine UpdatePlayerRankingC();
    void UpdateRankings();
    void ScrollToPlayer();
    Routine scrollTo(int index);
    Routine scrollFromCurrent(int index);

    void ScrollDownPointerDown() { down = true; }
    void ScrollDownPointerUp() { down = false; }
    void ScrollUpPointerDown() { up = true; }
    void ScrollUpPointerUp() { up = false; }
    void Test();

    bool built() const { return built_; }
    // True from the start of a move until its last step.
    bool moving() const { return moving_; }

   private:
    ScrollRect* Scroll() const;
    // The normalised position that shows row `index` of `rows` (0 for an empty list).
    static float EndFor(int index, int rows);
    void SetVertical(float y);

    bool built_ = false;
    bool moving_ = false;
};

}  // namespace plumage
