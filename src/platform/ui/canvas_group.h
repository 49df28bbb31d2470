#pragma once
#include "platform/animation/color_target.h"
#include "platform/object/component.h"

namespace plumage {

template <typename T>
class Fields;

// Fades a whole subtree: drawing multiplies every colour below it by `alpha`.
class CanvasGroup : public Behaviour, public ColorTarget {
   public:
    static constexpr const char* kTypeName = "CanvasGroup";
    static void Describe(Fields<CanvasGroup>& f);

    float alpha = 1;
    bool blocksRaycasts = true;

    Color GetColor() const override { return {1, 1, 1, alpha}; }
    void SetColor(Color c) override { alpha = c.a; }
};

}  // namespace plumage
