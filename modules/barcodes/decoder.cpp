#include "barcodes/decoder.h"

#include <ZXing/ReadBarcode.h>
#include <ZXing/TextUtfEncoding.h>

#include <tuple>

namespace tav::engine {
namespace {

using ZXing::BarcodeFormat;

/// White around the zone, which may be drawn closer to the symbol than its quiet zone reaches.
constexpr int kQuietZone = 64;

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
        .setReturnErrors(true)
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

}  // namespace

std::vector<Barcode> DecodeBarcodes(const Ink& ink, const BarcodeTypes& enabled) {
    const ZXing::DecodeHints hints = HintsFor(enabled);
    if (hints.formats().empty() || ink.Area().IsEmpty()) return {};

    const Box frame = ink.Area().Grown(kQuietZone, kQuietZone);
    std::vector<uint8_t> gray(static_cast<std::size_t>(frame.Width()) * frame.Height(), 255);
    for (const Run& run : ink.Runs()) {
        const std::size_t row = static_cast<std::size_t>(run.y - frame.top) * frame.Width();
        std::fill_n(&gray[row + (run.left - frame.left)], run.Length(), 0);
    }

    std::vector<Barcode> barcodes;
    const ZXing::ImageView view(gray.data(), frame.Width(), frame.Height(), ZXing::ImageFormat::Lum);
    for (const ZXing::Result& result : ZXing::ReadBarcodes(view, hints)) {
        Box box;
        for (const auto& corner : result.position()) box.Include({corner.x, corner.y, corner.x + 1, corner.y + 1});
        box = box.Shifted(frame.left, frame.top).Within(ink.Area());
        const BAR_TYPE type = TypeOf(result, enabled);
        barcodes.push_back(
            {type, box.IsEmpty() ? ink.Area() : box, result.isValid() ? TextOf(result, type) : u"", !result.isValid()});
    }

    // A few bad rows of a symbol that was read are no second symbol.
    const std::vector<Barcode> found = barcodes;
    std::erase_if(barcodes, [&](const Barcode& barcode) {
        return barcode.isDamaged && std::ranges::any_of(found, [&](const Barcode& good) {
                   return !good.isDamaged && !good.box.Within(barcode.box.Grown(kQuietZone, kQuietZone)).IsEmpty();
               });
    });
    std::ranges::stable_sort(barcodes, {}, [](const Barcode& code) { return std::tie(code.box.top, code.box.left); });
    return barcodes;
}

}  // namespace tav::engine
