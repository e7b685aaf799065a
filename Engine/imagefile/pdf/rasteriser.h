// The library's side of the rasteriser module: one run turns a page of a PDF file into an image.
#pragma once

#include <memory>
#include <string>
#include <tav/image.hpp>

#include "imagefile/base/page_limit.h"
#include "imagefile/pdf/page_findings.h"

namespace tav {

/// The rasteriser module's file in the home folder.
inline constexpr const char* kRasteriserModuleName = "p4dll.dll";

/// The module then stays loaded for the life of the process.
tagTAVERR BindP4Module();

/// Rasterises a page, counted from 0; the caller holds the page-header section. Without `wantPixels` the image is only
/// described. It may be null although no error is reported. A page refused for its size before it is rendered gets
/// the reason in `refusal`. A page that was drawn although some of its data could not be decoded comes with the
/// module's first error in `damage`.
tagTAVERR CreateVeskHimg(const char* path, int page, bool wantPixels, std::unique_ptr<CImage>& image,
                         PageFindings& findings, std::string& refusal, std::string& damage);

/// The size of a page in pixels and the resolution at which it would be drawn, taken before anything of it is drawn;
/// the caller holds the page-header section. A page too large to draw is measured too.
tagTAVERR MeasurePdfPage(const char* path, int page, SIZE& size, SIZE& dpi);

/// The refusal of a page with more pixels on a side than the rasteriser draws, at the resolution at which it is drawn.
PageRefusal DrawnSideRefusal(int64_t width, int64_t height, int dpi);

}  // namespace tav
