#include <csetjmp>
#include <cstdio>
#include <functional>
#include <random>

// After <cstdio>, which it needs.
#include <jerror.h>
#include <jpeglib.h>
#include <tiffio.h>

#include "API/last_error.h"
#include "imagefile/jpeg/compressed.h"
#include "imagefile/raster.h"
#include "imagefile/rgb_page.h"

namespace tav::test {
namespace {

class Jpeg : public EachEngine {};
INSTANTIATE_TEST_SUITE_P(Engines, Jpeg, testing::Bool());

RgbPixels Decompressed(const std::string& file) {
    jpeg_error_mgr errors;
    jpeg_decompress_struct record{};
    record.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&record);
    jpeg_mem_src(&record, reinterpret_cast<const unsigned char*>(file.data()), file.size());
    jpeg_read_header(&record, TRUE);
    record.out_color_space = JCS_RGB;
    jpeg_start_decompress(&record);
    RgbPixels pixels(3 * record.output_width * record.output_height);
    for (JSAMPROW row = pixels.data(); record.output_scanline < record.output_height; row += 3 * record.output_width)
        jpeg_read_scanlines(&record, &row, 1);
    jpeg_destroy_decompress(&record);
    return pixels;
}

Settings Density(int unit, int x, int y, int quality = 75) {
    return [=](jpeg_compress_struct& record) {
        record.density_unit = unit;
        record.X_density = x;
        record.Y_density = y;
        jpeg_set_quality(&record, quality, TRUE);
    };
}

TEST_P(Jpeg, ReadsWholeFilesAndRefusesCutOnes) {
    const SIZE size{301, 333};
    const RgbPixels noise = RgbPixelsOf(*NoiseImage(size, 24));
    const Settings progressive = [](jpeg_compress_struct& record) { jpeg_simple_progression(&record); };
    const std::string longComment = "\xFF\xFE\xFF\xFF" + std::string(0xFFFD, 'x');
    for (std::string file : {Compressed(noise, size, JCS_GRAYSCALE), Compressed(noise, size, JCS_RGB),
                             Compressed(noise, size, JCS_RGB, progressive)}) {
        EXPECT_EQ(Read(file.substr(0, 100)).result, TAV_ERR_IMF_READ);
        EXPECT_NE(Read(file.substr(0, file.size() / 2)).result, TAV_OK);
        EXPECT_TRUE(Read(file.insert(2, longComment)).pixels == Decompressed(file));
    }
    EXPECT_EQ(Read(Compressed(noise, size, JCS_CMYK)).result, TAV_ERR_IMF_FORMAT);
    EXPECT_EQ(LastErrorText(), "JPEG of 4 components, such as CMYK, is not read, only gray and colour of 3");
}

const Settings kProgressive = [](jpeg_compress_struct& record) { jpeg_simple_progression(&record); };
const Settings kArithmetic = [](jpeg_compress_struct& record) { record.arith_code = TRUE; };
const Settings kArithmeticProgressive = [](jpeg_compress_struct& record) {
    record.arith_code = TRUE;
    jpeg_simple_progression(&record);
};
/// A scan for each component, one after the other.
const Settings kArithmeticComponentScans = [](jpeg_compress_struct& record) {
    static const jpeg_scan_info kScans[] = {{1, {0}, 0, 63, 0, 0}, {1, {1}, 0, 63, 0, 0}, {1, {2}, 0, 63, 0, 0}};
    record.arith_code = TRUE;
    record.scan_info = kScans;
    record.num_scans = 3;
};

const std::string kEndOfImage = "\xFF\xD9";

/// With an end marker after it, so that the library sees no end of the file.
std::string CutShort(const std::string& file, size_t length) { return file.substr(0, length) + kEndOfImage; }

/// The scan data of a file of one scan replaced by `data`.
std::string WithScanData(const std::string& file, const std::string& data) {
    const size_t scan = file.find("\xFF\xDA");
    const size_t scanHeader = 2 + (uint8_t(file[scan + 2]) << 8 | uint8_t(file[scan + 3]));
    return file.substr(0, scan + scanHeader) + data + kEndOfImage;
}

TEST_P(Jpeg, WholeFilesOfEveryCodingAreBelieved) {
    const SIZE size{400, 320};
    const RgbPixels page = HalfWrittenPage(size);
    const RgbPixels white(3 * size.cx * size.cy, 0xFF);
    for (const Settings& coding : {kProgressive, kArithmetic, kArithmeticProgressive, kArithmeticComponentScans}) {
        for (const RgbPixels* pixels : {&page, &white}) {
            const std::string file = Compressed(*pixels, size, JCS_RGB, coding);
            const RgbPage read = Read(file);
            EXPECT_EQ(read.result, TAV_OK);
            EXPECT_TRUE(read.pixels == Decompressed(file));
        }
    }
}

TEST_P(Jpeg, AFileThatEndsEarlyIsAnErrorWithWhatCouldBeRead) {
    const SIZE size{400, 320};
    const RgbPixels page = HalfWrittenPage(size);
    const std::string progressive = Compressed(page, size, JCS_GRAYSCALE, kProgressive);
    // Where a scan of the second half of the progression begins, so that the scans before it are whole.
    const size_t laterScan = progressive.find("\xFF\xC4", progressive.size() / 2);
    ASSERT_NE(laterScan, std::string::npos);
    const struct {
        std::string file;
        size_t cut;
        bool keepsFirstLine;  ///< The damage is below it.
    } cases[] = {
        {Compressed(page, size, JCS_GRAYSCALE), 0, true},
        {Compressed(page, size, JCS_RGB), 0, true},
        {progressive, 0, false},
        {progressive, laterScan, false},
        {Compressed(page, size, JCS_RGB, kArithmeticProgressive), 0, false},
        {Compressed(page, size, JCS_RGB, kArithmeticComponentScans), 0, false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(&each - cases);
        const std::string cut = CutShort(each.file, each.cut ? each.cut : each.file.size() / 2);
        EXPECT_NE(Read(cut).result, TAV_OK);

        HIMG image = nullptr;
        EXPECT_EQ(ImfLoadPage(folder_.Write("cut.jpg", cut).c_str(), 0, &image), TAV_ERR_IMF_READ);
        const Raster loaded = TakeRaster(image);
        if (!IsObjectEngine()) {
            EXPECT_LT(loaded.height, size.cy);
            continue;
        }
        // The whole page, white from the damage on.
        ASSERT_EQ(std::pair(loaded.width, loaded.height), std::pair(size.cx, size.cy));
        const BYTE* lastRow = loaded.Row(size.cy - 1);
        EXPECT_TRUE(std::all_of(lastRow, lastRow + loaded.RowSize(), [](BYTE sample) { return sample == 0xFF; }));
        if (each.keepsFirstLine) {
            const RgbPixels whole = Decompressed(each.file);
            const int samples = loaded.bits / 8;
            for (int x = 0; x < samples * size.cx; ++x) {
                ASSERT_EQ(loaded.Row(0)[x], whole[x / samples * 3 + x % samples]) << x;
            }
        }
    }
}

/// Whether libjpeg, given the file in pieces of `piece` bytes and read to its end, warns of damage or gives up. Fed a
/// byte at a time it checks every code; a piece of 0 gives it the whole file at once.
bool LibraryFindsDamage(const std::string& file, size_t piece = 1) {
    struct Source {
        jpeg_source_mgr manager{};
        const std::string* file;
        size_t piece;
        size_t next = 0;
    } source{.file = &file, .piece = piece ? piece : file.size()};
    source.manager.init_source = source.manager.term_source = [](j_decompress_ptr) {};
    source.manager.fill_input_buffer = [](j_decompress_ptr record) -> boolean {
        Source& from = *reinterpret_cast<Source*>(record->src);
        if (from.next >= from.file->size()) ERREXIT(record, JERR_INPUT_EOF);
        from.manager.next_input_byte = reinterpret_cast<const JOCTET*>(from.file->data()) + from.next;
        from.manager.bytes_in_buffer = std::min(from.piece, from.file->size() - from.next);
        from.next += from.manager.bytes_in_buffer;
        return TRUE;
    };
    source.manager.skip_input_data = [](j_decompress_ptr record, long count) {
        for (; count > 0; --count) {
            if (record->src->bytes_in_buffer == 0) record->src->fill_input_buffer(record);
            ++record->src->next_input_byte;
            --record->src->bytes_in_buffer;
        }
    };
    source.manager.resync_to_restart = jpeg_resync_to_restart;

    struct Errors {
        jpeg_error_mgr manager;
        std::jmp_buf recovery;
    } errors;
    jpeg_decompress_struct record{};
    record.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = [](j_common_ptr common) {
        std::longjmp(reinterpret_cast<Errors*>(common->err)->recovery, 1);
    };
    errors.manager.output_message = [](j_common_ptr) {};
    jpeg_create_decompress(&record);
    record.src = &source.manager;
    bool gaveUp = true;
    // Outside the calls that the library may leave by a long jump, which passes over destructors.
    std::vector<JSAMPLE> line;
    if (setjmp(errors.recovery) == 0) {
        jpeg_read_header(&record, TRUE);
        jpeg_start_decompress(&record);
        line.resize(record.output_width * record.output_components);
        for (JSAMPROW row = line.data(); record.output_scanline < record.output_height;)
            jpeg_read_scanlines(&record, &row, 1);
        jpeg_finish_decompress(&record);
        gaveUp = false;
    }
    const bool damaged = gaveUp || errors.manager.num_warnings > 0;
    jpeg_destroy_decompress(&record);
    return damaged;
}

// Bytes left over before the end of the image, and bytes changed at random in the scan data: each damage that libjpeg
// reports when it reads the file a byte at a time is reported, with the page, however much of the file the reader
// has at hand.
TEST_P(Jpeg, DamageThatTheLibraryFindsIsReported) {
    const SIZE size{400, 320};
    const RgbPixels page = HalfWrittenPage(size);
    std::vector<std::string> damaged;
    for (const std::string& file : {Compressed(page, size, JCS_GRAYSCALE), Compressed(page, size, JCS_RGB)}) {
        damaged.push_back(file.substr(0, file.size() - 2) + "\x12\x34" + kEndOfImage);
        const size_t scan = file.find("\xFF\xDA") + 20;
        std::mt19937 random(5);
        for (int copy = 0; copy < 12; ++copy) {
            std::string changed = file;
            for (int flip = 0; flip < 16; ++flip) {
                changed[scan + random() % (file.size() - 2 - scan)] ^= static_cast<char>(1 << random() % 8);
            }
            damaged.push_back(changed);
        }
    }
    int found = 0;
    for (const std::string& file : damaged) {
        SCOPED_TRACE(&file - damaged.data());
        const bool isDamaged = LibraryFindsDamage(file);
        found += isDamaged;
        // The reader may find more: bytes left over that the library's look-ahead has taken in.
        if (isDamaged) {
            EXPECT_NE(Read(file).result, TAV_OK);
        }
        if (!isDamaged || !IsObjectEngine()) continue;
        HIMG image = nullptr;
        EXPECT_EQ(ImfLoadPage(folder_.Write("damaged.jpg", file).c_str(), 0, &image), TAV_ERR_IMF_READ);
        const Raster loaded = TakeRaster(image);
        EXPECT_EQ(std::pair(loaded.width, loaded.height), std::pair(size.cx, size.cy));
    }
    // The left-over bytes, and most of the changed copies.
    EXPECT_GE(found, 2 + 12);

    // A table that the library cannot take is named by the library's words.
    std::string badTable = Compressed(page, size, JCS_GRAYSCALE);
    constexpr size_t kCountsOfLengths = 5;  // after the marker, the length and the class of the table
    badTable.replace(badTable.find("\xFF\xC4") + kCountsOfLengths, 16, 16, '\xFF');
    EXPECT_EQ(Read(badTable).result, TAV_ERR_IMF_READ);
    EXPECT_EQ(LastErrorText(), "the JPEG header cannot be read: Bogus Huffman table definition");

    // Bytes between two markers before the scan spoil no line.
    const std::string gray = Compressed(page, size, JCS_GRAYSCALE);
    const size_t tables = gray.find("\xFF\xDB");
    const std::string junk = gray.substr(0, tables) + "\x12\x34" + gray.substr(tables);
    ASSERT_TRUE(LibraryFindsDamage(junk));
    HIMG image = nullptr;
    EXPECT_EQ(ImfLoadPage(folder_.Write("junk.jpg", junk).c_str(), 0, &image), TAV_ERR_IMF_READ);
    const Raster loaded = TakeRaster(image);
    if (!IsObjectEngine()) return;
    ASSERT_EQ(std::pair(loaded.width, loaded.height), std::pair(size.cx, size.cy));
    // A row of specks.
    constexpr int kRow = 30;
    const RgbPixels whole = Decompressed(gray);
    ASSERT_TRUE(
        std::any_of(&whole[3 * kRow * size.cx], &whole[3 * (kRow + 1) * size.cx], [](BYTE v) { return v < 200; }));
    for (int x = 0; x < size.cx; ++x) ASSERT_EQ(loaded.Row(kRow)[x], whole[3 * (kRow * size.cx + x)]) << x;
}

// A byte or four changed in the scan data of a page of text: each copy that libjpeg finds damaged, given the whole
// file at once or in pieces too small for its faster road, is refused, while the file itself reads. libjpeg sees bytes
// that a change has left over before the end of the image only where its look-ahead has not taken them in, which is
// rarely so in pieces, and never for one byte.
TEST_P(Jpeg, DamageThatTheLibraryFindsInTheWholeFileIsReportedToo) {
    const SIZE size{640, 480};
    const RgbPixels page = HalfWrittenPage(size);
    constexpr size_t kPieceOfTheReader = 511;
    const Settings restarts = [](jpeg_compress_struct& record) { record.restart_interval = 7; };
    const std::pair<J_COLOR_SPACE, Settings> codings[] = {{JCS_GRAYSCALE, {}}, {JCS_RGB, {}}, {JCS_GRAYSCALE, restarts}};
    int onlyWhole = 0;
    for (const auto& [space, settings] : codings) {
        SCOPED_TRACE(&space - &codings[0].first);
        const std::string file = Compressed(page, size, space, settings);
        ASSERT_EQ(Read(file).result, TAV_OK);
        const std::string oneByteMore = file.substr(0, file.size() - kEndOfImage.size()) + "\x12" + kEndOfImage;
        ASSERT_FALSE(LibraryFindsDamage(oneByteMore, 0));
        EXPECT_NE(Read(oneByteMore).result, TAV_OK);
        const size_t marker = file.find("\xFF\xDA");
        const size_t scan = marker + 2 + (uint8_t(file[marker + 2]) << 8 | uint8_t(file[marker + 3]));
        std::mt19937 random(40);
        for (int copy = 0; copy < 126; ++copy) {
            std::string changed = file;
            const int bytes = copy % 2 ? 4 : 1;
            const size_t at = scan + random() % (file.size() - kEndOfImage.size() - bytes - scan);
            for (int byte = 0; byte < bytes; ++byte) changed[at + byte] = static_cast<char>(random());
            const bool whole = LibraryFindsDamage(changed, 0);
            const bool inPieces = LibraryFindsDamage(changed, kPieceOfTheReader);
            onlyWhole += whole && !inPieces;
            if (whole || inPieces) {
                EXPECT_NE(Read(changed).result, TAV_OK) << copy;
            }
        }
    }
    EXPECT_GT(onlyWhole, 0);
}

TEST_P(Jpeg, ArithmeticDataOfZerosAreNoPage) {
    // The encoder codes the blank page in a byte or two; sixteen zero bytes are what no encoder leaves.
    const SIZE size{2400, 3000};
    const std::string blank = Compressed(RgbPixels(3 * size.cx * size.cy, 0xFF), size, JCS_GRAYSCALE, kArithmetic);
    EXPECT_EQ(Read(blank).result, TAV_OK);
    const std::string zeros = WithScanData(blank, std::string(16, '\0'));
    EXPECT_LE(zeros.size(), 150u);
    EXPECT_NE(Read(zeros).result, TAV_OK);
    EXPECT_EQ(LoadResult(folder_.Write("zeros.jpg", zeros)), TAV_ERR_IMF_READ);
    // A zero that stuffs a byte 0xFF is no zero of its own.
    EXPECT_EQ(Read(WithScanData(blank, "\x12\xFF")).result, TAV_OK);
}

TEST_P(Jpeg, DataTooShortForTheImageAreRefusedAtTheHeader) {
    const SIZE size{16, 16};
    const RgbPixels noise = RgbPixelsOf(*NoiseImage(size, 24));
    const Settings progressive = [](jpeg_compress_struct& record) { jpeg_simple_progression(&record); };
    for (std::string file :
         {Compressed(noise, size, JCS_GRAYSCALE), Compressed(noise, size, JCS_GRAYSCALE, progressive)}) {
        // A frame of 40,000 by 40,000 pixels, which needs 25 million blocks.
        const size_t frame = std::min(file.find("\xFF\xC0"), file.find("\xFF\xC2"));
        ASSERT_NE(frame, std::string::npos);
        file.replace(frame + 5, 4, "\x9C\x40\x9C\x40");
        ExpectPageRefused(folder_.Write("big.jpg", file), TAV_ERR_IMF_READ);
    }
}

TEST_P(Jpeg, AFileWhoseComponentsAllHaveLessThanTheFullResolutionIsBelieved) {
    // Luma is sampled fully across and a quarter down, blue the other way round, and only the first coefficient of
    // each block is coded, in a bit: fewer bits than the page has blocks of 8 by 8 pixels.
    const Settings unevenDcOnly = [](jpeg_compress_struct& record) {
        constexpr std::pair<int, int> kSampling[] = {{4, 1}, {1, 4}, {1, 1}};
        for (int i = 0; i < 3; ++i) {
            std::tie(record.comp_info[i].h_samp_factor, record.comp_info[i].v_samp_factor) = kSampling[i];
        }
        static const jpeg_scan_info kFirstCoefficients = {3, {0, 1, 2}, 0, 0, 0, 0};
        record.scan_info = &kFirstCoefficients;
        record.num_scans = 1;
    };
    const SIZE size{1024, 1024};
    const std::string file = Compressed(RgbPixels(3 * size.cx * size.cy, 128), size, JCS_RGB, unevenDcOnly);
    const int pixelBlocks = size.cx / 8 * size.cy / 8;
    ASSERT_LT(file.size(), static_cast<size_t>(pixelBlocks / 8));
    const auto read = Read(file);
    EXPECT_EQ(read.result, TAV_OK);
    EXPECT_TRUE(read.pixels == Decompressed(file));
}

TEST_P(Jpeg, ResolutionIsStatedOrAssumed) {
    const struct {
        int width;
        Settings density;
        std::pair<int, int> dpi;
        bool assumed;
    } cases[] = {{1600, Density(1, 150, 72), {150, 72}, false},
                 {1600, Density(2, 118, 50), {299, 127}, false},
                 {1600, Density(1, 0, 72), {300, 72}, true},
                 {1600, Density(0, 1, 1), {300, 300}, true},
                 {1000, Density(0, 1, 1), {300, 300}, false}};
    for (const auto& each : cases) {
        const RgbPage page = Read(Compressed({}, {each.width, 8}, JCS_GRAYSCALE, each.density));
        EXPECT_EQ(std::pair(page.header.dpi.cx, page.header.dpi.cy), each.dpi);
        EXPECT_EQ(page.attributes, each.assumed && IsObjectEngine() ? IMF_ATTRIB_ASSUMED_DPI : 0);
    }
}

TEST_P(Jpeg, WritesWhatTheLibraryWritesAtTheFormatsQuality) {
    const SIZE size{301, 200};
    const struct {
        ImagePtr image;
        J_COLOR_SPACE space;
        IMF_FORMAT format;
        int setting, quality;
    } cases[] = {{NoiseImage(size, 24), JCS_RGB, FF_JPG_LOSLESS, -1, 100},
                 {NoiseImage(size, 8), JCS_GRAYSCALE, FF_JPG_GOOD, -1, 75},
                 {NoiseImage(size, 8, NoisePalette::kColors), JCS_RGB, FF_JPG_MIN, -1, 50},
                 {NoiseImage(size, 8), JCS_GRAYSCALE, FF_JPG_LOSLESS, 30, 30}};
    for (const auto& each : cases) {
        ImfSetJPGQuality(each.setting);
        EXPECT_TRUE(ReadFileText(Saved(*each.image, each.format)) ==
                    Compressed(RgbPixelsOf(*each.image), size, each.space, Density(1, 200, 300, each.quality)))
            << each.quality;
    }
    ImfSetJPGQuality(-1);
    EXPECT_EQ(ImfSave("/dev/full", FF_JPG_GOOD, cases[0].image->Handle(), false), TAV_ERR_DISK_FULL);
}

TEST_P(Jpeg, FourBitLinesAreWidened) {
    const tagIMAGE header{nullptr, {3, 1}, 4, {300, 300}, 4};
    const BYTE line[] = {0x1F, 0x80, 0, 0};
    const std::string path = folder_.Path("nibbles.jpg");
    HIMF file;
    ASSERT_EQ(ImfStart(path.c_str(), IMF_WRITE, &file, FF_JPG_GOOD), TAV_OK);
    EXPECT_EQ(ImfSaveHeader(file, &header, false, FF_JPG_GOOD, 0), TAV_OK);
    EXPECT_EQ(ImfSaveLines(file, &header, line, 1, FF_JPG_GOOD), TAV_OK);
    EXPECT_EQ(ImfSaveEnd(file, &header, FF_JPG_GOOD), TAV_OK);
    ImfEnd(file);
    const RgbPixels levels = {16, 16, 16, 240, 240, 240, 128, 128, 128};
    EXPECT_TRUE(ReadFileText(path) == Compressed(levels, header.size, JCS_GRAYSCALE, Density(1, 300, 300)));
}

TEST_P(Jpeg, TiffStripsHaveTheColourSpaceOfTheirDirectory) {
    const SIZE size{48, 32};
    const RgbPixels noise = RgbPixelsOf(*NoiseImage(size, 24));
    // Untransformed components, under the numbers and without the marker that would tell them from YCbCr.
    const auto plainRgb = [](bool marked) {
        return [marked](jpeg_compress_struct& record) {
            jpeg_set_colorspace(&record, JCS_RGB);
            record.write_Adobe_marker = marked;
            for (int i = 0; i < 3 && !marked; ++i) record.comp_info[i].component_id = i + 1;
        };
    };
    std::string strip = Compressed(noise, size, JCS_RGB, plainRgb(false));

    const std::string path = folder_.Path("strips.tif");
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    const std::pair<int, int> tags[] = {
        {TIFFTAG_IMAGEWIDTH, size.cx}, {TIFFTAG_IMAGELENGTH, size.cy},         {TIFFTAG_BITSPERSAMPLE, 8},
        {TIFFTAG_SAMPLESPERPIXEL, 3},  {TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB}, {TIFFTAG_COMPRESSION, COMPRESSION_JPEG}};
    for (const auto& [tag, value] : tags) TIFFSetField(tiff, tag, value);
    TIFFUnsetField(tiff, TIFFTAG_JPEGTABLES);
    TIFFWriteRawStrip(tiff, 0, strip.data(), strip.size());
    TIFFClose(tiff);

    const RgbPage page = ReadRgbPage(path);
    EXPECT_EQ(page.result, IsObjectEngine() ? TAV_OK : TAV_ERR_IMF_UNSUPPORTED);
    EXPECT_TRUE(!IsObjectEngine() || page.pixels == Decompressed(Compressed(noise, size, JCS_RGB, plainRgb(true))));
}

}  // namespace
}  // namespace tav::test
