/*
 * Registers the ad manager, the interstitial trigger and the simulated overlay as components in
 * the shared TypeRegistry.
 */
#include "ads/ads_types.h"

#include "ads/ads_manager.h"
#include "ads/showinter.h"
#include "ads/simulated_ad_overlay.h"
#include "platform/content/fields.h"

namespace plumage {

void RegisterAdsTypes() {
    auto& r = TypeRegistry::Instance();
    r.Component<AdsManager>();
    r.Component<showinter>();
    r.Component<SimulatedAdOverlay>();
}

}  // namespace plumage
