// All recognition settings as one text.
#include <tav/charset.h>
#include <tav/diagnostics.h>
#include <tav/recognition_settings.h>

#include "platform/text.h"
#include "recognition/manager/ocr_data.h"
#include "recognition/modules/module_objects.h"
#include "recognition/settings/output_items.h"
#include "recognition/settings/value_names.h"

using namespace tav;

namespace {

// The limit counts characters; the buffer below has one element more for the terminating zero.
constexpr int kMaxPlusCharacters = 256;

// Each row pairs the key whose name is printed with the module whose version is printed beside it.
// The last two rows take their names from residency keys.
constexpr std::pair<SettingKey, int> kVersionRows[] = {
    {kKeyCoreVersion, TAV_MODULE_CORE},
    {kKeyDotMatrixVersion, TAV_MODULE_DOT_MATRIX},
    {kKeyBarcodeVersion, TAV_MODULE_BARCODE},
    {kKeyOmrVersion, TAV_MODULE_OMR},
    {kKeyHandprintVersion, TAV_MODULE_HANDPRINT},
    {kKeyDecompositionVersion, TAV_MODULE_ZONING},
    {kKeyCharacterSetsVersion, TAV_MODULE_CHARACTER_SETS},
    {kKeyTextModelVersion, TAV_MODULE_TEXT_MODEL},
    {kKeyTextOutputVersion, TAV_MODULE_TEXT_OUTPUT},
    {kKeySpellingVersion, TAV_MODULE_SPELLING},
    {kKeyScanningVersion, TAV_MODULE_SCANNER},
    {kKeyHandprint2Version, TAV_MODULE_HANDPRINT_2},
    {kKeyKumboVersion, TAV_MODULE_KUMBO},
    {kKeyMatrixVersion, TAV_MODULE_MATRIX},
    {kKeyBarcode2dVersion, TAV_MODULE_BARCODE_2D},
    {kKeyKelvexResident, TAV_MODULE_KELVEX},
    {kKeyLastResident, TAV_MODULE_ASIAN},
};

// Every line starts with a semicolon, like the headings, so the versions stand as remarks and not
// as settings.
void WriteVersions(SettingsWriter& writer) {
    writer.Line("; Tulvarine Modules");
    writer.Line(";");
    for (const auto& [key, row] : kVersionRows) {
        const std::string name = RecognitionKeys()[key].name;
        writer.Line(";" + name + " = " + std::to_string(OcrData().modules[row].version));
    }
}

/// Internal codes stand in the text as their bytes, the low one first.
void WriteCodes(SettingsWriter& writer, SettingKey key, const WCHAR* codes) {
    std::string bytes;
    // The code 0x0142 becomes the bytes 42 01, and 0x0041 becomes 41 00. Because of such zero
    // bytes the text must travel as a std::string with its length, not as a C string. The first
    // zero code ends the loop.
    for (; *codes; ++codes) bytes += {static_cast<char>(*codes), static_cast<char>(*codes >> 8)};
    writer.Quoted(key, bytes);
}

void WritePlusCharacters(SettingsWriter& writer, SettingKey key, tagTAVERR (*get)(int size, WCHAR* codes)) {
    // The array starts zeroed, so WriteCodes finds an end even if the getter writes nothing; the
    // value is then empty. The getter is told the size in bytes, not in characters.
    WCHAR codes[kMaxPlusCharacters + 1] = {};
    get(sizeof codes, codes);
    WriteCodes(writer, key, codes);
}

void WriteSymbol(SettingsWriter& writer, SettingKey key, tagTAVERR (*get)(WCHAR* code)) {
    // The second element stays zero and ends the one-character text. A symbol of 0 is written as
    // an empty value, which ChangeCharacters reads back as 0.
    WCHAR codes[2] = {};
    get(codes);
    WriteCodes(writer, key, codes);
}

void WriteCharactersAndZoning(SettingsWriter& writer, const OCRGLOBALDATA& data) {
    for (const char* line : {";", "; Ocr Settings", ";"}) writer.Line(line);
    writer.Value(kKeyEnabledCharacters, DefaultFilter(), {.names = kFilterNames});
    WritePlusCharacters(writer, kKeyLanguagesPlus, ChrGetLanguagesplus);
    WritePlusCharacters(writer, kKeyNumbersPlus, ChrGetEnabledplus);
    writer.Value(kKeyTradeOff, data.tradeOff, {.names = kTradeOffNames});
    // The page name starts empty, so an empty value is written when ChrGetInfo supplies none.
    char codePage[CHR_PAGE_TEXT_SIZE] = "";
    ChrGetInfo(sizeof codePage, codePage, 0, nullptr, nullptr);
    writer.Quoted(kKeyCodePage, codePage);
    WriteSymbol(writer, kKeyRejectionSymbol, ChrGetRejected);
    WriteSymbol(writer, kKeyMissingSymbol, ChrGetMissing);
    writer.Line(";");
    writer.Value(kKeyDecompMethod, data.decompMethod, {.names = kDecompMethodNames});
    // A switched-off search is written as "No", so that it is still off when the text is read back.
    writer.Value(kKeyNonGriddedParse, data.nonGriddedParse, {.names = kNonGriddedNames});
}

// These are the four keys of ChangeEngineChoice. The form given here, name, number or flag, has to
// match the way that function reads the key.
void WriteEngineChoice(SettingsWriter& writer, const OCRGLOBALDATA& data) {
    writer.Value(kKeyDefaultOcrType, data.defaultFillingMethod, {.names = kFillingMethodNames});
    writer.Value(kKeyEngineSelection, data.engineMode, kAsNumber);
    writer.Value(kKeyTimeOut, data.timeOutMs, kAsNumber);
    writer.Value(kKeyParallelRecognition, ProcessData().parallelRecognition, kAsFlag);
}

void WriteLanguages(SettingsWriter& writer) {
    // Entries that ChrGetLanguages does not fill count as switched off. Every language gets a
    // line, also the disabled ones, so reading the text back can switch languages off as well as
    // on.
    int32_t enabled[LANG_COUNT] = {};
    ChrGetLanguages(enabled);
    for (int language = 0; language < LANG_COUNT; ++language) {
        writer.Value(KeyAfter(kKeyFirstLanguage, language), enabled[language] != 0, kAsFlag);
    }
    writer.Line("");
}

void WriteResidency(SettingsWriter& writer) {
    writer.Line("; Module residency");
    writer.Line("");
    for (int module = RM_KUMBO; module <= RM_ASIAN; ++module) {
        // This mirrors ChangeResidency: the distance of the module number from RM_KUMBO is the
        // distance of its key from kKeyFirstResident, so RM_KUMBO + 2 goes with the third key.
        writer.Value(KeyAfter(kKeyFirstResident, module - RM_KUMBO), ModuleObjectOf(module)->resident, kAsFlag);
    }
    writer.Value(kKeyDecompositionResident, Modules().decomposition.resident, kAsFlag);
}

// The modules written here are the same ones that OfferToModules asks, in another order. A new
// module has to be added in both places, or its settings are written without being readable, or
// the reverse.
void WriteAll(SettingsWriter& writer) {
    ModuleObjects& all = Modules();
    WriteVersions(writer);
    WriteCharactersAndZoning(writer, OcrData());
    all.decomposition.WriteSettings(writer);
    all.core.WriteSettings(writer);
    WriteEngineChoice(writer, OcrData());
    WriteLanguages(writer);
    WriteResidency(writer);
    // The decomposition and the core are missing from this list because they are written above;
    // the spelling follows after the output items.
    for (OModule* module :
         ModuleList{&all.handprint, &all.handprint2, &all.barcode, &all.marks, &all.barcodeKit, &all.matrix,
                    &all.braille, &all.kumbo, &all.voter, &all.dotMatrix, &all.kelvex, &all.asian, &all.text}) {
        module->WriteSettings(writer);
    }
    WriteOutputItems(writer);
    all.spelling.WriteSettings(writer);
    writer.Line(";");
}

}  // namespace

tagTAVERR OcrGetSettings(char** text) {
    if (!text) return Recorded(TAV_ERR_POINTER);
    // The text is complete before any memory is taken for the client, so nothing has to be
    // released on the way.
    SettingsWriter writer;
    WriteAll(writer);
    *text = static_cast<char*>(TavDiagAlloc(TAV_MEM_ZEROED, SettingsWriter::kTextSize));
    // The client's pointer is null in this case, not left at its former value.
    if (!*text) return Recorded(TAV_ERR_MEMORY);
    // The buffer has a fixed size whatever the length of the text. It belongs to the client, who
    // returns it through OcrFreeSettingsBuffer.
    CopyTerminated(*text, SettingsWriter::kTextSize, writer.Text());
    return Recorded(TAV_OK);
}

// The counterpart of the TavDiagAlloc in OcrGetSettings; the text must be released here and not
// with free or delete.
tagTAVERR OcrFreeSettingsBuffer(char* text) {
    TavDiagFree(text);
    return Recorded(TAV_OK);
}
