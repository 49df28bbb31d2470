#pragma once

namespace plumage {

// Frame time, written by the frame loop only.
struct Time {
    inline static float time = 0;       // scaled seconds since start
    inline static float deltaTime = 0;  // scaled, this frame
    inline static float unscaledTime = 0;
    inline static float unscaledDeltaTime = 0;
    inline static float timeScale = 1;
    inline static float fixedDeltaTime = 0.02f;
    inline static float fixedTime = 0;
    inline static long long frameCount = 0;
    inline static bool inFixedStep = false;

    static void Reset() {
        time = deltaTime = unscaledTime = unscaledDeltaTime = fixedTime = 0;
        timeScale = 1;
        fixedDeltaTime = 0.02f;
        frameCount = 0;
        inFixedStep = false;
    }
};

}  // namespace plumage
