#include "contest/contest_types.h"

#include "contest/global_ranking.h"
#include "platform/content/fields.h"
#include "platform/content/text_asset.h"

namespace plumage {

void RegisterContestTypes() {
    RegisterTextAssetLoader();
    auto& r = TypeRegistry::Instance();
    r.Component<GlobalRanking>();
}

}  // namespace plumage
