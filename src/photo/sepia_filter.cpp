/*
 * Runs the shared row pass with its sepia formula, handing over the texture pointer.
 */
#include "photo/sepia_filter.h"

#include "photo/filter_rows.h"

namespace plumage {

std::shared_ptr<Texture> SepiaFilter::Execute(std::shared_ptr<Texture> inTex) {
    return FilterRows::Pass(std::move(inTex), FilterRows::Formula::Sepia, "SepiaFilter");
}

}  // namespace plumage
