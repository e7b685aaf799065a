/*
 * Records failures as the toolkit's last error and describes the current page from the fields set
 * for it.
 */
#include "imagefile/base/imf_file.h"

#include <tav/kernel.h>

#include <algorithm>

#include "imagefile/base/formats.h"

namespace tav {

tagTAVERR RecordFailure(tagTAVERR result, int value, const char* text) {
    return result == TAV_OK ? result : TavSetError(result, value, text ? text : "");
}

tagTAVERR RecordUnrecorded(tagTAVERR result, const char* path) {
    if (result == TAV_OK || TavGetLastError(nullptr, nullptr, 0) == result) return result;
    return TavSetError(result, 0, path ? path : "");
}

void CImfFile::Attach(FileHandle file, ImfEngine engine) {
    file_ = std::move(file);
    engine_ = engine;
}

int CImfFile::Attributes() const {
    // These formats count as blue first only at 24 bits, whereas BMP does so at every depth.
    const bool blueFirstWhenColour = pageFormat_ == FF_PNG || pageFormat_ == FF_XIF || IsMax(pageFormat_);
    const bool blueFirst = IsBmp(pageFormat_) || (blueFirstWhenColour && bitsPerPixel_ == 24);
    const int attributes = layout_ | (blueFirst ? IMF_ATTRIB_BGR : 0);
    return IsSingleFileEngine() ? attributes & ~IMF_ATTRIB_ASSUMED_DPI : attributes;
}

void CImfFile::GetPalette(uint8_t* triples) const {
    // Four bits copy 3 << 4 = 48 bytes; depths above 8 are held to 768, the whole palette.
    if (palette_) std::copy_n(palette_->data(), 3 << std::min(bitsPerPixel_, 8), triples);
}

}  // namespace tav
