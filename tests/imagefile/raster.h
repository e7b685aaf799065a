// Pixels in plain memory, and their ways into and out of files: through the library, and through libtiff.
#pragma once

#include <gtest/gtest.h>
#include <tav/imagefile.h>

#include <map>
#include <string>
#include <vector>

#include "rgb_page.h"

namespace tav::test {

using Bytes = std::vector<BYTE>;

/// Rows from the top, without padding and with their spare bits 0. Colour is red, green, blue.
struct Raster {
    int width = 0;
    int height = 0;
    int bits = 0;
    Bytes pixels{};
    Bytes palette{};

    /// Runs of all lengths with stretches of noise, and rows that resemble their neighbours.
    static Raster Pattern(int width, int height, int bits, unsigned seed = 1);

    size_t RowSize() const { return (static_cast<size_t>(width) * bits + 7) / 8; }
    BYTE* Row(int y) { return &pixels[y * RowSize()]; }
    const BYTE* Row(int y) const { return &pixels[y * RowSize()]; }
    void ClearSpareBits();
    Raster Inverted() const;
    Raster WithPalette() const;
    Raster Cropped(const RECT& rect) const;

    bool operator==(const Raster&) const = default;
};

void PrintTo(const Raster& raster, std::ostream* out);

ImagePtr ImageOf(const Raster& raster);
/// Frees the image.
Raster TakeRaster(HIMG image);

tagTAVERR SaveRaster(const std::string& path, IMF_FORMAT format, const Raster& raster, bool append = false);
/// Through ImfLoadBody. Empty, with a test failure, when the page cannot be read.
Raster ReadBody(const std::string& path, int page = 0, int type = IMF_TYPE_DETECT);
/// Through ImfLoadPage.
Raster LoadRaster(const std::string& path, int page = 0);
tagTAVERR LoadResult(const std::string& path, int page = 0);
/// Holds that the first page describes itself with `infoResult` and is refused with 512, with no image made, for data
/// too short for its pixels: the text of the error says so.
void ExpectPageRefused(const std::string& path, tagTAVERR infoResult);
int CountPages(const std::string& path);

/// Black, then white, as a BMP file stores its palette.
inline const std::string kBlackWhite("\0\0\0\0\xFF\xFF\xFF\0", 8);

/// A BMP file of a 40-byte info header. `compression` is that of the header: 1 for RLE8, 2 for RLE4.
std::string Bmp(SIZE size, int bits, int compression, const std::string& palette, const std::string& data);

/// A PDA file of one page, raw (`compression` 0) or coded as Group 3 (1) or Group 4 (2).
std::string Pda(const Raster& page, int depth, int compression);

/// Bytes that end where the memory of the process stops, so that a read past them ends the process.
class BlockBeforeAGap {
public:
    explicit BlockBeforeAGap(const std::string& bytes);
    ~BlockBeforeAGap();
    BlockBeforeAGap(const BlockBeforeAGap&) = delete;
    BlockBeforeAGap& operator=(const BlockBeforeAGap&) = delete;

    /// The path by which the block is lent without its size.
    std::string Path() const { return "*" + std::to_string(reinterpret_cast<uintptr_t>(start_)); }

private:
    char* memory_ = nullptr;
    char* start_ = nullptr;
    size_t size_ = 0;
};

/// Tags and their values, beyond or in place of those that the raster implies.
using TiffTags = std::map<int, int>;
/// `mode` is that of TIFFOpen. The bits of the raster are those of all samples of a pixel.
void WriteWithLibtiff(const std::string& path, const char* mode, const Raster& raster, const TiffTags& tags);
/// All pages, with 1 for black in bilevel ones.
std::vector<Raster> ReadWithLibtiff(const std::string& path);

class RasterFiles : public EachEngine {
protected:
    /// A path that no file has yet.
    std::string NewPath() { return folder_.Path("file" + std::to_string(++files_)); }
    std::string FileOf(std::string_view content) { return folder_.Write("file" + std::to_string(++files_), content); }

private:
    int files_ = 0;
};

}  // namespace tav::test
