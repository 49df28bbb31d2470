#pragma once
#include "platform/base/math.h"
#include "platform/object/component.h"

namespace plumage {

template <typename T>
class Fields;
class RectTransform;

// Places the active children of its object; with `fitContent` it also sizes
// itself to hold them along the layout's main axis (list content in a scroll view).
class LayoutGroup : public Behaviour {
   public:
    static void Describe(Fields<LayoutGroup>& f);

    float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
    bool fitContent = false;

    void OnEnable() override { Arrange(); }
    void LateUpdate() override { Arrange(); }
    virtual void Arrange() = 0;

   protected:
    RectTransform* rect() const;
    std::vector<RectTransform*> Children() const;
    // Puts a child's top-left corner at (x, -y) from this rectangle's top-left.
    static void PlaceTopLeft(RectTransform& child, float x, float y, Vector2 size);
    // Children one after another down (vertical) or across; `fillCross` stretches them across.
    void ArrangeLine(bool vertical, float spacing, bool fillCross);
};

class VerticalLayoutGroup : public LayoutGroup {
   public:
    static constexpr const char* kTypeName = "VerticalLayoutGroup";
    static void Describe(Fields<VerticalLayoutGroup>& f);
    float spacing = 0;
    bool childControlWidth = true;  // children take the full inner width
    void Arrange() override;
};

class HorizontalLayoutGroup : public LayoutGroup {
   public:
    static constexpr const char* kTypeName = "HorizontalLayoutGroup";
    static void Describe(Fields<HorizontalLayoutGroup>& f);
    float spacing = 0;
    bool childControlHeight = true;  // children take the full inner height
    void Arrange() override;
};

class GridLayoutGroup : public LayoutGroup {
   public:
    static constexpr const char* kTypeName = "GridLayoutGroup";
    static void Describe(Fields<GridLayoutGroup>& f);
    Vector2 cellSize{100, 100};
    Vector2 spacing;
    int32_t constraintCount = 0;  // columns; 0: as many as fit the width
    void Arrange() override;
};

}  // namespace plumage
