#include "textout/intermediate/icf_pictures.h"

#include <algorithm>
#include <tav/image.hpp>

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

void PutRecordHead(ByteWriter& data, PictureRecord type, uint32_t length) {
    data.Write<PictureRecord>(type);
    data.Write<uint8_t>(static_cast<uint8_t>(std::min<uint32_t>(length, kLongRecordLength)));
    if (length >= kTwoWordLength) data.Write<uint16_t>(static_cast<uint16_t>(length >> 16 | kTwoWordLength));
    if (length >= kLongRecordLength) data.Write<uint16_t>(static_cast<uint16_t>(length));
}

std::vector<BYTE> PaletteOf(const CImage& image) {
    if (image.BitsPerPixel() == 1) return {255, 255, 255, 0, 0, 0};
    if (const BYTE* own = image.GetPaletteAddress(); own && image.BitsPerPixel() == 8) {
        return {own, own + CImage::kPaletteBytes};
    }
    std::vector<BYTE> grays;
    for (int level = 0; level < 256; level += 256 >> image.BitsPerPixel()) {
        grays.insert(grays.end(), 3, static_cast<BYTE>(level));
    }
    return grays;
}

/// All of the picture's data before its first row.
std::vector<BYTE> PictureHead(const CImage& image, SIZE size, int resolution) {
    ByteWriter data;
    const auto putWords = [&data](std::initializer_list<int> words) {
        for (const int word : words) data.Write<uint16_t>(static_cast<uint16_t>(word));
    };
    PutRecordHead(data, PictureRecord::Signature, sizeof kSignature);
    data.Append(kSignature, sizeof kSignature);
    PutRecordHead(data, PictureRecord::Start, kStartRecordSize);
    putWords({0x0201, resolution, 0, 0, size.cx, size.cy});

    const bool indexed = image.BitsPerPixel() <= 8;
    if (indexed) {
        const std::vector<BYTE> palette = PaletteOf(image);
        PutRecordHead(data, PictureRecord::Palette, static_cast<uint32_t>(palette.size()));
        data.Append(palette);
    }
    const int64_t rowBytes = PictureRowBytes(size.cx, image.BitsPerPixel());
    const int64_t runsInRow = (rowBytes + kMaxPictureRun - 1) / kMaxPictureRun;
    PutRecordHead(data, indexed ? PictureRecord::IndexedBitmap : PictureRecord::ColorBitmap,
                  static_cast<uint32_t>(kBitmapHeaderSize + size.cy * (rowBytes + runsInRow)));
    data.Write<int32_t>(size.cx);
    data.Write<int32_t>(size.cy);
    putWords({resolution, resolution, image.BitsPerPixel()});
    return data.Bytes();
}

void WriteRow(TagWriter& out, std::span<const BYTE> row) {
    while (!row.empty()) {
        const auto length = static_cast<BYTE>(std::min<size_t>(row.size(), kMaxPictureRun));
        out.TagPutHexBytes({&length, 1});
        out.TagPutHexBytes(row.first(length));
        row = row.subspan(length);
    }
}

void WritePictureData(TagWriter& out, CImage& image, const RECT& area, int resolution) {
    WORD lineBytes = 0;
    const bool swapToBlueFirst = image.BitsPerPixel() == 24 && !(image.GetFormat() & IMAGE_BGR);
    CImage::RotatedLineReader* reader = image.StartRead(&area, &lineBytes, IMG_ROTATE_NO, swapToBlueFirst);
    if (!reader) FailText(GetImgErrorCode());
    const ScopeExit stop([&] { image.StopRead(reader); });

    out.TagPutCommand(Tag::Picture);
    out.TagPutHexBytes(PictureHead(image, SizeOf(area), resolution));
    const size_t rowBytes = PictureRowBytes(Width(area), image.BitsPerPixel());
    std::vector<BYTE> line(std::max<size_t>(rowBytes, lineBytes));
    for (int y = area.top; y < area.bottom; ++y) {
        if (!image.LineRead(reader, line.data())) FailText(GetImgErrorCode());
        WriteRow(out, std::span(line).first(rowBytes));
    }
    ByteWriter end;
    PutRecordHead(end, PictureRecord::End, 0);
    out.TagPutHexBytes(end.Bytes());
    out.TagPutByte(kParameterEnd);
    out.TagPutEnd();
}

RECT ToPixels(const RECT& twips, int resolution) {
    const auto pixels = [resolution](int edge) {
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
        const SIZE twips{static_cast<WORD>(Width(window.rect)), static_cast<WORD>(Height(window.rect))};
        if (framed) out.WriteFrame(FrameKind::Picture, {window.inner.left, window.inner.top}, twips);
        out.Command(Tag::PictureSize, 0, 0, 0, 0, twips.cx, twips.cy);
        WritePictureData(out, *CImage::CheckHandle(image), ToPixels(window.rect, resolution), resolution);
        out.TagPutEmpty(framed ? Tag::FrameEnd : Tag::HardLineEnd);
    });
    api_trace(kTraceDetailLeave, "WriteGraphic (%p, RECT APORect, RECT APONewRect, %d) = %s\n", &out, resolution,
              ResultText(result).c_str());
    RequireSuccess(result);
}

}  // namespace tav
