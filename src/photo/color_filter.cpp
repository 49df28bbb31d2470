/*
 * Shifts a photo's colours in place through lookup tables built for each call, then uploads it
 * once.
 */
#include "photo/color_filter.h"

#include "photo/filter_rows.h"

namespace plumage {

std::shared_ptr<Texture> ColorFilter::Execute(std::shared_ptr<Texture> inTex, float dr, float dg, float db) {
    // A null or unreadable texture goes back unchanged, before its pixels are touched.
    if (!inTex || !FilterRows::Writable(*inTex, "ColorFilter")) return inTex;
    const FilterRows::ShiftTables tables = FilterRows::MakeShiftTables(dr, dg, db);
    FilterRows::Shift(tables, inTex->data(), size_t(inTex->width()) * size_t(inTex->height()),
                      inTex->channels());
    inTex->Apply();
    return inTex;
}

}  // namespace plumage
