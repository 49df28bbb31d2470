#pragma once
#include "photo/filter.h"
#include "platform/base/color.h"

namespace plumage {

// Grey in three weightings; the photo shoot uses the plain average (Execute).
class GrayScaleFilter : public Filter {
   public:
    Color c;      // scratch: the pixel being processed
    float a = 0;  // scratch: its grey value

    // (r + b + g) / 3, alpha 1.
    std::shared_ptr<Texture> Execute(std::shared_ptr<Texture> inTex) override;
    // 0.21 r + 0.71 g + 0.071 b (white becomes 0.991), alpha 1.
    std::shared_ptr<Texture> Execute2(std::shared_ptr<Texture> inTex);
    // 0.3 r + 0.59 g + 0.11 b, alpha 1.
    std::shared_ptr<Texture> Execute3(std::shared_ptr<Texture> inTex);
};

}  // namespace plumage
