/*
 * Runs the Asian recognition library through its table of functions, `api_`. The settings live in
 * this object and are copied into the library's own record right before recognition, decomposition
 * and page processing, so a change takes effect at the next such call. These calls and the image
 * analysis refuse to run until the module is ready.
 */
#include "recognition/modules/asian.h"

#include <tav/image.hpp>

#include "platform/fault_guard.h"
#include "platform/text.h"

namespace tav {
namespace {

// The library reads and fills this record by address, so a shifted field would put settings in the
// wrong place without any other sign.
static_assert(sizeof(ASIAN_SETTINGS) == 60 && offsetof(ASIAN_SETTINGS, detailedXml) == 36 &&
              offsetof(ASIAN_SETTINGS, fullCharacterSet) == 44);

constexpr SettingName kLanguageNames[] = {{ASN_JAPANESE, "Japanese"},
                                          {ASN_CHINESE_SIMPLIFIED, "Chinese Simplified"},
                                          {ASN_CHINESE_TRADITIONAL, "Chinese Traditional"},
                                          {ASN_KOREAN, "Korean"}};
constexpr SettingName kFormatNames[] = {{ASN_FORMAT_TEXT, "Text"}, {ASN_FORMAT_XML, "XML"}, {ASN_FORMAT_RTF, "RTF"}};


}  // namespace

OAsian::OAsian()
    : OModule({.fileName = "Asian.DLL",
               .row = TAV_MODULE_ASIAN,
               .methods = {FM_MACHINE_PRINT, FM_DOT_MATRIX_9, FM_DOT_MATRIX_24, FM_OCRA, FM_OCRB},
               .parametersKey = kKeyAsianParams,
               .resident = true,
               .boundToThread = true},
              &api_) {}

// Defaults are set only once the library has initialised; an error of `AsianInit` leaves them
// untouched.
tagTAVERR OAsian::Start() {
    if (const tagTAVERR result = api_.AsianInit()) return result;
    DefaultSettings();
    SetFileName(nullptr);
    return TAV_OK;
}

void OAsian::DefaultSettings() {
    // This function may be absent from the table, hence the test. Our own settings are reset in
    // any case, or the next hand-over would bring the old values back.
    if (api_.AsianSetDef) api_.AsianSetDef();
    settings = {};
}

void OAsian::SetFileName(const char* name) { CopyTerminated(fileName_, TextOrEmpty(name)); }

void OAsian::HandOverSettings() {
    ASIAN_SETTINGS record{};
    // The record is fetched first, so the fields not assigned below go back with the values that
    // the library had.
    api_.AsianGetSettings(&record);
    record.language = static_cast<int16_t>(settings.language);
    record.detailedXml = settings.detailedXml;
    record.fullCharacterSet = settings.fullCharacterSet;
    record.outputFormat = settings.outputFormat;
    record.verticalPunctuation = settings.verticalPunctuation;
    api_.AsianSetSettings(&record);
    api_.AsianSetCallBack(progress);
}

tagTAVERR OAsian::Recognize(CImage& image, STATISTIC& statistics, TAV_LETTER_CALLBACK) {
    if (!IsReady()) return NotReady();
    // An image without zones never reaches the library.
    if (image.ZoneCount() == 0) return TAV_WARN_NO_ZONES;
    // The hand-over belongs to the guarded part, since it calls the library too and may fault
    // there.
    const auto recognize = [&] {
        HandOverSettings();
        return api_.AsianRec(image.Handle(), &statistics, progress, 0, 0, clientFlag, fileName_, 0);
    };
    return Enter([&] { return Guarded(recognize, FaultResult); });
}

tagTAVERR OAsian::Decomp(HIMG image, const RECT* rect) {
    if (!IsReady()) return TAV_ERR_NOT_AVAILABLE;
    HandOverSettings();
    return Enter([&] { return api_.AsianDecomp(image, rect); });
}

tagTAVERR OAsian::Analyse(HIMG image, int* slope, int* rotation) {
    if (!IsReady()) return TAV_ERR_NOT_AVAILABLE;
    return Enter([&] { return api_.AsianImgAnalyse(image, slope, rotation); });
}

tagTAVERR OAsian::ProcessPages(TAV_VALUE first, TAV_VALUE second, TAV_VALUE third) {
    if (!IsReady()) return TAV_ERR_NOT_AVAILABLE;
    // Set before the hand-over, which passes `progress` on to the library.
    progress = OcrProgress;
    const auto process = [&] {
        HandOverSettings();
        return api_.AsianProcessPages(first, second, third);
    };
    return Guarded(process, FaultResult);
}

// A new setting needs a line here and another in `HandOverSettings`, without which the library
// would not receive it.
void OAsian::VisitSettings(SettingsVisitor& visitor) {
    visitor.Named(kKeyAsianLanguage, settings.language, kLanguageNames);
    visitor.Named(kKeyAsianOutputFormat, settings.outputFormat, kFormatNames);
    visitor.Flag(kKeyAsianFullCharacterSet, settings.fullCharacterSet);
    visitor.Flag(kKeyAsianDetailedXml, settings.detailedXml);
    visitor.Flag(kKeyAsianVerticalPunctuation, settings.verticalPunctuation);
}

}  // namespace tav
