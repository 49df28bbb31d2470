/*
 * Builds the leaderboard's rows from the shared GlobalRanking and keeps them in step with it.
 * Prepare sorts the ranking and makes one row per entry, so that row index and ranking index
 * agree; the scrolling and the player's move both rely on that match. After a score change,
 * UpdatePlayerRanking first writes the new points into the old places, then sorts the ranking and
 * swaps label texts between neighbouring rows until the player's row stands at its new rank. The
 * glides run as timed routines, while held arrows are handled frame by frame in Update.
 */
#include "contest/pop_up_leaderboard.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "contest/global_ranking.h"
#include "core/sound_manager.h"
#include "platform/base/log.h"
#include "platform/base/time.h"
#include "platform/content/fields.h"
#include "platform/content/object_loader.h"
#include "platform/object/game_object.h"
#include "platform/object/world.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"

namespace plumage {
namespace {

// Vertical position of the top end of a glide; row 0 lands here.
constexpr float kTop = 0.99f;
// Seconds an arrow must be held to cross the whole list, however many rows it has: 11 seconds
// cover half of it.
constexpr float kArrowSecondsPerList = 22;

// A null row, a missing child and a child without a Text all give null. SetLabel then does nothing
// and LabelText returns an empty string, so callers need no checks of their own.
Text* Label(GameObject* row, const char* name) {
    GameObject* go = row ? row->Find(name) : nullptr;
    return go ? go->GetComponent<Text>() : nullptr;
}

void SetLabel(GameObject* row, const char* name, const std::string& text) {
    if (Text* t = Label(row, name)) t->SetText(text);
}

std::string LabelText(GameObject* row, const char* name) {
    Text* t = Label(row, name);
    return t ? t->text() : std::string();
}

// The rows of the list: the content's children that are not on their way out.
std::vector<GameObject*> Rows(GameObject* content) {
    std::vector<GameObject*> out;
    if (!content) return out;
    out.reserve(content->children().size());
    for (const auto& c : content->children())
        if (!c->destroyed()) out.push_back(c.get());
    return out;
}

// Row `to` takes the label colours of `style` and the background picture of `background`.
void Restyle(GameObject* to, const GameObject* style, const GameObject* background) {
    // Place is recoloured too, although a move does not swap its text.
    for (const char* name : {"Place", "Name", "Points"}) {
        Text* mine = Label(to, name);
        Text* theirs = Label(const_cast<GameObject*>(style), name);
        if (mine && theirs) mine->SetColor(theirs->color());
    }
    Image* mine = to->GetComponent<Image>();
    Image* theirs = background ? background->GetComponent<Image>() : nullptr;
    if (mine && theirs) mine->SetSprite(theirs->sprite());
}

}  // namespace

// The quoted names are how content reaches these members, so a rename here has to be matched
// there.
void PopUpLeaderboard::Describe(Fields<PopUpLeaderboard>& f) {
    f.Field("contentTransform", &PopUpLeaderboard::contentTransform);
    f.Field("variant1", &PopUpLeaderboard::variant1);
    f.Field("variant2", &PopUpLeaderboard::variant2);
    f.Field("playerVariant", &PopUpLeaderboard::playerVariant);
    f.Operation("Prepare", &PopUpLeaderboard::Prepare);
    f.Operation("UpdatePlayerRanking", &PopUpLeaderboard::UpdatePlayerRanking);
    f.Operation("UpdateRankings", &PopUpLeaderboard::UpdateRankings);
    f.Operation("ScrollToPlayer", &PopUpLeaderboard::ScrollToPlayer);
    f.Operation("ScrollDownPointerDown", &PopUpLeaderboard::ScrollDownPointerDown);
    f.Operation("ScrollDownPointerUp", &PopUpLeaderboard::ScrollDownPointerUp);
    f.Operation("ScrollUpPointerDown", &PopUpLeaderboard::ScrollUpPointerDown);
    f.Operation("ScrollUpPointerUp", &PopUpLeaderboard::ScrollUpPointerUp);
    f.Operation("Test", &PopUpLeaderboard::Test);
}

void PopUpLeaderboard::Start() { Prepare(); }

void PopUpLeaderboard::Prepare() {
    if (built_) return;
    // Set before the work, so a build that fails for want of the content object or a template is
    // not tried again by a later Prepare.
    built_ = true;
    if (!contentTransform) {
        contentTransform = Ref<GameObject>(gameObject().Find("AnimationHolder/Scroll/Content"));
        if (!contentTransform)
            Log::Error("PopUpLeaderboard: \"" + gameObject().Path() +
                       "\" has no \"AnimationHolder/Scroll/Content\"");
    }
    // Sorting has to come before InstantiateList, which takes row order and place numbers straight
    // from the entries. The sort changes the shared ranking itself, not a copy.
    if (GlobalRanking* ranking = GlobalRanking::Instance()) {
        ranking->EnsureLoaded();
        SortRanking(ranking->entries);
    }
    InstantiateList();
}

void PopUpLeaderboard::InstantiateList() {
    GameObject* content = contentTransform.get();
    if (!content) return;
    // Rows returns a separate vector, so destroying children does not disturb this walk.
    std::vector<GameObject*> old = Rows(content);
    for (auto it = old.rbegin(); it != old.rend(); ++it) Destroy(*it);
    GlobalRanking* ranking = GlobalRanking::Instance();
    if (!ranking || ranking->entries.empty()) return;
    if (!variant1 || !variant2 || !playerVariant) {
        Log::Error("PopUpLeaderboard on \"" + gameObject().Path() + "\" lacks a row template");
        return;
    }
    const auto& entries = ranking->entries;
    for (size_t a = 0; a < entries.size(); ++a) {
        const bool player = entries[a].name == ranking->playerName;
        // The alternation goes by list index and counts the player's row as well: with the player
        // at index 3, rows 2 and 4 both use variant1.
        const GameObject& templ = player ? *playerVariant : (a % 2 == 0 ? *variant1 : *variant2);
        GameObject* row = Instantiate(templ, content);
        // Keeps the x and y the new row came with and sets its depth to 0.
        row->transform().SetLocalPosition(
            {row->transform().localPosition().x, row->transform().localPosition().y, 0});
        // Names and places count from 1, so entry 0 becomes "Row1" with place "1".
        row->name = "Row" + std::to_string(a + 1);
        SetLabel(row, "Place", std::to_string(a + 1));
        SetLabel(row, "Name", entries[a].name);
        SetLabel(row, "Points", std::to_string(entries[a].score));
        row->SetActive(true);
    }
}

void PopUpLeaderboard::OnEnable() { ScrollToPlayer(); }

void PopUpLeaderboard::OnDisable() {
    // Without this, an arrow held while the board closes would still scroll at the next showing,
    // and a move left unfinished would make UpdatePlayerRanking refuse the next one.
    down = false;
    up = false;
    moving_ = false;
}

void PopUpLeaderboard::ScrollToPlayer() {
    GlobalRanking* ranking = GlobalRanking::Instance();
    StartRoutine(scrollTo(ranking ? ranking->PlayerIndex() : -1));
}

float PopUpLeaderboard::EndFor(int index, int rows) {
    // No rows: the top, never a division by zero.
    if (rows <= 0) return 0;
    // Each row further down lowers the position by an equal share: index 10 of 50 rows gives 0.99
    // - 0.2 = 0.79.
    return kTop - static_cast<float>(index) / static_cast<float>(rows);
}

// The ScrollRect is looked for on the content's direct parent. The result can be null, which every
// caller checks.
ScrollRect* PopUpLeaderboard::Scroll() const {
    GameObject* content = contentTransform.get();
    GameObject* view = content ? content->parent() : nullptr;
    return view ? view->GetComponent<ScrollRect>() : nullptr;
}

void PopUpLeaderboard::SetVertical(float y) {
    // Horizontal scroll is put back to 0 with each vertical step.
    pos = {0, y};
    if (ScrollRect* s = Scroll()) s->SetNormalizedPosition(pos);
}

Routine PopUpLeaderboard::scrollTo(int index) {
    co_await Wait::Seconds(0.5f);
    // Counted after the wait, so rows built during that half second are included.
    const float end = EndFor(index, static_cast<int>(Rows(contentTransform.get()).size()));
    float t = 0;
    do {
        t += 0.01f;
        co_await Wait::Seconds(0.01f);
        // Interpolates from the top to the target in about a hundred steps; min keeps the last
        // step from overshooting when t passes 1.
        SetVertical(kTop + (end - kTop) * std::min(t, 1.0f));
    } while (!(t > 1));
    co_await Wait::NextFrame();
}

Routine PopUpLeaderboard::scrollFromCurrent(int index) {
    const float end = EndFor(index, static_cast<int>(Rows(contentTransform.get()).size()));
    ScrollRect* s = Scroll();
    // Unlike scrollTo, this glide begins where the list stands now, without a delay; the top is
    // the fallback when there is no ScrollRect.
    const float start = s ? s->verticalNormalizedPosition() : kTop;
    float t = 0;
    do {
        t += 0.01f;
        co_await Wait::Seconds(0.01f);
        SetVertical(start + (end - start) * std::min(t, 1.0f));
    } while (t < 1);
    co_await Wait::NextFrame();
}

void PopUpLeaderboard::UpdateRankings() {
    GlobalRanking* ranking = GlobalRanking::Instance();
    if (!ranking) return;
    std::unordered_map<std::string, int32_t> first;
    first.reserve(ranking->entries.size());
    // Scores are looked up by the name a row shows, not by its position, so rows keep their places
    // while their points change. For a repeated name, emplace keeps the first entry's score.
    for (const NameAndScore& e : ranking->entries) first.emplace(e.name, e.score);
    for (GameObject* row : Rows(contentTransform.get())) {
        auto it = first.find(LabelText(row, "Name"));
        if (it != first.end()) SetLabel(row, "Points", std::to_string(it->second));
    }
}

void PopUpLeaderboard::UpdatePlayerRanking() {
    // One move per contest: a second press while it runs would sort nothing and play the failure sound.
    if (moving_) return;
    StartRoutine(UpdatePlayerRankingC());
}

Routine PopUpLeaderboard::UpdatePlayerRankingC() {
    GlobalRanking* ranking = GlobalRanking::Instance();
    // Tested here as well as in UpdatePlayerRanking, because this routine is public and can be
    // started directly.
    if (moving_ || !ranking) co_return;
    moving_ = true;
    UpdateRankings();
    // Leaves the new points readable at the old ranks before anything moves.
    co_await Wait::Seconds(3.5f);
    // Fetched again because the instance may have changed during the wait.
    ranking = GlobalRanking::Instance();
    if (!ranking) co_return;
    // The old index has to be read before the sort, as the sort is what changes the player's rank.
    const int oldIndex = ranking->PlayerIndex();
    SortRanking(ranking->entries);
    const int newIndex = ranking->PlayerIndex();
    const std::vector<GameObject*> rows = Rows(contentTransform.get());
    const int last = static_cast<int>(rows.size()) - 1;
    // A smaller index is a better rank. An unchanged rank counts as not risen: it plays the fail
    // sound and takes no steps.
    const bool rose = newIndex < oldIndex;
    if (SoundManager* sound = SoundManager::Instance()) {
        if (rose)
            sound->Play_ActionCompleted3Sound();
        else
            sound->Play_FailSound();
    }
    const int steps = rose ? oldIndex - newIndex : newIndex - oldIndex;
    for (int k = 0; k < steps; ++k) {
        // p is where the player's row stands now and r is the neighbour it trades with. Rising
        // from 5 to 2 takes three steps: 5 with 4, 4 with 3, 3 with 2.
        const int p = rose ? oldIndex - k : oldIndex + k;
        const int r = rose ? p - 1 : p + 1;
        // Stops the move at either end of the rows; with no rows built, last is -1 and the first
        // step already ends here.
        if (p < 0 || r < 0 || p > last || r > last) {
            Log::Error("PopUpLeaderboard: the rows do not match the ranking; the player's row stays");
            break;
        }
        GameObject* from = rows[static_cast<size_t>(p)];
        GameObject* to = rows[static_cast<size_t>(r)];
        // Place is left out because it belongs to the position in the list, not to the entry shown
        // there.
        for (const char* label : {"Name", "Points"}) {
            const std::string a = LabelText(from, label);
            SetLabel(from, label, LabelText(to, label));
            SetLabel(to, label, a);
        }
        // This order matters: the vacated row takes its background from the neighbour, which must
        // still have its rival picture. The next call gives that neighbour the player's look.
        Restyle(from, variant1.get(), to);
        Restyle(to, playerVariant.get(), playerVariant.get());
        co_await Wait::Seconds(0.15f);
    }
    // Cleared before the closing glide, so a new move may start while the list is still scrolling.
    moving_ = false;
    StartRoutine(scrollFromCurrent(newIndex));
}

void PopUpLeaderboard::Update() {
    if (!down && !up) return;
    ScrollRect* s = Scroll();
    if (!s) return;
    // Read back from the view instead of reusing pos, since the list may have been scrolled by
    // other means. With both arrows held the two changes cancel out.
    pos = s->normalizedPosition();
    if (down) pos.y -= Time::deltaTime / kArrowSecondsPerList;
    if (up) pos.y += Time::deltaTime / kArrowSecondsPerList;
    pos.y = std::clamp(pos.y, 0.0f, 1.0f);
    s->SetNormalizedPosition(pos);
}

void PopUpLeaderboard::Test() {
    if (GlobalRanking* ranking = GlobalRanking::Instance()) ranking->AddPointsToPlayer(-2000);
}

}  // namespace plumage
