#include "contest/contest_types.h"

#include "contest/contest_manager.h"
#include "contest/global_ranking.h"
#include "contest/pointer_trigger.h"
#include "contest/pop_up_leaderboard.h"
#include "platform/content/fields.h"
#include "platform/content/text_asset.h"

namespace plumage {

void RegisterContestTypes() {
    RegisterTextAssetLoader();
    auto& r = TypeRegistry::Instance();
    r.Component<GlobalRanking>();
    r.Component<ContestManager>();
    r.Component<PopUpLeaderboard>();
    r.Component<PointerTrigger>();
}

}  // namespace plumage
