/*
 * Converts rankings to and from their one-line stored text, and prepares names for it.
 * FormatRanking writes names as they are, so a name has to go through RankingName first or its
 * separators would break the entry on reading. ParseRanking handles each piece on its own, so one
 * unreadable entry does not cost the others.
 */
#include "contest/ranking_text.h"

#include <charconv>
#include <cstdint>

namespace plumage {

std::string FormatRanking(const std::vector<NameAndScore>& entries) {
    std::string out;
    out.reserve(entries.size() * 20);
    // The longest 32-bit value, "-2147483648", has 11 characters, so the conversion fits and ec
    // needs no check.
    char digits[16];
    for (const NameAndScore& e : entries) {
        out += e.name;
        out += ':';
        auto [end, ec] = std::to_chars(digits, digits + sizeof digits, e.score);
        out.append(digits, end);
        out += '|';
    }
    return out;
}

namespace {

bool ReadScore(std::string_view s, int32_t& out) {
    // One sign at most: "+-5" is no number.
    if (!s.empty() && s.front() == '+') {
        // from_chars accepts a leading minus but not a plus, so the plus is removed by hand.
        s.remove_prefix(1);
        if (!s.empty() && s.front() == '-') return false;
    }
    if (s.empty()) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole text must be used up; "12x" is refused.
    return ec == std::errc() && end == s.data() + s.size();
}

}  // namespace

ParsedRanking ParseRanking(std::string_view text) {
    ParsedRanking out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t bar = text.find('|', start);
        if (bar == std::string_view::npos) bar = text.size();
        std::string_view piece = text.substr(start, bar - start);
        // For "Ann:5|Bob:x|", Ann is kept, "Bob:x" is dropped and the empty piece after the last
        // bar is skipped.
        start = bar + 1;
        if (piece.empty()) continue;
        const size_t colon = piece.find(':');
        NameAndScore e;
        if (colon == std::string_view::npos || colon == 0 ||
            piece.find(':', colon + 1) != std::string_view::npos ||
            !ReadScore(piece.substr(colon + 1), e.score)) {
            out.dropped.emplace_back(piece);
            continue;
        }
        e.name = std::string(piece.substr(0, colon));
        out.entries.push_back(std::move(e));
    }
    return out;
}

std::string RankingName(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Where char is signed, UTF-8 bytes above 0x7f would be negative and fail the test below.
        const auto u = static_cast<unsigned char>(c);
        if (c == ':' || c == '|')
            out += '-';
        else if (u >= 0x20 && u != 0x7f)
            out += c;
    }
    const size_t first = out.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

std::vector<std::string> RivalNameLines(std::string_view text) {
    std::vector<std::string> out;
    std::string line;
    for (char c : text) {
        if (c == '\r') continue;
        if (c == '\n') {
            if (!line.empty()) out.push_back(std::move(line));
            line.clear();
            continue;
        }
        line += c;
    }
    if (!line.empty()) out.push_back(std::move(line));
    return out;
}

}  // namespace plumage
