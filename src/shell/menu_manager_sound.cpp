#include "core/sound_manager.h"
#include "platform/content/fields.h"
#include "shell/menu_manager.h"

namespace plumage {

// A scene opened without the services has no manager; its buttons then stay silent.
void MenuManager::Play_ButtonClick() {
    if (SoundManager* m = SoundManager::Instance()) m->Play_ButtonClick();
}

void MenuManager::Play_ButtonClickDressUp() {
    if (SoundManager* m = SoundManager::Instance()) m->Play_DressUpButtonClick();
}

void MenuManager::Play_ButtonClickMakeUp() {
    if (SoundManager* m = SoundManager::Instance()) m->Play_MakeUpButtonClick();
}

}  // namespace plumage
