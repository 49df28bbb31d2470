#pragma once
#include <charconv>

namespace plumage {

// std::to_chars / std::from_chars for floating point, which the browser build's libc++ lacks.
// ToChars writes the shortest text that reads back to the same value, in the form std::to_chars
// chooses; FromChars reads the general format (no '+', no hexadecimal, no leading space).
std::to_chars_result FloatToChars(char* first, char* last, float value);
std::to_chars_result FloatToChars(char* first, char* last, double value);
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value);
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value);

// The same on printf and strtod, used where std has none; native tests hold it to std's answers.
namespace portable {
std::to_chars_result FloatToChars(char* first, char* last, float value);
std::to_chars_result FloatToChars(char* first, char* last, double value);
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value);
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value);
}  // namespace portable

}  // namespace plumage
