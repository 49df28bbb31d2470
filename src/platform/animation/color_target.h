#pragma once
#include "platform/base/color.h"

namespace plumage {

// Something with a tint that an animator's "alpha" track can fade: images and
// texts implement it next to being components; the animator finds it with
// dynamic_cast over the target object's components.
class ColorTarget {
   public:
    virtual ~ColorTarget() = default;
    virtual Color GetColor() const = 0;
    virtual void SetColor(Color color) = 0;
};

}  // namespace plumage
