// Applying one item of the recognition settings text.
#include <tav/charset.h>
#include <tav/recognition_settings.h>

#include "platform/byte_order.h"
#include "platform/error_text.h"
#include "platform/text.h"
#include "recognition/manager/ocr_data.h"
#include "recognition/modules/module_objects.h"
#include "recognition/settings/items.h"
#include "recognition/settings/output_items.h"
#include "recognition/settings/value_names.h"

using namespace tav;

namespace {

/// "Text Size A" and "Text Size a" are one name to the codec, which ignores case.
SettingKey TellTextSizesApart(SettingKey key, std::string_view item) {
    // The codec gives one row for both names, so the letter case has to be read from the raw item.
    // Other keys pass through unchanged.
    if (key != kKeyCapitalHeight) return key;
    // The search runs backwards from the equals sign, so letters in the value have no say. In
    // "Text Size a=12" the sign is at 11 and the letter found is at 10, which gives
    // kKeySmallHeight. Without a sign the whole item is searched.
    const size_t lastLetter = item.find_last_of("Aa", item.find('='));
    return item[lastLetter] == 'a' ? kKeySmallHeight : kKeyCapitalHeight;
}

// The first module that answers with anything but kForeignKey ends the search, so the order of the
// list decides if two modules know one key.
tagTAVERR OfferToModules(SettingKey key) {
    ModuleObjects& all = Modules();
    for (OModule* module : ModuleList{&all.core, &all.decomposition, &all.kumbo, &all.dotMatrix, &all.marks,
                                      &all.barcodeKit, &all.barcode, &all.handprint, &all.handprint2, &all.braille,
                                      &all.matrix, &all.voter, &all.spelling, &all.kelvex, &all.asian, &all.text}) {
        // An error counts as an answer too: the module knows the key but refuses the value, and
        // the modules after it are not asked.
        if (const tagTAVERR result = module->ChangeSetting(key); result != kForeignKey) return result;
    }
    return kForeignKey;
}

/// The rest of the item as internal codes, each two bytes with the low one first.
std::u16string ReadCodes() {
    // The bytes 41 00 42 01 become the codes 0x0041 and 0x0142. WriteCodes produces the same byte
    // order, so what it writes is read back unchanged.
    const std::string bytes = settext_get_rest();
    std::u16string codes;
    // An odd last byte pairs with the string's terminating zero.
    for (size_t low = 0; low < bytes.size(); low += 2) codes += LoadLittle<WCHAR>(bytes.c_str() + low);
    return codes;
}

tagTAVERR ChangeCharacters(SettingKey key) {
    switch (key) {
        case kKeyEnabledCharacters: {
            const std::optional<int> filter = ReadSettingValue({.names = kFilterNames});
            // A name that is not in the table ends as kBadValue, and the filter in force stays as
            // it was.
            return filter ? ChrSetEnachrs(*filter) : kBadValue;
        }
        case kKeyLanguagesPlus:
            // The temporary string lives until the call has returned, so its pointer is valid for
            // the call but must not be kept by the callee.
            return ChrSetLanguagesplus(ReadCodes().c_str());
        case kKeyNumbersPlus:
            return ChrSetEnabledplus(ReadCodes().c_str());
        case kKeyCodePage:
            return ChrSetExport(settext_get_rest().c_str());
        case kKeyRejectionSymbol:
            // Indexing is valid for an empty value as well: position 0 is then the terminating
            // zero, and the symbol is set to 0.
            return ChrSetRejected(ReadCodes()[0]);
        case kKeyMissingSymbol:
            return ChrSetMissing(ReadCodes()[0]);
        default:
            return kForeignKey;
    }
}

tagTAVERR ChangeMethods(SettingKey key) {
    OCRGLOBALDATA& data = OcrData();
    SettingReader reader(key);
    // The names come from the same tables that the writer uses for these keys, so both directions
    // agree.
    reader.Named(kKeyDecompMethod, data.decompMethod, kDecompMethodNames);
    reader.Named(kKeyNonGriddedParse, data.nonGriddedParse, kNonGriddedNames);
    reader.Named(kKeyTradeOff, data.tradeOff, kTradeOffNames);
    return reader.Result();
}

tagTAVERR ChangeEngineChoice(SettingKey key) {
    OCRGLOBALDATA& data = OcrData();
    SettingReader reader(key);
    reader.Named(kKeyDefaultOcrType, data.defaultFillingMethod, kFillingMethodNames);
    reader.Number(kKeyEngineSelection, data.engineMode);
    reader.Number(kKeyTimeOut, data.timeOutMs);
    reader.Flag(kKeyParallelRecognition, ProcessData().parallelRecognition);
    // A value that cannot be read has its reason recorded.
    return reader.Result() == TAV_OK ? Recorded(TAV_OK) : reader.Result();
}

tagTAVERR ChangeLanguage(SettingKey key) {
    // The language keys lie in one unbroken range, and the distance from the first is the index in
    // the selection: three keys after kKeyFirstLanguage is selection[3].
    if (key < kKeyFirstLanguage || key > kKeyLastLanguage) return kForeignKey;
    const std::optional<int> enabled = ReadSettingValue(kAsFlag);
    if (!enabled) return kBadValue;
    auto& selection = OcrData().languageSelection;
    // An item changes one entry only, yet the whole selection is handed over each time. A text
    // with ten language items therefore calls OcrSetLanguages ten times, with the entries of
    // earlier items still in place.
    selection[key - kKeyFirstLanguage] = *enabled;
    return OcrSetLanguages(selection.data());
}

tagTAVERR ChangeResidency(SettingKey key) {
    if (key < kKeyFirstResident || key > kKeyUnusedResident) return kForeignKey;
    const std::optional<int> resident = ReadSettingValue(kAsFlag);
    if (!resident) return kBadValue;
    // Keys up to kKeyLastResident stand in the order of the module numbers, so the second one
    // means RM_KUMBO + 1. The decomposition has no such number here and keeps the flag in its own
    // object. Remaining keys of the range are read and accepted without effect.
    if (key <= kKeyLastResident) OcrSetRMResident(RM_KUMBO + (key - kKeyFirstResident), *resident);
    if (key == kKeyDecompositionResident) Modules().decomposition.resident = *resident;
    return Recorded(TAV_OK);
}

}  // namespace

tagTAVERR tav::ChangeRecognitionItem(const char* item) {
    if (!item) return Recorded(TAV_ERR_POINTER);
    // This must come before anything is read: the key and value functions take no text, since the
    // codec holds the item between calls.
    if (!settext_begin_read(item)) return Recorded(TAV_ERR_MEMORY);
    int row = kEmptySettingItem;
    // An unknown name is not recorded here, so that a caller can still tell it from a failure.
    // OcrChangeSetting turns it into TAV_ERR_SETTING_NAME.
    if (!settext_get_key(row, RecognitionKeys())) return kForeignKey;
    if (row == kEmptySettingItem) return Recorded(TAV_OK);

    const SettingKey key = TellTextSizesApart(static_cast<SettingKey>(row), item);
    // A module that has recorded why it refuses the value keeps its reason; otherwise the item is named.
    const std::string recordedBefore = RecordedErrorText();
    if (const tagTAVERR result = OfferToModules(key); result != kForeignKey) {
        const bool saysWhy = result != TAV_OK && RecordedErrorText() != recordedBefore;
        return saysWhy ? result : TavSetError(result, 0, item);
    }
    // The manager's own settings come after the modules, and again the first function that knows
    // the key settles the result.
    for (const auto change :
         {ChangeCharacters, ChangeMethods, ChangeEngineChoice, ChangeOutputItem, ChangeLanguage, ChangeResidency}) {
        if (const tagTAVERR result = change(key); result != kForeignKey) return result;
    }
    return kForeignKey;
}

tagTAVERR OcrChangeSetting(const char* item) {
    // kForeignKey is an internal answer and does not reach the client.
    const tagTAVERR result = ChangeRecognitionItem(item);
    return result == kForeignKey ? Recorded(TAV_ERR_SETTING_NAME) : result;
}

tagTAVERR OcrChangeSettings(const char*) { return Recorded(TAV_OK); }
