// Image files of every format that the library decodes itself, through both engines and the TIFF editor.
#include <tav/imagefile.h>
#include <tav/images.h>
#include <zlib.h>

#include "support/page_image.h"
#include "support/target.h"

namespace tav::fuzz {
namespace {

using namespace std::string_view_literals;

// Consume writes the input to a file, loads its pages once with each value of the engine mode, and
// edits the file last, because deleting a page changes what the loads would see. LoadPage asks for
// a page's size before it loads anything, so that large pages are skipped cheaply. MakeSeeds draws
// one small page, saves it at four depths in each format that accepts the depth, and adds PDA and
// run-length BMP files put together by hand.
constexpr int kMostPages = 3;
constexpr int64_t kMostPixels = 1 << 20;  // larger pages only cost time

/// Makes the checksums of a PNG file right, or hardly any change would get past them.
std::string WithSoundChecksums(std::string file) {
    constexpr size_t kSignatureSize = 8, kField = 4;
    if (!file.starts_with("\x89PNG")) return file;
    auto* const bytes = reinterpret_cast<uint8_t*>(file.data());
    // A chunk is a length, a type, the data and a checksum, so twelve bytes must remain before the
    // length may be read. With 13 bytes of data at offset 8, the checksum is at 29 and the next
    // chunk at 33.
    for (size_t chunk = kSignatureSize; chunk + 3 * kField <= file.size();) {
        size_t length = 0;
        for (size_t i = 0; i < kField; ++i) length = length << 8 | bytes[chunk + i];
        const size_t checksumAt = chunk + 2 * kField + length;
        // A length that points past the end stops the repair, and the rest of the file stays as it
        // came.
        if (checksumAt + kField > file.size()) break;
        // The checksum covers the type and the data but not the length field, hence the start four
        // bytes into the chunk.
        const uLong checksum = crc32(0, bytes + chunk + kField, kField + length);
        for (size_t i = 0; i < kField; ++i) bytes[checksumAt + i] = checksum >> 8 * (kField - 1 - i);
        chunk = checksumAt + kField;
    }
    return file;
}

void LoadPage(const char* path, int page) {
    IMG_INFO info{};
    IMF_FORMAT format;
    if (!Succeeds(ImfGetPageInfo(path, page, &info, &format))) return;
    // One side is widened first, so the product of two 32-bit sides cannot overflow.
    if (int64_t{info.Size.cx} * info.Size.cy > kMostPixels) return;

    HIMG whole = nullptr, part = nullptr;
    // A page of 37 by 18 gives 12, 6, 36, 17. A side of one pixel gives an empty rectangle, which
    // is passed on as well.
    const RECT middle = {info.Size.cx / 3, info.Size.cy / 3, info.Size.cx - 1, info.Size.cy - 1};
    Succeeds(TavLoadImgFilePage(path, page, &whole));
    Succeeds(ImfLoadPageRect(path, page, &middle, &part));
    // Either load may fail without the other, so each handle is tested by itself.
    for (const HIMG image : {whole, part})
        if (image) TavFreeImg(image);
}

void EditPages(const char* path) {
    Succeeds(ImfAppendPage(ScratchPath("copy").c_str(), FF_UNCHANGED, path, 0));
    if (Succeeds(ImfDeletePage(path, 1))) Succeeds(ImfPackFile(path));
}

/// The library writes no run-length BMP, so the pixels of a plain one are replaced.
std::string RunLengthBmp(std::string plain, int bitsPerPixel) {
    constexpr size_t kHeadersSize = 54, kCompressionAt = 30, kPaletteEntrySize = 4;
    // Keeps the headers and the palette and drops the pixels: 54 + 1024 bytes remain at 8 bits, 54
    // + 64 at 4 bits.
    plain.resize(kHeadersSize + (kPaletteEntrySize << bitsPerPixel));
    plain[kCompressionAt] = bitsPerPixel == 8 ? 1 : 2;
    // The sv suffix keeps the literal's full length; as a plain char pointer it would end at its
    // first zero byte.
    return plain.append("\5\1\0\4\1\2\3\4\0\0\0\2\3\1\7\2\0\0\0\1"sv);
}

/// Nor does it write PDA, whose header is decimal fields. The data are no sound fax code, but a start.
std::string PdaFile(const char* compression) {
    constexpr size_t kHeaderSize = 296;
    const std::pair<size_t, std::string_view> fields[] = {{0, "288"}, {114, "20"},  {122, "6"},
                                                          {130, "1"}, {138, "300"}, {146, compression}};
    std::string header(kHeaderSize, '\0');
    // No terminator is copied. The zeros that fill the header end each field.
    for (const auto& [offset, digits] : fields) digits.copy(&header[offset], digits.size());
    return header + std::string(18, '\xF5');
}

}  // namespace

void Consume(std::string_view input) {
    const std::string path = InputFile(WithSoundChecksums(std::string(input)));
    for (const bool objectEngine : {false, true}) {
        ImfSetImfMode(objectEngine);
        int count = 0;
        Succeeds(ImfGetPageCount(path.c_str(), &count));
        // Page 0 is tried even if the count failed or is 0; a count of 5 leads to pages 0, 1 and
        // 2.
        for (int page = 0; page == 0 || page < std::min(count, kMostPages); ++page) LoadPage(path.c_str(), page);
    }
    EditPages(path.c_str());
}

std::vector<std::string> MakeSeeds() {
    test::TestPage page({37, 18}, 100);
    page.Line({2, 14}, "Seed");

    std::vector<std::string> seeds = {PdaFile("0"), PdaFile("1"), PdaFile("2")};
    for (const int depth : {1, 4, 8, 24}) {
        HIMG image = nullptr;
        Require(Succeeds(TavTransformImg(test::ToImage(page, 24)->Handle(), nullptr, nullptr, depth, &image)),
                "the page can be had at each depth");
        for (const IMF_FORMAT format : {FF_TIFNO, FF_TIFPB, FF_TIFHU, FF_TIFG31, FF_TIFG32, FF_TIFG4, FF_TIFLZW,
                                        FF_TIFJPG, FF_PCX, FF_DCX, FF_SIM, FF_BMP_NO, FF_JPG_MIN, FF_PNG, FF_GIF}) {
            const std::string path = ScratchPath("seed");
            if (!Succeeds(ImfSave(path.c_str(), format, image, false))) continue;  // not at this depth
            if (format == FF_TIFG4 || format == FF_TIFPB || format == FF_DCX)
                ImfSave(path.c_str(), format, image, true);
            seeds.push_back(WrittenFile(TAV_OK, path));
            // RunLengthBmp takes its string by value, so the seed is copied before push_back can
            // move the vector's storage. It knows only the compression codes for 4 and 8 bits.
            if (format == FF_BMP_NO && (depth == 4 || depth == 8)) seeds.push_back(RunLengthBmp(seeds.back(), depth));
        }
        TavFreeImg(image);
    }
    return seeds;
}

}  // namespace tav::fuzz
