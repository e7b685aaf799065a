// Finds and decodes the barcodes in a piece of the page, through zxing-cpp.
#pragma once

#include <tav/engine_types.h>

#include <bitset>
#include <string>
#include <vector>

#include "support/ink.h"

namespace tav::engine {

/// By BAR_TYPE. Postnet, the two plain 2-of-5 codes and patch codes are never found.
using BarcodeTypes = std::bitset<BAR_TYPE_COUNT>;

struct Barcode {
    BAR_TYPE type;
    Box box;
    std::u16string text;
    bool isDamaged;  ///< it was seen, but its check failed; the text is empty
};

/// From the top down.
std::vector<Barcode> DecodeBarcodes(Ink ink, const BarcodeTypes& enabled);

}  // namespace tav::engine
