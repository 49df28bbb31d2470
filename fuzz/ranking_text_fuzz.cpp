// The stored ranking: any text reads as entries and dropped pieces, never a crash; what reads writes
// back as a text that reads to the same entries and drops nothing; a safe name stays safe.
#include <cstring>
#include <vector>

#include "contest/name_and_score.h"
#include "contest/ranking_text.h"
#include "fuzz_support.h"

namespace {

// A check of its own, apart from RankingName, of what a safe name is: not empty, no space at
// either end, no ':' or '|', no control byte. Bytes from 0x80 up pass, so UTF-8 names are allowed.
// The cast matters for them: where char is signed, 0xC3 would be negative and count as below 0x20.
bool SafeName(const std::string& name) {
    if (name.empty() || name.front() == ' ' || name.back() == ' ') return false;
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (c == ':' || c == '|' || u < 0x20 || u == 0x7f) return false;
    }
    return true;
}

void CheckRoundTrip(const std::vector<plumage::NameAndScore>& entries, const char* what) {
    using namespace plumage;
    const std::string text = FormatRanking(entries);
    const ParsedRanking back = ParseRanking(text);
    if (!back.dropped.empty())
        plumage::fuzz::Fault(std::string(what) + ": the written ranking drops \"" + back.dropped[0] + "\"");
    // The counts are compared before the entries, so the loop below can index both lists with the
    // same i.
    if (back.entries.size() != entries.size())
        plumage::fuzz::Fault(std::string(what) + ": the written ranking reads back " +
                             std::to_string(back.entries.size()) + " of " + std::to_string(entries.size()) +
                             " entries");
    for (size_t i = 0; i < entries.size(); ++i)
        if (back.entries[i].name != entries[i].name || back.entries[i].score != entries[i].score)
            plumage::fuzz::Fault(std::string(what) + ": entry " + std::to_string(i) +
                                 " reads back different");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace plumage;
    const std::string text = fuzz::Text(data, size);

    const ParsedRanking parsed = ParseRanking(text);
    size_t bytes = 0;
    for (const NameAndScore& e : parsed.entries) {
        // Looser than SafeName: spaces at the ends and control characters pass here, and the round
        // trip below decides whether they survive.
        if (e.name.empty() || e.name.find_first_of(":|") != std::string::npos)
            fuzz::Fault("an entry's name \"" + e.name + "\" cannot be written back");
        bytes += e.name.size();
    }
    for (const std::string& d : parsed.dropped) bytes += d.size();
    // Scores and separators are not counted, so this is an upper limit; it breaks when a piece is
    // duplicated or reported twice.
    if (bytes > text.size()) fuzz::Fault("the pieces hold more than the text");
    CheckRoundTrip(parsed.entries, "stored text");

    // The input as a name, and as the rival names text, each made safe.
    const std::string name = RankingName(text);
    if (!name.empty() && !SafeName(name)) fuzz::Fault("RankingName left \"" + name + "\" unsafe");
    if (RankingName(name) != name) fuzz::Fault("RankingName of its own result differs");
    std::vector<NameAndScore> entries;
    int32_t score = 0;
    // The first four bytes serve as the score as well as being part of the text; a shorter input
    // keeps 0.
    if (size >= 4) std::memcpy(&score, data, 4);
    if (!name.empty()) entries.push_back({score, name});
    for (const std::string& line : RivalNameLines(text)) {
        if (line.empty() || line.find_first_of("\r\n") != std::string::npos)
            fuzz::Fault("a rival line holds a line break or nothing");
        const std::string safe = RankingName(line);
        // The step grows by 2^30 with each entry already held: 0, 1073741824, then 2147483648,
        // which no longer fits in int32_t, so AddScore is given amounts past its result's range.
        // Widening before the shift keeps the amount itself exact.
        if (!safe.empty())
            entries.push_back({AddScore(score, static_cast<int64_t>(entries.size()) << 30), safe});
    }
    // Done before sorting, so the written text must also keep the order of an unsorted list.
    CheckRoundTrip(entries, "safe names");
    SortRanking(entries);
    // Equal neighbours are in order; starting at 1 skips lists of none or one.
    for (size_t i = 1; i < entries.size(); ++i)
        if (entries[i - 1].score < entries[i].score) fuzz::Fault("the sorted ranking is out of order");
    return 0;
}
