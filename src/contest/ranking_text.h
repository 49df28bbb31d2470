#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "contest/name_and_score.h"

namespace plumage {

// The stored form of a ranking: every entry as name ":" score "|", in list order; an empty list is
// the empty text. A name never holds ":" or "|" (RankingName makes any text safe).
std::string FormatRanking(const std::vector<NameAndScore>& entries);

struct ParsedRanking {
    std::vector<NameAndScore> entries;  // the pieces that read, in text order
    std::vector<std::string> dropped;   // the pieces that did not, as they stood
};
// Reads the stored form. A piece without exactly one ":", with an empty name or with a score that is
// not a 32-bit decimal integer is dropped, never the rest.
ParsedRanking ParseRanking(std::string_view text);

// `text` as a name the stored form keeps: ":" and "|" become "-", control characters go, and the
// spaces at either end are trimmed. May be empty.
std::string RankingName(std::string_view text);

// The rival names text: one name a line, carriage returns removed, empty lines dropped.
std::vector<std::string> RivalNameLines(std::string_view text);

}  // namespace plumage
