/*
 * Turns JSON arrays and colour strings into floats for the small math types. ReadFloats is the
 * shared path: it checks the list's length, then each number, writing them out one after another,
 * and colour reading falls back on it for lists.
 */
#include "platform/content/codec.h"

#include <cctype>
#include <cmath>

namespace plumage {

void ReadFloats(float* out, int count, const Json& j, ReadContext& ctx, const char* what) {
    if (!j.is_array() || static_cast<int>(j.size()) != count)
        ctx.Fail(std::string("expected ") + what + ", found " + j.dump());
    for (int i = 0; i < count; ++i) {
        if (!j[static_cast<size_t>(i)].is_number())
            ctx.Fail(std::string("expected ") + what + ", found " + j.dump());
        out[i] = j[static_cast<size_t>(i)].get<float>();
        // Checked after narrowing, since 1e300 is a finite double but does not fit a float.
        if (!std::isfinite(out[i]))
            ctx.Fail(std::string("expected ") + what + " of finite numbers, found " + j.dump());
    }
}

void Codec<Color>::Read(Color& c, const Json& j, ReadContext& ctx) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        bool ok = s.size() == 7 || s.size() == 9;
        ok = ok && s[0] == '#';
        for (size_t i = 1; ok && i < s.size(); ++i) ok = std::isxdigit(static_cast<unsigned char>(s[i])) != 0;
        if (!ok) ctx.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"" + s + "\"");
        // Two hex digits scaled to 0..1: in "#FF8000", byte(3) reads "80", so 128 / 255, about
        // 0.502.
        auto byte = [&](size_t at) {
            return static_cast<float>(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f;
        };
        c = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
        return;
    }
    if (j.is_array() && j.size() == 3) {
        float v[3];
        ReadFloats(v, 3, j, ctx, "[r, g, b, a]");
        c = {v[0], v[1], v[2], 1};
        return;
    }
    // Lists of other lengths also end here, so a two-number colour is reported by the length
    // check.
    ReadFloats(&c.r, 4, j, ctx, "[r, g, b, a] or \"#RRGGBBAA\"");
}

}  // namespace plumage
