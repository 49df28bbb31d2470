#pragma once
#include <string>

#include "platform/render/bitmap.h"

namespace plumage {

// An offscreen target that cameras draw into (photo captures); Texture::ReadPixels copies out of it.
class RenderTexture {
   public:
    RenderTexture(int width, int height) : bitmap_(width, height) {}

    int width() const { return bitmap_.width(); }
    int height() const { return bitmap_.height(); }
    Bitmap& bitmap() { return bitmap_; }
    const Bitmap& bitmap() const { return bitmap_; }

    std::string name;

   private:
    Bitmap bitmap_;
};

}  // namespace plumage
