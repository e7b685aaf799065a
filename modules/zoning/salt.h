// A thin sprinkling of single black pixels all over a page. Despeckling cleans only denser noise, but the
// decomposition smears even this into one block that hides the columns.
#pragma once

#include <memory>
#include <tav/image.hpp>

namespace tav::zoning {

/// A copy of a 1-bit page without its lone pixels, if most parts of it have some; otherwise null.
std::unique_ptr<CImage> WithoutSalt(CImage& page);

}  // namespace tav::zoning
