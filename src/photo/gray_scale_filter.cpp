/*
 * Hands the texture on to FilterRows::Pass, which gets the formula as an argument. The three entry
 * points differ in that formula alone; the name they pass is the same, so it doesn't tell them
 * apart.
 */
#include "photo/gray_scale_filter.h"

#include "photo/filter_rows.h"

namespace plumage {

std::shared_ptr<Texture> GrayScaleFilter::Execute(std::shared_ptr<Texture> inTex) {
    return FilterRows::Pass(std::move(inTex), FilterRows::Formula::GreyAverage, "GrayScaleFilter");
}

std::shared_ptr<Texture> GrayScaleFilter::Execute2(std::shared_ptr<Texture> inTex) {
    return FilterRows::Pass(std::move(inTex), FilterRows::Formula::GreyWeighted, "GrayScaleFilter");
}

std::shared_ptr<Texture> GrayScaleFilter::Execute3(std::shared_ptr<Texture> inTex) {
    return FilterRows::Pass(std::move(inTex), FilterRows::Formula::GreyClassic, "GrayScaleFilter");
}

}  // namespace plumage
