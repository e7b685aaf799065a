/*
 * Recognises PDA files and delivers their one bilevel page line by line. The header's fields are
 * decimal text at fixed offsets, turned into numbers by one helper that serves both the format
 * checks and the reader. Reading the header picks raw or fax coding and sets the bit order and the
 * decoder, so it must succeed before a line is read.
 */
#include "imagefile/pda/pda_reader.h"

#include <algorithm>
#include <charconv>

#include "imagefile/base/settings.h"
#include "imagefile/codecs/bit_order.h"
#include "imagefile/codecs/least_coded_bytes.h"
#include "platform/text.h"

namespace tav {
namespace {

constexpr size_t kHeaderSize = kPdaHeaderSize;
constexpr size_t kFieldSize = 8;
constexpr size_t kDigitFields = 8;

/// The offsets of the fields.
enum Field {
    kRestOfHeader = 0,
    kWidth = 114,
    kHeight = 122,
    kDepth = 130,
    kResolution = 138,
    kCompression = 146,
    kBitOrder = 178
};

constexpr IMF_FORMAT kFormatOfCompression[] = {FF_PDA_RAW, FF_PDA_G3, FF_PDA_G4};

// Skips leading spaces and stops at the first character that is no digit or after 8 bytes, so a
// field needs no terminator: five spaces and "300" give 300. A field without a number gives 0. The
// caller must make sure that the header reaches to the field's end.
int Number(std::span<const uint8_t> header, Field field) {
    const char* text = reinterpret_cast<const char*>(&header[field]);
    const char* end = text + kFieldSize;
    int number = 0;
    std::from_chars(std::find_if(text, end, [](char c) { return c != ' '; }), end, number);
    return number;
}

// The first field counts the bytes that follow it: 296 - 8 = 288.
bool AnnouncesHeader(std::span<const uint8_t> head) { return Number(head, kRestOfHeader) == kHeaderSize - kFieldSize; }

}  // namespace

bool IsPdaHeader(std::span<const uint8_t> head) {
    return head.size() >= kHeaderSize && AnnouncesHeader(head) &&
           std::ranges::all_of(head.subspan(kWidth, kDigitFields * kFieldSize),
                               [](char c) { return c == 0 || IsAsciiDigit(c); });
}

bool EndsInsidePdaHeader(std::span<const uint8_t> head) {
    // Under 8 bytes the first field cannot be read, so the answer is open. With 100 bytes, the
    // file counts as cut off only if that field says 288.
    return head.size() < kFieldSize || (AnnouncesHeader(head) && head.size() < kHeaderSize);
}

tagTAVERR CPdaReader::ReadPageHeader(int /*page*/, tagIMAGE& header) {
    uint8_t fields[kHeaderSize];
    const int64_t read = file_.Read(fields, sizeof fields);
    if (read < 0 || EndsInsidePdaHeader({fields, static_cast<size_t>(read)})) return TAV_ERR_IMF_READ;
    // A short read that gets this far does not announce a header and is refused here, so the
    // fields below come from a complete one.
    if (!AnnouncesHeader(fields)) return TAV_ERR_IMF_FORMAT;

    const int dpi = Number(fields, kResolution);
    if (Number(fields, kDepth) != 1 || dpi <= 0) return TAV_ERR_IMF_FORMAT;
    if (const tagTAVERR error = SetGeometry(Number(fields, kWidth), Number(fields, kHeight), 1, {dpi, dpi}, header)) {
        return error;
    }
    // A negative number becomes a huge index, and the range check refuses it as well.
    const size_t compression = Number(fields, kCompression);
    if (compression >= std::size(kFormatOfCompression)) return TAV_ERR_IMF_UNSUPPORTED;
    pageFormat_ = kFormatOfCompression[compression];
    // The fax decoder takes in bytes ahead of the codes that it matches, and the codes do not say where they end.
    if (pageFormat_ != FF_PDA_RAW && !file_.ReadsEndAtSize()) {
        return Refuse(TAV_ERR_IMF_READ,
                      "a page coded for fax does not say how long it is, and the file was lent "
                      "without its size");
    }

    fillOrder_ = Number(fields, kBitOrder) != 0 ? TAV_FILL_LOW_BIT_FIRST : TAV_FILL_HIGH_BIT_FIRST;
    if (IsSingleFileEngine()) ImfGlobals().singleFileFillOrder = fillOrder_;
    const int64_t fewestBytes =
        pageFormat_ == FF_PDA_RAW ? least_bytes::Uncompressed(height_, lineBytes_) : least_bytes::Fax(height_, width_);
    NoteDataBytes(file_.ReadableSize() - file_.Tell(), fewestBytes);
    const int coding = pageFormat_ == FF_PDA_G3 ? CG3G4::kGroup3 : CG3G4::kGroup4;
    // The decoder is set up for raw pages too, although ReadLine does not use it for them.
    const tagTAVERR result =
        decoder_.DecodeInit(BufferedInput::ReadCallback, &input_, width_, coding, 0, fillOrder_, 0);
    return result == TAV_OK ? TAV_OK : TAV_ERR_IMF_MEMORY;
}

tagTAVERR CPdaReader::ReadLine(uint8_t* line) {
    if (pageFormat_ != FF_PDA_RAW) {
        return decoder_.DecodeBuffer(line) == TAV_OK ? TAV_OK : DamagedLine(TAV_ERR_IMF_CODEC);
    }
    if (!input_.ReadExactly(line, lineBytes_)) return DamagedLine(TAV_ERR_IMF_READ);
    // The fax decoder was given the bit order in DecodeInit, whereas raw bytes must be turned
    // round here.
    if (fillOrder_ == TAV_FILL_LOW_BIT_FIRST) ReverseBitsOfEachByte({line, static_cast<size_t>(lineBytes_)});
    return TAV_OK;
}

}  // namespace tav
