/*
 * Turns a made-up TestPage into what the library works on, and its known contents into zones and
 * letters. ToImage() copies the pixels, AppendTrueZones() adds zones in block order, and
 * TrueLetters() numbers its letters by that same order, so both must leave out the same blocks,
 * which MakesZone() decides for them. The zone numbers fit only an image that had no zones before
 * AppendTrueZones().
 */
#include "support/page_image.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <tav/charcode.hpp>
#include <tav/diagnostics.hpp>
#include <tav/letter.hpp>
#include <tav/locked_bitmap.hpp>

#include "platform/rect.h"

namespace tav::test {
namespace {

constexpr int kZoneMargin = 4;

ImagePtr NewImage(SIZE size, int dpi, int bitsPerPixel) {
    ImagePtr image = std::make_unique<CImage>();
    if (!image->Create(size, {dpi, dpi}, static_cast<WORD>(bitsPerPixel))) throw std::runtime_error("no image");
    return image;
}

bool MakesZone(const TrueBlock& block) { return block.kind != BlockKind::Rule; }

char ZoneTypeOf(BlockKind kind) {
    if (kind == BlockKind::Table) return ZONE_TYPE_TABLE;
    return kind == BlockKind::Picture ? ZONE_TYPE_GRAPHICS : ZONE_TYPE_TEXT;
}

// Codes below 0x7F take the direct way; the others go through the conversion table's index. A
// result of 0 becomes CHR_REJECTED, so a letter never carries a zero code.
WCHAR InternalCode(char16_t unicode) {
    if (unicode < 0x7F) return AsciiCode(static_cast<char>(unicode));
    const WCHAR code = ChrConvFromIndex(ChrConvUnicode2Index(unicode));
    return code ? code : WCHAR{CHR_REJECTED};
}

BYTE StyleBits(const TextStyle& style) {
    BYTE bits = style.face == Typeface::Sans ? TAV_STYLE_SANS_SERIF : TAV_STYLE_SERIF;
    SetBits(bits, TAV_STYLE_PROPORTIONAL, style.face != Typeface::Mono);
    SetBits(bits, TAV_STYLE_BOLD, style.bold);
    SetBits(bits, TAV_STYLE_ITALIC, style.italic);
    return bits;
}

}  // namespace

ImagePtr BlankImage(SIZE size, int dpi) { return NewImage(size, dpi, 1); }

ImagePtr ToImage(const TestPage& page, int bitsPerPixel) {
    ImagePtr image = NewImage(page.Size(), page.Dpi(), bitsPerPixel);
    const std::vector<BYTE> pixels = page.Bitmap(bitsPerPixel);
    // The page's own line length is the step through its pixels, while the image gives the start
    // of each of its rows, so the two need not pad their lines alike.
    const size_t lineSize = page.Info(bitsPerPixel).BytesPerLine;
    const LockedBitmap bitmap(*image);
    for (int y = 0; y < bitmap.Height(); ++y) std::copy_n(&pixels[y * lineSize], lineSize, bitmap.Row(y));
    return image;
}

int AppendZone(CImage& image, const RECT& rect, char type) {
    // Taken before the insertion, so the zone goes to the end and the indexes already given out
    // stay valid.
    const int index = image.ZoneCount();
    tagZONE zone{};
    zone.rect = rect;
    zone.seq = index;
    zone.fm = type == ZONE_TYPE_GRAPHICS || type == ZONE_TYPE_LARGE_GRAPHICS ? FM_NONE : FM_MACHINE_PRINT;
    zone.type = type;
    image.InsertZone(index, &zone);
    return index;
}

void AppendTrueZones(CImage& image, const TestPage& page) {
    for (const TrueBlock& block : page.Blocks()) {
        if (!MakesZone(block)) continue;
        // Cut to the image, since the margin can reach past its edge: a box that starts at 2 would
        // give a zone starting at -2.
        AppendZone(image, Intersection(Inflated(block.box, kZoneMargin, kZoneMargin), image.Bounds()),
                   ZoneTypeOf(block.kind));
    }
}

std::vector<tagLETTER> TrueLetters(const TestPage& page) {
    std::vector<tagLETTER> letters;
    for (const TrueLetter& truth : page.Letters()) {
        tagLETTER& letter = letters.emplace_back();
        SetBox(letter, truth.box);
        // Counted down from the top of the letter's box: a top of 100 and a baseline of 130 give
        // 30.
        letter.baseline = static_cast<int16_t>(truth.baseline - truth.box.top);
        letter.spaces = static_cast<BYTE>(truth.spacesBefore);
        letter.code = InternalCode(truth.unicode);
        // Counts the zones made for the blocks before the letter's own. With the blocks text,
        // rule, text, a letter of block 2 gets zone 1, as the rule has none.
        letter.zone = static_cast<WORD>(std::ranges::count_if(std::span(page.Blocks()).first(truth.block), MakesZone));
        letter.style = StyleBits(truth.style);
        letter.pointSize = static_cast<BYTE>(std::lround(truth.style.points));
        SetBits(letter.layout, TAV_LETTER_WORD_END, truth.endsWord);
        SetBits(letter.layout, TAV_LETTER_LINE_END, truth.endsLine);
        letter.secondLanguage = TAV_LETTER_NO_LANGUAGE;
    }
    return letters;
}

void AttachLetters(CImage& image, std::span<const tagLETTER> letters) {
    image.Attach(CopyArray(letters.data(), letters.size()).release(), static_cast<LONG>(letters.size()));
}

}  // namespace tav::test
