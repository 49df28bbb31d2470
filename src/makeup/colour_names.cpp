#include "makeup/colour_names.h"

#include <set>
#include <utility>

#include "makeup/make_up_pallete.h"
#include "platform/base/log.h"
#include "platform/base/time.h"
#include "platform/content/fields.h"
#include "platform/input/input.h"
#include "platform/object/game_object.h"
#include "platform/object/rect_transform.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_tree.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace plumage {

void ChoiceColourName::Describe(Fields<ChoiceColourName>& f) {
    f.Field("colourName", &ChoiceColourName::colourName);
}

namespace ColourNames {

bool Named(MakeUpManager::Kind kind) {
    using K = MakeUpManager::Kind;
    return kind == K::EyeShadow || kind == K::Lipstick || kind == K::Blush || kind == K::EyeLiner ||
           kind == K::EyeColor;
}

void Tag(GameObject& entry, MakeUpManager::Kind kind, const MakeUpPallete& palette, int index) {
    if (!Named(kind) || index < 0 || index >= palette.size()) return;
    const std::string& name = palette.makeupChoices[static_cast<size_t>(index)].colorName;
    if (name.empty()) {
        // Each list build would say it again: once a run is enough.
        static std::set<std::pair<std::string, int>> told;
        if (told.emplace(palette.name, index).second)
            Log::Error("MakeUpPallete \"" + palette.name + "\": choice " + std::to_string(index) +
                       " has no \"colorName\"; holding it shows no name");
        return;
    }
    ChoiceColourName* tag = entry.GetComponent<ChoiceColourName>();
    if (!tag) tag = entry.AddComponent<ChoiceColourName>();
    tag->colourName = name;
}

std::string Of(const GameObject* go) {
    for (; go; go = go->parent())
        if (const ChoiceColourName* tag = go->GetComponent<ChoiceColourName>()) return tag->colourName;
    return {};
}

}  // namespace ColourNames

namespace {

GameObject* TaggedAbove(GameObject* go) {
    for (; go; go = go->parent())
        if (go->GetComponent<ChoiceColourName>()) return go;
    return nullptr;
}

// For screen readers: the page's live region speaks what is written there.
void Announce(const std::string& name) {
#ifdef __EMSCRIPTEN__
    EM_ASM(
        {
            if (typeof document == 'undefined') return;  // under Node: no page
            var region = document.getElementById('colour-name');
            if (region) region.textContent = UTF8ToString($0);
        },
        name.c_str());
#else
    (void)name;
#endif
}

}  // namespace

void ColourNameLabel::Describe(Fields<ColourNameLabel>& f) {
    f.Field("panel", &ColourNameLabel::panel);
    f.Field("text", &ColourNameLabel::text);
    f.Field("holdSeconds", &ColourNameLabel::holdSeconds);
    f.Field("lingerSeconds", &ColourNameLabel::lingerSeconds);
    f.Field("moveTolerance", &ColourNameLabel::moveTolerance);
}

void ColourNameLabel::Start() {
    if (!panel || !text) Log::Error("ColourNameLabel: needs its panel and text; colour names stay hidden");
    Hide();
}

void ColourNameLabel::Update() {
    const bool down = Input::pointerPressed();
    const Vector2 at = Input::pointerPosition();
    if (down && !down_) {
        // A new press: on a named entry it may become a hold.
        Graphic* hit = RaycastUi(at);
        GameObject* entry = TaggedAbove(hit ? &hit->gameObject() : nullptr);
        entry_ = Ref<GameObject>(entry);
        name_ = entry ? ColourNames::Of(entry) : std::string();
        heldFor_ = 0;
        cancelled_ = false;
        pressAt_ = at;
        sinceRelease_ = -1;
        if (!shown_.empty()) Hide();
    }
    down_ = down;
    if (!shown_.empty()) {
        // The list may scroll under it, or be rebuilt for another category.
        if (!entry_ || !entry_->activeInHierarchy()) return Hide();
        Place(*entry_);
    }
    if (down) {
        if (!entry_ || name_.empty() || !shown_.empty()) return;
        // Scrolling the list is no hold; pulling the brush out after the name shows keeps it up.
        if ((at - pressAt_).Length() > moveTolerance) cancelled_ = true;
        heldFor_ += Time::unscaledDeltaTime;
        if (!cancelled_ && heldFor_ >= holdSeconds) {
            Show(*entry_, name_);
            // The player read a name: letting go is not a tap on the colour.
            EventSystem::CancelClick();
        }
        return;
    }
    if (shown_.empty()) return;
    if (sinceRelease_ < 0) sinceRelease_ = 0;
    sinceRelease_ += Time::unscaledDeltaTime;
    if (sinceRelease_ >= lingerSeconds) Hide();
}

void ColourNameLabel::Show(GameObject& entry, const std::string& name) {
    shown_ = name;
    Announce(name);
    Log::Write("Colour name: " + name);
    if (!panel || !text) return;
    text->SetText(name);
    Place(entry);
    panel->SetActive(true);
}

void ColourNameLabel::Place(GameObject& entry) {
    auto* rt = dynamic_cast<RectTransform*>(&panel->transform());
    auto* entryRect = dynamic_cast<RectTransform*>(&entry.transform());
    auto* parentRect =
        panel->parent() ? dynamic_cast<RectTransform*>(&panel->parent()->transform()) : nullptr;
    if (rt && entryRect && parentRect) {
        // Beside the entry, on the face's side, at the entry's height; in the parent's own units.
        const Rect e = entryRect->WorldRect();
        const Rect p = parentRect->WorldRect();
        const Rect local = parentRect->rect();
        const float scale = local.width > 0 ? p.width / local.width : 1;
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({1, 0.5f});
        rt->SetAnchoredPosition({(e.x - p.x) / scale - 8, (e.y + e.height / 2 - p.y) / scale});
    }
}

void ColourNameLabel::Hide() {
    shown_.clear();
    sinceRelease_ = -1;
    if (panel) panel->SetActive(false);
}

}  // namespace plumage
