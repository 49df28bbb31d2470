#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace plumage {

// Opens a web or store address outside the game. Only http(s) addresses without spaces or control
// characters, at most 2048 bytes, are passed on; anything else is refused with a log line. Headless
// (no opener installed) the address is only written to the log; the desktop installs the system's.
class UrlOpener {
   public:
    // The backend's way of opening an address; false when it could not be started.
    using Opener = std::function<bool(const std::string& url)>;

    // True when the address was accepted and handed on (or logged, without an opener).
    static bool Open(std::string_view url);
    static bool IsSafe(std::string_view url);
    static void SetOpener(Opener opener);
    static void Reset();
};

}  // namespace plumage
