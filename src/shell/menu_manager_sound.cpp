#include "core/sound_manager.h"
#include "platform/content/fields.h"
#include "shell/menu_manager.h"

namespace plumage {

void MenuManager::DescribeSound(Fields<MenuManager>& f) {
    f.Operation("Play_ButtonClick", &MenuManager::Play_ButtonClick);
    f.Operation("Play_ButtonClickDressUp", &MenuManager::Play_ButtonClickDressUp);
    f.Operation("Play_ButtonClickMakeUp", &MenuManager::Play_ButtonClickMakeUp);
}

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
