#pragma once
#include <string>

#include "makeup/make_up_manager.h"
#include "platform/base/math.h"
#include "platform/object/component.h"
#include "platform/object/ref.h"

namespace plumage {

template <typename T>
class Fields;
class GameObject;
class MakeUpPallete;
class Text;

// The colour name a make-up list entry carries, put on it when the list is built.
class ChoiceColourName : public Behaviour {
   public:
    static constexpr const char* kTypeName = "ChoiceColourName";
    static void Describe(Fields<ChoiceColourName>& f);

    std::string colourName;
};

namespace ColourNames {

// The categories whose entries are colours (eye shadow, lipstick, blush, eye liner, eye colour).
bool Named(MakeUpManager::Kind kind);
// Gives `entry` the name of choice `index` of `palette`; a colour without one is logged (once) and
// gets no label.
void Tag(GameObject& entry, MakeUpManager::Kind kind, const MakeUpPallete& palette, int index);
// The name carried by `go` or the entry above it; empty when there is none.
std::string Of(const GameObject* go);

}  // namespace ColourNames

// The label that names the held colour: a press held on a named entry shows it beside the entry, and
// it goes a moment after the release. In the browser the name is also written for screen readers.
class ColourNameLabel : public Behaviour {
   public:
    static constexpr const char* kTypeName = "ColourNameLabel";
    static void Describe(Fields<ColourNameLabel>& f);

    Ref<GameObject> panel;  // shown while a name is up; placed beside the entry
    Ref<Text> text;
    float holdSeconds = 0.35f;   // a shorter press is a tap
    float lingerSeconds = 0.8f;  // after the release
    float moveTolerance = 24;    // pixels a press may wander before it is a drag of the list

    void Start() override;
    void Update() override;

    const std::string& shown() const { return shown_; }

   private:
    void Show(GameObject& entry, const std::string& name);
    void Place(GameObject& entry);
    void Hide();

    bool down_ = false;
    Ref<GameObject> entry_;
    std::string name_;
    float heldFor_ = 0;
    float sinceRelease_ = -1;
    bool cancelled_ = false;
    Vector2 pressAt_;
    std::string shown_;
};

}  // namespace plumage
