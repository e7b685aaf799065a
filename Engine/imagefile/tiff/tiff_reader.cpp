/*
 * Opens one page of a TIFF file and delivers its lines one after another. ReadPageHeader must
 * succeed first: it finds the directory, has it checked, sets geometry and colours, and starts the
 * input and then the decoder. ReadLine then decodes a line and moves to the next strip when the
 * line counter reaches its start. Some pages that the checks refuse are handed to the XIF module,
 * and from then on their header and lines come from there. Most failures leave with a text that
 * names the page, link or strip.
 */
#include "imagefile/tiff/tiff_reader.h"

#include <algorithm>

#include "imagefile/base/formats.h"
#include "imagefile/base/settings.h"
#include "imagefile/codecs/bit_order.h"
#include "imagefile/codecs/least_coded_bytes.h"
#include "imagefile/modules/xif_reader.h"
#include "imagefile/tiff/page_chain.h"

namespace tav {

using namespace tiff;

namespace {

/// Each sample is stored as its difference from the same sample of the pixel before.
template <size_t kSamples>
void AddUpDifferences(std::span<uint8_t> line) {
    // Starts at zero for each line, so a line can be undone without the one before it.
    std::array<uint8_t, kSamples> pixel{};
    for (size_t start = 0; start < line.size(); start += kSamples) {
#pragma GCC unroll 4
        // The sums wrap at 256, as the differences did: stored 250 and 10 give 250 and 4. The line
        // must hold whole pixels, or the last step would run past its end.
        for (size_t i = 0; i < kSamples; ++i) line[start + i] = pixel[i] += line[start + i];
    }
}

void UndoDifferencing(std::span<uint8_t> line, int samples) {
    constexpr std::array kBySamples = {AddUpDifferences<1>, AddUpDifferences<2>, AddUpDifferences<3>,
                                       AddUpDifferences<4>};
    // The table has entries for 1 to 4 samples, and ReadSamples lets no other number through.
    kBySamples[samples - 1](line);
}

}  // namespace

// Pages count from 0 here and from 1 in the text. After a failed walk the callers pass the number
// of pages found, which is the index of the page that comes next.
tagTAVERR CTiffReader::RefuseUnreadDirectory(tagTAVERR failure, int page) {
    // Writers put a page's directory after its strips, so a file cut short loses the directory first.
    return Refuse(failure, "the directory of page " + std::to_string(page + 1) +
                               " cannot be read, as in a file that is cut short");
}

tagTAVERR CTiffReader::RefuseBrokenChain(const PageChain& chain) {
    // The number of pages found is already the last page counted from 1, while the target below
    // counts from 0 and needs the 1 added. Three pages with a link to the first read "the link
    // after page 3 leads back to page 1".
    const std::string after = "the link after page " + std::to_string(chain.PageCount());
    if (const std::optional<int> target = chain.LoopsBackTo()) {
        return Refuse(TAV_ERR_IMF_PAGE_CHAIN,
                      after + " leads back to page " + std::to_string(*target + 1) + ": the pages go round in a loop");
    }
    return Refuse(TAV_ERR_IMF_PAGE_CHAIN, after + " cannot be read");
}

tagTAVERR CTiffReader::GetPageCount(int& count) {
    PageChain chain(file_);
    const tagTAVERR error = chain.Walk();
    // Set before the error is looked at, so a caller also learns how many pages come before a
    // break.
    count = chain.PageCount();
    if (error) return chain.BrokeAtLink() ? RefuseBrokenChain(chain) : RefuseUnreadDirectory(error, chain.PageCount());
    return count == 0 && !IsSingleFileEngine() ? TAV_ERR_IMF_FORMAT : TAV_OK;
}

tagTAVERR CTiffReader::ReadDirectory(int page) {
    PageChain chain(file_);
    // Walks just as far as the page, so a break further on does not keep it from being read.
    if (const tagTAVERR error = chain.Walk(page)) {
        return chain.BrokeAtLink() ? RefuseBrokenChain(chain) : RefuseUnreadDirectory(error, chain.PageCount());
    }
    if (!chain.HasPage(page)) return IsSingleFileEngine() ? TAV_ERR_IMF_FORMAT : TAV_ERR_IMF_PAGE;
    const tagTAVERR result = directory_.Read(file_, chain.ByteOrder(), chain.DirectoryOffset(page));
    return result == TAV_ERR_IMF_READ ? RefuseUnreadDirectory(result, page) : result;
}

// Once xifPage_ is set, ReadLine takes its lines from the module and leaves the decoders here
// alone.
tagTAVERR CTiffReader::ReadThroughXifModule(int page, tagIMAGE& header) {
    xifPage_ = std::make_unique<CXifReader>(nullptr);
    xifPage_->Attach(file_.Lend(), engine_);
    tagIMAGE decoded{};
    if (const tagTAVERR error = xifPage_->LoadHeader(page, decoded)) return Refuse(error, xifPage_->FailureText());
    pageFormat_ = xifPage_->PageFormat();
    // Lines in the library's sense: 1 for black at one bit, 0 for black in gray.
    const int bits = decoded.bitsPerPixel;
    photometric_ = bits == 24 ? Photometric::Colour : bits == 1 ? Photometric::ZeroIsWhite : Photometric::ZeroIsBlack;
    return SetGeometry(decoded.size.cx, decoded.size.cy, bits, decoded.dpi, header);
}

// Needs the width and depth of the page, so it comes after SetGeometry.
void CTiffReader::SetColours() {
    photometric_ = Photometric::Colour;
    if (page_.interpretation == kWhiteIsZero) photometric_ = Photometric::ZeroIsWhite;
    if (page_.interpretation == kBlackIsZero) photometric_ = Photometric::ZeroIsBlack;
    // A map of two colours is reduced to which of them is white, and the page is then delivered as
    // an ordinary one of 1 bit.
    if (page_.palette && bitsPerPixel_ == 1) {
        photometric_ = BilevelSense(*page_.palette, page_.paletteEntries);
    } else {
        palette_ = page_.palette;
    }
    if (page_.planar) layout_ = IMF_ATTRIB_PAGE_PLANES;
    const bool hasExtraSample = page_.samples == 2 || page_.samples == 4;
    // A line that is not empty tells ReadLine to decode here and drop the extra sample. At 100
    // pixels of CMYK it holds 400 bytes for the 300 delivered. Such samples have 8 bits, so a byte
    // each is enough.
    wideLine_.resize(hasExtraSample ? static_cast<size_t>(width_) * page_.samples : 0);
}

tagTAVERR CTiffReader::StartInput() {
    nextStrip_ = 0;
    // Stays 0 for a single strip, which keeps ReadLine from looking for a next one.
    rowsPerStrip_ = 0;
    if (page_.strips.size() == 1) {
        const Strip strip = page_.strips[0];
        // The byte count of a single strip is often wrong, and the end of the file bounds it, where there is one.
        if (file_.ReadsEndAtSize()) return file_.Seek(strip.offset) ? TAV_OK : TAV_ERR_IMF_READ;
        // Without a known end of the file the byte count is the sole bound, and 0 means that the
        // file did not give one.
        if (strip.byteCount == 0) {
            return Refuse(TAV_ERR_IMF_READ, "the strip at byte " + std::to_string(strip.offset) +
                                                " does not say how long it is, and the file was lent without its size");
        }
        input_.Start(BufferedInput::Mode::Continuous, page_.strips);
        return TAV_OK;
    }

    // Three strips without a stated height are taken as one whole plane each, so a new strip
    // starts at every multiple of the page height.
    const bool stripPerPlane = page_.planar && page_.rowsPerStrip == 0 && page_.strips.size() == 3;
    rowsPerStrip_ = stripPerPlane ? height_ : static_cast<int>(page_.rowsPerStrip);
    // When the rows of a strip are not known, the strips are read as one continuous run of data.
    input_.Start(rowsPerStrip_ > 0 ? BufferedInput::Mode::StripBounded : BufferedInput::Mode::Continuous, page_.strips);
    return TAV_OK;
}

// Runs after StartInput, since the fax decoder is given the rows per strip that are settled there.
tagTAVERR CTiffReader::StartDecoder() {
    constexpr CodecReadFn kRead = BufferedInput::ReadCallback;
    if (pageFormat_ == FF_TIFJPG) {
        jpeg_.emplace(file_, page_);
        // The first strip is opened with the header, and StartStrip skips it for that reason.
        return OpenJpegStrip(0);
    }
    if (pageFormat_ == FF_TIFPB) packBits_.emplace(kRead, &input_, page_.fillOrder);
    if (pageFormat_ == FF_TIFLZW) lzw_.InitDecoder(kRead, &input_, CLzwCodec::Mode::Tiff, 8);
    if (!IsFaxTiff(pageFormat_)) return TAV_OK;

    if (IsSingleFileEngine()) ImfGlobals().singleFileFillOrder = page_.fillOrder;
    const tagTAVERR result = fax_.DecodeInit(kRead, &input_, width_, static_cast<int>(page_.compression),
                                             page_.t4Options, page_.fillOrder, rowsPerStrip_);
    return result == TAV_OK ? TAV_OK : TAV_ERR_IMF_MEMORY;
}

/// What the strips can hold of the file. The byte count of a single strip is not believed, as when it is read.
int64_t CTiffReader::StripBytes() {
    // A file without an end that the library knows holds what its strips say.
    const bool endsAtSize = file_.ReadsEndAtSize();
    const int64_t fileSize = endsAtSize ? file_.Size() : INT64_MAX;
    if (fileSize < 0) return INT64_MAX;
    // Counts the part of a strip that lies inside the file. In a file of 1000 bytes, a strip at
    // 900 that claims 300 counts 100, and one that begins past the end counts 0.
    const auto inFile = [&](const Strip& strip, int64_t count) {
        return std::clamp<int64_t>(fileSize - strip.offset, 0, count);
    };
    if (page_.strips.size() == 1) return inFile(page_.strips[0], endsAtSize ? fileSize : page_.strips[0].byteCount);
    int64_t bytes = 0;
    for (const Strip& strip : page_.strips) bytes += inFile(strip, strip.byteCount);
    return bytes;
}

// A lower bound for the coded size of the page, which is noted together with what the strips can
// hold.
int64_t CTiffReader::FewestBytesForPage() const {
    const int64_t lines = int64_t{height_} * LinesPerRow();
    // An extra sample is stored in the file though it is not delivered, so the wide line gives the
    // true length.
    const int64_t lineBytes = wideLine_.empty() ? LineLength() : static_cast<int64_t>(wideLine_.size());
    constexpr int kFirstLzwCodeBits = 9;
    switch (pageFormat_) {
        case FF_TIFNO:
            return least_bytes::Uncompressed(lines, lineBytes);
        case FF_TIFPB:
            return least_bytes::PackBits(lines, lineBytes);
        case FF_TIFLZW:
            return least_bytes::Lzw(lines * lineBytes, kFirstLzwCodeBits);
        case FF_TIFJPG:
            // The strips are JPEG streams, which may be coded arithmetically.
            return 0;
        default:
            return least_bytes::Fax(height_, width_);
    }
}

tagTAVERR CTiffReader::ReadPageHeader(int page, tagIMAGE& header) {
    // Decoders of the page before must go first. A module page left in place would still answer
    // ReadLine.
    jpeg_.reset();
    xifPage_.reset();
    if (const tagTAVERR error = ReadDirectory(page)) return error;
    if (const tagTAVERR error = ReadPage(directory_, engine_, page_)) {
        // A first page of this kind takes the file to the XIF module, and a later one goes there too.
        const bool needsXifModule = !tiff::IsPlainCompression(directory_.Value(kTagCompression, kUncompressed));
        // The refusal is final for a plain compression and for the single-file engine. Other pages
        // may still be read by the module.
        if (!needsXifModule || IsSingleFileEngine()) return Refuse(error, page_.refusal);
        if (!IsXifModuleInstalled()) return Refuse(error, XifModuleMissing(WhatNeedsTheXifModule(directory_)));
        return ReadThroughXifModule(page, header);
    }
    pageFormat_ = page_.format;
    if (const tagTAVERR error = SetGeometry(page_.width, page_.height, page_.DeliveredBits(), page_.dpi, header)) {
        return error;
    }
    if (page_.description) ImfGlobals().readDescription.Set(*page_.description);
    SetColours();
    // SetColours has to come first, because the estimate takes the length of a stored line from
    // wideLine_.
    NoteDataBytes(StripBytes(), FewestBytesForPage());
    if (const tagTAVERR error = StartInput()) return error;
    return StartDecoder();
}

tagTAVERR CTiffReader::OpenJpegStrip(size_t strip) {
    const tagTAVERR error = jpeg_->Open(strip);
    return error == TAV_OK ? TAV_OK : Refuse(error, jpeg_->FailureText());
}

// Strips are coded independently, so the decoder in use starts afresh along with the input.
tagTAVERR CTiffReader::StartStrip() {
    const size_t strip = nextStrip_++;
    if (pageFormat_ == FF_TIFJPG) return strip == 0 ? TAV_OK : OpenJpegStrip(strip);
    input_.NextStrip();
    if (pageFormat_ == FF_TIFPB) packBits_->Restart();
    if (pageFormat_ == FF_TIFLZW) lzw_.Restart();
    if (IsFaxTiff(pageFormat_)) fax_.Reset();
    return TAV_OK;
}

bool CTiffReader::Decode(std::span<uint8_t> samples) {
    const int size = static_cast<int>(samples.size());
    switch (pageFormat_) {
        case FF_TIFNO:
            if (!input_.ReadExactly(samples.data(), size)) return false;
            // Uncompressed data has no decoder to be told the bit order, as the PackBits and fax
            // decoders are, so it is put right here.
            if (page_.fillOrder == TAV_FILL_LOW_BIT_FIRST) ReverseBitsOfEachByte(samples);
            return true;
        case FF_TIFPB:
            return packBits_->Decode(samples) == TAV_OK;
        case FF_TIFLZW:
            lzw_.Decode(samples.data(), size, size);
            if (!lzw_.LastLineWhole()) return false;
            // A line of a separate plane holds one sample to a pixel, whatever the page has.
            if (page_.differenced) UndoDifferencing(samples, page_.planar ? 1 : page_.samples);
            return true;
        case FF_TIFJPG:
            return jpeg_->ReadLine(samples);
        default:
            // The decoder is not given a length, so the buffer must hold a full line of the width
            // it was started with.
            return fax_.DecodeBuffer(samples.data()) == TAV_OK;
    }
}

/// Alpha is left out; black ink is added to the other three.
void CTiffReader::DropExtraSample(uint8_t* line) const {
    const int kept = page_.samples - 1;
    const bool inks = page_.interpretation == kCmyk;
    for (auto pixel = wideLine_.begin(); pixel != wideLine_.end(); pixel += kept + 1) {
        // Inks of 50 and black of 30 give 255 - 80 = 175. Sums above 255 are held there and give
        // 0.
        for (int i = 0; i < kept; ++i) *line++ = inks ? 255 - std::min(255, pixel[i] + pixel[kept]) : pixel[i];
    }
}

tagTAVERR CTiffReader::ReadLine(uint8_t* line) {
    if (xifPage_) {
        const tagTAVERR result = xifPage_->LoadLine(line);
        return result == TAV_OK ? TAV_OK : Refuse(result, xifPage_->FailureText());
    }
    if (rowsPerStrip_ > 0 && lineCounter_ % height_ % rowsPerStrip_ == 0) {
        if (const tagTAVERR error = StartStrip()) return error;
    }
    if (!Decode(wideLine_.empty() ? std::span(line, LineLength()) : std::span(wideLine_))) {
        // An uncompressed line fails just when bytes are missing, so that is an error of reading;
        // failures of the other formats count as damaged coding.
        return DamagedLine(pageFormat_ == FF_TIFNO ? TAV_ERR_IMF_READ : TAV_ERR_IMF_CODEC);
    }
    // Does nothing when wideLine_ is empty, as the line was then decoded in place.
    DropExtraSample(line);
    return TAV_OK;
}

}  // namespace tav
