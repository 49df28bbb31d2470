#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plumage {

class Texture;

// Which texels of a canvas a restricted brush may change: those whose mask texel has alpha exactly 0.
// Bottom row first, as textures are addressed.
class LockMask {
   public:
    LockMask() = default;
    // Reads `mask`; empty (and `error` set) when it is missing, unreadable or not width x height.
    static LockMask FromTexture(const Texture* mask, int width, int height, std::string& error);
    // Every texel of a width x height canvas paintable.
    static LockMask AllPaintable(int width, int height);

    bool empty() const { return paintable_.empty(); }
    int width() const { return width_; }
    int height() const { return height_; }
    bool Paintable(int x, int y) const { return paintable_[size_t(y) * size_t(width_) + size_t(x)] != 0; }
    // Only the texels of the 4-connected paintable area that holds (x, y) stay paintable; false (nothing
    // changed) when (x, y) is outside or locked.
    bool KeepAreaAt(int x, int y);

   private:
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> paintable_;
};

}  // namespace plumage
