#pragma once
#include <string>
#include <string_view>

namespace plumage {

// UTF-8 to code points; malformed bytes, overlong forms and surrogates become U+FFFD, one per bad sequence.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace plumage
