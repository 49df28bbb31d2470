/*
 * Holds a menu's open state in the "IsOpen" flag of its Animator; Awake looks that Animator up,
 * and a menu without one reads as closed and ignores SetIsOpen.
 */
#include "shell/menu.h"

#include "platform/content/fields.h"
#include "platform/object/game_object.h"
#include "platform/object/rect_transform.h"
#include "platform/object/world.h"

namespace plumage {

void Menu::Describe(Fields<Menu>& f) {
    f.Operation("ResetObject", &Menu::ResetObject);
    f.Operation("DisableObject", &Menu::DisableObject);
}

void Menu::Awake() {
    // Replaces a reference set before Awake, even when the object has no Animator.
    _animtor = Ref<Animator>(gameObject().GetComponent<Animator>());
    // A menu fills its parent.
    if (auto* rt = dynamic_cast<RectTransform*>(&transform())) {
        rt->SetOffsetMin({0, 0});
        rt->SetOffsetMax({0, 0});
    }
}

bool Menu::IsOpen() const { return _animtor && _animtor->GetBool("IsOpen"); }

void Menu::SetIsOpen(bool open) {
    if (_animtor) _animtor->SetBool("IsOpen", open);
}

void Menu::ResetObject() { gameObject().SetActive(false); }

void Menu::DisableObject(std::string objectName) {
    // An object already inactive is left untouched.
    if (GameObject* go = Find(objectName); go && go->activeSelf()) go->SetActive(false);
}

}  // namespace plumage
