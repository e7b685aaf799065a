/*
 * Cuts a window out of the page image and writes it to the intermediate document as hex bytes that
 * form a chain of picture records. WriteGraphic turns the window into pixels, has the area copied,
 * and writes the optional frame, the size and the data. The bitmap record states its length before
 * the first row is written, so PictureHead and WriteRow must agree on how a row is split into
 * runs.
 */
#include "textout/intermediate/icf_pictures.h"

#include <tav/image_settings.h>

#include <algorithm>

#include "platform/byte_order.h"
#include "platform/rect.h"
#include "platform/scope_exit.h"
#include "platform/trace.h"
#include "textout/intermediate/traced_step.h"
#include "textout/stream/picture_records.h"
#include "textout/stream/text_failure.h"

namespace tav {
namespace {

constexpr char kSignature[] = "MSG Graphics File";
constexpr int kStartRecordSize = 12;

// The length takes one of three forms. A short one fits the single byte; from kLongRecordLength
// on, that byte only marks that a word follows. From kTwoWordLength on there are two words, high
// word first and flagged with kTwoWordLength: 0x12345 gives 1 with the flag, then 0x2345.
void PutRecordHead(ByteWriter& data, PictureRecord type, uint32_t length) {
    data.Write<PictureRecord>(type);
    data.Write<uint8_t>(static_cast<uint8_t>(std::min<uint32_t>(length, kLongRecordLength)));
    if (length >= kTwoWordLength) data.Write<uint16_t>(static_cast<uint16_t>(length >> 16 | kTwoWordLength));
    if (length >= kLongRecordLength) data.Write<uint16_t>(static_cast<uint16_t>(length));
}

/// A copy of a part of the page image, with its rows from the top and its colours blue first.
struct PictureArea {
    IMG_INFO info{};
    BYTE* bits = nullptr;

    size_t RowBytes() const { return PictureRowBytes(info.Size.cx, info.BitsPerPixel); }
    // Rows lie BytesPerLine apart, but only RowBytes of each are returned, which leaves out the
    // padding at the end.
    std::span<const BYTE> Row(int y) const { return {bits + static_cast<size_t>(y) * info.BytesPerLine, RowBytes()}; }
};

PictureArea CopyArea(HIMG image, const RECT& rect) {
    PictureArea area;
    RequireSuccess(TavGetImgInfo(image, &area.info));
    const bool color = area.info.BitsPerPixel == 24;

    IMG_LINEORDER lineOrder;
    IMG_PADDING padding;
    IMG_RGBORDER rgbOrder;
    RequireSuccess(TavGetImgFormat(&lineOrder, &padding, &rgbOrder));
    // The image format is a setting outside this function, so it is put back on every way out,
    // also when the copy fails.
    const ScopeExit restore([&] { TavSetImgFormat(lineOrder, padding, rgbOrder); });
    TavSetImgFormat(IMG_LINEORDER_TOPDOWN, color ? IMG_PADDING_BYTE : IMG_PADDING_WORD,
                    color ? IMG_RGBORDER_BGR : IMG_RGBORDER_RGB);

    TraceDetail("TavGetImgArea (%p, %p, NULL, %p, %p) = ", image, &rect, &area.info, &area.bits);
    EndTracedCall(TavGetImgArea(image, &rect, nullptr, &area.info, &area.bits));
    return area;
}

std::vector<BYTE> PaletteOf(HIMG image, int bitsPerPixel) {
    // Entry 0 is white and entry 1 is black.
    if (bitsPerPixel == 1) return {255, 255, 255, 0, 0, 0};
    std::vector<BYTE> palette;
    // The grays are spread evenly: 4 bits give steps of 16, from 0 to 240, in 16 entries of three
    // bytes; 8 bits give all 256 values.
    for (int gray = 0; gray < 256; gray += 256 >> bitsPerPixel)
        palette.insert(palette.end(), 3, static_cast<BYTE>(gray));

    BOOL hasOwn = false;
    TavIsImgPalette(image, &hasOwn);
    // Overwrites the grays in place, which needs the 768 bytes that the loop makes for 8 bits.
    if (hasOwn && bitsPerPixel == 8) TavGetImgPalette(image, palette.data());
    return palette;
}

/// All of the picture's data before its first row.
std::vector<BYTE> PictureHead(HIMG image, const PictureArea& area, int resolution) {
    const SIZE size = area.info.Size;
    const int bitsPerPixel = area.info.BitsPerPixel;
    ByteWriter data;
    const auto putWords = [&data](std::initializer_list<int> words) {
        for (const int word : words) data.Write<uint16_t>(static_cast<uint16_t>(word));
    };
    // The size counts the terminating null, so 18 bytes are announced and written.
    PutRecordHead(data, PictureRecord::Signature, sizeof kSignature);
    data.Append(kSignature, sizeof kSignature);
    PutRecordHead(data, PictureRecord::Start, kStartRecordSize);
    putWords({0x0201, resolution, 0, 0, size.cx, size.cy});

    const bool indexed = bitsPerPixel <= 8;
    if (indexed) {
        const std::vector<BYTE> palette = PaletteOf(image, bitsPerPixel);
        PutRecordHead(data, PictureRecord::Palette, static_cast<uint32_t>(palette.size()));
        data.Append(palette);
    }
    const size_t rowBytes = area.RowBytes();
    // Rounded up, because a started run also needs its length byte: a row one byte longer than
    // kMaxPictureRun takes two runs and so two extra bytes.
    const size_t runsInRow = (rowBytes + kMaxPictureRun - 1) / kMaxPictureRun;
    PutRecordHead(data, indexed ? PictureRecord::IndexedBitmap : PictureRecord::ColorBitmap,
                  static_cast<uint32_t>(kBitmapHeaderSize + size.cy * (rowBytes + runsInRow)));
    data.Write<int32_t>(size.cx);
    data.Write<int32_t>(size.cy);
    putWords({resolution, resolution, bitsPerPixel});
    return data.Bytes();
}

void WriteRow(TagWriter& out, std::span<const BYTE> row) {
    while (!row.empty()) {
        const auto length = static_cast<BYTE>(std::min<size_t>(row.size(), kMaxPictureRun));
        // Each run is preceded by its length in one byte, which is the extra byte that PictureHead
        // counts per run.
        out.TagPutHexBytes({&length, 1});
        out.TagPutHexBytes(row.first(length));
        row = row.subspan(length);
    }
}

void WritePictureData(TagWriter& out, HIMG image, const PictureArea& area, int resolution) {
    out.TagPutCommand(Tag::Picture);
    out.TagPutHexBytes(PictureHead(image, area, resolution));
    for (int y = 0; y < area.info.Size.cy; ++y) WriteRow(out, area.Row(y));
    ByteWriter end;
    PutRecordHead(end, PictureRecord::End, 0);
    out.TagPutHexBytes(end.Bytes());
    out.TagPutByte(kParameterEnd);
    out.TagPutEnd();
}

RECT ToPixels(const RECT& twips, int resolution) {
    const auto pixels = [resolution](int edge) {
        // Multiplied in 64 bits, since edge times resolution can exceed an int. At 300 dots per
        // inch, 1440 twips become 300 pixels; fractions are cut off toward zero.
        const int64_t exact = int64_t{edge} * resolution / kTwipsPerInch;
        return static_cast<int>(std::clamp<int64_t>(exact, -kMaxModelNumber, kMaxModelNumber));
    };
    return {pixels(twips.left), pixels(twips.top), pixels(twips.right), pixels(twips.bottom)};
}

void TraceRect(const char* name, const RECT& rect) {
    TraceDetail("%s.left   = %d\n", name, rect.left);
    TraceDetail("%s.right  = %d\n", name, rect.right);
    TraceDetail("%s.top    = %d\n", name, rect.top);
    TraceDetail("%s.bottom = %d\n", name, rect.bottom);
}

}  // namespace

void WriteGraphic(IcfWriter& out, HIMG image, const WindowRecord& window, int resolution, bool framed) {
    api_trace(kTraceDetailEnter, "WriteGraphic (%p, RECT APORect, RECT APONewRect, %d) = ????\n", &out, resolution);
    TraceRect("APORect", window.rect);
    TraceRect("APONewRect", window.inner);

    const tagTAVERR result = TextResultOf([&] {
        const PictureArea area = CopyArea(image, ToPixels(window.rect, resolution));
        // Frees the copied bits if one of the writing steps throws.
        ScopeExit freeArea([&] { TavFreeImgArea(area.bits); });
        const SIZE twips{static_cast<WORD>(Width(window.rect)), static_cast<WORD>(Height(window.rect))};
        if (framed) out.WriteFrame(FrameKind::Picture, {window.inner.left, window.inner.top}, twips);
        out.Command(Tag::PictureSize, 0, 0, 0, 0, twips.cx, twips.cy);
        WritePictureData(out, image, area, resolution);
        // From here the area is freed by hand, so that a failure to free it is reported; without
        // the dismissal it would be freed twice.
        freeArea.Dismiss();
        RequireSuccess(TavFreeImgArea(area.bits));
        out.TagPutEmpty(framed ? Tag::FrameEnd : Tag::HardLineEnd);
    });
    api_trace(kTraceDetailLeave, "WriteGraphic (%p, RECT APORect, RECT APONewRect, %d) = %s\n", &out, resolution,
              ResultText(result).c_str());
    // The failure was caught above only to trace its result, and is now passed on to end the
    // conversion.
    RequireSuccess(result);
}

}  // namespace tav
