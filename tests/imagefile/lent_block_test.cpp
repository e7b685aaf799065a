// Pages of a block that the client lends without its size, which ends where the memory of the process stops: each
// reader takes of it only what the bytes read so far say belongs to the page, also through a view that begins in it.
#include <gmock/gmock.h>
#include <tav/files.h>
#include <tiffio.h>

#include <functional>
#include <random>

#include "API/last_error.h"
#include "imagefile/jpeg/jpeg_extent.h"
#include "jpeg/compressed.h"
#include "raster.h"

namespace tav::test {
namespace {

using namespace std::string_literals;

using LentBlock = RasterFiles;
INSTANTIATE_TEST_SUITE_P(Engines, LentBlock, testing::Bool());

struct LentCase {
    const char* name;
    std::function<std::string()> file;     ///< The path of a file that holds the page.
    tagTAVERR refusal = TAV_OK;            ///< Where the format cannot say where it ends.
    int refusingReader = IMF_TYPE_DETECT;  ///< Which refuses too where the object engine is told the type.
    bool damaged = false;                  ///< Read as the file of its bytes is, with its result and pixels.
};

/// The result of reading the first page, and its pixels where there are any.
std::pair<tagTAVERR, Raster> Loaded(const std::string& path) {
    HIMG image = nullptr;
    const tagTAVERR result = ImfLoadPage(path.c_str(), 0, &image);
    return {result, TakeRaster(image)};
}

/// The result of reading the first page through a view that the file-manager module opens `offset` bytes into a block
/// lent without its size, and its pixels where there are any. The file of the block lasts until it is removed.
std::pair<tagTAVERR, Raster> LoadedThroughAView(const std::string& lent, LONG offset) {
    HTAVFILE file = 0, view = 0;
    EXPECT_EQ(TavOpen(lent.c_str(), TAV_OPEN_READ, &file), TAV_OK);
    EXPECT_EQ(TavOpenAtOffset(file, offset, &view), TAV_OK);
    HIMG image = nullptr;
    const tagTAVERR result = ImfLoadEx(view, &image);
    TavClose(view);
    TavClose(file);
    TavRemove(lent.c_str());
    return {result, TakeRaster(image)};
}

/// The bytes of a JPEG file with `bytes` in place of `count` of them from `offset` after the first `marker`.
std::string Changed(std::string file, std::string_view marker, size_t offset, size_t count, std::string_view bytes) {
    return file.replace(file.find(marker) + offset, count, bytes);
}

/// A little-endian TIFF file with `value` in place of that of `tag` in its first directory, which has one value.
std::string WithTiffValue(std::string file, uint16_t tag, uint32_t value) {
    const auto number = [&file](size_t at, int bytes) {
        uint32_t read = 0;
        for (int i = bytes - 1; i >= 0; --i) read = read << 8 | static_cast<uint8_t>(file[at + i]);
        return read;
    };
    constexpr size_t kEntrySize = 12, kValueField = 8;
    const size_t directory = number(4, 4);
    for (size_t entry = directory + 2; entry < directory + 2 + number(directory, 2) * kEntrySize; entry += kEntrySize) {
        if (number(entry, 2) != tag) continue;
        for (int i = 0; i < 4; ++i) file[entry + kValueField + i] = static_cast<char>(value >> 8 * i);
    }
    return file;
}

TEST_P(LentBlock, EachFormatIsReadAsFarAsItsBytesSay) {
    const auto saved = [this](IMF_FORMAT format, int bits, int width = 17, int height = 15) {
        return [=, this] {
            // The object engine writes every format that is read.
            const std::string path = NewPath();
            ImfSetImfMode(true);
            EXPECT_EQ(SaveRaster(path, format, Raster::Pattern(width, height, bits)), TAV_OK);
            ImfSetImfMode(IsObjectEngine());
            return path;
        };
    };
    constexpr SIZE kJpegSize{40, 30};
    const auto made = [this](std::string bytes) { return [=, this] { return FileOf(bytes); }; };
    const std::string gray = Compressed(HalfWrittenPage(kJpegSize), kJpegSize, JCS_GRAYSCALE);
    constexpr std::string_view kTables = "\xFF\xDB", kCodes = "\xFF\xC4", kEnd = "\xFF\xD9";
    constexpr size_t kLength = 2;
    constexpr uint16_t kStripByteCounts = 279;
    const LentCase cases[] = {
        {"JPEG", saved(FF_JPG_GOOD, 8)},
        {"JPEG in colour", saved(FF_JPG_GOOD, 24)},
        {"JPEG of more than a buffer", saved(FF_JPG_LOSLESS, 24, 300, 200)},
        {"JPEG, progressive", made(Compressed(HalfWrittenPage(kJpegSize), kJpegSize, JCS_RGB,
                                              [](jpeg_compress_struct& record) { jpeg_simple_progression(&record); }))},
        {"JPEG with restarts", made(Compressed(HalfWrittenPage(kJpegSize), kJpegSize, JCS_GRAYSCALE,
                                               [](jpeg_compress_struct& record) { record.restart_interval = 1; }))},
        // The decoder refuses a table whose length says more than it holds before it reads as far as the length says.
        {"JPEG, a table's length beyond the block", made(Changed(gray, kTables, kLength, 2, "\xFF\xFF")), {}, {}, true},
        {"JPEG, bytes between segments", made(Changed(gray, kCodes, 0, 0, "\xFF\0xx"s)), {}, {}, true},
        {"JPEG, a segment of length 0", made(Changed(gray, kCodes, 0, 0, "\xFF\xE5\0\0"s)), {}, {}, true},
        // The look for bytes after the last block of the scan reads the data again, up to the segment after them.
        {"JPEG, whole bytes after the last block", made(Changed(gray, kEnd, 0, 0, "\x12\x34")), {}, {}, true},
        {"JPEG, a comment after the scan", made(Changed(gray, kEnd, 0, 0, "\xFF\xFE\0\4ab"s)), {}, {}, true},
        {"PNG", saved(FF_PNG, 8)},
        {"GIF", saved(FF_GIF, 1)},
        {"PCX", saved(FF_PCX, 1)},
        {"PCX of 256 colours", saved(FF_PCX, 8)},
        {"DCX", saved(FF_DCX, 4)},
        {"BMP", saved(FF_BMP_NO, 1)},
        {"BMP, RLE8", made(Bmp({4, 3}, 8, 1, kBlackWhite, "\1\7\0\3\1\2\3\0\0\0\2\5\0\1"s))},
        {"BMP, an info header of no known size", made(Bmp({4, 3}, 8, 1, kBlackWhite, "\0\1"s).replace(14, 1, "\xC8")),
         {}, {}, true},
        {"BMP, RLE4", made(Bmp({8, 1}, 4, 2, kBlackWhite, "\3\x12\2\x34\0\3\x56\x70\0\1"s))},
        {"TIFF, LZW", saved(FF_TIFLZW, 8)},
        {"TIFF, Group 4", saved(FF_TIFG4, 1)},
        // The single-file engine refuses JPEG in TIFF.
        {"TIFF, JPEG strips",
         [this] {
             const std::string path = NewPath();
             WriteWithLibtiff(path, "wb", Raster::Pattern(40, 30, 24),
                              {{TIFFTAG_COMPRESSION, COMPRESSION_JPEG}, {TIFFTAG_ROWSPERSTRIP, 16}});
             return path;
         },
         {}, {}, true},
        {"TIFF, a strip's byte count beyond the block",
         [=, this] { return FileOf(WithTiffValue(ReadFileText(saved(FF_TIFNO, 8)()), kStripByteCounts, 1 << 20)); }, {},
         {}, true},
        {"PDA", made(Pda(Raster::Pattern(17, 15, 1), 1, 0))},
        {"PDA, Group 4", made(Pda(Raster::Pattern(17, 15, 1), 1, 2)), TAV_ERR_IMF_READ},
        {"SIMPLE", saved(FF_SIM, 1), TAV_ERR_IMF_FORMAT, IMF_TYPE_SIMPLE},
        {"PDF", saved(FF_PDF, 1), TAV_ERR_IMF_READ, IMF_TYPE_PDF},
    };
    constexpr std::string_view kBeforeTheImage = "bytes before";
    for (const LentCase& lent : cases) {
        SCOPED_TRACE(lent.name);
        const std::string path = lent.file();
        const BlockBeforeAGap block(ReadFileText(path));
        const auto fromFile = Loaded(path);
        const BlockBeforeAGap withBytesBefore(std::string(kBeforeTheImage) + ReadFileText(path));
        const auto throughAView = LoadedThroughAView(withBytesBefore.Path(), kBeforeTheImage.size());
        const std::pair<tagTAVERR, Raster> refused{lent.refusal, {}};
        EXPECT_EQ(throughAView, lent.refusal == TAV_OK ? fromFile : refused);
        if (lent.damaged) {
            EXPECT_EQ(Loaded(block.Path()), fromFile);
            continue;
        }
        if (lent.refusal != TAV_OK) {
            EXPECT_EQ(LoadResult(block.Path()), lent.refusal);
            EXPECT_THAT(LastErrorText(), testing::HasSubstr("lent without its size"));
            if (!IsObjectEngine() || lent.refusingReader == IMF_TYPE_DETECT) continue;
            HIMF file = nullptr;
            tagIMAGE header{};
            tagTAVERR result = ImfStart(block.Path().c_str(), IMF_READ, &file, lent.refusingReader);
            if (result == TAV_OK) result = ImfLoadHeader(file, 0, &header);
            EXPECT_EQ(result, lent.refusal);
            EXPECT_THAT(LastErrorText(), testing::HasSubstr("lent without its size"));
            if (file) ImfEnd(file);
            continue;
        }
        EXPECT_EQ(LoadRaster(block.Path()), LoadRaster(path));
        EXPECT_EQ(ReadBody(block.Path()), ReadBody(path));
    }
}

/// Where each segment of a JPEG file begins, from the first after the start of image up to the start of the scan.
std::vector<size_t> SegmentStarts(const std::string& file) {
    std::vector<size_t> starts;
    for (size_t at = 2; at + 4 <= file.size() && file[at] == '\xFF';) {
        starts.push_back(at);
        if (file[at + 1] == '\xDA') break;
        at += 2 + (static_cast<uint8_t>(file[at + 2]) << 8 | static_cast<uint8_t>(file[at + 3]));
    }
    return starts;
}

/// Damaged copies of a JPEG file, of each kind of damage a few, the same at every run.
std::vector<std::string> DamagedCopies(const std::string& file, int perKind) {
    std::mt19937 random(45);
    const auto below = [&random](size_t bound) { return std::uniform_int_distribution<size_t>(0, bound - 1)(random); };
    const std::vector<size_t> segments = SegmentStarts(file);
    const auto segment = [&] { return segments[below(segments.size())]; };
    std::vector<std::function<std::string()>> kinds = {
        [&] {  // bytes flipped
            std::string copy = file;
            const size_t flips = 1 + below(4);
            for (size_t i = 0; i < flips; ++i) copy[below(copy.size())] ^= static_cast<char>(1 << below(8));
            return copy;
        },
        [&] { return std::string(file).replace(below(file.size()), 0, 1 + below(12), '\xFF'); },  // a run of 0xFF
        [&] {  // a segment's length changed
            std::string copy = file;
            const size_t at = segment() + 2 + below(2);
            copy[at] = static_cast<char>(below(256));
            return copy;
        },
        [&] { return file.substr(0, 2 + below(file.size() - 2)); },  // cut off
        [&] {                                                        // bytes between segments
            std::string inserted(1 + below(6), '\0');
            for (char& byte : inserted) byte = static_cast<char>(below(256));
            return std::string(file).replace(segment(), 0, inserted);
        },
        [&] { return std::string(file).replace(segment(), 0, "\xFF\xD8"); },  // a second start of image
    };
    std::vector<std::string> copies;
    for (int i = 0; i < perKind; ++i) {
        for (const auto& kind : kinds) copies.push_back(kind());
    }
    const std::string start = file.substr(0, 2), rest = file.substr(2);
    for (const std::string& edge : {start, start + "\xFF\xD9", start + "\xFF\xE5\0\0"s + rest,
                                    start + "\xFF\xE5\0\1"s + rest, start + "\xFF\xE5\0\2"s + rest}) {
        copies.push_back(edge);
    }
    return copies;
}

// Damaged pages read lent as from a file of their bytes, with the same result and pixels. A copy whose bytes say that
// the page goes on past its end would be read from a file to the file's end, and lent past the block: such a copy is
// lent only where the file's reading refused its header before the file ran out.
TEST_P(LentBlock, DamagedJpegReadsAsFromAFile) {
    constexpr SIZE kSize{24, 16};
    const std::string pages[] = {
        Compressed(HalfWrittenPage(kSize), kSize, JCS_GRAYSCALE),
        Compressed(HalfWrittenPage(kSize), kSize, JCS_RGB),
        Compressed(HalfWrittenPage(kSize), kSize, JCS_GRAYSCALE,
                   [](jpeg_compress_struct& record) { record.restart_interval = 1; }),
    };
    constexpr size_t kRoom = 8;
    int compared = 0, beyondTheEnd = 0;
    for (const std::string& page : pages) {
        for (const std::string& copy : DamagedCopies(page, 20)) {
            const auto fromFile = Loaded(FileOf(copy));
            // Walked in a copy with room after it, where the walk may look at the byte after the block.
            const std::string roomy = copy + std::string(kRoom, '\0');
            const auto size = static_cast<int64_t>(copy.size());
            const bool claimsMore = JpegExtent(reinterpret_cast<const uint8_t*>(roomy.data())).Reach(size + 1) > size;
            // The decoder refused the header before the file ran out: a segment's length beyond the block is refused
            // within its first bytes, which the block holds.
            const std::string text = LastErrorText();
            const bool refusedInTheBlock = text.find("header cannot be read") != std::string::npos &&
                                           text.find("Premature end") == std::string::npos;
            if (claimsMore && !refusedInTheBlock) {
                ++beyondTheEnd;
                continue;
            }
            SCOPED_TRACE(testing::PrintToString(copy));
            const BlockBeforeAGap block(copy);
            EXPECT_EQ(Loaded(block.Path()), fromFile);
            ++compared;
        }
    }
    RecordProperty("BeyondTheEnd", beyondTheEnd);
    RecordProperty("Compared", compared);
    EXPECT_GT(compared, 3 * beyondTheEnd);
}

}  // namespace
}  // namespace tav::test
