#include "platform/content/fields.h"
#include "shell/menu_manager.h"

namespace plumage {

void MenuManager::DescribeButtons(Fields<MenuManager>& f) {
    f.Operation("WatchVideoForCoins", &MenuManager::WatchVideoForCoins);
    f.Operation("HireStylist", &MenuManager::HireStylist);
    f.Operation("DeleteCurrentOutfit", &MenuManager::DeleteCurrentOutfit);
    f.Operation("RateNoThanks", &MenuManager::RateNoThanks);
    f.Operation("EnableObject", &MenuManager::EnableObject);
    f.Operation("DisableObject", &MenuManager::DisableObject);
}

}  // namespace plumage
