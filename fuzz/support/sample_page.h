// The page that the targets for zone, letter and text-model files stand on.
#pragma once

#include "support/page_image.h"

namespace tav::fuzz {

/// A small page with a text zone, a table of four cells and a picture, and with its letters.
test::ImagePtr SamplePage();

/// Converts a text-model file to each shipped kind of document.
void WriteDocuments(const std::string& textModel);

}  // namespace tav::fuzz
