/*
 * Turns UTF-8 bytes into code points in one forward pass: the lead byte sets how many continuation
 * bytes to expect and the smallest value that length may encode, and the gathered value is checked
 * at the end.
 */
#include "platform/render/utf8.h"

namespace plumage {

std::u32string DecodeUtf8(std::string_view text) {
    constexpr char32_t kReplacement = 0xFFFD;
    std::u32string out;
    // Each code point pushed uses up at least one byte, so the output never outgrows this.
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        int extra;
        char32_t cp, minimum;
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1, cp = lead & 0x1F, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, cp = lead & 0x0F, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, cp = lead & 0x07, minimum = 0x10000;
        } else {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        size_t j = i + 1;
        for (; j < text.size() && j <= i + size_t(extra); ++j) {
            unsigned char c = static_cast<unsigned char>(text[j]);
            if ((c & 0xC0) != 0x80) break;
            cp = (cp << 6) | (c & 0x3F);
        }
        bool complete = j == i + 1 + size_t(extra);
        // `minimum` catches overlong forms: C0 80 gathers to 0, below 0x80, and gives one U+FFFD.
        bool valid = complete && cp >= minimum && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        out.push_back(valid ? cp : kReplacement);
        i = j;  // a truncated sequence is skipped up to the byte that broke it
    }
    return out;
}

}  // namespace plumage
