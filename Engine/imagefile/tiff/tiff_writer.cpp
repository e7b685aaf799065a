/*
 * Appends one page to a TIFF file, either encoded line by line or copied strip for strip from a
 * reader; source_ tells the two ways apart. WriteHeader finds the end of the page chain, builds
 * the directory and writes it at directoryOffset_, with the data behind it. For an encoded page,
 * lines then pass through the encoder of its format, and WriteEnd measures the file and writes the
 * directory again with the real strip size. A copied page has its final directory from the start.
 * DataOffset() depends on the directory's size, so that size must not change once data is written.
 */
#include "imagefile/tiff/tiff_writer.h"

#include "imagefile/base/factories.h"
#include "imagefile/base/formats.h"
#include "imagefile/base/settings.h"
#include "imagefile/codecs/pack_bits_codec.h"
#include "imagefile/tiff/tiff_reader.h"
#include "platform/scope_exit.h"

namespace tav {

using namespace tiff;

namespace {

/// The tags of a copied page without which its strips would be read as other pixels.
constexpr Tag kTagsOfTheStrips[] = {
    kTagBitsPerSample,    kTagPlanarConfiguration, kTagT6Options,          kTagColorMap,
    kTagInkSet,           kTagExtraSamples,        kTagJpegTables,         kTagYCbCrCoefficients,
    kTagYCbCrSubSampling, kTagYCbCrPositioning,    kTagReferenceBlackWhite};

Compression CompressionOf(IMF_FORMAT format) {
    // Indexed by the number of the format, so the order must match IMF_FORMAT. There is no range
    // check here; WriteHeader refuses formats that are not TIFF before this is reached. Two
    // formats share kGroup3, and the T4 options tell them apart.
    constexpr Compression kByFormat[] = {kUncompressed, kPackBits, kHuffman, kGroup3, kGroup3, kGroup4, kLzw};
    return format == FF_TIFJPG ? kJpeg : kByFormat[format];
}

/// A SHORT where that holds the size.
Field SizeField(Tag tag, uint32_t size) { return {tag, size <= UINT16_MAX ? kShort : kLong, {size}}; }

Field TextField(Tag tag, std::string_view text) {
    Field field{tag, kAscii, {}};
    // Read as unsigned, so that a byte above 127 is not sign-extended: 0xE9 becomes 233. The
    // closing zero counts as part of the field, so "ab" gives three numbers.
    for (const unsigned char character : text) field.numbers.push_back(character);
    field.numbers.push_back(0);
    return field;
}

Field ColourMapField(const RgbPalette& palette, int bitsPerPixel) {
    Field map{kTagColorMap, kShort, {}};
    // The map holds all reds, then all greens, then all blues, while the palette holds them colour
    // by colour. At 4 bits per pixel that makes 48 numbers, and the green of colour 2 goes from
    // palette[7] to place 18.
    for (int channel = 0; channel < 3; ++channel) {
        for (int i = 0; i < 1 << bitsPerPixel; ++i) map.numbers.push_back(palette[3 * i + channel] << 8);
    }
    return map;
}

}  // namespace

tagTAVERR CTiffWriter::FindEndOfChain() {
    // An empty file has no chain to walk and gets its header first. The count of the pages already
    // there is the number of the new page, counted from 0.
    if (const tagTAVERR error = file_.Size() == 0 ? chain_.WriteHeader() : chain_.Walk()) return error;
    pageNumber_ = chain_.PageCount();
    directoryOffset_ = file_.SeekToEnd();
    return directoryOffset_ < 0 ? TAV_ERR_IMF_READ : TAV_OK;
}

void CTiffWriter::DescribeColours() {
    // The JPEG writer gives palette pages their colours, and makes bytes of nibbles.
    const bool jpeg = pageFormat_ == FF_TIFJPG;
    // An 8-bit page with a palette becomes three samples of 8 bits in YCbCr as JPEG, but one 8-bit
    // palette sample as LZW.
    const bool colour = bitsPerPixel_ == 24 || (jpeg && bitsPerPixel_ == 8 && palette_);
    const uint32_t samples = colour ? 3 : 1;
    const uint32_t sampleBits = colour || jpeg ? 8 : bitsPerPixel_;

    // Later lines override earlier ones: a 1-bit page takes its sense from headerValue_, unless it
    // has a colour map.
    uint32_t interpretation = kBlackIsZero;
    if (bitsPerPixel_ == 1) interpretation = headerValue_;
    if (HasColourMap()) interpretation = kPalette;
    if (colour) interpretation = jpeg ? kYCbCr : kRgb;

    directory_.Set({kTagBitsPerSample, kShort, std::vector(samples, sampleBits)});
    directory_.Set(kTagSamplesPerPixel, kShort, samples);
    directory_.Set(kTagPhotometric, kShort, interpretation);
}

void CTiffWriter::DescribePage(SIZE dpi) {
    directory_ = {};
    directory_.Set(kTagNewSubfileType, kLong, 0);
    directory_.Set(SizeField(kTagImageWidth, width_));
    directory_.Set(SizeField(kTagImageLength, height_));
    DescribeColours();
    directory_.Set(kTagCompression, kShort, CompressionOf(pageFormat_));
    directory_.Set(kTagFillOrder, kShort, TAV_FILL_HIGH_BIT_FIRST);
    const int twoDimensional = pageFormat_ == FF_TIFG32 ? CG3G4::kOptionTwoDimensional : 0;
    directory_.Set(kTagT4Options, kLong, CG3G4::kOptionFillBits | twoDimensional);
    directory_.Set({kTagXResolution, kRational, {static_cast<uint32_t>(dpi.cx), 1}});
    directory_.Set({kTagYResolution, kRational, {static_cast<uint32_t>(dpi.cy), 1}});

    // The global setting wins over the description of a copied page. When both are empty the tag
    // is left out.
    std::string description = ImfGlobals().writeDescription.Get();
    if (description.empty() && source_) description = source_->CurrentPage().description.value_or("");
    if (!description.empty()) directory_.Set(TextField(kTagImageDescription, description));
    if (HasColourMap()) directory_.Set(ColourMapField(*palette_, bitsPerPixel_));

    directory_.Set(SizeField(kTagRowsPerStrip, height_));
    // Placeholders for an encoded page. They give the directory its full size now, so that
    // WriteEnd can replace the values without moving the data.
    directory_.Set(kTagStripOffsets, kLong, 0);
    directory_.Set(kTagStripByteCounts, kLong, 0);
}

tagTAVERR CTiffWriter::DescribeCopy() {
    const Page& page = source_->CurrentPage();
    for (const Tag tag : kTagsOfTheStrips) {
        Field field;
        if (const tagTAVERR error = source_->CurrentDirectory().ReadField(tag, field)) return error;
        // A tag that the source page lacks comes back without numbers and is not set here.
        if (!field.numbers.empty()) directory_.Set(std::move(field));
    }
    // These replace what DescribeColours derived from the pixel depth, because the strips keep the
    // sample layout, sense and bit order of their source.
    directory_.Set(kTagSamplesPerPixel, kShort, page.samples);
    directory_.Set(kTagPhotometric, kShort, page.interpretation);
    directory_.Set(kTagFillOrder, kShort, page.fillOrder);
    if (page.compression == kGroup3) directory_.Set(kTagT4Options, kLong, page.t4Options);

    const size_t stripCount = page.strips.size();
    // A page of one strip keeps the full height that DescribePage has set.
    if (stripCount > 1 && page.rowsPerStrip > 0) directory_.Set(SizeField(kTagRowsPerStrip, page.rowsPerStrip));
    // The strip tables are given their size first, because the strips begin after them.
    Field offsets{kTagStripOffsets, kLong, std::vector<uint32_t>(stripCount)};
    Field byteCounts{kTagStripByteCounts, kLong, {}};
    for (const Strip& strip : page.strips) byteCounts.numbers.push_back(strip.byteCount);
    directory_.Set(offsets);
    directory_.Set(byteCounts);
    int64_t offset = DataOffset();
    // Strips are laid end to end in the order in which CopyStrips writes them. With data at 1000
    // and strips of 300 and 200 bytes, the offsets are 1000 and 1300, and offset ends at 1500, the
    // end of the page.
    for (size_t i = 0; i < stripCount; offset += page.strips[i++].byteCount) offsets.numbers[i] = offset;
    directory_.Set(offsets);
    return offset > FileHandle::kMaxSize ? TAV_ERR_IMF_WRITE : TAV_OK;
}

tagTAVERR CTiffWriter::WriteDirectory() {
    // The bytes depend on the byte order of the existing file and on where the directory will
    // stand.
    const std::vector<uint8_t> bytes = directory_.Bytes(chain_.ByteOrder(), directoryOffset_);
    return file_.WriteAt(directoryOffset_, bytes.data(), bytes.size()) ? TAV_OK : TAV_ERR_IMF_WRITE;
}

tagTAVERR CTiffWriter::StartEncoder(const tagIMAGE& header) {
    // Room for the worst case, since a line that does not repeat can grow when packed. EncodeLine
    // relies on this size.
    if (pageFormat_ == FF_TIFPB) packedLine_.resize(CPackBitsCodec::MaxPackedSize(lineBytes_));
    if (pageFormat_ == FF_TIFLZW) lzw_.InitEncoder(WriteCallback, &file_, CLzwCodec::Mode::Tiff, 8);
    if (IsFaxTiff(pageFormat_) && fax_.EncodeInit(WriteCallback, &file_, width_, pageFormat_) != TAV_OK) {
        return TAV_ERR_IMF_MEMORY;
    }
    if (pageFormat_ != FF_TIFJPG) return TAV_OK;

    // To the JPEG writer the strip is an empty file of its own.
    FileHandle strip;
    if (const tagTAVERR error = file_.OpenAtOffset(DataOffset(), strip)) return error;
    if (const tagTAVERR error = CreateImfWriter(nullptr, std::move(strip), FF_JPG_GOOD, jpeg_)) return error;
    jpeg_->SetPalette(palette_ ? palette_->data() : nullptr);
    return jpeg_->SaveHeader(header, false, FF_JPG_GOOD, 0);
}

tagTAVERR CTiffWriter::WriteHeader(const tagIMAGE& header, bool, IMF_FORMAT format) {
    // Drops a JPEG writer left over from a page that was never ended.
    jpeg_.reset();
    // The fax codecs take only 1-bit lines. The other formats take up to 8 bits or 24, so 16 and
    // 32 bits are refused before the file is touched.
    const bool depthFits = IsFaxTiff(format) ? bitsPerPixel_ == 1 : bitsPerPixel_ <= 8 || bitsPerPixel_ == 24;
    if (!IsTiff(format) || !depthFits) return TAV_ERR_IMF_UNSUPPORTED;
    if (const tagTAVERR error = FindEndOfChain()) return error;
    DescribePage(header.dpi);
    // Has to follow DescribePage, which clears the directory and sets the general fields that this
    // then overrides.
    if (const tagTAVERR error = source_ ? DescribeCopy() : TAV_OK) return error;
    if (const tagTAVERR error = WriteDirectory()) return error;
    return source_ ? CopyStrips() : StartEncoder(header);
}

tagTAVERR CTiffWriter::EncodeLine(const tagIMAGE& header, const uint8_t* line) {
    switch (pageFormat_) {
        case FF_TIFNO:
            return Write(line, lineBytes_);
        case FF_TIFPB:
            return Write(packedLine_.data(), CPackBitsCodec::Encode(std::span(line, lineBytes_), packedLine_.data()));
        case FF_TIFLZW:
            return lzw_.Encode(line, lineBytes_) ? TAV_OK : TAV_ERR_IMF_WRITE;
        case FF_TIFJPG:
            return jpeg_->SaveLines(header, line, 1, FF_JPG_GOOD);
        default:
            return fax_.EncodeBuffer(line);
    }
}

tagTAVERR CTiffWriter::WriteLines(const tagIMAGE& header, const uint8_t* lines, int count, IMF_FORMAT) {
    for (int index = 0; index < count; ++index) {
        if (EncodeLine(header, LineFromTop(header, lines, count, index)) != TAV_OK) return TAV_ERR_IMF_WRITE;
    }
    return TAV_OK;
}

tagTAVERR CTiffWriter::FinishEncoder(const tagIMAGE& header) {
    // The byte count of the codec is not used, because WriteEnd measures the strip from the file
    // itself.
    if (DWORD byteCount; IsFaxTiff(pageFormat_)) return fax_.EncodeEnd(&byteCount);
    if (pageFormat_ == FF_TIFLZW) return lzw_.Finish() ? TAV_OK : TAV_ERR_IMF_WRITE;
    // The exchange empties jpeg_ at once, and the writer is destroyed when this statement ends,
    // whether or not SaveEnd succeeds.
    if (pageFormat_ == FF_TIFJPG) return std::exchange(jpeg_, nullptr)->SaveEnd(header, FF_JPG_GOOD);
    return TAV_OK;
}

tagTAVERR CTiffWriter::WriteEnd(const tagIMAGE& header, IMF_FORMAT) {
    if (!source_) {
        if (FinishEncoder(header) != TAV_OK) return TAV_ERR_IMF_WRITE;
        const int64_t end = file_.SeekToEnd();
        if (end < 0 || end > FileHandle::kMaxSize) return TAV_ERR_IMF_WRITE;
        // The final height and line count are known only now. Each Set replaces a field that
        // DescribePage made, so DataOffset() still gives the place where the data began.
        directory_.Set(SizeField(kTagImageLength, header.size.cy));
        directory_.Set(SizeField(kTagRowsPerStrip, lineCounter_));
        directory_.Set(kTagStripOffsets, kLong, DataOffset());
        directory_.Set(kTagStripByteCounts, kLong, end - DataOffset());
        if (const tagTAVERR error = WriteDirectory()) return error;
    }
    return chain_.Append(directoryOffset_);
}

tagTAVERR CTiffWriter::CopyStrips() {
    FileHandle& source = source_->File();
    for (const Strip& strip : source_->CurrentPage().strips) {
        if (!source.Seek(strip.offset)) return TAV_ERR_IMF_READ;
        if (CopyBytes(source, file_, strip.byteCount) != TAV_OK) return TAV_ERR_IMF_WRITE;
    }
    return TAV_OK;
}

tagTAVERR CTiffWriter::CopyPage(CTiffReader& source, const tagIMAGE& header) {
    // Checked now, because when a page is copied within its file, that file grows as it is read.
    const int64_t sourceSize = source.File().Size();
    for (const Strip& strip : source.CurrentPage().strips) {
        // The sum is made in 64 bits, so that a large offset plus a count cannot wrap round to a
        // small number.
        if (int64_t{strip.offset} + strip.byteCount > sourceSize) return TAV_ERR_IMF_WRITE;
    }
    source_ = &source;
    // Cleared on every return, failures included, so that the next page is not taken for a copy.
    const ScopeExit endCopy([this] { source_ = nullptr; });
    // Without a palette HasColourMap() is false, so the colour map comes only from the source's
    // directory.
    SetPalette(nullptr);
    if (const tagTAVERR error = SaveHeader(header, true, source.PageFormat(), 0)) return error;
    return SaveEnd(header, source.PageFormat());
}

}  // namespace tav
