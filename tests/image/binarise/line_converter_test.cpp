/*
 * Feeds images line by line through StartConv, LineConv and StopConv and compares the result with
 * models, whole-page functions and hand-worked pixels. Stream bundles the settings and runs the
 * three calls in order. AdaptiveModel recomputes the adaptive threshold for a whole page: a level
 * for each cell of 64 by 64 pixels, repairs to cells without contrast, smoothing, then blending
 * between cells. The converter must match it pixel for pixel, so the integer rounding in the model
 * is part of the expectation. The last tests cover ImgConvert2BW on complete images.
 */
#include <tav/binarise.hpp>
#include <tav/enlarge.hpp>

#include "image/text_scene.h"

namespace tav::test {
namespace {

using Lines = std::vector<std::vector<BYTE>>;

// The tests fill this by position, so the order of the fields matters. The defaults describe an
// 8-bit gray stream at 300 dpi without enlargement.
struct Stream {
    SIZE size;
    WORD depth = 8;
    int flags = 0;
    tagIMG_CONVERSION conversion = IMG_CONVERSION_AUTO;
    tagIMG_RESENH enhancement = IMG_RESENH_NO;
    int dpi = 300;
    const BYTE* palette = nullptr;
    bool progress = false;

    tagTAVERR Convert(const Lines& lines, CImage& output) const {
        void* converter = nullptr;
        const tagTAVERR refusal =
            StartConv(size, depth, {dpi, dpi}, flags, conversion, 128, 50, enhancement, palette, progress, &converter);
        // A refused start returns at once, without lines or StopConv. Later errors, such as one
        // line too many, come out of StopConv.
        if (refusal) return refusal;
        for (const auto& line : lines) LineConv(converter, line.data());
        return StopConv(converter, &output);
    }

    PixelGrid Result(const Lines& lines) const {
        CImage output;
        EXPECT_EQ(Convert(lines, output), TAV_OK);
        return GridOf(output);
    }
};

Lines LinesOf(const PixelGrid& gray) {
    Lines lines;
    for (const auto& row : gray) lines.emplace_back(row.begin(), row.end());
    return lines;
}

/// The adaptive conversion with its default settings, worked out for the whole page at once.
class AdaptiveModel {
public:
    // Keeps a reference, so the grid must outlive the model. Partial cells count as whole ones: a
    // width of 331 gives (331 + 63) / 64 = 6 cells.
    explicit AdaptiveModel(const PixelGrid& gray)
        : gray_(gray),
          width_(gray[0].size()),
          height_(gray.size()),
          across_((width_ + 63) / 64),
          down_((height_ + 63) / 64) {
        // Rows must be built from top to bottom, because FilledRow looks at the last one stored.
        // Two extra rows repeat the last real one: SmoothedRow reads one row below its own, and
        // ThresholdAt blends the lower half of the last cells with row down_.
        for (int row = 0; row <= down_ + 1; ++row) filled_.push_back(FilledRow(std::min(row, down_ - 1)));
        for (int row = 0; row <= down_; ++row) final_.push_back(SmoothedRow(row));
    }

    int ThresholdAt(int x, int y) const {
        constexpr int kNeighbourShare[] = {3, 2, 1, 0, 0, 1, 2, 3};
        const auto mix = [&](int position, int last, auto valueOf) {
            // A cell has eight steps of 8 pixels. The first three lean on the cell before, the
            // last three on the cell after, and the middle two use their own level alone.
            const int cell = position / 64, step = position % 64 / 8;
            const int neighbour = std::clamp(step < 4 ? cell - 1 : cell + 1, 0, last);
            // Shares are in sevenths. At the first step, a neighbour of 100 and an own level of
            // 170 give (3 * 100 + 4 * 170) / 7 = 140. Division truncates, so blending across first
            // and then down is part of the result.
            return (kNeighbourShare[step] * valueOf(neighbour) + (7 - kNeighbourShare[step]) * valueOf(cell)) / 7;
        };
        // At least 1, so that a pixel of 0 is black everywhere.
        return std::max(
            1, mix(y, down_, [&](int row) { return mix(x, across_ - 1, [&](int i) { return final_[row][i]; }); }));
    }

private:
    /// -1 without contrast.
    int CellLevel(int column, int row) const {
        // Works on the darkest pixel of each 4 by 4 block, which gives 256 values for a full cell
        // and lets thin strokes weigh more.
        std::vector<int> minima;
        for (int y = row * 64; y < std::min(row * 64 + 64, height_); y += 4) {
            for (int x = column * 64; x < std::min(column * 64 + 64, width_); x += 4) {
                int darkest = 255;
                // The index walks the 16 pixels of a block. At the right and lower edges of the
                // page the last column or row is repeated.
                for (int i = 0; i < 16; ++i) {
                    darkest =
                        std::min(darkest, gray_[std::min(y + i / 4, height_ - 1)][std::min(x + i % 4, width_ - 1)]);
                }
                minima.push_back(darkest);
            }
        }
        int level = 128, dark = 0, light = 0;
        // Moves the level to the middle of the two means, ten times. Values of 20 and 120 settle
        // at (20 + 120 + 1) / 2 = 70. An empty side uses the level itself as its mean, so a cell
        // of plain 200 climbs from 128 over 164 and 182 to 200, where both means agree and the
        // spread is 0.
        for (int i = 0; i < 10; ++i) {
            int count[2] = {}, sum[2] = {};
            for (const int value : minima) ++count[value > level], sum[value > level] += value;
            dark = count[0] ? sum[0] / count[0] : level;
            light = count[1] ? sum[1] / count[1] : level;
            level = (dark + light + 1) / 2;
        }
        const int all = minima.size(), below = std::ranges::count_if(minima, [&](int value) { return value <= level; });
        // Share below times share above times the squared distance of the means. Even halves 100
        // apart give 2500 and pass the limit of 200, while halves 20 apart give 100 and count as
        // having no contrast.
        int spread = below * (light - dark) * (light - dark);
        if (below < all) spread = (all - below) * (spread / all);
        return spread / all > 200 ? level : -1;
    }

    // A cell without contrast takes the lower of the nearest levels to its left and right, so -1,
    // 90, -1, 120 becomes 90, 90, 90, 120. The value 256 marks a side where none was found. A row
    // with no level at all takes the mean of the row before, or 128 at the top.
    std::vector<int> FilledRow(int row) const {
        std::vector<int> found, filled;
        for (int i = 0; i < across_; ++i) found.push_back(CellLevel(i, row));
        const int meanBefore =
            filled_.empty() ? 128 : std::reduce(filled_.back().begin(), filled_.back().end()) / across_;
        for (int i = 0; i < across_; ++i) {
            int left = i, right = i;
            while (left >= 0 && found[left] < 0) --left;
            while (right < across_ && found[right] < 0) ++right;
            const int nearest = std::min(left < 0 ? 256 : found[left], right == across_ ? 256 : found[right]);
            filled.push_back(nearest == 256 ? meanBefore : nearest);
        }
        return filled;
    }

    std::vector<int> SmoothedRow(int row) const {
        // Lowers a level that stands more than 10 above the average of its neighbours to the
        // smaller of them, and leaves dips alone. Between 100 and 110, a level of 120 drops to 100
        // but 115 stays.
        const auto flatten = [](int a, int b, int c) { return 2 * b - a - c > 20 ? std::min(a, c) : b; };
        std::vector<int> down;
        for (int i = 0; i < across_; ++i) {
            down.push_back(flatten(filled_[std::max(row - 1, 0)][i], filled_[row][i], filled_[row + 1][i]));
        }
        std::vector<int> smoothed = down;
        // Reads from down and not from smoothed, so a flattened cell does not influence the next
        // one. The first and last columns keep their vertical result.
        for (int i = 1; i + 1 < across_; ++i) smoothed[i] = flatten(down[i - 1], down[i], down[i + 1]);
        return smoothed;
    }

    const PixelGrid& gray_;
    // Members are initialised in this order, and across_ and down_ are computed from width_ and
    // height_.
    int width_, height_, across_, down_;
    PixelGrid filled_, final_;
};

/// Cells of unrelated shades, some with print and some without, so that every repair has work to do.
PixelGrid Patchwork(SIZE size, std::mt19937& random) {
    // One shade from 0 to 127 for each cell, enough for pages up to 512 pixels a side.
    const PixelGrid paper = RandomGrid({8, 8}, 7, random);
    return MakeGrid(size, [&](int x, int y) {
        const int shade = paper[y / 64][x / 64];
        // The second row of cells never has print, so a whole row lacks contrast. Elsewhere,
        // shades divisible by 3 stay blank and the others get stripes 8 pixels wide.
        const bool isInk = shade % 3 != 0 && y / 64 != 1 && x / 8 % 2 == 0;
        return isInk ? random() % (20 + shade) : 110 + shade + random() % 16;
    });
}

TEST(LineConverter, AdaptiveStreamEqualsAWholePageModelAtAnyHeight) {
    std::mt19937 random(1);
    // Heights just below, at and just above the cell borders, where the last row is partial, full
    // or newly begun.
    for (const int height : {1, 63, 64, 65, 128, 192, 193, 256, 330, 450}) {
        const SIZE size = {331, height};
        const PixelGrid gray = Patchwork(size, random);
        const AdaptiveModel model(gray);
        const PixelGrid expected = MakeGrid(size, [&](int x, int y) { return gray[y][x] < model.ThresholdAt(x, y); });
        EXPECT_TRUE(Stream{size}.Result(LinesOf(gray)) == expected) << height;
        // A height of 0 leaves the number of lines open, and the lines that arrive must decide it.
        EXPECT_TRUE((Stream{{size.cx, 0}}.Result(LinesOf(gray))) == expected) << height;

        CImage image, whole;
        Paint(image, gray, 8);
        ASSERT_TRUE(ImageCutAuto(&whole, &image, 50));
        EXPECT_TRUE(GridOf(whole) == expected) << height;
        ASSERT_TRUE(ImageCutT(&image));
        // ImageCutT works in place and caps each pixel at its threshold: with 120, a 200 becomes
        // 120 and a 90 stays.
        EXPECT_TRUE(GridOf(image) ==
                    MakeGrid(size, [&](int x, int y) { return std::min(gray[y][x], model.ThresholdAt(x, y)); }));
    }
}

TEST(LineConverter, InterlacedLinesEqualPlainOnesAndNoMoreAreTaken) {
    std::mt19937 random(2);
    for (int height = 1; height <= 9; ++height) {
        const Lines plain = LinesOf(RandomGrid({21, height}, 8, random));
        Lines interlaced;
        // Four passes as first line and step. Nine lines arrive in the order 0, 8, 4, 2, 6, 1, 3,
        // 5, 7.
        for (const auto& [first, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}}) {
            for (int y = first; y < height; y += step) interlaced.push_back(plain[y]);
        }
        for (const auto conversion :
             {IMG_CONVERSION_AUTO, IMG_CONVERSION_SET, IMG_CONVERSION_NO, IMG_CONVERSION_GLOBAL}) {
            EXPECT_EQ((Stream{{21, height}, 8, CONV_INTERLACED, conversion}.Result(interlaced)),
                      (Stream{{21, height}, 8, 0, conversion}.Result(plain)));
        }
        // One line more than the declared height makes the whole conversion fail.
        interlaced.push_back(plain[0]);
        CImage output;
        EXPECT_EQ((Stream{{21, height}, 8, CONV_INTERLACED}.Convert(interlaced, output)), TAV_ERR_ARGUMENT);
    }
}

TEST(LineConverter, BringsEveryLayoutToItsWorkingForm) {
    // Entry 0 is red and entry 1 green in one palette, and both are gray in the other. As gray,
    // pure red, green and blue become 76, 149 and 28.
    BYTE colors[768] = {255, 0, 0, 0, 255, 0}, grays[768] = {9, 9, 9, 200, 200, 200};
    constexpr auto kNo = IMG_CONVERSION_NO, kGray = IMG_CONVERSION_GRAY, kSet = IMG_CONVERSION_SET;
    // Each case is two pixels wide and one line high. The expected pixels show the order of
    // nibbles, color bytes and planes: 0x78 holds 7 and then 8, and with the threshold of 128 only
    // the 7 turns black.
    const struct {
        WORD depth;
        int flags;
        tagIMG_CONVERSION conversion;
        const BYTE* palette;
        Lines lines;
        WORD outputDepth;
        std::vector<int> pixels;
    } cases[] = {
        {1, CONV_FLIP_HORIZONTAL, IMG_CONVERSION_AUTO, nullptr, {{0x80}}, 1, {0, 1}},
        {4, 0, kGray, nullptr, {{0x78}}, 4, {7, 8}},
        {4, 0, kSet, nullptr, {{0x78}}, 1, {1, 0}},
        {4, 0, kNo, colors, {{0x10}}, 8, {1, 0}},
        {4, 0, kGray, colors, {{0x10}}, 8, {149, 76}},
        {8, 0, kNo, colors, {{1, 0}}, 8, {1, 0}},
        {8, 0, kNo, grays, {{1, 0}}, 8, {200, 9}},
        {24, 0, kGray, nullptr, {{255, 0, 0, 0, 0, 255}}, 8, {76, 28}},
        {24, CONV_BGR, kGray, nullptr, {{255, 0, 0, 0, 0, 255}}, 8, {28, 76}},
        {24, CONV_BGR, kNo, nullptr, {{1, 2, 3, 4, 5, 6}}, 24, {0x030201, 0x060504}},
        {24, CONV_PLANES_BY_LINE, kNo, nullptr, {{1, 4}, {2, 5}, {3, 6}}, 24, {0x010203, 0x040506}},
        {24, CONV_WHOLE_PLANES, kSet, nullptr, {{255, 0}, {0, 255}, {0, 0}}, 1, {1, 0}},
        {32, 0, kNo, nullptr, {{9, 1, 2, 3, 9, 4, 5, 6}}, 24, {0x010203, 0x040506}},
        {32, 0, kGray, nullptr, {{9, 255, 0, 0, 9, 0, 0, 255}}, 8, {76, 28}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        CImage output;
        ASSERT_EQ(
            (Stream{{2, 1}, c.depth, c.flags, c.conversion, IMG_RESENH_NO, 300, c.palette}.Convert(c.lines, output)),
            TAV_OK);
        EXPECT_EQ(output.BitsPerPixel(), c.outputDepth);
        EXPECT_EQ(GridOf(output), PixelGrid{c.pixels});
        // The palette survives only if it has real colors and no conversion is asked for. A gray
        // palette is resolved into gray pixels.
        EXPECT_EQ(output.IsPalette(), c.palette == colors && c.conversion == kNo);
    }
}

TEST(LineConverter, EnlargesByTheResolution) {
    std::mt19937 random(3);
    for (int height = 1; height <= 8; ++height) {
        const PixelGrid gray = RandomGrid({11, height}, 8, random);
        const auto enlarged = [&](int dpi) {
            return Stream{{11, height}, 8, 0, IMG_CONVERSION_NO, IMG_RESENH_AUTO, dpi}.Result(LinesOf(gray));
        };
        // Resolutions up to 150 are doubled, 151 to 200 grow by half, and 201 stays as it is.
        EXPECT_EQ(std::ssize(enlarged(150)), 2 * height);
        // An odd height rounds down, so 5 lines become 7.
        EXPECT_EQ(std::ssize(enlarged(151)), height + height / 2);
        EXPECT_EQ(enlarged(201), gray);
        if (height < 3) continue;
        CImage image, expected;
        Paint(image, gray, 8);
        ImgDup(&expected, &image, nullptr);
        EXPECT_EQ(enlarged(150), GridOf(expected));
        Img3_2_Res(&expected, &image, nullptr);
        EXPECT_EQ(enlarged(200), GridOf(expected));
    }
}

TEST(LineConverter, RefusesWhatItCannotDo) {
    CImage output;
    EXPECT_EQ((Stream{{0, 1}}.Convert({}, output)), TAV_ERR_ARGUMENT);
    EXPECT_EQ((Stream{{1, 1}, 16}.Convert({}, output)), TAV_ERR_IMG_DEPTH);
    EXPECT_EQ((Stream{{1, 1}, 24, CONV_BGR | CONV_WHOLE_PLANES}.Convert({}, output)), TAV_ERR_ARGUMENT);
    EXPECT_EQ((Stream{{1, 1}}.Convert({}, output)), TAV_ERR_ARGUMENT) << "no line";
    EXPECT_EQ(StopConv(nullptr, &output), TAV_ERR_IMG_HANDLE);
    // Stays in force until the end of the scope, so any conversion added after this line would run
    // with the changed cell size.
    const ScopedTunable oddCells("img_bin_coarsecellsize", 20);
    EXPECT_EQ((Stream{{1, 1}}.Convert({{0}}, output)), TAV_ERR_ARGUMENT);
}

TEST(LineConverter, ReportsProgressAndCanBeCancelled) {
    struct Reports {
        int cancelAt;
        std::vector<int> seen{};
    };
    // A lambda without captures converts to the plain function pointer, so the reports travel
    // through the context argument.
    const LPCALLBACKFN2 record = [](tagPROGRESSMONITOR* progress, void* context) {
        auto& reports = *static_cast<Reports*>(context);
        reports.seen.push_back(progress->percent);
        return progress->percent == reports.cancelAt ? TAV_ERR_CANCELLED : TAV_OK;
    };
    const Stream stream = {.size = {1, 10}, .progress = true};
    CImage output;
    // No report has a percentage of -1, so the first run is never cancelled. The second stops at
    // 40 and must see no further report.
    Reports whole = {-1}, cancelled = {40};
    ImgSetCallback2(record, &whole);
    EXPECT_EQ(stream.Convert(Lines(10, {0}), output), TAV_OK);
    ImgSetCallback2(record, &cancelled);
    EXPECT_EQ(stream.Convert(Lines(10, {0}), output), TAV_ERR_CANCELLED);
    // The registered context points to a local of this test, so it must not stay in use after the
    // test ends.
    ImgSetCallback(nullptr);
    EXPECT_EQ(whole.seen, (std::vector{0, 20, 40, 60, 80, 100}));
    EXPECT_EQ(cancelled.seen, (std::vector{0, 20, 40}));
}

TEST(Convert2BW, FollowsShadeThatDefeatsAFixedThreshold) {
    const PixelGrid ink = TextInk({1200, 700});
    const PixelGrid gray = Shaded(ink);
    CImage page, output;
    Paint(page, gray, 8);
    ASSERT_EQ(ImgConvert2BW(&page, IMG_CONVERSION_AUTO, 50, 0, IMG_RESENH_NO, &output), TAV_OK);
    EXPECT_LT(PercentWrong(output, ink), 1);
    ASSERT_EQ(ImgConvert2BW(&page, IMG_CONVERSION_SET, 50, 128, IMG_RESENH_NO, &output), TAV_OK);
    EXPECT_GT(PercentWrong(output, ink), 10);
    // Besides being wrong on shaded paper, the fixed cut must be exactly gray below 128.
    EXPECT_TRUE(GridOf(output) == MakeGrid(page.Size(), [&](int x, int y) { return gray[y][x] < 128; }));
}

TEST(Convert2BW, SplitSearchesChooseAmongThreeShades) {
    const auto blackShades = [](tagIMG_CONVERSION conversion, std::array<int, 4> shades) {
        CImage page, output;
        // Four stripes of 16 columns, one per shade. Dividing the black pixels of the first line
        // by 16 gives the number of shades that turned black.
        Paint(page, MakeGrid({64, 64}, [&](int x, int) { return shades[x / 16]; }), 8);
        EXPECT_EQ(ImgConvert2BW(&page, conversion, 50, 0, IMG_RESENH_NO, &output), TAV_OK);
        return std::ranges::count(GridOf(output)[0], 1) / 16;
    };
    // The means settle at 45 and 220, so the level is 133 and two shades are black. The upward
    // search cuts above 190 and the downward one below 80.
    EXPECT_EQ(blackShades(IMG_CONVERSION_AUTO, {10, 80, 190, 250}), 2);
    EXPECT_EQ(blackShades(IMG_CONVERSION_AUTO_UPWARD, {10, 80, 190, 250}), 3);
    EXPECT_EQ(blackShades(IMG_CONVERSION_AUTO_DOWNWARD, {10, 80, 190, 250}), 1);
    // Too faint for a cell: 128 makes it all black, the global level does not.
    EXPECT_EQ(blackShades(IMG_CONVERSION_AUTO, {60, 80, 80, 80}), 4);
    // Two shades 20 apart in shares of 1/4 and 3/4 spread 75, below the limit of 200 in
    // AdaptiveModel. The global level is (60 + 1 + 80) / 2 = 70, which leaves only the 60 black.
    EXPECT_EQ(blackShades(IMG_CONVERSION_AUTO_GLOBAL, {60, 80, 80, 80}), 1);
}

TEST(Convert2BW, KeepsAPageStoredBottomUpUpright) {
    CImage page, converted, cut;
    // Only one corner is dark, so a result turned upside down cannot pass.
    Paint(page, MakeGrid({64, 64}, [](int x, int y) { return x < 32 && y < 16 ? 0 : 255; }), 8);
    page.SetFormat(IMAGE_BOTTOM_UP);
    // Read after the format change, so the expectation follows the page as it is now stored.
    const PixelGrid dark = MakeGrid(page.Size(), [&, gray = GridOf(page)](int x, int y) { return gray[y][x] < 128; });
    ASSERT_EQ(ImgConvert2BW(&page, IMG_CONVERSION_SET, 50, 128, IMG_RESENH_NO, &converted), TAV_OK);
    EXPECT_TRUE(GridOf(converted) == dark);
    ASSERT_TRUE(ImageCutAuto(&cut, &page, 50));
    EXPECT_TRUE(GridOf(cut) == dark);
}

TEST(Convert2BW, PassesOnSlopeAndEnlargement) {
    CImage page, output;
    Paint(page, {{0, 255, 255, 0}, {0, 255, 255, 0}}, 8, {200, 200});
    page.SetActSlope(7);
    ASSERT_EQ(ImgConvert2BW(&page, IMG_CONVERSION_GLOBAL, 50, 0, IMG_RESENH_AUTO, &output), TAV_OK);
    // At 200 dpi the page grows by half, from 4 by 2 to 6 by 3, and GetResEnh reports this as 150
    // percent.
    EXPECT_EQ(output.Size(), (SIZE{6, 3}));
    EXPECT_EQ(output.GetResEnh(), 150);
    EXPECT_EQ(output.GetActSlope(), 7);
    // A gray result is not black and white, so this conversion is refused. The output stays
    // bilevel and in turn serves as a source of the wrong depth.
    EXPECT_EQ(ImgConvert2BW(&page, IMG_CONVERSION_GRAY, 50, 0, IMG_RESENH_NO, &output), TAV_ERR_ARGUMENT);
    EXPECT_EQ(ImgConvert2BW(&output, IMG_CONVERSION_AUTO, 50, 0, IMG_RESENH_NO, &page), TAV_ERR_IMG_DEPTH);
}

}  // namespace
}  // namespace tav::test
