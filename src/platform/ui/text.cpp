/*
 * Draws a text label and tells the UI tree when its picture may have changed. Setters mark a
 * change only when the value differs, and CollectUi turns such marks into a new draw stamp.
 * Subclasses do not get this shortcut: they report that their state cannot be told, so they count
 * as changed on every collect.
 */
#include "platform/ui/text.h"

#include <typeinfo>

#include "platform/content/assets.h"
#include "platform/content/fields.h"
#include "platform/render/painter.h"

namespace plumage {

void Text::Describe(Fields<Text>& f) {
    f.Inherit<Graphic>();
    f.Field("font", &Text::font_);
    f.Field("text", &Text::text_);
    f.Field("fontSize", &Text::fontSize_, 1, Font::kMaxPixelSize);
    f.Field("alignment", &Text::alignment_);
    f.Field("wrap", &Text::wrap_);
    f.Field("lineSpacing", &Text::lineSpacing_);
}

const Font& Text::UsedFont() const {
    if (font_) return *font_;
    static std::shared_ptr<Font> ui;
    if (!ui) ui = Assets::Get<Font>("ui");
    return *ui;
}

void Text::Draw(Painter& painter, float alpha) const {
    if (text_.empty()) return;
    Color c = DrawColor(alpha);
    if (c.a <= 0) return;
    // Row times three plus column: MiddleRight is 5, so 5 % 3 = 2 picks Right and 5 / 3 = 1 picks
    // Middle. Values outside 0 to 8 become 4, the centre.
    int a = static_cast<int>(alignment_);
    if (a < 0 || a > 8) a = 4;
    static const HorizontalAlign kH[3] = {HorizontalAlign::Left, HorizontalAlign::Center,
                                          HorizontalAlign::Right};
    static const VerticalAlign kV[3] = {VerticalAlign::Top, VerticalAlign::Middle, VerticalAlign::Bottom};
    painter.DrawText(UsedFont(), text_, fontSize_, ScreenRect(), c, kH[a % 3], kV[a / 3], wrap_,
                     lineSpacing_);
}

bool Text::AppendDrawState(std::string& out) const {
    if (typeid(*this) != typeid(Text)) return false;
    AppendBaseState(out);
    const Font* used = &UsedFont();
    const auto put = [&out](const auto& v) { out.append(reinterpret_cast<const char*>(&v), sizeof v); };
    put(used);
    put(fontSize_);
    put(alignment_);
    put(wrap_);
    put(lineSpacing_);
    // The length goes first because the states of several graphics are joined in one string before
    // comparison.
    put(text_.size());
    out.append(text_);
    return true;
}

bool Text::MarksChanges() const { return typeid(*this) == typeid(Text); }

void Text::SetFont(std::shared_ptr<Font> font) {
    if (font == font_) return;
    font_ = std::move(font);
    MarkDrawn();
}

void Text::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    MarkDrawn();
}

Vector2 Text::PreferredSize() const {
    Rect r = ScreenRect();
    // Without wrapping, the rectangle's width plays no part.
    return MeasureText(UsedFont(), text_, fontSize_, wrap_ ? r.width : 0, lineSpacing_);
}

}  // namespace plumage
