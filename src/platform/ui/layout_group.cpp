/*
 * Positions an object's active children in a column, a row or a grid. Arrange runs on enable and
 * again on each LateUpdate, so children that are added, resized or hidden are picked up without
 * being announced. It measures its own rectangle, gathers Children in order, pins each one through
 * PlaceTopLeft and, with fitContent, sets its own size last. ArrangeLine serves both line layouts,
 * with one flag swapping the axes.
 */
#include "platform/ui/layout_group.h"

#include <algorithm>
#include <cmath>

#include "platform/content/fields.h"
#include "platform/object/game_object.h"
#include "platform/object/rect_transform.h"

namespace plumage {

void LayoutGroup::Describe(Fields<LayoutGroup>& f) {
    f.Field("paddingLeft", &LayoutGroup::paddingLeft);
    f.Field("paddingRight", &LayoutGroup::paddingRight);
    f.Field("paddingTop", &LayoutGroup::paddingTop);
    f.Field("paddingBottom", &LayoutGroup::paddingBottom);
    f.Field("fitContent", &LayoutGroup::fitContent);
}

RectTransform* LayoutGroup::rect() const { return dynamic_cast<RectTransform*>(&transform()); }

// Inactive, destroyed or non-rectangle children are left out, so they take up neither room nor
// spacing.
std::vector<RectTransform*> LayoutGroup::Children() const {
    std::vector<RectTransform*> out;
    for (auto& c : gameObject().children())
        if (c->activeSelf() && !c->destroyed())
            if (auto* rt = dynamic_cast<RectTransform*>(&c->transform())) out.push_back(rt);
    return out;
}

void LayoutGroup::PlaceTopLeft(RectTransform& child, float x, float y, Vector2 size) {
    child.SetAnchors({0, 1}, {0, 1});
    child.SetSizeDelta(size);
    // Distances down are negated because y grows upward. The position is that of the pivot, not
    // the corner, so the pivot's share of the size is added: pivot (0.5, 0.5), size (100, 40), x
    // 10 and y 20 give (60, -40).
    child.SetAnchoredPosition({x + child.pivot().x * size.x, -(y + (1 - child.pivot().y) * size.y)});
}

void LayoutGroup::ArrangeLine(bool vertical, float spacing, bool fillCross) {
    RectTransform* self = rect();
    if (!self) return;
    Vector2 own = self->size();
    float cross = vertical ? own.x - paddingLeft - paddingRight : own.y - paddingTop - paddingBottom;
    float along = vertical ? paddingTop : paddingLeft;
    auto kids = Children();
    for (size_t i = 0; i < kids.size(); ++i) {
        Vector2 size = kids[i]->size();
        // The conditional yields a reference, so this writes into the chosen member of size.
        if (fillCross) (vertical ? size.x : size.y) = cross;
        if (vertical)
            PlaceTopLeft(*kids[i], paddingLeft, along, size);
        else
            PlaceTopLeft(*kids[i], along, paddingTop, size);
        // Spacing goes between children and not after the last: heights 40 and 60 with spacing 10
        // and top padding 5 end at 115.
        along += (vertical ? size.y : size.x) + (i + 1 < kids.size() ? spacing : 0);
    }
    if (!fitContent) return;
    if (vertical)
        self->SetSize({own.x, along + paddingBottom});
    else
        self->SetSize({along + paddingRight, own.y});
}

void VerticalLayoutGroup::Describe(Fields<VerticalLayoutGroup>& f) {
    f.Inherit<LayoutGroup>();
    f.Field("spacing", &VerticalLayoutGroup::spacing);
    f.Field("childControlWidth", &VerticalLayoutGroup::childControlWidth);
}

void VerticalLayoutGroup::Arrange() { ArrangeLine(true, spacing, childControlWidth); }

void HorizontalLayoutGroup::Describe(Fields<HorizontalLayoutGroup>& f) {
    f.Inherit<LayoutGroup>();
    f.Field("spacing", &HorizontalLayoutGroup::spacing);
    f.Field("childControlHeight", &HorizontalLayoutGroup::childControlHeight);
}

void HorizontalLayoutGroup::Arrange() { ArrangeLine(false, spacing, childControlHeight); }

void GridLayoutGroup::Describe(Fields<GridLayoutGroup>& f) {
    f.Inherit<LayoutGroup>();
    f.Field("cellSize", &GridLayoutGroup::cellSize);
    f.Field("spacing", &GridLayoutGroup::spacing);
    f.Field("constraintCount", &GridLayoutGroup::constraintCount);
}

void GridLayoutGroup::Arrange() {
    RectTransform* self = rect();
    if (!self) return;
    float inner = self->size().x - paddingLeft - paddingRight;
    int columns = constraintCount;
    // n columns need n cells but only n - 1 gaps, so one gap is added to the width before
    // dividing: inner width 320, cells of 100 and gaps of 10 give 330 / 110 = 3. The minimum of 1
    // matters because the loop divides by columns.
    if (columns <= 0)
        columns = std::max(1, static_cast<int>(std::floor((inner + spacing.x) / (cellSize.x + spacing.x))));
    auto kids = Children();
    for (size_t i = 0; i < kids.size(); ++i) {
        int col = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
        PlaceTopLeft(*kids[i], paddingLeft + col * (cellSize.x + spacing.x),
                     paddingTop + row * (cellSize.y + spacing.y), cellSize);
    }
    // Rounds up: 7 children in 3 columns need (7 + 2) / 3 = 3 rows.
    int rows = kids.empty() ? 0 : (static_cast<int>(kids.size()) + columns - 1) / columns;
    if (fitContent)
        self->SetSize({self->size().x,
                       paddingTop + paddingBottom + rows * cellSize.y + std::max(0, rows - 1) * spacing.y});
}

}  // namespace plumage
