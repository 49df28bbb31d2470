/*
 * Turns floating-point numbers into text and back. The portable half writes by trying ever more
 * digits with printf until strtod or strtof returns the same value, then picks the shorter of the
 * plain and exponent forms; it reads by finding the end of the number by hand and giving just that
 * piece to strtod or strtof. The browser build's public functions forward to this half, the others
 * to std. The portable half is compiled everywhere, so it can be compared with std.
 */
#include "platform/base/float_chars.h"

#include <locale.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace plumage {
namespace portable {
namespace {

// Created once and kept for the whole run, so that reading back takes '.' as the decimal point
// whatever locale the process has set.
locale_t CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return c;
}

template <typename T>
T ReadBack(const char* text) {
    if constexpr (std::is_same_v<T, float>)
        return strtof_l(text, nullptr, CLocale());
    else
        return strtod_l(text, nullptr, CLocale());
}

// `digits` and `exponent` (value = d.ddd * 10^exponent) written as "%e" would.
std::string Scientific(const std::string& digits, int exponent) {
    // Digits "125" with exponent -7 become "1.25e-07"; a single digit gets no point.
    std::string s(1, digits[0]);
    if (digits.size() > 1) s += "." + digits.substr(1);
    char e[16];
    std::snprintf(e, sizeof e, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return s + e;
}

// The same without an exponent. A whole number is written exactly, as std::to_chars does.
template <typename T>
std::string Fixed(const std::string& digits, int exponent, T value) {
    const int n = int(digits.size());
    // No digit falls after the point. Padding the shortest digits with zeros could differ from the
    // true value of a large number, so the value itself is printed; 400 characters hold the 309
    // digits of the largest double.
    if (exponent >= n - 1) {
        char text[400];
        std::snprintf(text, sizeof text, "%.0f", double(std::fabs(value)));
        return text;
    }
    // Digits "125" with exponent 1 give "12.5".
    if (exponent >= 0)
        return digits.substr(0, size_t(exponent) + 1) + "." + digits.substr(size_t(exponent) + 1);
    // Digits "125" with exponent -2 need one zero after the point: "0.0125".
    return "0." + std::string(size_t(-exponent - 1), '0') + digits;
}

// Adds `step` (+1 or -1) to the last digit; false when the count of digits would change.
bool Nudge(std::string& digits, int step) {
    // Carries or borrows leftwards: "199" plus one becomes "200". "100" minus one becomes "099"
    // and "999" plus one runs off the front, so both return false.
    for (size_t i = digits.size(); i-- > 0;) {
        int d = digits[i] - '0' + step;
        if (d >= 0 && d <= 9) {
            digits[i] = char('0' + d);
            return digits[0] != '0';
        }
        digits[i] = step > 0 ? '0' : '9';
    }
    return false;
}

template <typename T>
bool RoundTrips(const std::string& digits, int exponent, T value) {
    return ReadBack<T>(Scientific(digits, exponent).c_str()) == value;
}

// The shortest digits that read back to `value` (positive, finite, not zero); of several, the nearest.
template <typename T>
void Shortest(T value, std::string& digits, int& exponent) {
    // With this many digits (9 for float, 17 for double) the nearest text always reads back, so
    // the loop ends there without a test.
    constexpr int maxDigits = std::numeric_limits<T>::max_digits10;
    for (int precision = 1; precision <= maxDigits; ++precision) {
        char text[64];
        std::snprintf(text, sizeof text, "%.*e", precision - 1, double(value));
        const char* e = std::strchr(text, 'e');
        digits.clear();
        for (const char* p = text; p < e; ++p)
            if (*p != '.') digits += *p;
        // atoi takes the sign and the leading zero, so "e-07" gives -7.
        exponent = std::atoi(e + 1);
        if (precision == maxDigits || RoundTrips(digits, exponent, value)) return;
        // The nearest text of this length may miss where the gap below a power of two is the narrower
        // one; then a neighbour can still read back.
        for (int step : {1, -1}) {
            // Nudge changes its argument even when it returns false, so each step works on a copy.
            std::string other = digits;
            if (Nudge(other, step) && RoundTrips(other, exponent, value)) {
                digits = other;
                return;
            }
        }
    }
}

// Follows the std::to_chars contract: no terminating zero is written, and when the text does not
// fit, the buffer is left alone and `last` comes back with the error.
std::to_chars_result Put(char* first, char* last, const std::string& text) {
    if (last - first < std::ptrdiff_t(text.size())) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

template <typename T>
std::to_chars_result ToChars(char* first, char* last, T value) {
    // signbit also sees the sign of a negative zero, which a comparison with 0 would miss, so -0.0
    // is written "-0".
    const std::string sign = std::signbit(value) ? "-" : "";
    if (std::isnan(value)) return Put(first, last, sign + "nan");
    if (std::isinf(value)) return Put(first, last, sign + "inf");
    if (value == 0) return Put(first, last, sign + "0");
    std::string digits;
    int exponent = 0;
    Shortest(std::fabs(value), digits, exponent);
    const std::string fixed = Fixed(digits, exponent, value);
    const std::string scientific = Scientific(digits, exponent);
    // Plain wins a tie: 10000 is as long as "1e+04" and stays plain, while 100000 is longer than
    // "1e+05" and takes the exponent.
    return Put(first, last, sign + (fixed.size() <= scientific.size() ? fixed : scientific));
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Case-insensitive match of `word` at `p`.
bool Matches(const char* p, const char* last, const char* word) {
    // Setting bit 0x20 turns an ASCII capital into its small letter, so `word` must be given in
    // small letters.
    for (; *word; ++p, ++word) {
        if (p == last || (*p | 0x20) != *word) return false;
    }
    return true;
}

template <typename T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
    const char* p = first;
    const bool negative = p != last && *p == '-';
    if (negative) ++p;
    if (Matches(p, last, "inf")) {
        // Only the full word takes 8 characters; "infin" is read as "inf" and the pointer stops
        // before "in".
        p += Matches(p, last, "infinity") ? 8 : 3;
        value = negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
        return {p, std::errc()};
    }
    if (Matches(p, last, "nan")) {
        p += 3;
        // "nan(chars)" takes the brackets only when they close.
        if (p != last && *p == '(') {
            const char* q = p + 1;
            while (q != last && (IsDigit(*q) || std::isalpha(static_cast<unsigned char>(*q)) || *q == '_'))
                ++q;
            if (q != last && *q == ')') p = q + 1;
        }
        value = negative ? -std::numeric_limits<T>::quiet_NaN() : std::numeric_limits<T>::quiet_NaN();
        return {p, std::errc()};
    }
    // `nonZero` remembers a digit other than 0 before the exponent, to tell a true zero from a
    // number too small to hold.
    bool anyDigit = false, nonZero = false;
    for (; p != last && IsDigit(*p); ++p) anyDigit = true, nonZero |= *p != '0';
    if (p != last && *p == '.') {
        ++p;
        for (; p != last && IsDigit(*p); ++p) anyDigit = true, nonZero |= *p != '0';
    }
    // As with std::from_chars, `value` stays as it was on this error and the pointer returns to
    // the start.
    if (!anyDigit) return {first, std::errc::invalid_argument};
    if (p != last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q != last && (*q == '+' || *q == '-')) ++q;
        // An exponent counts only if a digit follows: "1e+" is read as 1, and the pointer stays at
        // the 'e'.
        if (q != last && IsDigit(*q)) {
            while (q != last && IsDigit(*q)) ++q;
            p = q;
        }
    }
    // The range need not end in a zero byte, which strtod needs. The copy also holds only what the
    // scan accepted, so strtod's wider forms, such as hexadecimal, never reach it.
    const std::string text(first, p);
    const T read = ReadBack<T>(text.c_str());
    // "1e-999" reads as 0 with a nonzero digit and is out of range, while "0e5" is a plain 0. The
    // pointer still moves past the number, but `value` is not changed.
    if (std::isinf(read) || (read == 0 && nonZero)) return {p, std::errc::result_out_of_range};
    value = read;
    return {p, std::errc()};
}

}  // namespace

std::to_chars_result FloatToChars(char* first, char* last, float value) {
    return ToChars(first, last, value);
}
std::to_chars_result FloatToChars(char* first, char* last, double value) {
    return ToChars(first, last, value);
}
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value) {
    return FromChars(first, last, value);
}
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value) {
    return FromChars(first, last, value);
}

}  // namespace portable

#ifdef __EMSCRIPTEN__
std::to_chars_result FloatToChars(char* first, char* last, float value) {
    return portable::FloatToChars(first, last, value);
}
std::to_chars_result FloatToChars(char* first, char* last, double value) {
    return portable::FloatToChars(first, last, value);
}
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value) {
    return portable::FloatFromChars(first, last, value);
}
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value) {
    return portable::FloatFromChars(first, last, value);
}
#else
std::to_chars_result FloatToChars(char* first, char* last, float value) {
    return std::to_chars(first, last, value);
}
std::to_chars_result FloatToChars(char* first, char* last, double value) {
    return std::to_chars(first, last, value);
}
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value) {
    return std::from_chars(first, last, value);
}
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value);
}
#endif

}  // namespace plumage
