/*
 * Turns PCX pages into lines; for DCX it first works out from the table which bytes a page takes,
 * then uses the same header code. The header step sets the geometry and layout, looks for a
 * 256-colour palette, creates the codec and leaves the file at the first run. It must therefore
 * succeed before lines are read, and lines are taken in order, because a row is decoded once and
 * its planes are handed out one by one.
 */
#include "imagefile/pcx/pcx_reader.h"

#include <algorithm>
#include <string>

#include "imagefile/codecs/least_coded_bytes.h"
#include "imagefile/pcx/pcx_format.h"
#include "platform/byte_order.h"

namespace tav {

using namespace pcx;

namespace {

/// Many programs store the size of their screen in the resolution fields.
int BelievedDpi(int stored) {
    // A stored 300 is kept, while 640 is not in the list and becomes kDefaultDpi. Each axis is
    // judged by itself.
    constexpr std::array kScannerResolutions = {75, 100, 150, 200, 240, 300, 400, 600};
    return std::ranges::count(kScannerResolutions, stored) ? stored : CImfReader::kDefaultDpi;
}

/// The marker before the 256 colours, and the colours.
constexpr int64_t kPaletteBytes = 1 + sizeof(RgbPalette);

}  // namespace

/// Where the runs of the page's one plane end, as their codes say; the start where they are damaged.
int64_t CPcxReader::EndOfRuns(int64_t dataStart, int planeBytes) {
    BufferedInput runs(file_);
    CPcxCodec codec(runs, planeBytes, 1);
    if (!file_.Seek(dataStart)) return dataStart;
    for (int row = 0; row < height_; ++row) {
        if (!codec.DecodeRow()) return dataStart;
    }
    return file_.Tell();
}

void CPcxReader::ReadPalette(int64_t dataStart, int64_t end) {
    uint8_t marker = 0;
    RgbPalette palette;
    const int64_t offset = end - kPaletteBytes;
    // The offset test keeps a short page from having its header taken for a palette. Reading the
    // marker leaves the file at the first colour, and palette_ changes only when all colours were
    // read.
    if (offset >= dataStart && file_.ReadAt(offset, &marker, sizeof marker) && marker == kPaletteMarker &&
        file_.ReadExactly(palette.data(), palette.size())) {
        palette_ = palette;
    }
}

tagTAVERR CPcxReader::ReadPcxHeader(int64_t start, int64_t end, tagIMAGE& header) {
    uint8_t fields[kHeaderSize];
    if (!file_.ReadAt(start, fields, sizeof fields)) return TAV_ERR_IMF_READ;
    if (!IsHeader(fields)) return TAV_ERR_IMF_FORMAT;
    const auto word = [&](Field field) { return LoadLittle<uint16_t>(fields + field); };

    const int planes = fields[kPlanesField];
    // Bits per pixel over all planes: 3 planes of 8 bits give 24, while 3 planes of 1 bit give 3
    // and are refused below.
    const int depth = fields[kPlaneDepthField] * planes;
    const std::string kind = std::to_string(planes) + (planes == 1 ? " plane" : " planes") + " of " +
                             std::to_string(fields[kPlaneDepthField]) +
                             (fields[kPlaneDepthField] == 1 ? " bit" : " bits");
    if (planes != 1 && planes != 3) return Refuse(TAV_ERR_IMF_UNSUPPORTED, kind + " are not read, only 1 or 3 planes");
    if (depth != 1 && depth != 4 && depth != 8 && depth != 24) {
        return Refuse(TAV_ERR_IMF_UNSUPPORTED, kind + " are not read: one plane of 1, 4 or 8 bits, or three of 8, are");
    }

    // Both edges belong to the page, so left 0 and right 639 make 640 pixels.
    const uint16_t width = word(kRightField) - word(kLeftField) + 1;
    const uint16_t height = word(kBottomField) - word(kTopField) + 1;
    const SIZE dpi{BelievedDpi(word(kXResolutionField)), BelievedDpi(word(kYResolutionField))};
    if (const tagTAVERR error = SetGeometry(width, height, depth, dpi, header)) return error;
    pageFormat_ = fileType_ == IMF_TYPE_DCX ? FF_DCX : FF_PCX;
    photometric_ = Photometric::ZeroIsBlack;
    if (planes > 1) layout_ = IMF_ATTRIB_LINE_PLANES;
    // ReadLine copies LineLength() bytes out of a plane, so a plane must hold at least that many;
    // padding beyond them is dropped.
    if (word(kPlaneBytesField) < LineLength()) return TAV_ERR_IMF_FORMAT;

    const int64_t dataStart = start + kHeaderSize;
    if (fields[kVersionField] == kPaletteVersion && depth == 8) {
        // The palette ends the file, and without an end that the library knows it ends where the runs do.
        const bool endKnown = file_.ReadsEndAtSize() || end < FileHandle::kMaxSize;
        // Adding kPaletteBytes cancels the subtraction in ReadPalette, which then looks for the
        // marker exactly at the offset that EndOfRuns returned.
        ReadPalette(dataStart, endKnown ? end : EndOfRuns(dataStart, word(kPlaneBytesField)) + kPaletteBytes);
    }
    codec_.emplace(input_, word(kPlaneBytesField), planes);
    NoteDataBytes(end - dataStart, least_bytes::PcxRuns(height_, int64_t{word(kPlaneBytesField)} * planes));
    // The palette search and the run scan move the file, so the seek back to the data comes last.
    return file_.Seek(dataStart) ? TAV_OK : TAV_ERR_IMF_READ;
}

tagTAVERR CPcxReader::ReadPageHeader(int /*page*/, tagIMAGE& header) {
    return ReadPcxHeader(0, file_.ReadableSize(), header);
}

tagTAVERR CPcxReader::ReadLine(uint8_t* line) {
    const int plane = lineCounter_ % LinesPerRow();
    if (plane == 0) rowDamaged_ = !codec_->DecodeRow();
    if (rowDamaged_) return DamagedLine(TAV_ERR_IMF_CODEC);
    std::copy_n(codec_->Plane(plane), LineLength(), line);
    return TAV_OK;
}

tagTAVERR CDcxReader::GetPageCount(int& count) {
    std::vector<uint32_t> offsets;
    const tagTAVERR result = ReadPageTable(file_, offsets);
    count = static_cast<int>(offsets.size());
    return result;
}

tagTAVERR CDcxReader::ReadPageHeader(int page, tagIMAGE& header) {
    std::vector<uint32_t> offsets;
    if (const tagTAVERR error = ReadPageTable(file_, offsets)) return error;
    // A negative page turns into a huge index, so the one comparison refuses it too.
    const size_t index = page;
    if (index >= offsets.size()) return TAV_ERR_IMF_FORMAT;
    // A page ends where the next page of the file begins, which need not be the next one in the table.
    const uint32_t start = offsets[index];
    int64_t end = file_.ReadableSize();
    // With offsets 9000, 4100 and 20000, page 0 ends at 20000, page 1 at 9000, and page 2 at the
    // end of the file.
    for (const uint32_t offset : offsets) {
        if (offset > start) end = std::min<int64_t>(end, offset);
    }
    return ReadPcxHeader(start, end, header);
}

}  // namespace tav
