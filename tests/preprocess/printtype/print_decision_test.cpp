// The decision on the kind of print, held against its cascade of tests written out in order on random measures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <random>
#include <vector>

#include "preprocess/printtype/print_statistics.h"

namespace tav::printtype {
namespace {

// Rounds to the nearest whole number for values from zero up, with an exact half going down:
// Rnd(5, 10) is 0, Rnd(6, 10) is 1 and Rnd(17, 3) is 6.
int Rnd(int a, int b) { return a / b + (a % b > b / 2 ? 1 : 0); }

struct Peaks {
    int count = 0;
    int index[3] = {}, height[3] = {}, mass[3] = {};
};

// Takes the three highest bins one after another, each with up to two neighbours on either side as
// its mass. The bins are a copy because each peak is emptied before the next is sought.
Peaks PeaksOf(std::vector<int> bins) {
    Peaks out;
    for (const int bin : bins) out.count += bin != 0;
    const int m = static_cast<int>(bins.size());
    for (int p = 0; p < 3; ++p) {
        int i = 0;
        // Among equal bins the lowest index wins; when all bins are empty, the peak is index 0
        // with height 0.
        for (int k = 1; k < m; ++k)
            if (bins[k] > bins[i]) i = k;
        out.index[p] = i;
        out.height[p] = bins[i];
        for (int k = std::max(0, i - 2); k <= std::min(i + 2, m - 1); ++k) out.mass[p] += bins[k], bins[k] = 0;
    }
    return out;
}

std::vector<int> BinsOf(const Histogram& histogram, int count) {
    std::vector<int> bins(count);
    for (int i = 0; i < count; ++i) bins[i] = histogram.Count(i);
    return bins;
}

/// The sum of the bins from `above` + 1 on that hold at most 2.
int Strays(const std::vector<int>& bins, int above) {
    int sum = 0;
    for (int i = above + 1; i < std::ssize(bins); ++i)
        if (bins[i] <= 2) sum += bins[i];
    return sum;
}

// Boxes with equal left edges keep their order, which matters because the gaps are measured
// between neighbours in the list.
void StableExchangeSortByLeft(std::vector<RECT>& boxes) {
    for (std::size_t i = 1; i < boxes.size(); ++i)
        for (std::size_t k = i; k > 0 && boxes[k].left < boxes[k - 1].left; --k) std::swap(boxes[k], boxes[k - 1]);
}

// Works on a score that starts at 4: lower values lean to handprint, higher ones to machine print,
// and 10, 12 and 14 stand for dot matrix. Many tests return at once, so their order is part of the
// result.
int ScoreAsWritten(const PrintStatistics& s, bool isOneZone) {
    const int X = s.dpi.cx, Y = s.dpi.cy, N = s.componentCount, H = X;
    const Peaks HP = PeaksOf(BinsOf(s.heights, H)), WP = PeaksOf(BinsOf(s.widths, H));
    const Peaks GP = PeaksOf(BinsOf(s.gapWidths, H));
    int t = 4;
    // Below 16 components nothing is measured, and 4 leads to FM_DEFAULT.
    if (N < 16) return t;

    // Few different sizes speak for print. With 120 components at 300 dpi the limits are 27 and
    // 36: fewer than 27 sizes add one, more than 36 take one away, and those between change
    // nothing.
    const auto voteDistinct = [&](const Peaks& p) {
        const int c = p.count, b = Rnd(N, 3);
        if (c == 0) return;
        if (c < std::min(b, Rnd(9 * X, 100)))
            ++t;
        else if (c > std::min(b, Rnd(12 * X, 100)))
            --t;
    };
    // Sums the peaks that hold more than a tenth of M. For M = 100, a sum above 45 adds one and a
    // sum below 35 takes one away.
    const auto voteConcentration = [&](const Peaks& p, int M) {
        if (p.count == 0) return;
        int sum = 0;
        for (int i = 0; i < 3; ++i)
            if (p.height[i] > Rnd(M, 10)) sum += p.mass[i];
        if (sum > Rnd(45 * M, 100))
            ++t;
        else if (sum < Rnd(35 * M, 100))
            --t;
    };
    // Gathers boxes into text lines and gives the one with most boxes, the earliest if several are
    // equal.
    const auto selectMainLine = [&](const std::vector<RECT>& P, int count, bool filter) {
        std::vector<std::vector<RECT>> lines;
        for (int i = 0; i < std::min<int>(count, std::ssize(P)); ++i) {
            const RECT& box = P[i];
            const int h = box.bottom - box.top;
            // The first box is exempt from the filter. At 300 dpi and a main height of 30, later
            // boxes need a height above 10 and up to 60.
            if (i > 0 && filter && !(std::max(Y / 50, HP.index[0] / 3) < h && h <= std::max(2 * HP.index[0], Y / 6)))
                continue;
            int joined = -1;
            // A box is held against the first box of each line, and the first line that reaches
            // down to it wins. A box lying higher also passes, so the order in which boxes come in
            // shapes the lines.
            for (int l = 0; l < std::ssize(lines) && joined < 0; ++l)
                if (lines[l].front().bottom + Y / 30 >= box.top) joined = l;
            if (joined >= 0)
                lines[joined].push_back(box);
            else if (lines.size() < 64)
                lines.push_back({box});
            else
                break;
        }
        std::vector<RECT> main;
        for (const auto& line : lines)
            if (line.size() > main.size()) main = line;
        return main;
    };

    // Four votes of at most one step each leave the score between 0 and 8.
    voteDistinct(HP);
    voteConcentration(HP, N);
    voteDistinct(WP);
    voteConcentration(WP, N);

    const int jags = s.patterns.jags, curves = s.patterns.curves, tiny = s.tiny;
    // With 100 components, 4 jags or 201 curves open this part even when the score is low.
    if ((6 <= t && t <= 8) || jags > 0.03 * N || curves > 2 * N) {
        // Refining towards dot matrix; `break` leaves t as it was.
        do {
            if (HP.index[0] > Y / 8 || s.noise > 2 * N) break;
            if (std::ssize(s.specks) > (2 * N) / 5) {
                std::vector<RECT> line = selectMainLine(s.specks, static_cast<int>(s.specks.size()), false);
                StableExchangeSortByLeft(line);
                std::vector<int> gaps(64);
                for (std::size_t i = 1; i < line.size(); ++i)
                    ++gaps[std::clamp<int>(line[i].left - line[i - 1].right, 0, 63)];
                const int j = static_cast<int>(std::ranges::max_element(gaps) - gaps.begin());
                const int around = gaps[std::clamp(j - 1, 0, 63)] + gaps[j] + gaps[std::clamp(j + 1, 0, 63)];
                // Specks in one line at an even, not too wide distance look like a row of dots,
                // which is no evidence for dot matrix, so the score is kept.
                if (0 < j && j <= X / 15 && around > (4 * std::ssize(line)) / 5) break;
            }
            // When most heights are tiny as well, three fifths of narrow widths are enough instead
            // of three quarters.
            const int threshold =
                HP.index[0] <= Y / 60 && HP.mass[0] > (3 * N) / 5 ? (3 * N) / 5 : (3 * N) / 4;
            if (WP.index[0] <= X / 60 && WP.mass[0] > threshold) {
                t = 12;
                break;
            }
            if (WP.index[0] > X / 15 && (jags > 0.05 * N || (tiny < N / 8 && jags > 0.03 * N))) {
                t = 14;
                break;
            }
            // Curves per traced component in tenths, so 31 means just over three each; the max
            // avoids a division by zero.
            const int r = (10 * curves) / std::max(s.traced, 1);
            if (r > 30 || (r > 15 && tiny >= N / 5) || (r > 10 && tiny > (2 * N) / 5) || tiny > (3 * N) / 5) t = 10;
        } while (false);
        // Scores of 10 and more come from the block above alone; the others go on to the tests
        // below.
        if (t >= 10) return t;
    }

    const int lo = std::min(HP.index[0], HP.index[1]), hi = std::max(HP.index[0], HP.index[1]);
    // Looks for two main heights in the ratio 5 to 7, like small and capital letters: with 42 and
    // 30, 5 * 42 / 7 is exactly 30. Both peaks together must hold more than 80 percent of the
    // components.
    if (lo > Y / 30 && std::abs(lo - (5 * hi) / 7) <= 2 && HP.mass[0] + HP.mass[1] > Rnd(80 * N, 100)) return 8;
    if (s.patterns.stems > N / 10) return 8;
    const int D = s.footSteps, small = s.levelFootSteps;
    if (small < Rnd(D, 3) && Strays(BinsOf(s.heights, H), X / 30) > N / 2) return 2;
    if (s.noise > (3 * N) / 2) return 4;
    if (HP.index[0] <= Y / 60 && HP.mass[0] > N / 3 && WP.mass[0] > N / 3 && WP.index[0] <= X / 60) return 4;
    if (isOneZone && N < 32 && s.commonRunLength >= X / 20) return 5;

    // Of 100 foot steps, 55 level ones raise the score by two and fewer than 45 lower it by two.
    // Without any foot steps both sides are 0 and the score is raised.
    if (small >= Rnd(55 * D, 100))
        t = std::min(t + 2, 8);
    else if (small < Rnd(45 * D, 100))
        t = std::max(t - 2, 0);
    if (2 <= t && t <= 7 && s.gapCount >= 10) voteConcentration(GP, s.gapCount);

    std::vector<RECT> line = selectMainLine(s.components, std::min(N, 512), true);
    const int k = static_cast<int>(line.size());
    if (2 <= t && t <= 7) {
        StableExchangeSortByLeft(line);
        // A line of fewer than two boxes keeps the full width of the area as its pitch.
        int g = s.areaWidth;
        // The pitch is measured from left edge to left edge, so it includes the width of the box.
        for (std::size_t i = 1; i < line.size(); ++i) g = std::min<int>(g, line[i].left - line[i - 1].left);
        if (g > std::max(X / 7, WP.index[0])) t -= 2;
    }
    // A low score gets a last chance: if the heights in the main line show the 5 to 7 ratio, it
    // becomes 5, which is machine print.
    if (t < 4 && HP.index[0] >= Y / 60) {
        std::vector<int> bins(H);
        for (const RECT& box : line)
            if (box.bottom - box.top > Y / 30) ++bins[std::min<int>(box.bottom - box.top, H - 1)];
        const Peaks LP = PeaksOf(bins);
        const int lo2 = std::min(LP.index[0], LP.index[1]), hi2 = std::max(LP.index[0], LP.index[1]);
        const int t5 = (5 * hi2) / 7;
        if ((std::abs(lo2 - t5) <= 3 && Strays(bins, Y / 30) < k / 2) ||
            (std::abs(lo2 - t5) <= 2 && hi2 < Y / 10 && LP.height[0] > k / 4))
            t = 5;
    }
    return t;
}

tagFILLINGMETHOD MethodAsWritten(int t) {
    // Pairs of scores share a class, but 5 is taken out of its pair: 4 gives FM_DEFAULT while 5
    // counts with 6 and 7 as machine print.
    const int c = t == 5 ? 3 : t / 2;
    constexpr tagFILLINGMETHOD kByClass[] = {FM_HANDPRINT,     FM_HANDPRINT,    FM_DEFAULT,      FM_MACHINE_PRINT,
                                             FM_MACHINE_PRINT, FM_DOT_MATRIX_9, FM_DOT_MATRIX_9, FM_DOT_MATRIX_24};
    return kByClass[c];
}

/// Measures near the thresholds of the cascade: letters of one or two heights or of many, specks in rows or strewn,
/// lines of boxes close together or spaced out.
PrintStatistics RandomStatistics(std::minstd_rand& random) {
    const auto pick = [&](int below) { return below > 0 ? static_cast<int>(random() % below) : 0; };
    const int dpi = std::array{100, 200, 300, 301, 600}[pick(5)];
    PrintStatistics s({dpi, std::array{dpi, 300, 200}[pick(3)]});
    // The bases 0, 15 and 16 put counts on both sides of the minimum of 16, and 31 does so for the
    // limit of 32 in the one-zone test.
    const int N = std::array{0, 15, 16, 31, 40, 120, 500}[pick(7)] + pick(20);
    s.componentCount = N;
    // Style 1 mixes in a second height at five sevenths of the main one, style 2 stacks many rows,
    // and style 3 strews sizes at random.
    const int style = pick(4);
    const int mainHeight = std::array{dpi / 100 + 1, dpi / 60, dpi / 30 + 2, dpi / 10, dpi / 5}[pick(5)];
    const int mainWidth = std::array{dpi / 100 + 1, dpi / 60, dpi / 20, dpi / 10}[pick(4)];
    const int heightSpread = std::array{1, 3, 8, 20, dpi / 3}[pick(5)];
    const int widthSpread = std::array{1, 2, 8, 20, dpi / 3}[pick(5)];
    for (int i = 0; i < N; ++i) {
        const bool small = style == 1 && pick(3) == 0;
        const int height = style == 3 ? 1 + pick(dpi / 3)
                           : small    ? 5 * mainHeight / 7 + pick(2)
                                      : mainHeight + pick(heightSpread);
        s.heights.Add(height);
        s.widths.Add(style == 3 ? 1 + pick(dpi / 3) : mainWidth + pick(widthSpread));
    }
    // Reaches past 3 * N, so both noise limits, 2 * N and 3 * N / 2, are crossed.
    s.noise = pick(3 * N + 2);
    s.tiny = pick(N + 1);
    s.traced = pick(N + 1);
    s.patterns.stems = pick(N / 5 + 2);
    s.patterns.curves = pick(3 * N + 2);
    s.patterns.jags = pick(N / 10 + 2);
    s.footSteps = pick(200);
    s.levelFootSteps = pick(s.footSteps + 1);
    s.gapCount = pick(40);
    // About half of the gaps share one width, so their histogram has a clear peak to vote on.
    for (int i = 0; i < s.gapCount; ++i) s.gapWidths.Add(pick(2) ? dpi / 20 : pick(dpi / 4));
    s.commonRunLength = pick(dpi / 10);
    s.areaWidth = 100 + pick(3000);

    const int pitch = std::array{dpi / 30, dpi / 7 + 5, dpi / 5}[pick(3)];
    for (int i = 0, count = pick(std::min(N, 512) + 1); i < count; ++i) {
        // Lines from the top down open a new line for each row, more than the 64 that are kept, before more boxes come
        // for the first line.
        const int row = style == 2 ? (i < 260 ? i / 4 : 0) : pick(3), left = i * pitch % 2000 + pick(4);
        const int height = pick(4) ? mainHeight + pick(3) : 1 + pick(dpi / 4);
        s.components.push_back({left, row * dpi / 6, left + mainWidth, row * dpi / 6 + height});
    }
    const int gap = std::array{0, 3, dpi / 15, dpi / 10}[pick(4)];
    // Between six and ten tenths of the specks follow the regular pitch, on both sides of the four
    // fifths that the cascade asks for.
    const int regularTenths = 6 + pick(5);
    for (int i = 0, count = pick(N + 1); i < count; ++i) {
        const int left = pick(10) < regularTenths ? i * (3 + gap) : pick(2000);
        s.specks.push_back({left, pick(2) * dpi / 5, left + 3, pick(2) * dpi / 5 + 3});
    }
    return s;
}

TEST(PrintDecision, GivesTheMethodOfTheCascadeAsWritten) {
    std::minstd_rand random(35);
    std::map<int, int> seen;
    int differing = 0;
    for (int trial = 0; trial < 4000; ++trial) {
        const PrintStatistics statistics = RandomStatistics(random);
        const bool isOneZone = trial % 2;
        const tagFILLINGMETHOD expected = MethodAsWritten(ScoreAsWritten(statistics, isOneZone));
        differing += OcrTypeDecide(statistics, isOneZone) != expected;
        // Counted by the expected answer, so the floors below measure the random input and not the
        // code under test.
        ++seen[expected];
    }
    EXPECT_EQ(differing, 0);
    // Every answer came up often enough for the comparison to say something about it.
    for (const tagFILLINGMETHOD method : {FM_DEFAULT, FM_MACHINE_PRINT, FM_HANDPRINT, FM_DOT_MATRIX_9, FM_DOT_MATRIX_24})
        EXPECT_GT(seen[method], 40) << method;
}

}  // namespace
}  // namespace tav::printtype
