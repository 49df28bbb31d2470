#pragma once

namespace plumage {

// Values of Screen::sleepTimeout other than a number of seconds.
struct SleepTimeout {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
};

// The logical screen, in pixels; every backend scales it to its device.
struct Screen {
    inline static int width = 576;
    inline static int height = 1024;
    // What the game asks of the device's screen sleep; the desktop backend keeps the
    // screensaver off while it is NeverSleep.
    inline static int sleepTimeout = SleepTimeout::SystemSetting;
};

}  // namespace plumage
