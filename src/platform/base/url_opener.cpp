/*
 * Checks an address, logs it and passes it to one installed callback shared by the process. Open
 * runs IsSafe first, so the callback gets accepted addresses only. Reset empties the callback,
 * after which Open just logs an accepted address and succeeds.
 */
#include "platform/base/url_opener.h"

#include "platform/base/log.h"

namespace plumage {
namespace {

constexpr size_t kMaxUrlBytes = 2048;

UrlOpener::Opener& Installed() {
    static UrlOpener::Opener opener;
    return opener;
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

}  // namespace

bool UrlOpener::IsSafe(std::string_view url) {
    if (url.size() > kMaxUrlBytes) return false;
    const bool https = StartsWith(url, "https://");
    if (!https && !StartsWith(url, "http://")) return false;
    // The scheme alone, 8 or 7 characters, is not an address.
    if (url.size() == (https ? 8u : 7u)) return false;
    for (char c : url) {
        const auto u = static_cast<unsigned char>(c);
        // The unsigned value lets bytes from 0x80 up pass; as a signed char they would be negative
        // and count as control characters.
        if (u <= 0x20 || u == 0x7f) return false;
    }
    return true;
}

bool UrlOpener::Open(std::string_view url) {
    if (!IsSafe(url)) {
        Log::Error("Not opening \"" + std::string(url.substr(0, 80)) +
                   "\": only http(s) addresses without spaces or control characters are opened");
        return false;
    }
    const std::string address(url);
    Log::Write("Open URL: " + address);
    if (!Installed()) return true;
    if (Installed()(address)) return true;
    Log::Error("The system could not open " + address);
    return false;
}

void UrlOpener::SetOpener(Opener opener) { Installed() = std::move(opener); }

void UrlOpener::Reset() { Installed() = nullptr; }

}  // namespace plumage
