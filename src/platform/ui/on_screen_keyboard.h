#pragma once
#include <string>
#include <vector>

#include "platform/base/math.h"
#include "platform/object/component.h"

namespace plumage {

template <typename T>
class Fields;
class InputField;

// Keys on screen that type into an input field, for a phone without a keyboard (and a mouse). The keys
// are copies of `keyTemplate` (a button with a child "Label" text), one per character of each row,
// centred in rows from the top of this object. Letters start a word in capitals, else lower case.
// Typing goes through the field's SetText, so its limit and change event hold as for a real keyboard.
class OnScreenKeyboard : public Behaviour {
   public:
    static constexpr const char* kTypeName = "OnScreenKeyboard";
    static void Describe(Fields<OnScreenKeyboard>& f);

    Ref<InputField> target;
    Ref<GameObject> keyTemplate;
    std::vector<std::string> rows;  // each row's keys, one ASCII character each
    Vector2 keySize{46, 58};
    Vector2 spacing{6, 8};
    float rowIndent = 0;  // each further row starts this much further in

    void Start() override;
    void Type(std::string key);
    void Space();
    void Backspace();

   private:
    void BuildKeys();
    bool built_ = false;
};

}  // namespace plumage
