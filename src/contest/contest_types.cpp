#include "contest/contest_types.h"

#include "contest/contest_manager.h"
#include "contest/global_ranking.h"
#include "contest/pointer_trigger.h"
#include "contest/pop_up_leaderboard.h"
#include "contest/result_card.h"
#include "platform/content/fields.h"
#include "platform/content/text_asset.h"
#include "platform/store/prefs.h"
#include "shell/player_name.h"

namespace plumage {

void RegisterContestTypes() {
    RegisterTextAssetLoader();
    auto& r = TypeRegistry::Instance();
    r.Component<GlobalRanking>();
    r.Component<ContestManager>();
    r.Component<PopUpLeaderboard>();
    r.Component<PointerTrigger>();
    r.Component<ResultCard>();
    // A confirmed name renames the player's one ranking row; before the ranking wakes it is only stored,
    // and the ranking reads it when it loads.
    PlayerName::SetRenamer([](const std::string& name) {
        if (GlobalRanking* ranking = GlobalRanking::Instance()) return ranking->RenamePlayer(name);
        Prefs::SetString(PlayerName::kKey, name);
        Prefs::Save();
        return true;
    });
}

}  // namespace plumage
