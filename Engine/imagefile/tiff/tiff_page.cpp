/*
 * Turns the tags of one directory into a Page that a decoder can be set up from, or into an error
 * code, often with a sentence that says why. The work is a fixed list of steps that share the
 * Page: later steps read what earlier ones stored, and the first error ends the run. Missing tags
 * mostly fall back to defaults, while values outside what the chosen engine can read are refused.
 * On an error the Page is left half filled, and its refusal text may be empty.
 */
#include "imagefile/tiff/tiff_page.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <tav/fax_codec.hpp>

#include "imagefile/base/formats.h"
#include "imagefile/base/imf_reader.h"

namespace tav::tiff {
namespace {

constexpr double kCentimetresPerInch = 2.54;
constexpr size_t kMaxColours = 256;

/// A value of a field, with the name by which a refusal calls it.
using ValueName = std::pair<uint32_t, const char*>;

// Serves the wording of refusals alone. A kind that is read can stand here too, since RGB, for
// one, is refused when its samples do not suit it.
constexpr ValueName kInterpretationNames[] = {{kRgb, "RGB"},     {kYCbCr, "YCbCr"}, {4, "transparency mask"},
                                              {8, "CIE L*a*b*"}, {9, "ICC L*a*b*"}, {kItuLab, "ITU L*a*b*"},
                                              {32844, "LogL"},   {32845, "LogLuv"}};
// Includes compressions that are read, because a fax compression is still refused by name on a
// page of more than 1 bit. Some names cover several numbers.
constexpr ValueName kCompressionNames[] = {
    {kHuffman, "Huffman"}, {kGroup3, "Group 3"}, {kGroup4, "Group 4"},  {kOldJpeg, "old-style JPEG"},
    {kJpeg, "JPEG"},       {8, "Deflate"},       {32946, "Deflate"},    {9, "JBIG"},
    {10, "JBIG"},          {34661, "JBIG"},      {34712, "JPEG 2000"},  {34925, "LZMA"},
    {50000, "Zstandard"},  {50001, "WebP"},      {32809, "ThunderScan"}};

/// The name that `names` give `value`; null where they give none.
const char* NameOf(std::span<const ValueName> names, uint32_t value) {
    const auto named = std::ranges::find(names, value, &ValueName::first);
    return named == names.end() ? nullptr : named->second;
}

// Gives "LogL (photometric interpretation 32844)" for a known number and the bare "photometric
// interpretation N" for one without a name.
std::string InterpretationName(uint32_t interpretation) {
    const std::string number = "photometric interpretation " + std::to_string(interpretation);
    const char* name = NameOf(kInterpretationNames, interpretation);
    return name ? name + (" (" + number + ")") : number;
}

class PageParser {
public:
    PageParser(const Directory& directory, ImfEngine engine, Page& page)
        : directory_(directory), singleFile_(engine == ImfEngine::SingleFile), page_(page) {}

    // The order matters. ReadInterpretation needs the samples and the compression, ReadColourMap
    // needs the interpretation, and ChooseFormat needs the compression as ReadCompression leaves
    // it, with old-style JPEG already turned into the newer kind.
    tagTAVERR Parse() {
        for (const auto step : {&PageParser::ReadSamples, &PageParser::ReadCompression, &PageParser::ReadInterpretation,
                                &PageParser::ReadSize, &PageParser::ReadResolution, &PageParser::ReadDescription,
                                &PageParser::ReadColourMap, &PageParser::ReadStrips, &PageParser::ChooseFormat}) {
            if (const tagTAVERR error = (this->*step)()) return error;
        }
        return TAV_OK;
    }

private:
    bool Has(Tag tag) const { return directory_.Find(tag) != nullptr; }

    // Stores the sentence and hands back the code, so that a step can refuse in one return
    // statement.
    tagTAVERR Refuse(std::string cause, tagTAVERR code = TAV_ERR_IMF_UNSUPPORTED) {
        page_.refusal = std::move(cause);
        return code;
    }

    tagTAVERR ReadSamples() {
        // A missing tag counts as 0, which is a plain page.
        if (directory_.Value(kTagNewSubfileType, 0) & ~kSubfilePlainBits) {
            return Refuse("a page of NewSubfileType " + std::to_string(directory_.Value(kTagNewSubfileType, 0)) +
                          " (a mask or a mixed-raster layer) is not read");
        }
        // Without the tag the page keeps the defaults of Page, one sample of 1 bit.
        if (!Has(kTagBitsPerSample)) return TAV_OK;
        // The number of samples is taken from how many bit sizes are listed. ReadInterpretation
        // later holds it against SamplesPerPixel.
        const uint32_t samples = directory_.Count(kTagBitsPerSample);
        if (samples < 1 || samples > 4 || (samples == 2 && singleFile_)) {
            return Refuse(std::to_string(samples) + " samples to a pixel are not read");
        }
        Field bits;
        if (const tagTAVERR error = directory_.ReadField(kTagBitsPerSample, bits)) return error;
        // A lone sample may have 1 to 8 bits, but several must have 8 each: 8, 8, 8 passes, while
        // 5, 6, 5 is refused at its first 5.
        const auto isSupported = [&](uint32_t size) { return samples == 1 ? size >= 1 && size <= 8 : size == 8; };
        if (const auto unread = std::ranges::find_if_not(bits.numbers, isSupported); unread != bits.numbers.end()) {
            const std::string size = std::to_string(*unread) + (*unread == 1 ? " bit" : " bits");
            if (samples == 1) return Refuse("samples of " + size + " are not read");
            return Refuse(std::to_string(samples) + " samples to a pixel are read only at 8 bits each, not at " + size);
        }
        page_.samples = static_cast<int>(samples);
        page_.sampleBits = static_cast<int>(bits.numbers[0]);
        return TAV_OK;
    }

    /// Whether both tags are there and say the same, or `tag` is missing.
    bool MirrorsIfPresent(Tag tag, Tag model) const {
        // Compares type, count and the value held in the entry. For arrays that do not fit the
        // entry this looks at where they lie and does not read their numbers.
        const Directory::Entry* entry = directory_.Find(tag);
        const Directory::Entry* other = directory_.Find(model);
        return !entry || (other && entry->type == other->type && entry->count == other->count &&
                          directory_.Value(tag, 0) == directory_.Value(model, 0));
    }

    /// The JPEG compression of TIFF 6.0 is read only where it is a whole JPEG stream, as the newer one is.
    bool IsWholeJpegStream() const {
        // One of these tags is enough to show that the stream relies on data kept outside it.
        const bool hasLooseTables =
            Has(kTagJpegRestartInterval) || Has(kTagJpegQTables) || Has(kTagJpegDcTables) || Has(kTagJpegAcTables);
        return directory_.Value(kTagJpegProc, 0) == kBaselineJpegProcess && Has(kTagJpegInterchangeFormat) &&
               Has(kTagJpegInterchangeFormatLength) && !hasLooseTables;
    }

    tagTAVERR ReadCompression() {
        page_.compression = directory_.Value(kTagCompression, kUncompressed);
        if (singleFile_ && page_.compression == kOldJpeg) return TAV_ERR_IMF_CODEC;
        if (singleFile_ && page_.compression == kJpeg) return Refuse("JPEG in TIFF is read only by the object engine");
        // The object engine makes this check whatever the compression is. A page without the two
        // JPEG tags passes it.
        if (!singleFile_ && !(MirrorsIfPresent(kTagJpegInterchangeFormat, kTagStripOffsets) &&
                              MirrorsIfPresent(kTagJpegInterchangeFormatLength, kTagStripByteCounts))) {
            return TAV_ERR_IMF_UNSUPPORTED;
        }
        if (page_.compression == kOldJpeg) {
            if (!IsWholeJpegStream()) return Refuse("old-style JPEG is read only where a strip is a whole JPEG stream");
            // From here on both kinds of JPEG take the same path, through the interpretation, the
            // tables and the format.
            page_.compression = kJpeg;
        }

        const uint32_t predictor = directory_.Value(kTagPredictor, 0);
        // Both 0, for a missing tag, and 1 mean that samples are stored as they are; 2 is
        // differencing, and 3 or more is refused.
        if (predictor > kHorizontalDifferencing) {
            return Refuse("predictor " + std::to_string(predictor) + " is not read");
        }
        page_.differenced = predictor == kHorizontalDifferencing;
        // Differences are undone byte by byte, which is right for 8-bit samples alone.
        if (page_.differenced && page_.compression == kLzw && page_.sampleBits != 8) {
            return Refuse("differencing (predictor 2) is read only for samples of 8 bits");
        }
        // Another value than low bit first, even an invalid one, leaves the default of high bit
        // first.
        if (directory_.Value(kTagFillOrder, 0) == TAV_FILL_LOW_BIT_FIRST) page_.fillOrder = TAV_FILL_LOW_BIT_FIRST;
        page_.t4Options = static_cast<uint8_t>(directory_.Value(kTagT4Options, 0));
        // The tables below belong to JPEG alone. A JPEG page without the tag gets an empty list,
        // since ReadField succeeds with no numbers.
        if (page_.compression != kJpeg) return TAV_OK;

        Field tables;
        if (const tagTAVERR error = directory_.ReadField(kTagJpegTables, tables)) return error;
        page_.jpegTables.assign(tables.numbers.begin(), tables.numbers.end());
        return TAV_OK;
    }

    // Two samples are gray or palette with an extra one, and four are CMYK or RGB with an extra
    // one. YCbCr passes only in JPEG. An interpretation that is not listed is refused.
    bool SamplesSuitInterpretation() const {
        const int samples = page_.samples;
        switch (page_.interpretation) {
            case kWhiteIsZero:
                return samples == 1;
            case kBlackIsZero:
            case kPalette:
                return samples <= 2;
            case kRgb:
                return samples == 3 || (samples == 4 && !singleFile_);
            case kCmyk:
                return samples == 4;
            case kYCbCr:
                return samples == 3 && page_.compression == kJpeg;
            default:
                return false;
        }
    }

    tagTAVERR ReadInterpretation() {
        const uint32_t compression = page_.compression;
        // The range test relies on Huffman, Group 3 and Group 4 having consecutive numbers. When
        // the file does not state an interpretation, these and PackBits are taken as white is
        // zero, the others as black is zero.
        const bool faxOrPackBits = (compression >= kHuffman && compression <= kGroup4) || compression == kPackBits;
        page_.interpretation = directory_.Value(kTagPhotometric, faxOrPackBits ? kWhiteIsZero : kBlackIsZero);
        // With one sample there is nothing to separate, so such a page counts as chunky whatever
        // the tag says.
        page_.planar = page_.samples > 1 && directory_.Value(kTagPlanarConfiguration, kChunky) != kChunky;

        const uint32_t samples = page_.samples;
        // A missing SamplesPerPixel agrees by default, as the page's own number stands in for it.
        const bool samplesAgree = directory_.Value(kTagSamplesPerPixel, samples) == samples;
        const bool planesReadable = !page_.planar || (page_.interpretation == kRgb && samples == 3);
        if (samplesAgree && planesReadable && SamplesSuitInterpretation()) return TAV_OK;
        const std::string kind = InterpretationName(page_.interpretation);
        if (!planesReadable) return Refuse("separate planes of " + kind + " are not read");
        // The text gives the number that the file states, because a mismatch may itself be the
        // reason: three bit sizes of 8 with SamplesPerPixel 4 on an RGB page reads "with 4 samples
        // of 8 bits".
        const uint32_t stated = directory_.Value(kTagSamplesPerPixel, samples);
        const std::string count = stated == 1 ? "one sample" : std::to_string(stated) + " samples";
        return Refuse(kind + " is not read with " + count + " of " + std::to_string(page_.sampleBits) +
                      " bits to a pixel");
    }

    tagTAVERR ReadSize() {
        // A page that has strips as well as tiles goes on and is read by its strips.
        if (!Has(kTagStripOffsets) && Has(kTagTileOffsets)) {
            return Refuse("the page is stored in tiles, which are not read, only strips", TAV_ERR_IMF_TAG_MISSING);
        }
        if (!Has(kTagImageWidth) || !Has(kTagImageLength) || !Has(kTagStripOffsets)) return TAV_ERR_IMF_TAG_MISSING;
        page_.width = directory_.Value(kTagImageWidth, 0);
        page_.height = directory_.Value(kTagImageLength, 0);
        return TAV_OK;
    }

    // Falls back to the default for a missing tag, another type than rational, a denominator of 0,
    // an unknown unit or a result out of range. Just a field that cannot be read is an error.
    tagTAVERR ReadDpi(Tag tag, int32_t& dpi) const {
        dpi = CImfReader::kDefaultDpi;
        if (!Has(tag) || directory_.Find(tag)->type != kRational) return TAV_OK;
        Field ratio;
        if (const tagTAVERR error = directory_.ReadField(tag, ratio)) return error;
        const uint32_t unit = directory_.Value(kTagResolutionUnit, kInch);
        // A rational value is two numbers, so a field that is not empty has a second one to test.
        if (ratio.numbers.empty() || ratio.numbers[1] == 0 || (unit != kInch && unit != kCentimetre)) return TAV_OK;

        const double perUnit = static_cast<double>(ratio.numbers[0]) / ratio.numbers[1];
        // Rounding takes out the error of converting units: 11811/100 to the centimetre is 118.11,
        // times 2.54 is 299.9994, which becomes 300.
        const double perInch = std::round(unit == kInch ? perUnit : perUnit * kCentimetresPerInch);
        // Converting a double that does not fit the integer is undefined, so the range comes
        // first. A ratio that rounds to 0 keeps the default.
        if (perInch >= 1 && perInch <= INT32_MAX) dpi = static_cast<int32_t>(perInch);
        return TAV_OK;
    }

    tagTAVERR ReadResolution() {
        if (const tagTAVERR error = ReadDpi(kTagXResolution, page_.dpi.cx)) return error;
        return ReadDpi(kTagYResolution, page_.dpi.cy);
    }

    tagTAVERR ReadDescription() {
        // With a count of 0 there would be no last number for the search below to stop at.
        if (directory_.Count(kTagImageDescription) == 0) return TAV_OK;
        Field text;
        if (const tagTAVERR error = directory_.ReadField(kTagImageDescription, text)) return error;
        // The text stops at the first 0. The last number is taken as the closing 0 without being
        // looked at, so S, c, a, n, 0 gives "Scan".
        page_.description.emplace(text.numbers.begin(), std::find(text.numbers.begin(), text.numbers.end() - 1, 0));
        return TAV_OK;
    }

    /// The map holds all red values, then the green, then the blue, of 16 bits each.
    tagTAVERR ReadColourMap() {
        // Pages of 4 or 8 bits take a map whatever their interpretation, and pages of 1 bit only
        // when they are palette pages. RGB and CMYK deliver 24 bits and skip it.
        const int bits = page_.DeliveredBits();
        const bool twoColours = bits == 1 && page_.interpretation == kPalette;
        const size_t colours = directory_.Count(kTagColorMap) / 3;
        if (colours == 0 || !(bits == 4 || bits == 8 || twoColours)) return TAV_OK;
        // More colours than this would write past the end of the palette below.
        if (colours > kMaxColours) return TAV_ERR_IMF_FORMAT;

        Field map;
        if (const tagTAVERR error = directory_.ReadField(kTagColorMap, map)) return error;
        RgbPalette& palette = page_.palette.emplace();
        page_.paletteEntries = colours;
        // Turns three runs into triples and keeps the high byte of each value. With 16 colours,
        // number 17 is the green of colour 1 and goes to 1 * 3 + 1 = 4; 0xFFFF becomes 255.
        for (size_t i = 0; i < 3 * colours; ++i) palette[i % colours * 3 + i / colours] = map.numbers[i] >> 8;
        return TAV_OK;
    }

    // A missing tag passes with no numbers, and ReadStrips decides what that means.
    tagTAVERR ReadStripArray(Tag tag, Field& field) const {
        const Directory::Entry* entry = directory_.Find(tag);
        if (entry && entry->type != kShort && entry->type != kLong) return TAV_ERR_IMF_FORMAT;
        return directory_.ReadField(tag, field);
    }

    tagTAVERR ReadStrips() {
        // A value above INT32_MAX turns negative and then 0, the mark for not stated. TIFF's
        // default of 4294967295, which puts the whole page in one strip, ends up there as well.
        page_.rowsPerStrip = std::max(0, static_cast<int32_t>(directory_.Value(kTagRowsPerStrip, 0)));
        Field offsets, byteCounts;
        if (const tagTAVERR error = ReadStripArray(kTagStripOffsets, offsets)) return error;
        if (const tagTAVERR error = ReadStripArray(kTagStripByteCounts, byteCounts)) return error;
        const size_t count = offsets.numbers.size();
        // A single strip may lack its byte count; 0 marks that for the reader. With more strips
        // the counts must match the offsets one to one.
        if (count == 1 && byteCounts.numbers.empty()) byteCounts.numbers = {0};
        if (count == 0 || byteCounts.numbers.size() != count) return TAV_ERR_IMF_FORMAT;
        for (size_t i = 0; i < count; ++i) page_.strips.push_back({offsets.numbers[i], byteCounts.numbers[i]});
        return TAV_OK;
    }

    std::optional<IMF_FORMAT> Format() const {
        switch (page_.compression) {
            case kUncompressed:
                return FF_TIFNO;
            case kPackBits:
                return FF_TIFPB;
            case kHuffman:
                return FF_TIFHU;
            case kGroup3:
                return page_.t4Options & CG3G4::kOptionTwoDimensional ? FF_TIFG32 : FF_TIFG31;
            case kGroup4:
                return FF_TIFG4;
            case kLzw:
                return FF_TIFLZW;
            case kJpeg:
                return FF_TIFJPG;
            default:
                return std::nullopt;
        }
    }

    tagTAVERR ChooseFormat() {
        const std::optional<IMF_FORMAT> format = Format();
        if (!format) return Refuse(CompressionName(page_.compression) + " is not read");
        // The fax decoders deliver lines of 1 bit, so a page of another depth cannot go to them.
        if (IsFaxTiff(*format) && page_.DeliveredBits() != 1) {
            return Refuse(CompressionName(page_.compression) + " is read only for pages of 1 bit");
        }
        page_.format = *format;
        return TAV_OK;
    }

    const Directory& directory_;
    bool singleFile_;
    Page& page_;
};

}  // namespace

std::string CompressionName(uint32_t compression) {
    const std::string number = "compression " + std::to_string(compression);
    const char* name = NameOf(kCompressionNames, compression);
    return name ? name + (" " + number) : number;
}

tagTAVERR ReadPage(const Directory& directory, ImfEngine engine, Page& page) {
    // Strips are appended while parsing, so those of an earlier page would stay in the list
    // without this.
    page = {};
    return PageParser(directory, engine, page).Parse();
}

}  // namespace tav::tiff
