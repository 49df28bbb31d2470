#pragma once
#include <memory>
#include <string>

#include "platform/render/font.h"
#include "platform/render/text_layout.h"
#include "platform/ui/graphic.h"

namespace plumage {

// Where text sits in its rectangle, as content writes it.
enum class TextAnchor : int32_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// A text label, wrapped or clipped to its rectangle; never drawn outside it.
class Text : public Graphic {
   public:
    static constexpr const char* kTypeName = "Text";
    static void Describe(Fields<Text>& f);

    std::shared_ptr<Font> font;  // the UI font when none is set
    std::string text;
    int32_t fontSize = 28;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    float lineSpacing = 1.0f;

    Text() { raycastTarget = false; }
    void Draw(Painter& painter, float alpha) const override;
    bool AppendDrawState(std::string& out) const override;
    // Size the text wants at its width (for layouts).
    Vector2 PreferredSize() const;

   private:
    const Font& UsedFont() const;
};

}  // namespace plumage
