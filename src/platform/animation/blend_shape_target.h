#pragma once

namespace plumage {

// Something with blend shape weights (0..100) that an animator's "blendShapeWeights[i]" track can
// move; found with dynamic_cast over the target object's components, as ColorTarget is.
class BlendShapeTarget {
   public:
    virtual ~BlendShapeTarget() = default;
    virtual int blendShapeTargetCount() const = 0;
    virtual float GetBlendShapeWeight(int index) const = 0;
    virtual void SetBlendShapeWeight(int index, float weight) = 0;
};

}  // namespace plumage
