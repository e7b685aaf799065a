/*
 * Carries pixels between a plain form in memory and image files by two separate roads, the
 * library's Imf calls and libtiff, so that what one writes can be held against what the other
 * reads. ReadBody and the libtiff reader bring row order, colour order and spare bits into one
 * form, which lets rasters be compared with ==. BMP and PDA files are put together by hand, and
 * failures are reported on the spot as gtest expectations.
 */
#include "raster.h"

#include <sys/mman.h>
#include <tav/diagnostics.h>
#include <tiffio.h>
#include <unistd.h>

#include <algorithm>
#include <random>
#include <tav/fax_codec.hpp>
#include <tav/locked_bitmap.hpp>

#include "API/last_error.h"
#include "platform/byte_order.h"

namespace tav::test {
namespace {

using TiffFile = std::unique_ptr<TIFF, decltype(&TIFFClose)>;

TiffFile OpenTiff(const std::string& path, const char* mode) {
    TIFFSetWarningHandler(nullptr);
    return {TIFFOpen(path.c_str(), mode), TIFFClose};
}

Raster Blank(int width, int height, int bits) {
    Raster raster{width, height, bits};
    raster.pixels.resize(raster.RowSize() * height);
    return raster;
}

// libtiff writes through an untyped pointer, so T must be the exact type that it keeps for the
// tag: uint32_t for the width, uint16_t for the compression. A tag with neither value nor default
// gives 0.
template <class T>
T TagOf(TIFF* file, int tag) {
    T value{};
    TIFFGetFieldDefaulted(file, tag, &value);
    return value;
}

Raster ReadCurrentPage(TIFF* file) {
    // Without this, libtiff can hand out YCbCr samples, and a scanline would not match the full
    // samples counted below.
    if (TagOf<uint16_t>(file, TIFFTAG_COMPRESSION) == COMPRESSION_JPEG) {
        TIFFSetField(file, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
    }
    const int samples = TagOf<uint16_t>(file, TIFFTAG_SAMPLESPERPIXEL);
    const int planes = TagOf<uint16_t>(file, TIFFTAG_PLANARCONFIG) == PLANARCONFIG_SEPARATE ? samples : 1;
    Raster raster = Blank(TagOf<uint32_t>(file, TIFFTAG_IMAGEWIDTH), TagOf<uint32_t>(file, TIFFTAG_IMAGELENGTH),
                          samples * TagOf<uint16_t>(file, TIFFTAG_BITSPERSAMPLE));
    Bytes line(raster.RowSize() / planes);
    for (int plane = 0; plane < planes; ++plane) {
        for (int y = 0; y < raster.height; ++y) {
            EXPECT_EQ(TIFFReadScanline(file, line.data(), y, plane), 1);
            // Gathers separate planes into pixels: with three planes, byte 2 of plane 1 goes to 2
            // * 3 + 1 = 7. Separate planes need samples of whole bytes.
            for (size_t x = 0; x < line.size(); ++x) raster.Row(y)[x * planes + plane] = line[x];
        }
    }
    if (uint16_t * map[3]; TIFFGetField(file, TIFFTAG_COLORMAP, &map[0], &map[1], &map[2])) {
        // At 4 bits there are 3 << 4 = 48 values, and i = 7 takes the green of colour 2, reduced
        // to its high byte.
        for (int i = 0; i < 3 << raster.bits; ++i) raster.palette.push_back(map[i % 3][i / 3] >> 8);
    }
    raster.ClearSpareBits();
    const bool zeroIsBlack = TagOf<uint16_t>(file, TIFFTAG_PHOTOMETRIC) == PHOTOMETRIC_MINISBLACK;
    return raster.bits == 1 && zeroIsBlack ? raster.Inverted() : raster;
}

}  // namespace

// Fills the buffer run by run, across the ends of rows: kind 0 is 0xFF, 1 is 0, 2 is noise, 3
// repeats the byte one row up, and 4 shifts that byte right by one bit. In the first row the byte
// above counts as 0.
Raster Raster::Pattern(int width, int height, int bits, unsigned seed) {
    Raster raster = Blank(width, height, bits);
    std::mt19937 random(seed);
    const size_t rowSize = raster.RowSize();
    for (size_t at = 0; at < raster.pixels.size();) {
        const unsigned kind = random() % 5;
        // The bound is a power of two from 2 to 1024, so a run has 1 to 1024 bytes, with short
        // ones favoured.
        const size_t end = std::min(raster.pixels.size(), at + 1 + random() % (2u << random() % 10));
        for (const BYTE level = kind == 0 ? 0xFF : 0; at < end; ++at) {
            const BYTE above = at >= rowSize ? raster.pixels[at - rowSize] : 0;
            raster.pixels[at] = kind < 2 ? level : kind == 2 ? random() : above >> (kind - 3);
        }
    }
    raster.ClearSpareBits();
    return raster;
}

// At 17 pixels of 1 bit, a row has 3 bytes and 24 - 17 = 7 spare bits, so its last byte is masked
// with 0x80. Without spare bits the mask is 0xFF. A row must have at least one byte.
void Raster::ClearSpareBits() {
    for (int y = 0; y < height; ++y) Row(y)[RowSize() - 1] &= 0xFF << (RowSize() * 8 - width * bits);
}

// Turning the bytes over sets the spare bits too, so they are cleared again, or equal pictures
// would compare as different.
Raster Raster::Inverted() const {
    Raster inverted = *this;
    for (BYTE& byte : inverted.pixels) byte = ~byte;
    inverted.ClearSpareBits();
    return inverted;
}

Raster Raster::WithPalette() const {
    Raster indexed = *this;
    // Values wrap at 256: colour 1 is 111, 148, 185. Reds step by 111, which is odd, so 256
    // colours all differ.
    for (int i = 0; i < 3 << bits; ++i) indexed.palette.push_back(i * 37);
    return indexed;
}

// Copies bit by bit, since the left edge may fall inside a byte: at 1 bit and left 5, the first
// pixel moves from bit 2 of its byte to bit 7. The rectangle must lie within the raster, as
// nothing is clipped. Bits are ORed in, which relies on the zeros from Blank.
Raster Raster::Cropped(const RECT& rect) const {
    Raster crop = Blank(rect.right - rect.left, rect.bottom - rect.top, bits);
    crop.palette = palette;
    for (int y = 0; y < crop.height; ++y) {
        for (int to = 0, from = rect.left * bits; to < crop.width * bits; ++to, ++from) {
            crop.Row(y)[to / 8] |= (Row(rect.top + y)[from / 8] >> (7 - from % 8) & 1) << (7 - to % 8);
        }
    }
    return crop;
}

void PrintTo(const Raster& raster, std::ostream* out) {
    *out << raster.width << 'x' << raster.height << 'x' << raster.bits << ", " << raster.palette.size() / 3
         << " colours, " << testing::PrintToString(raster.pixels);
}

ImagePtr ImageOf(const Raster& raster) {
    auto image = std::make_unique<CImage>();
    EXPECT_TRUE(image->Create({raster.width, raster.height}, {200, 400}, raster.bits));
    if (!raster.palette.empty()) image->SetPalette(raster.palette.data());
    const LockedBitmap bitmap(*image);
    for (int y = 0; y < raster.height; ++y) std::copy_n(raster.Row(y), raster.RowSize(), bitmap.Row(y));
    return image;
}

Raster TakeRaster(HIMG handle) {
    if (!handle) return {};
    const ImagePtr image(CImage::CheckHandle(handle));
    Raster raster = Blank(image->Width(), image->Height(), image->BitsPerPixel());
    if (const BYTE* palette = image->GetPaletteAddress()) raster.palette.assign(palette, palette + 768);
    const LockedBitmap bitmap(*image);
    for (int y = 0; y < raster.height; ++y) std::copy_n(bitmap.Row(y), raster.RowSize(), raster.Row(y));
    return raster;
}

tagTAVERR SaveRaster(const std::string& path, IMF_FORMAT format, const Raster& raster, bool append) {
    // The temporary image lives until the end of the statement, so its handle stays valid
    // throughout ImfSave.
    return ImfSave(path.c_str(), format, ImageOf(raster)->Handle(), append);
}

Raster ReadBody(const std::string& path, int page, int type) {
    HIMF file = nullptr;
    tagIMAGE header{};
    BYTE* body = nullptr;
    tagTAVERR result = ImfStart(path.c_str(), IMF_READ, &file, type);
    if (result == TAV_OK) result = ImfLoadHeader(file, page, &header);
    if (result == TAV_OK) result = ImfLoadBody(file, &body);
    EXPECT_EQ(result, TAV_OK);
    Raster raster;
    if (body) {
        raster = Blank(header.size.cx, header.size.cy, header.bitsPerPixel);
        int hasPalette = 0, attributes = 0;
        ImfIsPalette(file, &hasPalette);
        ImfGetImageAttrib(file, &attributes);
        raster.palette.resize(hasPalette ? 3 << raster.bits : 0);
        ImfGetPalette(file, raster.palette.data());
        for (int y = 0; y < raster.height; ++y) {
            // Bilevel bodies are stored from the top, deeper ones from the bottom: of 5 rows, row
            // 0 is then stored as number 4.
            const int stored = raster.bits == 1 ? y : raster.height - 1 - y;
            std::copy_n(body + stored * header.lineSize, raster.RowSize(), raster.Row(y));
        }
        const bool blueFirst = raster.bits == 24 && (attributes & IMF_ATTRIB_BGR);
        for (size_t at = 0; blueFirst && at < raster.pixels.size(); at += 3) {
            std::swap(raster.pixels[at], raster.pixels[at + 2]);
        }
        raster.ClearSpareBits();
        TavDiagFree(body);
    }
    ImfEnd(file);
    return raster;
}

Raster LoadRaster(const std::string& path, int page) {
    HIMG image = nullptr;
    EXPECT_EQ(ImfLoadPage(path.c_str(), page, &image), TAV_OK);
    return TakeRaster(image);
}

tagTAVERR LoadResult(const std::string& path, int page) {
    HIMG image = nullptr;
    const tagTAVERR result = ImfLoadPage(path.c_str(), page, &image);
    // Frees the image, if there is one: a load that reports damaged data may still hand one out.
    TakeRaster(image);
    return result;
}

void ExpectPageRefused(const std::string& path, tagTAVERR infoResult) {
    IMG_INFO info;
    IMF_FORMAT format;
    EXPECT_EQ(ImfGetPageInfo(path.c_str(), 0, &info, &format), infoResult);
    HIMG image = nullptr;
    EXPECT_EQ(ImfLoadPage(path.c_str(), 0, &image), TAV_ERR_IMF_READ);
    EXPECT_EQ(image, nullptr);
    const std::string text = LastErrorText();
    EXPECT_EQ(text.rfind("the file is cut short: the ", 0), 0u) << text;
    EXPECT_TRUE(text.ends_with(" for them")) << text;
}

int CountPages(const std::string& path) {
    int count = 0;
    EXPECT_EQ(ImfGetPageCount(path.c_str(), &count), TAV_OK);
    return count;
}

void WriteWithLibtiff(const std::string& path, const char* mode, const Raster& raster, const TiffTags& tags) {
    const TiffFile owner = OpenTiff(path, mode);
    TIFF* file = owner.get();
    const int samples = std::max(1, raster.bits / 8);
    TiffTags all = tags;
    // insert leaves existing keys alone, so the caller's tags win over these, and of the
    // photometric values below the first one added stays.
    all.insert({{TIFFTAG_IMAGEWIDTH, raster.width},
                {TIFFTAG_IMAGELENGTH, raster.height},
                {TIFFTAG_BITSPERSAMPLE, raster.bits / samples},
                {TIFFTAG_SAMPLESPERPIXEL, samples},
                {TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG}});
    if (!raster.palette.empty()) all.insert({TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_PALETTE});
    if (raster.bits == 1) all.insert({TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE});
    all.insert({TIFFTAG_PHOTOMETRIC, samples >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK});
    // The map runs in rising order of tags, so the compression (259) is set before tags that
    // libtiff accepts only with a matching codec, such as the predictor (317).
    for (const auto& [tag, value] : all) ASSERT_TRUE(TIFFSetField(file, tag, value)) << tag;

    std::vector<uint16_t> map[3];
    // Times 257 spreads a byte over 16 bits, 255 becoming 65535, and the shift by 8 in
    // ReadCurrentPage gives it back.
    for (size_t i = 0; i < raster.palette.size(); ++i) map[i % 3].push_back(raster.palette[i] * 257);
    if (!raster.palette.empty()) TIFFSetField(file, TIFFTAG_COLORMAP, map[0].data(), map[1].data(), map[2].data());

    const int planes = all[TIFFTAG_PLANARCONFIG] == PLANARCONFIG_SEPARATE ? samples : 1;
    Bytes line(raster.RowSize() / planes);
    for (int plane = 0; plane < planes; ++plane) {
        for (int y = 0; y < raster.height; ++y) {
            for (size_t x = 0; x < line.size(); ++x) line[x] = raster.Row(y)[x * planes + plane];
            ASSERT_EQ(TIFFWriteScanline(file, line.data(), y, plane), 1);
        }
    }
}

std::vector<Raster> ReadWithLibtiff(const std::string& path) {
    const TiffFile file = OpenTiff(path, "r");
    std::vector<Raster> pages;
    if (!file) return pages;
    do {
        pages.push_back(ReadCurrentPage(file.get()));
    } while (TIFFReadDirectory(file.get()));
    return pages;
}

std::string Bmp(SIZE size, int bits, int compression, const std::string& palette, const std::string& data) {
    ByteWriter out;
    out.Append("BM", 2);
    out.Pad(8);
    // The first word says where the pixels start: 14 + 40 bytes of headers and then the palette,
    // so 62 with a palette of 8 bytes. Planes and depth share a word: 8 << 16 | 1 is one plane of
    // 8 bits.
    for (const int32_t word : {54 + int(palette.size()), 40, size.cx, size.cy, bits << 16 | 1, compression, 0, 0, 0,
                               int(palette.size() / 4), 0}) {
        out.Write<int32_t>(word);
    }
    return std::string(out.Bytes().begin(), out.Bytes().end()) + palette + data;
}

std::string Pda(const Raster& page, int depth, int compression) {
    std::string file(296, '\0');
    // Numbers stand as decimal digits at fixed places and are ended by the zeros around them, so
    // each must be shorter than the gap to the next field.
    for (const auto& [offset, number] :
         {std::pair{0, 288}, {114, page.width}, {122, page.height}, {130, depth}, {138, 200}, {146, compression}}) {
        std::ranges::copy(std::to_string(number), file.begin() + offset);
    }
    if (compression == 0) return file.append(page.pixels.begin(), page.pixels.end());
    const auto append = [](void* text, const BYTE* data, int size) {
        static_cast<std::string*>(text)->append(data, data + size);
        return size;
    };
    CG3G4 encoder;
    DWORD size;
    encoder.EncodeInit(append, &file, page.width, compression == 1 ? FF_TIFG31 : FF_TIFG4);
    for (int y = 0; y < page.height; ++y) encoder.EncodeBuffer(page.Row(y));
    encoder.EncodeEnd(&size);
    return file;
}

BlockBeforeAGap::BlockBeforeAGap(const std::string& bytes) {
    const size_t page = sysconf(_SC_PAGESIZE);
    // With pages of 4096, 5000 bytes take 8192 and one page more, 12288 in all. The block then
    // starts at 3192 and ends at 8192, exactly where the page without access begins.
    size_ = (bytes.size() + page - 1) / page * page + page;
    memory_ = static_cast<char*>(mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    EXPECT_NE(memory_, MAP_FAILED);
    EXPECT_EQ(mprotect(memory_ + size_ - page, page, PROT_NONE), 0);
    start_ = memory_ + size_ - page - bytes.size();
    std::ranges::copy(bytes, start_);
}

BlockBeforeAGap::~BlockBeforeAGap() { munmap(memory_, size_); }

}  // namespace tav::test
