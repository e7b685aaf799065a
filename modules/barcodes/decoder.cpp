#include "barcodes/decoder.h"

#include <ZXing/ReadBarcode.h>
#include <ZXing/TextUtfEncoding.h>

#include <optional>
#include <tuple>
#include <utility>

namespace tav::engine {
namespace {

using ZXing::BarcodeFormat;

/// White around the ink, since a zone may be drawn closer to the symbol than its quiet zone reaches.
constexpr int kQuietZone = 64;
constexpr std::size_t kMostSymbols = 255;

/// Where two types are forms of one format, the one that is reported when both are enabled comes first.
constexpr std::pair<BAR_TYPE, BarcodeFormat> kFormats[] = {
    {BAR_UPC_A, BarcodeFormat::UPCA},
    {BAR_UPC_E, BarcodeFormat::UPCE},
    {BAR_EAN, BarcodeFormat::EAN13},
    {BAR_EAN, BarcodeFormat::EAN8},
    {BAR_EAN_SUPPLEMENT, BarcodeFormat::EAN13},
    {BAR_EAN_SUPPLEMENT, BarcodeFormat::EAN8},
    {BAR_ITF_CHECKED, BarcodeFormat::ITF},
    {BAR_ITF, BarcodeFormat::ITF},
    {BAR_CODE39_FULL_ASCII, BarcodeFormat::Code39},
    {BAR_CODE39_START_STOP, BarcodeFormat::Code39},
    {BAR_CODE39_CHECKED, BarcodeFormat::Code39},
    {BAR_CODE39, BarcodeFormat::Code39},
    {BAR_CODE128, BarcodeFormat::Code128},
    {BAR_CODE128_CHECK_DIGIT, BarcodeFormat::Code128},
    {BAR_UCC_128, BarcodeFormat::Code128},
    {BAR_CODABAR_START_STOP, BarcodeFormat::Codabar},
    {BAR_CODABAR, BarcodeFormat::Codabar},
    {BAR_CODE93, BarcodeFormat::Code93},
    {BAR_2D, BarcodeFormat::QRCode},
    {BAR_2D, BarcodeFormat::DataMatrix},
    {BAR_2D, BarcodeFormat::PDF417},
    {BAR_2D, BarcodeFormat::Aztec},
};

ZXing::DecodeHints HintsFor(const BarcodeTypes& enabled) {
    ZXing::BarcodeFormats formats;
    for (const auto& [type, format] : kFormats) {
        if (enabled[type]) formats |= format;
    }
    return ZXing::DecodeHints()
        .setFormats(formats)
        .setBinarizer(ZXing::Binarizer::FixedThreshold)
        .setMaxNumberOfSymbols(1)  // Asked for more, the decoder aborts the process on finding two alike.
        .setEanAddOnSymbol(enabled[BAR_EAN_SUPPLEMENT] ? ZXing::EanAddOnSymbol::Read : ZXing::EanAddOnSymbol::Ignore)
        .setValidateITFCheckSum(enabled[BAR_ITF_CHECKED])
        .setValidateCode39CheckSum(enabled[BAR_CODE39_CHECKED])
        .setTryCode39ExtendedMode(enabled[BAR_CODE39_FULL_ASCII])
        .setReturnCodabarStartEnd(enabled[BAR_CODABAR_START_STOP]);
}

BAR_TYPE TypeOf(const ZXing::Result& result, const BarcodeTypes& enabled) {
    if (enabled[BAR_UCC_128] && result.symbologyIdentifier() == "]C1") return BAR_UCC_128;
    if (result.symbologyIdentifier() == "]E3") return BAR_EAN_SUPPLEMENT;
    for (const auto& [type, format] : kFormats) {
        if (enabled[type] && format == result.format()) return type;
    }
    return BAR_EAN;  // UPC-A is an EAN that begins with a zero.
}

std::u16string TextOf(const ZXing::Result& result, BAR_TYPE type) {
    std::u16string text;
    for (const wchar_t unicode : ZXing::TextUtfEncoding::FromUtf8(result.text())) {
        text += static_cast<WCHAR>(std::min<wchar_t>(unicode, CHR_UNICODE_REJECTED));
    }
    return type == BAR_CODE39_START_STOP ? u'*' + text + u'*' : text;
}

/// One symbol and where it was seen: of a linear one only a few rows. None when there is no more.
std::optional<std::pair<ZXing::Result, Box>> FindSymbol(const Ink& ink, const ZXing::DecodeHints& hints) {
    const std::vector<Run> runs = ink.Runs();
    if (runs.empty()) return std::nullopt;

    // Data Matrix and Aztec symbols are found only near the middle of the picture, so it is centred on the ink.
    Box inked;
    for (const Run& run : runs) inked.Include(run.Bounds());
    const Box frame = inked.Grown(kQuietZone, kQuietZone);
    std::vector<uint8_t> gray(static_cast<std::size_t>(frame.Width()) * frame.Height(), 255);
    for (const Run& run : runs) {
        const std::size_t row = static_cast<std::size_t>(run.y - frame.top) * frame.Width();
        std::fill_n(&gray[row + (run.left - frame.left)], run.Length(), 0);
    }

    const ZXing::ImageView view(gray.data(), frame.Width(), frame.Height(), ZXing::ImageFormat::Lum);
    const ZXing::Results results = ZXing::ReadBarcodes(view, hints);
    if (results.empty()) return std::nullopt;
    Box box;
    for (const auto& corner : results[0].position()) box.Include({corner.x, corner.y, corner.x + 1, corner.y + 1});
    box = box.Shifted(frame.left, frame.top).Within(inked);
    return std::pair(results[0], box.IsEmpty() ? inked : box);
}

/// Whitens all ink that is connected to the box, and gives the box around that ink.
Box EraseInkAt(Ink& ink, const Box& box) {
    Box erased;
    std::vector<POINT> pending;
    const auto erase = [&](int x, int y) {
        if (!ink.Area().Holds(x, y) || !std::exchange(*ink.At(x, y), 0)) return;
        erased.Include({x, y, x + 1, y + 1});
        pending.push_back({x, y});
    };
    for (int y = box.top; y < box.bottom; ++y) {
        for (int x = box.left; x < box.right; ++x) erase(x, y);
    }
    while (!pending.empty()) {
        const auto [x, y] = pending.back();
        pending.pop_back();
        for (const auto [dx, dy] : {POINT{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) erase(x + dx, y + dy);
    }
    return erased;
}

enum class Wanted { kGood, kDamagedToo };

/// Moves symbols from the ink to the list. A type that is enabled in its checked form must have its check digit.
void TakeSymbols(Ink& ink, const BarcodeTypes& enabled, Wanted wanted, std::vector<Barcode>& barcodes) {
    const ZXing::DecodeHints hints = HintsFor(enabled).setReturnErrors(wanted == Wanted::kDamagedToo);
    while (!hints.formats().empty() && barcodes.size() < kMostSymbols) {
        const auto found = FindSymbol(ink, hints);
        if (!found) return;
        const auto& [result, seenAt] = *found;
        const Box box = EraseInkAt(ink, seenAt);
        if (box.IsEmpty()) return;
        const BAR_TYPE type = TypeOf(result, enabled);
        barcodes.push_back({type, box, result.isValid() ? TextOf(result, type) : u"", !result.isValid()});
    }
}

/// The plain types whose checked forms are enabled beside them.
BarcodeTypes TypesWithOptionalCheck(const BarcodeTypes& enabled) {
    BarcodeTypes types;
    types[BAR_ITF] = enabled[BAR_ITF] && enabled[BAR_ITF_CHECKED];
    types[BAR_CODE39] = enabled[BAR_CODE39] && enabled[BAR_CODE39_CHECKED];
    return types;
}

}  // namespace

std::vector<Barcode> DecodeBarcodes(Ink ink, const BarcodeTypes& enabled) {
    std::vector<Barcode> barcodes;
    TakeSymbols(ink, enabled, Wanted::kGood, barcodes);
    TakeSymbols(ink, TypesWithOptionalCheck(enabled), Wanted::kGood, barcodes);
    TakeSymbols(ink, enabled, Wanted::kDamagedToo, barcodes);  // Last, so that a few bad rows spoil no good symbol.
    std::ranges::stable_sort(barcodes, {}, [](const Barcode& code) { return std::tie(code.box.top, code.box.left); });
    return barcodes;
}

}  // namespace tav::engine
