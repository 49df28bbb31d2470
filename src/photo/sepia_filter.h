#pragma once
#include "photo/filter.h"
#include "platform/base/color.h"

namespace plumage {

// Sepia tones, each channel at most 1, alpha 1.
class SepiaFilter : public Filter {
   public:
    float tr = 0, tg = 0, tb = 0;  // scratch: the new red, green, blue
    Color c;                       // scratch: the pixel

    std::shared_ptr<Texture> Execute(std::shared_ptr<Texture> inTex) override;
};

}  // namespace plumage
