/*
 * Sets text, tables, rules and pictures into a gray buffer and records beside the pixels where the
 * letters and blocks went. Paragraph and Columns break their text into lines through Flow, and
 * SetLine blends the glyphs of a line and appends its letters. Letters carry the number of a block
 * that is added to blocks_ only after them, so a drawing method sets its letters first and adds
 * the block last. Skew moves pixels and recorded boxes together, while Fill, Speckle and Invert
 * change pixels alone. Words, Lines and Text are rebuilt from the letters on each call.
 */
#include "support/test_page.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <random>
#include <utility>

#include "platform/rect.h"
#include "support/font.h"

namespace tav::test {
namespace {

constexpr BYTE kBlack = 0;
constexpr BYTE kWhite = 255;
// Bitmap makes grays below this black, so 127 is black and 128 white.
constexpr int kThreshold = 128;
constexpr double kA4Width = 8.267;  // inches
constexpr double kA4Height = 11.693;
constexpr double kPointsPerInch = 72;
// Flow sets the baseline this far below the top of a line.
constexpr double kAscent = 0.9;  // in point sizes
constexpr double kCapHeight = 0.66;
constexpr double kGutter = 1.0 / 3;  // inches
constexpr double kCellPadding = 0.08;
constexpr double kScreenLinesPerInch = 50;

int Round(double value) { return static_cast<int>(std::lround(value)); }

double EmOf(const TextStyle& style, int dpi) { return style.points * dpi / kPointsPerInch; }

// The lead byte gives its payload bits and each continuation byte shifts in six more: C3 A9
// becomes 0x03, then 0x03 << 6 | 0x29 = 0xE9. A character gets a single char16_t, so texts must
// stay within U+FFFF.
std::u16string FromUtf8(std::string_view text) {
    std::u16string decoded;
    for (const BYTE byte : text) {
        if (byte >= 0x80 && byte < 0xC0 && !decoded.empty()) {
            decoded.back() = static_cast<char16_t>(decoded.back() << 6 | (byte & 0x3F));
        } else {
            decoded.push_back(byte & (byte < 0x80 ? 0x7F : byte < 0xE0 ? 0x1F : 0x0F));
        }
    }
    return decoded;
}

/// The length of the words at the start of `text` that fit a line; at least one word.
size_t FittingLength(Font& font, std::u16string_view text, int width) {
    size_t fitting = 0;
    for (size_t from = 0;; from = fitting + 1) {
        const size_t end = std::min(text.find_first_of(u" \n", from), text.size());
        // The check waits until one word is taken, so a first word wider than the line is still
        // returned and Flow always moves on.
        if (fitting > 0 && font.WidthOf(text.substr(0, end)) > width) return fitting;
        fitting = end;
        if (end == text.size() || text[end] == u'\n') return fitting;
    }
}

std::vector<int> EqualSteps(int from, int to, size_t count) {
    std::vector<int> edges;
    // Each edge is computed from the start, not from its neighbour, so rounding does not add up
    // and the last edge is exactly `to`: 0 to 100 in 3 steps gives 0, 33, 66, 100. The product is
    // unsigned, so `to` must not lie before `from`, and count must not be 0.
    for (size_t i = 0; i <= count; ++i) edges.push_back(from + static_cast<int>((to - from) * i / count));
    return edges;
}

/// A turn about the centre of a page.
class Turn {
public:
    struct Point {
        double x, y;
    };

    Turn(SIZE size, double degrees)
        : centre_{size.cx / 2.0, size.cy / 2.0},
          cos_(std::cos(degrees * std::numbers::pi / 180)),
          sin_(std::sin(degrees * std::numbers::pi / 180)) {}

    // With y growing downwards, a positive angle turns clockwise.
    Point operator()(double x, double y) const {
        x -= centre_.x;
        y -= centre_.y;
        return {centre_.x + x * cos_ - y * sin_, centre_.y + x * sin_ + y * cos_};
    }

    // Any of the four corners can become the outermost one, so all are turned. The first one
    // starts the union; a default rectangle would pull the origin into it.
    RECT Around(const RECT& box) const {
        std::optional<RECT> around;
        for (const int x : {box.left, box.right}) {
            for (const int y : {box.top, box.bottom}) {
                const Point p = (*this)(x, y);
                const RECT corner{Round(p.x), Round(p.y), Round(p.x), Round(p.y)};
                around = Union(around.value_or(corner), corner);
            }
        }
        return *around;
    }

private:
    Point centre_;
    double cos_, sin_;
};

/// The gray level between the pixel centres; beyond the page, that of its edge.
BYTE Interpolate(const std::vector<BYTE>& gray, SIZE size, Turn::Point at) {
    // Pixel centres lie at halves, so subtracting 0.5 gives pixel indices. The upper limit keeps a
    // right and a lower neighbour in the buffer: at a width of 100, x ends at 98.999, which reads
    // columns 98 and 99. The page must be at least 2 pixels wide and high, or the limits of the
    // clamp cross.
    const double x = std::clamp(at.x - 0.5, 0.0, size.cx - 1.001);
    const double y = std::clamp(at.y - 0.5, 0.0, size.cy - 1.001);
    const int column = static_cast<int>(x);
    const int row = static_cast<int>(y);
    const BYTE* upper = &gray[static_cast<size_t>(row) * size.cx + column];
    const auto across = [&](const BYTE* pair) { return pair[0] + (pair[1] - pair[0]) * (x - column); };
    return static_cast<BYTE>(across(upper) + (across(upper + size.cx) - across(upper)) * (y - row) + 0.5);
}

}  // namespace

// At 300 dpi this is 2480 by 3508 pixels.
TestPage::TestPage(int dpi) : TestPage({Round(kA4Width * dpi), Round(kA4Height * dpi)}, dpi) {}

TestPage::TestPage(SIZE size, int dpi) : size_(size), dpi_(dpi), gray_(Area(RectOf(size)), kWhite) {}

int TestPage::Pixels(double inches) const { return Round(inches * dpi_); }

// The pen stays fractional and only the place of each glyph is rounded, so rounding errors do not
// build up along the line. A stretchTo of 0, or a text without blanks, keeps the natural widths.
void TestPage::SetLine(POINT origin, std::u16string_view text, const TextStyle& style, int stretchTo, int cell) {
    Font& font = Font::For(style, dpi_);
    const auto blanks = std::ranges::count(text, u' ');
    const double stretch = stretchTo > 0 && blanks > 0 ? (stretchTo - font.WidthOf(text)) / blanks : 0;
    const size_t first = letters_.size();
    double pen = origin.x;
    int spaces = 0;
    for (const char16_t unicode : text) {
        const Glyph& glyph = font.GlyphOf(unicode);
        const int x = Round(pen);
        pen += glyph.advance;
        if (unicode == u' ') {
            pen += stretch;
            // Leading spaces move the pen but end no word: letters_ may be empty here, or its last
            // letter belongs to an earlier line.
            if (letters_.size() == first) continue;
            letters_.back().endsWord = true;
            ++spaces;
            continue;
        }
        const RECT extent = Shifted(glyph.extent, x, origin.y);
        const RECT visible = Intersection(extent, RectOf(size_));
        for (int row = visible.top; row < visible.bottom; ++row) {
            for (int column = visible.left; column < visible.right; ++column) {
                // The index counts from the glyph's whole extent, not from the visible part, so a
                // glyph cut by the page edge keeps its shape.
                const int coverage = glyph.coverage[(row - extent.top) * Width(extent) + column - extent.left];
                BYTE& pixel = gray_[static_cast<size_t>(row) * size_.cx + column];
                // Full coverage gives the ink itself. Black ink at coverage 128 on white gives 255
                // - 128 = 127.
                pixel = static_cast<BYTE>(pixel + (style.ink - pixel) * coverage / kWhite);
            }
        }
        // blocks_.size() is the index that the block will get once it is added. The spaces counted
        // since the last letter go to this one, and the count restarts at 0.
        letters_.push_back({unicode, Shifted(glyph.ink, x, origin.y), origin.y, style, static_cast<int>(blocks_.size()),
                            cell, std::exchange(spaces, 0)});
    }
    // A line without letters must not mark the last letter of the line before it. Both flags are
    // set, so no word runs on into the next line.
    if (letters_.size() > first) letters_.back().endsWord = letters_.back().endsLine = true;
}

/// Returns the text that found no room.
std::u16string_view TestPage::Flow(const RECT& area, std::u16string_view text, const TextStyle& style) {
    const double em = EmOf(style, dpi_);
    // A line is set only if its whole pitch fits: 11 points at 300 dpi with a leading of 1.2 take
    // 55 pixels, so an area 200 high holds 3 lines.
    for (double top = area.top; !text.empty() && top + em * style.leading <= area.bottom; top += em * style.leading) {
        const size_t length = FittingLength(Font::For(style, dpi_), text, Width(area));
        // Only a line broken at a space is stretched; the last line and one that ends at a line
        // feed keep their natural width.
        const bool wrapped = length < text.size() && text[length] == u' ';
        SetLine({area.left, Round(top + em * kAscent)}, text.substr(0, length), style,
                style.justified && wrapped ? Width(area) : 0);
        // Drops the space or line feed at the break as well; the last line has none, hence the
        // minimum.
        text.remove_prefix(std::min(length + 1, text.size()));
    }
    return text;
}

const TrueBlock& TestPage::EndTextBlock() {
    std::optional<RECT> box;
    for (const TrueLetter& letter : letters_) {
        // Picks the letters set since the last block was added. Without any, the block gets an
        // empty box but still takes its number.
        if (letter.block == std::ssize(blocks_)) box = Union(box.value_or(letter.box), letter.box);
    }
    return blocks_.emplace_back(TrueBlock{BlockKind::Text, box.value_or(RECT{})});
}

const TrueBlock& TestPage::Line(POINT origin, std::string_view text, const TextStyle& style) {
    SetLine(origin, FromUtf8(text), style);
    return EndTextBlock();
}

const TrueBlock& TestPage::Paragraph(const RECT& area, std::string_view text, const TextStyle& style) {
    Flow(area, FromUtf8(text), style);
    return EndTextBlock();
}

void TestPage::Columns(const RECT& area, int count, std::string_view text, const TextStyle& style) {
    // Flow returns a view into this string, so it must live until the last column is set.
    const std::u16string decoded = FromUtf8(text);
    std::u16string_view rest = decoded;
    const int gutter = Pixels(kGutter);
    // One gutter is added on the right and then taken off every column, which makes the last one
    // end at the area's edge. From 300 to 2180 with a gutter of 100, two columns span 300 to 1190
    // and 1290 to 2180.
    const std::vector<int> edges = EqualSteps(area.left, area.right + gutter, count);
    // Columns that the text does not reach add no block.
    for (int column = 0; column < count && !rest.empty(); ++column) {
        rest = Flow({edges[column], area.top, edges[column + 1] - gutter, area.bottom}, rest, style);
        EndTextBlock();
    }
}

void TestPage::SetCell(const RECT& rect, int cell, std::string_view text, const TextStyle& style) {
    const double em = EmOf(style, dpi_);
    const double pitch = em * style.leading;
    // Centres the span from the top of the first line's capitals to the last baseline. With an em
    // of 50 and a pitch of 60, two lines start at (33 - 60) / 2 = 13.5 above the centre, so the
    // span reaches 46.5 to either side.
    double baseline = CenterY(rect) + (em * kCapHeight - pitch * std::ranges::count(text, '\n')) / 2;
    for (; !text.empty(); baseline += pitch) {
        const std::string_view line = text.substr(0, text.find('\n'));
        SetLine({rect.left + Pixels(kCellPadding), Round(baseline)}, FromUtf8(line), style, 0, cell);
        text.remove_prefix(std::min(line.size() + 1, text.size()));
    }
}

const TrueBlock& TestPage::Table(const RECT& area, const CellTexts& texts, const TableStyle& style) {
    // The longest row sets the number of columns, also for numbering the cells, so a short row
    // does not shift the numbers of the rows below. There must be at least one row with one text.
    const size_t columns = std::ranges::max(texts, {}, &std::vector<std::string>::size).size();
    const std::vector<int> xs = EqualSteps(area.left, area.right, columns);
    const std::vector<int> ys = EqualSteps(area.top, area.bottom, texts.size());
    for (size_t row = 0; row < texts.size(); ++row) {
        for (size_t column = 0; column < texts[row].size(); ++column) {
            SetCell({xs[column], ys[row], xs[column + 1], ys[row + 1]}, static_cast<int>(row * columns + column),
                    texts[row][column], style.text);
        }
    }

    // A thickness of 3 puts 1 pixel before the edge and 2 from it onwards. The ends grow by the
    // same amounts, which closes the corners where rules meet.
    const int before = style.thickness / 2;
    const int after = style.thickness - before;
    const auto drawRule = [&](const RECT& line) {
        Fill({line.left - before, line.top - before, line.right + after, line.bottom + after}, kBlack);
    };
    if (style.ruling != Ruling::None) {
        for (const int y : ys) drawRule({area.left, y, area.right, y});
    }
    if (style.ruling == Ruling::Grid) {
        for (const int x : xs) drawRule({x, area.top, x, area.bottom});
    }
    return blocks_.emplace_back(TrueBlock{BlockKind::Table, area, xs, ys});
}

const TrueBlock& TestPage::Rule(const RECT& rect) {
    Fill(rect, kBlack);
    return blocks_.emplace_back(TrueBlock{BlockKind::Rule, rect});
}

const TrueBlock& TestPage::Picture(const RECT& rect, bool halftone) {
    const RECT visible = Intersection(rect, RectOf(size_));
    // The two waves run along the diagonals; dividing by the root of 2 makes their length dpi /
    // 50, or 6 pixels at 300 dpi.
    const double screen = 2 * std::numbers::pi * kScreenLinesPerInch / dpi_ / std::numbers::sqrt2;
    for (int y = visible.top; y < visible.bottom; ++y) {
        for (int x = visible.left; x < visible.right; ++x) {
            // The tone stays between 0.10 and 0.80 and the spot between 0 and 1, so the level
            // never leaves the range of a byte. A light tone exceeds the spot at more pixels and
            // so leaves more white.
            const double tone = 0.45 + 0.2 * std::sin(5.0 * x / dpi_) + 0.15 * std::cos(7.0 * y / dpi_);
            const double spot = 0.5 + 0.25 * (std::cos(screen * (x + y)) + std::cos(screen * (x - y)));
            const double level = halftone ? tone > spot : tone;
            gray_[static_cast<size_t>(y) * size_.cx + x] = static_cast<BYTE>(level * kWhite);
        }
    }
    return blocks_.emplace_back(TrueBlock{BlockKind::Picture, rect});
}

void TestPage::Fill(const RECT& rect, BYTE gray) {
    const RECT visible = Intersection(rect, RectOf(size_));
    if (IsEmpty(visible)) return;
    for (int y = visible.top; y < visible.bottom; ++y) {
        std::fill_n(&gray_[static_cast<size_t>(y) * size_.cx + visible.left], Width(visible), gray);
    }
}

void TestPage::Speckle(int count, int dotSize, unsigned seed) {
    // The standard fixes the output of this engine but not that of the distributions, so the plain
    // remainder gives the same dots with every library.
    std::mt19937 random(seed);
    for (int i = 0; i < count; ++i) {
        const int x = static_cast<int>(random() % size_.cx);
        const int y = static_cast<int>(random() % size_.cy);
        Fill({x, y, x + dotSize, y + dotSize}, kBlack);
    }
}

void TestPage::Skew(double degrees) {
    const std::vector<BYTE> upright = gray_;
    // Each new pixel looks up where it came from, hence the opposite angle. Moving the old pixels
    // forward would leave holes.
    const Turn back(size_, -degrees);
    BYTE* pixel = gray_.data();
    for (int y = 0; y < size_.cy; ++y) {
        for (int x = 0; x < size_.cx; ++x) *pixel++ = Interpolate(upright, size_, back(x + 0.5, y + 0.5));
    }

    const Turn turn(size_, degrees);
    for (TrueLetter& letter : letters_) {
        // Must come before the box is replaced, as it turns the baseline at the centre of the
        // upright letter. At 1 degree, a letter 1000 pixels right of the page centre and level
        // with it drops by 17.
        letter.baseline = Round(turn(CenterX(letter.box), letter.baseline).y);
        letter.box = turn.Around(letter.box);
    }
    for (TrueBlock& block : blocks_) block.box = turn.Around(block.box);
}

void TestPage::Invert() {
    for (BYTE& pixel : gray_) pixel = kWhite - pixel;
}

IMG_INFO TestPage::Info(int bitsPerPixel) const {
    // Rounds up to whole bytes: 10 pixels at 1 bit take 17 / 8 = 2 bytes.
    return {size_, {dpi_, dpi_}, (size_.cx * bitsPerPixel + 7) / 8, static_cast<WORD>(bitsPerPixel)};
}

std::vector<BYTE> TestPage::Bitmap(int bitsPerPixel) const {
    const size_t lineSize = Info(bitsPerPixel).BytesPerLine;
    // 0 at 1 bit, which selects the branch that packs bits; 1 at 8 bits and 3 at 24.
    const int components = bitsPerPixel / 8;
    std::vector<BYTE> bitmap(lineSize * size_.cy);
    const BYTE* pixel = gray_.data();
    for (int y = 0; y < size_.cy; ++y) {
        BYTE* line = &bitmap[y * lineSize];
        for (int x = 0; x < size_.cx; ++x, ++pixel) {
            if (components > 0) {
                std::fill_n(line + x * components, components, *pixel);
            } else if (*pixel < kThreshold) {
                // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1. White needs
                // no action, as the bitmap starts out as zeros.
                line[x / 8] |= 0x80 >> x % 8;
            }
        }
    }
    return bitmap;
}

// The flag passed in decides where a run ends, so one loop serves words and lines. Spaces before
// the first letter of a run are left out, and its baseline and block are those of that letter.
std::vector<TrueRun> TestPage::Runs(bool TrueLetter::*endsRun) const {
    std::vector<TrueRun> runs;
    bool atStart = true;
    for (const TrueLetter& letter : letters_) {
        if (atStart) {
            runs.push_back({letter.box, {}, letter.baseline, letter.block});
        } else {
            runs.back().text.append(letter.spacesBefore, u' ');
        }
        runs.back().text += letter.unicode;
        runs.back().box = Union(runs.back().box, letter.box);
        atStart = letter.*endsRun;
    }
    return runs;
}

std::vector<TrueRun> TestPage::Words() const { return Runs(&TrueLetter::endsWord); }

std::vector<TrueRun> TestPage::Lines() const { return Runs(&TrueLetter::endsLine); }

std::u16string TestPage::Text() const {
    std::u16string text;
    for (const TrueRun& line : Lines()) text += line.text + u'\n';
    return text;
}

}  // namespace tav::test
