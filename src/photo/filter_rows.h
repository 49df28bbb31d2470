#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

namespace plumage {

class Texture;

// The per-pixel passes of the filters over straight 8-bit pixels. Every result equals the float formula's:
// channels read as byte / 255, the sums in the written order in single precision, written back as the
// texture writes a Color (clamped to 0..1, times 255, rounded half away from zero).
namespace FilterRows {

enum class Formula {
    GreyAverage,   // (r + b + g) / 3, alpha 1
    GreyWeighted,  // 0.21 r + 0.71 g + 0.071 b, alpha 1
    GreyClassic,   // 0.3 r + 0.59 g + 0.11 b, alpha 1
    Sepia,         // the three sepia sums, each at most 1, alpha 1
};

// `count` pixels of `channels` (3 or 4) bytes each.
void Scalar(Formula f, uint8_t* pixels, size_t count, int channels);
// RGBA pixels on the widest vectors the CPU has; the tail goes through Scalar.
void Simd(Formula f, uint8_t* pixels, size_t count);
// The pass the filters use: Simd for RGBA, else Scalar.
void Run(Formula f, uint8_t* pixels, size_t count, int channels);

// Each channel v + delta limited to 0..1, as 256-entry tables of the written bytes.
struct ShiftTables {
    uint8_t r[256], g[256], b[256];
};
ShiftTables MakeShiftTables(float dr, float dg, float db);
// Alpha stays as it is. Where every table is a saturating shift of its byte by one whole number (the usual
// case), RGBA pixels take the vector route; the tables decide either way.
void Shift(const ShiftTables& t, uint8_t* pixels, size_t count, int channels);
// RGBA bytes plus delta[0..2] on red, green and blue, saturating at 0 and 255.
void SimdShift(const int8_t delta[3], uint8_t* pixels, size_t count);

// One pass of `f` over mip level 0 of `texture` and one upload; the same object back (untouched when it is
// null or unreadable). `who` names the filter in the log.
std::shared_ptr<Texture> Pass(std::shared_ptr<Texture> texture, Formula f, const char* who);

// The texture's pixels when a filter may rewrite them; false (logged once) when it is unreadable.
bool Writable(Texture& texture, const char* filter);

}  // namespace FilterRows
}  // namespace plumage
