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

    const std::shared_ptr<Font>& font() const { return font_; }  // the UI font when none is set
    void SetFont(std::shared_ptr<Font> font);
    const std::string& text() const { return text_; }
    void SetText(std::string text);
    int32_t fontSize() const { return fontSize_; }
    void SetFontSize(int32_t size) { Set(fontSize_, size); }
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a) { Set(alignment_, a); }
    bool wrap() const { return wrap_; }
    void SetWrap(bool on) { Set(wrap_, on); }
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float spacing) { Set(lineSpacing_, spacing); }

    Text() { SetRaycastTarget(false); }
    void Draw(Painter& painter, float alpha) const override;
    bool AppendDrawState(std::string& out) const override;
    bool MarksChanges() const override;
    // Size the text wants at its width (for layouts).
    Vector2 PreferredSize() const;

   private:
    const Font& UsedFont() const;

    std::shared_ptr<Font> font_;
    std::string text_;
    int32_t fontSize_ = 28;
    TextAnchor alignment_ = TextAnchor::MiddleCenter;
    bool wrap_ = true;
    float lineSpacing_ = 1.0f;
};

}  // namespace plumage
