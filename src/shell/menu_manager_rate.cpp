/*
 * Records the player's refusal to rate and saves it at once.
 */
#include "platform/store/prefs.h"
#include "shell/menu_manager.h"

namespace plumage {

void MenuManager::RateNoThanks() {
    Prefs::SetString("RateNoThanks", "clicked");
    Prefs::Save();
}

}  // namespace plumage
