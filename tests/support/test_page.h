// Pages that are typeset when a test runs, and that know the true box of every letter, line and block on them.
//
//     TestPage page;                                    // A4 at 300 dpi
//     page.Line({300, 400}, "A headline", {.points = 24, .bold = true});
//     page.Columns({300, 500, 2180, 3200}, 2, Prose(700));
//     const ImagePtr image = ToImage(page);             // "support/page_image.h"
#pragma once

#include <tav/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace tav::test {

enum class Typeface { Serif, Sans, Mono };

struct TextStyle {
    Typeface face = Typeface::Serif;
    double points = 11;
    bool bold = false;
    bool italic = false;
    bool justified = false;
    double leading = 1.2;  ///< from baseline to baseline, in point sizes
    BYTE ink = 0;          ///< gray level
};

struct TrueLetter {
    char16_t unicode;
    RECT box;  ///< tight around the pixels that are at least half covered
    int baseline;
    TextStyle style;
    int block;
    int cell = 0;  ///< counted row by row
    int spacesBefore = 0;
    bool endsWord = false;
    bool endsLine = false;
};

/// A word or a line.
struct TrueRun {
    RECT box;
    std::u16string text;
    int baseline;
    int block;
};

enum class BlockKind { Text, Table, Picture, Rule };

struct TrueBlock {
    BlockKind kind;
    RECT box;
    std::vector<int> columnEdges{};  ///< of a table, the outer ones included
    std::vector<int> rowEdges{};
};

enum class Ruling { None, Rows, Grid };

struct TableStyle {
    Ruling ruling = Ruling::Grid;
    int thickness = 3;  ///< of the rules, in pixels
    TextStyle text{};
};

/// The texts of a table, row by row. A line feed starts a further line in a cell.
using CellTexts = std::vector<std::vector<std::string>>;

/// An 8-bit gray page, white at first. Texts are UTF-8. Blocks are numbered in the order in which they are drawn.
class TestPage {
public:
    /// A4.
    explicit TestPage(int dpi = 300);
    TestPage(SIZE size, int dpi);

    // ---- Drawing. The block that is returned is valid until the next one is drawn. ----

    /// One line that starts at a point of its baseline.
    const TrueBlock& Line(POINT origin, std::string_view text, const TextStyle& style = {});
    /// Text wrapped into an area; a line feed ends a line. What does not fit is left out.
    const TrueBlock& Paragraph(const RECT& area, std::string_view text, const TextStyle& style = {});
    /// Text that flows through equally wide columns, one block each, a third of an inch apart.
    void Columns(const RECT& area, int count, std::string_view text, const TextStyle& style = {});
    /// Equal cells that fill the area, their texts at the left and centred in height.
    const TrueBlock& Table(const RECT& area, const CellTexts& texts, const TableStyle& style = {});
    const TrueBlock& Rule(const RECT& rect);
    /// A picture of smooth tones: as they are, or screened into black dots.
    const TrueBlock& Picture(const RECT& rect, bool halftone = true);
    /// Plain colour that is no block: paper tone, shading, the ground of inverse text.
    void Fill(const RECT& rect, BYTE gray);

    // ---- Damage ----

    /// Black dots at places that depend only on the seed.
    void Speckle(int count, int dotSize = 1, unsigned seed = 1);
    /// Turns the page clockwise about its centre. The true boxes become the boxes around the turned ones.
    void Skew(double degrees);
    void Invert();

    // ---- The pixels ----

    SIZE Size() const { return size_; }
    int Dpi() const { return dpi_; }
    int Pixels(double inches) const;
    /// One byte a pixel, without padding; 0 is black.
    const std::vector<BYTE>& Gray() const { return gray_; }
    /// Lines padded to whole bytes: 1 bit with 1 for black, 8 bits of gray, or 24 bits of equal components.
    std::vector<BYTE> Bitmap(int bitsPerPixel) const;
    IMG_INFO Info(int bitsPerPixel) const;

    // ---- The truth ----

    const std::vector<TrueLetter>& Letters() const { return letters_; }
    const std::vector<TrueBlock>& Blocks() const { return blocks_; }
    std::vector<TrueRun> Words() const;
    std::vector<TrueRun> Lines() const;
    /// Every line, followed by a line feed.
    std::u16string Text() const;

private:
    void SetLine(POINT origin, std::u16string_view text, const TextStyle& style, int stretchTo = 0, int cell = 0);
    std::u16string_view Flow(const RECT& area, std::u16string_view text, const TextStyle& style);
    void SetCell(const RECT& rect, int cell, std::string_view text, const TextStyle& style);
    const TrueBlock& EndTextBlock();
    std::vector<TrueRun> Runs(bool TrueLetter::*endsRun) const;

    SIZE size_;
    int dpi_;
    std::vector<BYTE> gray_;
    std::vector<TrueLetter> letters_;
    std::vector<TrueBlock> blocks_;
};

/// So many words of English sentences; each seed starts at another sentence.
std::string Prose(int words, unsigned seed = 0);

}  // namespace tav::test
