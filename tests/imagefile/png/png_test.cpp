/*
 * Checks the PNG reader and writer against zlib and libpng. Input files are put together from
 * Start, Chunk, Deflated and kEnd, or written by libpng in Specimen, which also works out the
 * colours to expect. Read then gives the pixels, header and result of the engine under test, and
 * the failing cases also compare the text of the last error. In the other direction, saved images
 * are decoded both by libpng and by the library's own reader.
 */
#include <png.h>
#include <zlib.h>

#include <random>

#include "API/last_error.h"
#include "imagefile/rgb_page.h"

namespace tav::test {
namespace {

using namespace std::string_literals;

// The Bool parameter runs each test twice, once for either engine, and both have to give the same
// pixels, codes and texts.
class Png : public EachEngine {};
INSTANTIATE_TEST_SUITE_P(Engines, Png, testing::Bool());

// PNG stores its numbers with the high byte first: 11811 is 0x2E23 and becomes 00 00 2E 23. The
// braces make a string of exactly four characters, so zero bytes are kept.
std::string BigEndian(uint32_t value) { return {char(value >> 24), char(value >> 16), char(value >> 8), char(value)}; }

// The length counts the data alone, while the CRC covers type and data. A chunk without data is
// therefore 12 bytes long.
std::string Chunk(const std::string& type, const std::string& data = {}) {
    const std::string body = type + data;
    return BigEndian(data.size()) + body +
           BigEndian(crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size()));
}

// The two fixed zeros are the compression and filter methods, the only ones that PNG defines.
// Nothing is checked here, so tests can also ask for combinations that the format forbids.
std::string Start(uint32_t width, uint32_t height, char depth, char colorType, char interlace = 0) {
    return "\x89PNG\r\n\x1A\n" +
           Chunk("IHDR", BigEndian(width) + BigEndian(height) + std::string{depth, colorType, 0, 0, interlace});
}

/// With `flushFirst` the data are in a block ended by a flush, and an empty last block follows, as some encoders write.
std::string Deflated(const std::string& data, int level = 6, int strategy = Z_DEFAULT_STRATEGY, int windowBits = 15,
                     bool flushFirst = false) {
    z_stream stream{};
    deflateInit2(&stream, level, Z_DEFLATED, windowBits, 8, strategy);
    // Twice the input and 100 bytes more hold even data that do not shrink, so one call with
    // Z_FINISH completes the stream. The string is cut to the real length afterwards.
    std::string result(2 * data.size() + 100, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = data.size();
    stream.next_out = reinterpret_cast<Bytef*>(result.data());
    stream.avail_out = result.size();
    if (flushFirst) deflate(&stream, Z_SYNC_FLUSH);
    deflate(&stream, Z_FINISH);
    result.resize(stream.total_out);
    deflateEnd(&stream);
    return result;
}

const std::string kEnd = Chunk("IEND");

/// A random image, written by libpng, with the colours that the library is to make of it.
struct Specimen {
    // The width is no multiple of 8, so packed rows end within a byte: at 1 bit a pixel, 37 pixels
    // take 5 bytes with 3 bits unused.
    static constexpr int kWidth = 37, kHeight = 21;

    Specimen(int colorType, int depth, int interlace, int filter) {
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        // libpng takes a plain function pointer, so the lambda captures nothing and gets the
        // string through the io pointer.
        const auto append = [](png_structp self, png_bytep data, size_t size) {
            static_cast<std::string*>(png_get_io_ptr(self))->append(data, data + size);
        };
        png_set_write_fn(png, &file, append, nullptr);
        png_set_IHDR(png, info, kWidth, kHeight, depth, colorType, interlace, 0, 0);
        png_set_filter(png, 0, filter);

        // The seed is the depth, so a failing specimen comes out the same in every run.
        std::mt19937 random(depth);
        // Entries 0 and 1 are white and black, so a palette image of 1 bit is purely black and
        // white, with 0 as white, the reverse of gray.
        png_color palette[256] = {{255, 255, 255}, {0, 0, 0}};
        for (png_color& color : std::span(palette).subspan(2)) color = {png_byte(random()), png_byte(random()), 7};
        if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_PLTE(png, info, palette, 1 << depth);
        const png_uint_16 ground = 200;
        // The background has the depth of the samples: 200 becomes 51200 at 16 bits, whose high
        // byte is 200 again.
        png_color_16 background{0, png_uint_16(depth == 16 ? ground << 8 : ground), 0, 0, 0};
        background.green = background.blue = background.gray = background.red;
        const bool hasAlpha = colorType & PNG_COLOR_MASK_ALPHA;
        if (hasAlpha) png_set_bKGD(png, info, &background);

        // One byte a sample below 8 bits, which libpng packs.
        const int channels = png_get_channels(png, info), sampleBytes = depth == 16 ? 2 : 1;
        // Samples are filled byte by byte, so 16 bits also stop at 255 here; at 4 bits the largest
        // value is 15.
        const int largest = (1 << std::min(depth, 8)) - 1;
        std::vector<png_byte> samples(kWidth * kHeight * channels * sampleBytes);
        for (png_byte& sample : samples) sample = random() & largest;
        // One step is one pixel. At 16 bits the index meets the high byte of each sample, the only
        // one that counts for the expected colour.
        for (size_t at = 0; at < samples.size(); at += channels * sampleBytes) {
            const int alpha = hasAlpha ? samples[at + (channels - 1) * sampleBytes] : 255;
            for (int color = 0; color < 3; ++color) {
                // Gray has a single colour channel, which is used for red, green and blue alike.
                const int value = samples[at + (channels >= 3 ? color : 0) * sampleBytes];
                const png_color entry = palette[value];
                const int level = colorType == PNG_COLOR_TYPE_PALETTE
                                      ? std::array{entry.red, entry.green, entry.blue}[color]
                                      : value * 255 / largest;
                // Alpha mixes the colour with the background: level 100 with alpha 51 over 200
                // gives (100 * 51 + 200 * 204) / 255 = 180. Without an alpha channel, alpha is 255
                // and the level stays.
                pixels.push_back((level * alpha + ground * (255 - alpha)) / 255);
            }
        }
        png_bytep rows[kHeight];
        for (int y = 0; y < kHeight; ++y) rows[y] = &samples[y * samples.size() / kHeight];
        // A small buffer makes libpng spread the data over many IDAT chunks of at most 64 bytes.
        // UseFullWindow relies on this limit, as it reads only the lowest byte of a chunk's
        // length.
        png_set_compression_buffer_size(png, 64);
        png_write_info(png, info);
        png_set_packing(png);
        png_write_image(png, rows);
        png_write_end(png, info);
        png_destroy_write_struct(&png, &info);
        UseFullWindow();
    }

    /// libpng declares a small window for a small image.
    void UseFullWindow() {
        const size_t type = file.find("IDAT");
        const size_t size = uint8_t(file[type - 1]);
        // The first two data bytes are the zlib header, and 78 9C declares a window of 32K. The
        // compressed data stay valid, since a larger window allows every distance that a smaller
        // one does. The 12 bytes beside the data are length, type and CRC, which Chunk makes anew.
        file.replace(type - 4, size + 12, Chunk("IDAT", "\x78\x9C" + file.substr(type + 6, size - 2)));
    }

    std::string file;
    RgbPixels pixels;
};

// Gives no pixels when libpng fails or merely warns, so a comparison with a real image then fails
// too.
RgbPixels DecodedByLibpng(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    image.format = PNG_FORMAT_RGB;
    RgbPixels pixels(PNG_IMAGE_SIZE(image));
    const bool clean = png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) && !image.warning_or_error;
    return clean ? pixels : RgbPixels{};
}

TEST_P(Png, ReadsEveryPixelFormatFilterAndInterlacing) {
    const std::pair<int, std::vector<int>> formats[] = {{PNG_COLOR_TYPE_GRAY, {1, 2, 4, 8, 16}},
                                                        {PNG_COLOR_TYPE_PALETTE, {1, 2, 4, 8}},
                                                        {PNG_COLOR_TYPE_RGB, {8, 16}},
                                                        {PNG_COLOR_TYPE_GRAY_ALPHA, {8, 16}},
                                                        {PNG_COLOR_TYPE_RGB_ALPHA, {8, 16}}};
    for (const auto& [colorType, depths] : formats)
        for (int depth : depths)
            for (int interlace : {PNG_INTERLACE_NONE, PNG_INTERLACE_ADAM7})
                for (int filter : {PNG_FILTER_NONE, PNG_FILTER_SUB, PNG_FILTER_UP, PNG_FILTER_AVG, PNG_FILTER_PAETH}) {
                    const Specimen specimen(colorType, depth, interlace, filter);
                    const RgbPage page = Read(specimen.file);
                    // Comparing with == inside ASSERT_TRUE keeps a failure to one line instead of
                    // printing thousands of pixel bytes.
                    ASSERT_TRUE(page.pixels == specimen.pixels)
                        << "type " << colorType << ", depth " << depth << ", interlace " << interlace << ", filter "
                        << filter << ": " << page.result;
                    // Only images of 1 bit may come back as 1 bit a pixel; a deeper image must not
                    // be reduced.
                    EXPECT_EQ(page.header.bitsPerPixel == 1, depth == 1);
                }
}

TEST_P(Png, InflatesEveryKindOfBlockHoweverItIsCutIntoChunks) {
    // Repeats of every short period, long matches and rare bytes, and more than the inflater's buffer holds.
    constexpr int kWidth = 700, kHeight = 500;
    std::mt19937 random(1);
    std::string rows;
    RgbPixels expected;
    for (int y = 0; y < kHeight; ++y) {
        rows += '\0';
        // Every third row is random throughout. The others repeat their first 1 to 40 bytes: row 1
        // has period 2, so its bytes from the third on copy the one two places back.
        const int period = y % 3 ? 1 + y % 40 : kWidth;
        for (int x = 0; x < kWidth; ++x) {
            // The count of trailing zero bits halves in frequency with each step, so bytes 0 and 1
            // are common and higher ones ever rarer, which calls for Huffman codes of very
            // different lengths.
            rows += x < period ? char(std::countr_zero(random()) * 9 + random() % 2) : rows[rows.size() - period];
            expected.insert(expected.end(), 3, rows.back());
        }
    }
    // The cases are stored blocks, dynamic codes cut after every byte, the same stream in one
    // chunk, fixed codes, and codes without matches. Chunks of one byte put a cut inside every
    // field that is longer.
    const std::pair<std::string, size_t> cases[] = {{Deflated(rows, 0), 1000},
                                                    {Deflated(rows, 9), 1},
                                                    {Deflated(rows, 9), 1 << 20},
                                                    {Deflated(rows, 6, Z_FIXED), 23},
                                                    {Deflated(rows, 6, Z_HUFFMAN_ONLY), 8192}};
    for (const auto& [stream, chunkSize] : cases) {
        // Empty IDAT chunks before and after the data must be passed over and not taken for the
        // end.
        std::string file = Start(kWidth, kHeight, 8, 0) + Chunk("IDAT");
        for (size_t at = 0; at < stream.size(); at += chunkSize) file += Chunk("IDAT", stream.substr(at, chunkSize));
        EXPECT_TRUE(Read(file + Chunk("IDAT") + kEnd).pixels == expected) << chunkSize;
    }
}

TEST_P(Png, DamageGivesItsCodeAndText) {
    const std::string gray = Start(2, 1, 8, 0), stream = Deflated("\0ab"s), data = Chunk("IDAT", stream);
    const std::string resolution = Chunk("pHYs", BigEndian(11811) + BigEndian(11811) + "\1");
    const std::string palette = Start(2, 1, 8, 3);
    // A window of 64K, which the format does not have, with the check bits that make the header whole.
    const std::string largerWindow = "\x88\x1C" + stream.substr(2);
    // The checksum is stored last. The bytes 0, 'a' and 'b' give it a low half of 1 + 0 + 97 + 98
    // = 196, so its last byte is 0xC4 and the question mark does change it.
    const std::string wrongChecksum = stream.substr(0, stream.size() - 1) + "?";
    std::string wrongCrc = Chunk("zzZz", "x");
    // Flipping one bit is sure to make the CRC wrong. The chunk is of an unknown, optional type,
    // so even chunks that are not used have their CRC checked.
    wrongCrc.back() ^= 1;
    const auto withStream = [&](const std::string& bytes) { return gray + Chunk("IDAT", bytes) + kEnd; };
    // A null text means that the last error is not compared. The first case has an unknown chunk
    // and no IEND and must still be read.
    const struct {
        std::string file;
        int result;
        const char* text;
    } cases[] = {
        {gray + Chunk("ZZZZ") + data, TAV_OK, nullptr},
        {"\x88" + gray.substr(1), 3, "Not a PNG file"},
        {gray.substr(0, 8) + data + kEnd, 3, "Missing IHDR block"},
        {gray + wrongCrc + data + kEnd, 3, "Invalid CRC"},
        {gray + BigEndian(INT32_MAX) + "IDAT", 3, "Premature End-Of-File"},
        {Start(2, 1, 8, 0, 2) + data, 3, "Invalid Compression Method"},
        {Start(2, 1, 4, 2) + data, 3, "Invalid Bit Depth for Color Type"},
        {palette + Chunk("tRNS", "\0\0"s) + data, 3, "tRNS chunk must occur after PLTE chunk"},
        {gray + kEnd, 521, "Image Contains no Pixel Data"},
        {Start(2, 1, 8, 3) + data, 521, "PLTE block must occur before IDAT"},
        {gray + data + Chunk("zzZz") + data, 521, "Image Contains Multiple Data Segments"},
        {withStream(stream.substr(0, 3)), 521, "IDAT Block Expected"},
        {withStream(largerWindow), 521, "Invalid Compression Window"},
        {withStream(Deflated("\0a"s)), 521, "Premature End-Of-File"},
        {withStream(Deflated("\0abc"s)), 521, "Missing End Marker"},
        {withStream(Deflated("\5ab"s)), 521, "Invalid Filter Method"},
        {withStream(wrongChecksum), 521, "Invalid Adler-32 Checksum"},
        {withStream("\x78\x9C\x01\x03\0\0\0...."s), 521, "Invalid Literal Count"},
        {withStream("\x78\x9C\x05\x00\x02\x24\0\0\0\0"s), 521, "Length Command Out of Range"},
        {Start(40000, 40000, 8, 0) + data + kEnd, 521, "Premature End-Of-File"},
    };
    // A page whose data are too short is refused before its bitmap is made.
    HIMG image = nullptr;
    // The header asks for 1.6 billion pixels, as in the last case above, but ImfLoadPage shows
    // whether a bitmap was made.
    const std::string tooShort = folder_.Write("short", Start(40000, 40000, 8, 0) + data + kEnd);
    EXPECT_EQ(ImfLoadPage(tooShort.c_str(), 0, &image), TAV_ERR_IMF_READ);
    EXPECT_EQ(image, nullptr);
    for (const auto& each : cases) {
        SCOPED_TRACE(&each - cases);
        EXPECT_EQ(Read(each.file).result, each.result);
        // The buffer is zeroed and its last byte kept out of the call, so the text ends with a
        // zero in any case.
        char text[100] = {};
        TavGetLastError(nullptr, text, sizeof text - 1);
        if (each.text) {
            EXPECT_STREQ(text, each.text);
        }
    }
    // A whole page keeps the code and the text of its first failure, whatever the end of its conversion records.
    const std::string window = folder_.Write("window", withStream(largerWindow));
    EXPECT_EQ(ImfLoadPage(window.c_str(), 0, &image), TAV_ERR_IMF_CODEC);
    char text[100] = {};
    EXPECT_EQ(TavGetLastError(nullptr, text, sizeof text - 1), TAV_ERR_IMF_CODEC);
    EXPECT_STREQ(text, "Invalid Compression Window");
    // A load that fails within the data may still hand over a bitmap, which has to be owned here
    // to be released.
    const ImagePtr partly(image ? CImage::CheckHandle(image) : nullptr);
}

// Streams of every window that the format has, as encoders choose for small images, a stream whose data end in a
// flushed block, and gray and colour images that name a transparent value.
TEST_P(Png, ValidFilesOfEveryWindowAndTransparencyAreRead) {
    const std::string row = "\0ab"s;
    const RgbPage flushed =
        Read(Start(2, 1, 8, 0) + Chunk("IDAT", Deflated(row, 6, Z_DEFAULT_STRATEGY, 15, true)) + kEnd);
    EXPECT_EQ(flushed.result, TAV_OK);
    EXPECT_EQ(flushed.pixels, (RgbPixels{'a', 'a', 'a', 'b', 'b', 'b'}));
    // The values are powers of two, from a window of 256 bytes to one of 32K.
    for (int windowBits = 8; windowBits <= 15; ++windowBits) {
        SCOPED_TRACE(windowBits);
        const RgbPage read =
            Read(Start(2, 1, 8, 0) + Chunk("IDAT", Deflated(row, 6, Z_DEFAULT_STRATEGY, windowBits)) + kEnd);
        EXPECT_EQ(read.result, TAV_OK);
        EXPECT_EQ(read.pixels, (RgbPixels{'a', 'a', 'a', 'b', 'b', 'b'}));
    }
    // The transparent value is the colour of the first pixel, given in 16 bits a sample, and yet
    // the expected pixels keep that colour: tRNS is accepted but does not change the picture.
    const struct {
        std::string header;
        std::string transparent;
        std::string row;
        RgbPixels pixels;
    } cases[] = {
        {Start(2, 1, 8, 0), "\0a"s, row, {'a', 'a', 'a', 'b', 'b', 'b'}},
        {Start(1, 1, 8, 2), "\0a\0b\0c"s, "\0abc"s, {'a', 'b', 'c'}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(&each - cases);
        const RgbPage read =
            Read(each.header + Chunk("tRNS", each.transparent) + Chunk("IDAT", Deflated(each.row)) + kEnd);
        EXPECT_EQ(read.result, TAV_OK);
        EXPECT_EQ(read.pixels, each.pixels);
    }
}

TEST_P(Png, APaletteOfOneColourMakesPaperOrInk) {
    // The row 0x0F has four pixels of entry 0 and four of entry 1, which a palette of one colour
    // lacks. All eight must come out alike: black for blue, white for cyan.
    const std::string pixels = Chunk("IDAT", Deflated("\0\x0F"s)) + kEnd;
    EXPECT_EQ(Read(Start(8, 1, 1, 3) + Chunk("PLTE", "\0\0\xFF"s) + pixels).pixels, RgbPixels(24, 0));
    EXPECT_EQ(Read(Start(8, 1, 1, 3) + Chunk("PLTE", "\0\xFF\xFF"s) + pixels).pixels, RgbPixels(24, 255));
}

TEST_P(Png, ImplausibleResolutionsBecome300) {
    // 3000 pixels per metre are 76 dpi, which gives way to 300, while 23622 are 600 and stay, so
    // each direction is judged by itself. The unit byte 0 means unknown, but the values are still
    // taken per metre.
    const std::string resolution = Chunk("pHYs", BigEndian(3000) + BigEndian(23622) + "\0"s);
    const SIZE dpi = Read(Start(1, 1, 8, 0) + resolution + Chunk("IDAT", Deflated("\0a"s))).header.dpi;
    EXPECT_EQ(std::pair(dpi.cx, dpi.cy), std::pair(300, 600));
}

TEST_P(Png, WritesWhatLibpngAndTheReaderDecode) {
    TestPage text({1201, 700}, 300);
    text.Columns({50, 50, 1150, 650}, 1, Prose(60));
    // The sizes run from a single pixel to rows that end within a byte, at each depth the writer
    // is given; the text pages add long runs of white that compress well.
    const ImagePtr images[] = {NoiseImage({1, 1}, 1),
                               NoiseImage({2551, 9}, 1),
                               NoiseImage({17, 5}, 4),
                               NoiseImage({17, 5}, 8, NoisePalette::kShuffledGray),
                               NoiseImage({17, 5}, 8, NoisePalette::kColors),
                               NoiseImage({301, 200}, 24),
                               ToImage(text, 1),
                               ToImage(text, 8)};
    for (const ImagePtr& image : images) {
        SCOPED_TRACE(&image - images);
        const std::string path = Saved(*image, FF_PNG);
        const RgbPage page = ReadRgbPage(path);
        EXPECT_TRUE(DecodedByLibpng(path) == RgbPixelsOf(*image));
        EXPECT_TRUE(page.pixels == RgbPixelsOf(*image));
        // PNG holds whole pixels per metre: 300 dpi become 11811, which is 299.9994 dpi, so the
        // way back has to round.
        EXPECT_EQ(page.header.dpi.cx, image->XResolution());
        // The search is for the whole chunk with its length and CRC, and a zero byte parts the
        // keyword from the text.
        EXPECT_TRUE(ReadFileText(path).find(Chunk("tEXt", "Software\0none"s)) != std::string::npos);
    }
}

TEST_P(Png, AFullDiskIsReported) {
    // Opening /dev/full succeeds, so the error has to come from the writing and still name the
    // file.
    EXPECT_EQ(ImfSave("/dev/full", FF_PNG, NoiseImage({17, 5}, 8)->Handle(), false), TAV_ERR_DISK_FULL);
    EXPECT_EQ(LastErrorText(), "/dev/full");
}

}  // namespace
}  // namespace tav::test
