/*
 * Checks how bilevel images are stored in packed form and how lines are read and written around
 * that. Lines go through PackBits and a small decoder; whole images are filled, packed and
 * compared byte for byte through a lock, which unpacks them. Further tests cover which images stay
 * unpacked, access from several threads, a reader whose image is unpacked midway, and a writer
 * that takes several colour layouts.
 */
#include <cstring>
#include <thread>

#include "image/text_scene.h"
#include "image/storage/pack_bits.h"
#include "support/started_library.h"

namespace tav::test {
namespace {

using Bytes = std::vector<BYTE>;
constexpr SIZE kDpi = {300, 300};

// Makes the line reading functions public, so that a test can call them directly.
class OpenImage : public CImage {
public:
    using CImage::CImage;
    using CImage::ReadLines, CImage::SkipLines, CImage::StartReadLines, CImage::StopReadLines;
};

// The buffer has the worst-case size while packing and is then cut to the length that PackBitsLine
// returns.
Bytes Packed(const Bytes& line) {
    Bytes packed(MaxPackedSize(line.size()));
    packed.resize(PackBitsLine(line.data(), packed.data(), line.size()));
    return packed;
}

// A negative control byte repeats the next byte 1 - control times; any other copies control + 1
// bytes. So 0x81, which is -127, stands for 128 copies. The at() calls throw when a code runs past
// the end of the packed data.
Bytes Decoded(const Bytes& packed) {
    Bytes line;
    for (std::size_t i = 0; i < packed.size();) {
        const int control = static_cast<int8_t>(packed[i++]);
        if (control < 0) line.insert(line.end(), 1 - control, packed.at(i++));
        for (int n = 0; n <= control; ++n) line.push_back(packed.at(i++));
    }
    return line;
}

/// White, with bytes of noise in the lines from `firstNoisy` on: `share` of them in 100.
Bytes Noise(int lineSize, int height, int firstNoisy, unsigned share, std::mt19937& random) {
    Bytes bytes(lineSize * height);
    for (std::size_t i = firstNoisy * lineSize; i < bytes.size(); ++i)
        if (random() % 100 < share) bytes[i] = random();
    return bytes;
}

/// Lines of typeset text.
Bytes Text(int lineSize, int height) {
    const PixelGrid ink = TextInk({8 * lineSize, height});
    Bytes bytes(lineSize * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < 8 * lineSize; ++x) bytes[y * lineSize + x / 8] |= ink[y][x] << (7 - x % 8);
    }
    return bytes;
}

// Copies over the whole bitmap at once, so lineSize must be the image's own padded line size, a
// multiple of 4, and bytes must hold whole lines. The temporary lock lives until the copy is done.
void Fill(CImage& image, int lineSize, const Bytes& bytes) {
    ASSERT_TRUE(image.Create({8 * lineSize, static_cast<int>(bytes.size()) / lineSize}, kDpi, 1));
    std::ranges::copy(bytes, LockedBitmap(image).Bits());
}

// The sizes are compared first, so that memcmp never reads past the shorter buffer. The lock
// unpacks a packed image, so IsCompressed has to be asked before this call.
bool Holds(CImage& image, const Bytes& bytes) {
    const LockedBitmap bitmap(image);
    return bitmap && image.Height() * image.LineSize() == std::ssize(bytes) &&
           std::memcmp(bitmap.Bits(), bytes.data(), bytes.size()) == 0;
}

TEST(PackBits, WritesTheStandardCodesWithinItsWorstCase) {
    // A run code covers at most 128 bytes, so 200 zeros need two: 128 and 72.
    EXPECT_EQ(Packed(Bytes(200, 0)), (Bytes{0x81, 0, 0xB9, 0}));
    EXPECT_EQ(Packed({1, 2}), (Bytes{1, 1, 2}));
    EXPECT_EQ(Packed({1, 1, 1, 2, 3}), (Bytes{0xFE, 1, 1, 2, 3}));

    std::mt19937 random(3);
    Bytes runless;
    for (int size = 1; size <= 700; ++size) {
        // Neighbouring bytes always differ, which leaves no run to pack. Together with noise of
        // growing density, the sizes up to 700 cross the 128-byte limit of a code several times.
        runless.push_back(size);
        for (const Bytes& line : {runless, Noise(size, 1, 0, size % 100, random)})
            ASSERT_EQ(Decoded(Packed(line)), line) << size;
    }
    runless.resize(508);
    EXPECT_EQ(Packed(runless).size(), 513u);
}

TEST(Packing, KeepsThePixelsWhateverTheyAre) {
    // Lines of 32 bytes and 256 lines are enough for packing; one line fewer, or 28 bytes a line,
    // is not. An image that stays unpacked must still hold its pixels.
    const struct {
        int lineSize, height, firstNoisy;
        unsigned share;
        bool packs;
    } cases[] = {{508, 300, 0, 10, true}, {508, 300, 6, 100, true},  {636, 257, 128, 100, true},
                 {32, 256, 0, 0, true},   {508, 300, 1, 100, false},  // runs out of room after 100 lines
                 {32, 255, 0, 0, false},  {28, 256, 0, 0, false}};
    std::mt19937 random(4);
    for (const auto& c : cases) {
        const Bytes bytes = Noise(c.lineSize, c.height, c.firstNoisy, c.share, random);
        CImage image;
        Fill(image, c.lineSize, bytes);
        image.Compress();
        EXPECT_EQ(image.IsCompressed(), c.packs) << c.lineSize << ' ' << c.firstNoisy;
        EXPECT_TRUE(Holds(image, bytes)) << c.lineSize << ' ' << c.firstNoisy;
    }
}

TEST(Packing, SparesLockedImagesAndTheTenMostRecentlyUsed) {
    std::vector<std::unique_ptr<CImage>> images;
    // Images of 256 x 256 are just large enough to be packed. Creating twelve leaves the last ten
    // unpacked and packs the first two.
    for (int i = 0; i < 12; ++i) {
        images.emplace_back(ImageNew(1));
        images.back()->Create({256, 256}, kDpi, 1);
    }
    EXPECT_TRUE(images[0]->IsCompressed() && images[1]->IsCompressed() && !images[2]->IsCompressed());
    // The address of a line is refused without a lock, even though this image is not packed.
    EXPECT_EQ(FailureOf(images[5]->GetLineAddress(0)), TAV_ERR_IMG_LOCKED);

    // The lock unpacks the oldest image, which must not cause image 2 to be packed in exchange,
    // and it keeps the image from being packed again.
    const LockedBitmap first(*images[0]);
    EXPECT_FALSE(images[0]->IsCompressed() || images[2]->IsCompressed());
    EXPECT_EQ(FailureOf(images[0]->Compress()), TAV_ERR_IMG_LOCKED);
}

TEST(Packing, FourThreadsShareThirtyImages) {
    const StartedLibrary library;
    std::mt19937 random(5);
    std::vector<std::unique_ptr<CImage>> images;
    std::vector<Bytes> contents;
    // Thirty images are more than the ten that stay unpacked, so the threads keep packing and
    // unpacking them while they compare.
    for (int i = 0; i < 30; ++i) {
        const int lineSize = i % 2 ? 508 : 636;
        contents.push_back(i % 4 == 3 ? Text(lineSize, 256 + i) : Noise(lineSize, 256 + i, i % 7, i % 3 * 50, random));
        images.emplace_back(ImageNew(1));
        Fill(*images.back(), lineSize, contents.back());
    }
    // Declared after the images and contents, so the threads are joined before the data they refer
    // to is destroyed. Each thread has its own generator and takes its seed by value.
    std::vector<std::jthread> threads;
    for (int seed = 0; seed < 4; ++seed) {
        threads.emplace_back([&, seed] {
            std::mt19937 picks(seed);
            for (int round = 0; round < 60; ++round) {
                const int i = picks() % images.size();
                EXPECT_TRUE(Holds(*images[i], contents[i]));
            }
        });
    }
}

TEST(LineReader, GoesOnWhenTheImageIsUnpackedUnderIt) {
    std::mt19937 random(6);
    const Bytes bytes = Noise(40, 300, 0, 20, random);
    OpenImage image;
    Fill(image, 40, bytes);
    image.Compress();
    CImage::LineReader* const reader = image.StartReadLines(13);
    const auto reads = [&](int y) {
        Bytes lines(2 * 40);
        return image.ReadLines(reader, 2, lines.data()) && std::equal(lines.begin(), lines.end(), &bytes[y * 40]);
    };
    // The position moves with each call: 13 + 2 + 100 = 115, then 117. Reading leaves the image
    // packed, and after Decompress the same reader must find its place in the plain bitmap.
    EXPECT_TRUE(reads(13));
    image.SkipLines(reader, 100);
    EXPECT_TRUE(reads(115) && image.IsCompressed());
    image.Decompress();
    EXPECT_TRUE(reads(117));
    EXPECT_EQ(FailureOf(image.Compress()), TAV_ERR_IMG_LOCKED);
    EXPECT_EQ(FailureOf(image.SkipLines(reader, 182)), TAV_ERR_ARGUMENT);
    image.StopReadLines(reader);
}

TEST(LineWriter, PacksLinesThatAreShorterThanTheirPaddingAndMoreThanExpected) {
    std::mt19937 random(7);
    for (const unsigned share : {10, 100}) {
        CImage image;
        // The writer is told 10 lines but gets 1200, so the image has to grow. A line brings 309
        // bytes and takes 312, and the three bytes of padding must come out as zeros.
        CImage::LineWriter* const writer = image.StartWrite({8 * 309, 10}, kDpi, 1, true);
        Bytes expected;
        for (int y = 0; y < 1200; ++y) {
            const Bytes line = Noise(309, 1, 0, share, random);
            ASSERT_EQ(image.LineWrite(writer, line.data()), 312);
            expected.insert(expected.end(), line.begin(), line.end());
            expected.resize(expected.size() + 3);
        }
        // While the writer is open the bitmap cannot be locked; the contents can be compared after
        // StopWrite.
        EXPECT_EQ(FailureOf(image.LockBitmap()), TAV_ERR_IMG_LOCKED);
        image.StopWrite(writer);
        EXPECT_TRUE(image.IsCompressed());
        EXPECT_TRUE(Holds(image, expected));
    }
}

TEST(LineWriter, JoinsEveryColourLayout) {
    // Two lines: red and white, then (1, 2, 3) and black.
    const std::vector<Bytes> rgb = {{255, 0, 0, 255, 255, 255}, {1, 2, 3, 0, 0, 0}};
    const std::vector<Bytes> bgr = {{0, 0, 255, 255, 255, 255}, {3, 2, 1, 0, 0, 0}};
    // By line, the red, green and blue parts of one line follow each other. As whole planes, both
    // red lines come first, then both green and both blue ones.
    const std::vector<Bytes> byLine = {{255, 255}, {0, 255}, {0, 255}, {1, 0}, {2, 0}, {3, 0}};
    const std::vector<Bytes> planes = {{255, 255}, {1, 0}, {0, 255}, {2, 0}, {0, 255}, {3, 0}};
    const struct {
        LineLayout layout;
        const std::vector<Bytes>& lines;
        // Together the weights give white 256 * 255 >> 8 = 255. Rounded one by one they give 76 +
        // 149 + 28 = 253.
        int white;  // each plane is rounded on its own
    } cases[] = {{LINES_RGB, rgb, 255},
                 {LINES_BGR, bgr, 255},
                 {LINES_PLANES_BY_LINE, byLine, 253},
                 {LINES_WHOLE_PLANES, planes, 253}};
    for (const auto& c : cases) {
        for (const bool gray : {false, true}) {
            CImage image;
            auto* const writer = image.StartWrite({2, 2}, kDpi, gray ? 8 : 24, 0, c.layout, gray, 77, 150, 29);
            for (const Bytes& line : c.lines) image.LineWrite(writer, line.data());
            if (c.layout == LINES_WHOLE_PLANES) {
                // Three planes of two lines make six lines, so a seventh is refused.
                EXPECT_EQ(FailureOf(image.LineWrite(writer, planes[0].data())), TAV_ERR_ARGUMENT);
            }
            image.StopWrite(writer);
            // Red gives 77 * 255 >> 8 = 76, and (1, 2, 3) gives 464 >> 8 = 1. Rounded by plane,
            // the latter is 0 + 1 + 0, the same value.
            EXPECT_EQ(GridOf(image),
                      (gray ? PixelGrid{{76, c.white}, {1, 0}} : PixelGrid{{0xFF0000, 0xFFFFFF}, {0x010203, 0}}));
            EXPECT_EQ(image.GetLockCounter(), 0);
        }
    }
}

}  // namespace
}  // namespace tav::test
