/*
 * Turns a rectangle of 24-bit pixels into an 8-bit palette image, exactly if the colours fit and
 * approximately if they do not. Each colour is first gathered in a small hash table; its slots are
 * then numbered to give the palette, and a second pass over the pixels looks those numbers up.
 * When the table overflows it is dropped, and a median cut supplies the palette and the mapping
 * instead. Both ways end in the same writing step, which needs the palette to be finished before
 * any pixel is mapped.
 */
#include "preprocess/operations/exact_palette.h"

#include <tav/image_settings.h>

#include <cstring>
#include <tav/locked_bitmap.hpp>

#include "image/quantiser/color_quantiser.h"
#include "platform/rect.h"

namespace tav {
namespace {

constexpr int kSlots = ColorQuantiser::kMaxColors;
using Palette = std::array<BYTE, CImage::kPaletteBytes>;

/// A hash table of colours, whose order becomes that of the palette.
class ColourTable {
public:
    ColourTable() { colours_.fill(kEmpty); }

    /// False when the table is full.
    bool Add(const BYTE* pixel) {
        const int slot = SlotFor(pixel);
        // A colour already present is stored over itself, so repeated pixels take no further slot.
        if (slot != kNoSlot) colours_[slot] = Packed(pixel);
        return slot != kNoSlot;
    }

    /// Numbers the colours, and gives their count. The entries beyond them repeat the last one.
    int WritePalette(Palette& palette) {
        int count = 0;
        for (int slot = 0; slot < kSlots; ++slot) {
            if (colours_[slot] == kEmpty) continue;
            // The low byte of the packed value is the first byte of the pixel, so palette entries
            // keep the byte order of the source: 0x030201 is written as 1, 2, 3.
            for (int byte = 0; byte < 3; ++byte) palette[3 * count + byte] = colours_[slot] >> 8 * byte;
            indices_[slot] = count++;
        }
        // At least one colour must have been added, because the filler is copied from entry count
        // - 1.
        for (int i = count; i < kSlots; ++i) std::memcpy(&palette[3 * i], &palette[3 * (count - 1)], 3);
        return count;
    }

    // Valid after WritePalette, and for colours that were added: just for those does SlotFor find
    // a numbered slot.
    void MapToPalette(const BYTE* line, int width, BYTE* indices) const {
        for (int x = 0; x < width; ++x) indices[x] = indices_[SlotFor(line + 3 * x)];
    }

private:
    // Packed colours lie between 0 and 0xFFFFFF, so -1 cannot be mistaken for one.
    static constexpr int32_t kEmpty = -1;
    static constexpr int kNoSlot = -1;

    static int32_t Packed(const BYTE* pixel) { return pixel[0] | pixel[1] << 8 | pixel[2] << 16; }

    /// The slot that holds the colour, or else the free one where it belongs.
    int SlotFor(const BYTE* pixel) const {
        const int32_t colour = Packed(pixel);
        for (int probe = 0; probe < kSlots; ++probe) {
            // The probe starts at the XOR of the three bytes and moves on by one slot, wrapping at
            // the end. Pixel 1, 2, 3 starts at slot 0; so does 5, 5, 0, which then settles in slot
            // 1 if the first came earlier. Slots are not emptied again, so meeting a free one
            // proves that the colour is absent.
            const int slot = ((pixel[0] ^ pixel[1] ^ pixel[2]) + probe) % kSlots;
            if (colours_[slot] == colour || colours_[slot] == kEmpty) return slot;
        }
        return kNoSlot;
    }

    std::array<int32_t, kSlots> colours_;
    std::array<BYTE, kSlots> indices_{};
};

// Stops at the first colour that finds no slot, so an area rich in colours is given up early.
bool AddColours(ColourTable& table, const LockedBitmap& bitmap, const RECT& area) {
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (!table.Add(bitmap.Row(y) + 3 * x)) return false;
    return true;
}

// Mapper is either the colour table or the quantiser; all it must offer is MapToPalette for one
// line. Source lines are read from the left edge of the area, while target lines start at 0.
template <class Mapper>
bool WriteIndices(Mapper& mapper, const Palette& palette, const LockedBitmap& source, const RECT& area,
                  CImage& target) {
    if (!target.Create(SizeOf(area), source.Image().Resolution(), 8) || !target.SetPalette(palette.data()))
        return false;
    const LockedBitmap output(target);
    if (!output) return false;
    for (int y = 0; y < Height(area); ++y)
        mapper.MapToPalette(source.Row(area.top + y) + 3 * area.left, Width(area), output.Row(y));
    return true;
}

}  // namespace

int PaletteFromColours(CImage& source, const RECT& area, CImage& target) {
    const LockedBitmap bitmap(source);
    if (!bitmap) return 0;
    Palette palette = {};
    // The table lives just as long as this statement, so nothing of a failed attempt reaches the
    // median cut.
    if (ColourTable table; AddColours(table, bitmap, area)) {
        const int count = table.WritePalette(palette);
        return WriteIndices(table, palette, bitmap, area, target) ? count : 0;
    }
    ColorQuantiser quantiser;
    const BYTE* const corner = bitmap.Row(area.top) + 3 * area.left;
    if (!quantiser.MedianCutPalette(corner, bitmap.Stride(), Width(area), Height(area), kSlots, palette.data()))
        return SetImgErrorCode(TAV_ERR_MEMORY);
    return WriteIndices(quantiser, palette, bitmap, area, target) ? kSlots : 0;
}

}  // namespace tav
