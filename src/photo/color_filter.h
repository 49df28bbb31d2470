#pragma once
#include "photo/filter.h"
#include "platform/base/color.h"

namespace plumage {

// Adds fixed amounts to red, green and blue, each limited to 0..1; alpha stays.
class ColorFilter : public Filter {
   public:
    ColorFilter(float r, float g, float b) : r(r), g(g), b(b) {}

    Color c;  // scratch
    float r = 0, g = 0, b = 0;

    std::shared_ptr<Texture> Execute(std::shared_ptr<Texture> inTex, float dr, float dg, float db);
    std::shared_ptr<Texture> Execute(std::shared_ptr<Texture> inTex) override {
        return Execute(inTex, r, g, b);
    }
};

}  // namespace plumage
