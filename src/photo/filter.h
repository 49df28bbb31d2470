#pragma once
#include <memory>

#include "platform/render/texture.h"

namespace plumage {

// A colour treatment of a photo. Execute rewrites every pixel of `inTex` in place, uploads it once and
// returns the same object. A missing texture gives nullptr; an unreadable one is logged and left alone.
class Filter {
   public:
    virtual ~Filter() = default;
    virtual std::shared_ptr<Texture> Execute(std::shared_ptr<Texture> inTex) = 0;
};

}  // namespace plumage
