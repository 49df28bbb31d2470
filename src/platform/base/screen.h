#pragma once

namespace plumage {

// The logical screen, in pixels; every backend scales it to its device.
struct Screen {
    inline static int width = 576;
    inline static int height = 1024;
};

}  // namespace plumage
