#include "platform/ui/text.h"

#include <typeinfo>

#include "platform/content/assets.h"
#include "platform/content/fields.h"
#include "platform/render/painter.h"

namespace plumage {

void Text::Describe(Fields<Text>& f) {
    f.Inherit<Graphic>();
    f.Field("font", &Text::font);
    f.Field("text", &Text::text);
    f.Field("fontSize", &Text::fontSize, 1, Font::kMaxPixelSize);
    f.Field("alignment", &Text::alignment);
    f.Field("wrap", &Text::wrap);
    f.Field("lineSpacing", &Text::lineSpacing);
}

const Font& Text::UsedFont() const {
    if (font) return *font;
    static std::shared_ptr<Font> ui;
    if (!ui) ui = Assets::Get<Font>("ui");
    return *ui;
}

void Text::Draw(Painter& painter, float alpha) const {
    if (text.empty()) return;
    Color c = DrawColor(alpha);
    if (c.a <= 0) return;
    int a = static_cast<int>(alignment);
    if (a < 0 || a > 8) a = 4;
    static const HorizontalAlign kH[3] = {HorizontalAlign::Left, HorizontalAlign::Center,
                                          HorizontalAlign::Right};
    static const VerticalAlign kV[3] = {VerticalAlign::Top, VerticalAlign::Middle, VerticalAlign::Bottom};
    painter.DrawText(UsedFont(), text, fontSize, ScreenRect(), c, kH[a % 3], kV[a / 3], wrap, lineSpacing);
}

bool Text::AppendDrawState(std::string& out) const {
    if (typeid(*this) != typeid(Text)) return false;
    AppendBaseState(out);
    const Font* used = &UsedFont();
    const auto put = [&out](const auto& v) { out.append(reinterpret_cast<const char*>(&v), sizeof v); };
    put(used);
    put(fontSize);
    put(alignment);
    put(wrap);
    put(lineSpacing);
    put(text.size());
    out.append(text);
    return true;
}

Vector2 Text::PreferredSize() const {
    Rect r = ScreenRect();
    return MeasureText(UsedFont(), text, fontSize, wrap ? r.width : 0, lineSpacing);
}

}  // namespace plumage
