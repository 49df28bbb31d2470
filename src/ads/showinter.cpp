/*
 * Exposes one operation to content, which passes the request on to the current AdsManager and does
 * nothing without one.
 */
#include "ads/showinter.h"

#include "ads/ads_manager.h"
#include "platform/content/fields.h"

namespace plumage {

void showinter::Describe(Fields<showinter>& f) { f.Operation("showads", &showinter::showads); }

void showinter::showads() {
    if (AdsManager* m = AdsManager::instance()) m->ShowInterstitialButton();
}

}  // namespace plumage
