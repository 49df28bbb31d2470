/*
 * Builds a set of key buttons and turns their presses into edits of the target field. Start calls
 * BuildKeys, which copies the template for each character and hooks the copy's button to Type.
 * Type, Space and Backspace keep no text of their own: each reads the target's current text, works
 * out the new one and hands it to SetText.
 */
#include "platform/ui/on_screen_keyboard.h"

#include <cctype>

#include "platform/base/log.h"
#include "platform/content/fields.h"
#include "platform/content/object_loader.h"
#include "platform/object/game_object.h"
#include "platform/object/rect_transform.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"

namespace plumage {
namespace {

constexpr size_t kMaxKeysPerRow = 16;
constexpr size_t kMaxRows = 6;

}  // namespace

void OnScreenKeyboard::Describe(Fields<OnScreenKeyboard>& f) {
    f.Field("target", &OnScreenKeyboard::target);
    f.Field("keyTemplate", &OnScreenKeyboard::keyTemplate);
    f.Field("rows", &OnScreenKeyboard::rows);
    f.Field("keySize", &OnScreenKeyboard::keySize);
    f.Field("spacing", &OnScreenKeyboard::spacing);
    f.Field("rowIndent", &OnScreenKeyboard::rowIndent);
    f.Operation("Type", &OnScreenKeyboard::Type);
    f.Operation("Space", &OnScreenKeyboard::Space);
    f.Operation("Backspace", &OnScreenKeyboard::Backspace);
}

void OnScreenKeyboard::Start() { BuildKeys(); }

void OnScreenKeyboard::BuildKeys() {
    if (built_) return;
    // Set before the template check, so a missing template is reported once and not tried again.
    built_ = true;
    if (!keyTemplate) {
        Log::Error("OnScreenKeyboard on \"" + gameObject().Path() + "\" has no keyTemplate");
        return;
    }
    if (rows.size() > kMaxRows) Log::Error("OnScreenKeyboard: only the first 6 rows are made");
    for (size_t r = 0; r < rows.size() && r < kMaxRows; ++r) {
        const std::string& row = rows[r];
        // One byte makes one key, which is why rows hold ASCII only; keys past the sixteenth are
        // left out.
        const size_t n = std::min(row.size(), kMaxKeysPerRow);
        // Ten keys of 46 with gaps of 6 are 460 + 54 = 514 wide, so the first starts at -257. The
        // test on n keeps n - 1 from wrapping around for an empty row.
        const float width = static_cast<float>(n) * keySize.x + static_cast<float>(n ? n - 1 : 0) * spacing.x;
        for (size_t k = 0; k < n; ++k) {
            const std::string key(1, row[k]);
            GameObject* copy = Instantiate(*keyTemplate, &gameObject());
            copy->name = "Key" + key;
            // Switched on here, so the template itself may be inactive.
            copy->SetActive(true);
            if (auto* rt = dynamic_cast<RectTransform*>(&copy->transform())) {
                // Anchored at the top centre with a top-left pivot: x counts from the middle, and
                // lower rows have more negative y.
                rt->SetAnchors({0.5f, 1}, {0.5f, 1});
                rt->SetPivot({0, 1});
                rt->SetSizeDelta(keySize);
                rt->SetAnchoredPosition({-width / 2 + static_cast<float>(k) * (keySize.x + spacing.x),
                                         -static_cast<float>(r) * (keySize.y + spacing.y)});
            }
            if (GameObject* label = copy->Find("Label"))
                if (Text* t = label->GetComponent<Text>()) t->SetText(key);
            // The listener holds a Ref and tests it instead of keeping a bare pointer, since the
            // button may outlive this component.
            if (Button* b = copy->GetComponent<Button>())
                b->onClick.AddListener([self = Ref<OnScreenKeyboard>(this), key] {
                    if (self) self->Type(key);
                });
        }
    }
}

void OnScreenKeyboard::Type(std::string key) {
    if (!target || key.empty()) return;
    const std::string& now = target->text();
    // After "hello" the key A types "a"; after "hello " it types "A".
    const bool wordStart = now.empty() || now.back() == ' ';
    for (char& c : key)
        c = static_cast<char>(wordStart ? std::toupper(static_cast<unsigned char>(c))
                                        : std::tolower(static_cast<unsigned char>(c)));
    target->SetText(now + key);
}

void OnScreenKeyboard::Space() {
    if (target && !target->text().empty() && target->text().back() != ' ')
        target->SetText(target->text() + " ");
}

void OnScreenKeyboard::Backspace() {
    if (!target || target->text().empty()) return;
    std::string t = target->text();
    // The field may hold multi-byte characters even though these keys are ASCII, so the cut moves
    // back to the first byte of the last one.
    size_t i = t.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(t[i]) & 0xC0) == 0x80) --i;
    t.resize(i);
    target->SetText(t);
}

}  // namespace plumage
