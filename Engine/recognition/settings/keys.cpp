/*
 * Builds, at compile time, the table that joins each settings key to its spelling. The names stand
 * in one flat list without their keys, so position alone ties them together: the list must run in
 * exactly the order of SettingKey. The assertion on the size catches a name that was forgotten or
 * added on one side, but not two that have changed places. RecognitionKeys hands the same table to
 * writing and to reading, so a changed spelling makes existing settings files unreadable for that
 * key.
 */
#include "recognition/settings/keys.h"

#include <array>
#include <iterator>
#include <utility>

namespace tav {
namespace {

// Settings files rely on these spellings, the wrong ones too.
// clang-format off
constexpr const char* kNames[] = {
    // The modules
    "Anyfont Ocr", "9 Pin Dot Matrix Ocr", "Bar Code Ocr", "Omr", "Icr", "Decomposition", "CHR", "ATM", "TXT",
    "Spelling", "Scanning", "Icr2", "Braille", "Kumbo", "Matrix Matching", "2D Barcode", "Kelvex", "Asian",
    // The manager and Core
    "Enabled Characters", "Languages Plus", "Numbers Plus", "Code Page", "Rejection Symbol", "Missing Symbol",
    "Decomp Method", "NongriddedParse", "Force Single Column", "Default OCR Type", "Tradeoff", "User Tree",
    "Faxed Original", "Sure Text", "Text Size A", "Text Size a", "Engine Selection", "Proportional", "Time Out",
    "MPRec",
    // Handprint, second handprint, barcode types and marks
    "Icr Box Height", "Icr Box width", "Icr Box Space", "Icr Spaces", "Icr Method", "Icr Database", "Noise Reduction",
    "Line Slope Correction", "Character Spaces", "Line Context", "Line Numbers", "Load Param File", "Line Space",
    "Base Line", "Space Minimum", "Space Maximum", "Zone Slope", "Accuracy", "Confidence", "Space R", "EAN 8/13",
    "EAN/UPC with 2 & 5 digit supplement", "UPC-A", "UPC-E", "ITF", "ITF with check digit control", "CODE 39",
    "CODE 39 with check digit control", "CODE 39 with start-stop char transmit", "CODE 39 full ASCII mode", "CODE 128",
    "CODE 128 with check digit transmit", "CODABAR", "CODABAR with start-stop char transmit", "Postnet",
    "Airline 2 of 5", "UCC COde 128", "Code 2 of 5", "Code 93", "Omr Fill", "Omr Frame", "Omr Sensity",
    // Text output and spelling
    "Text Format", "Output Level", "Paper Size def", "Paper Size", "Orientation", "Output Language def",
    "Output Language", "Retain Graphics", "Text in Boxes", "Page Margins def", "Page Margins", "Retain Page Breaks",
    "Table Method", "Space Before def", "Space Before", "First Line Indent def", "First Line Indent",
    "Line Spacing def", "Line Spacing", "Alingment def", "Alingment", "Fontname def", "Font0", "Font1", "Font2",
    "Font3", "Font4", "Character Size", "Retain Bold", "Retain Italic", "Retain Under", "Spelling Language",
    "Spell Checking", "Correction", "Suspection Level", "User Dictionary", "Default Section", "Vertical Dictionary",
    // Spelling languages that are none
    "Auto", "No",
    // Languages
    "English", "German", "French", "Dutch", "Norwegian", "Swedish", "Finnish", "Danish", "Icelandic", "Portuquese",
    "Spanish", "Catalonian", "Galician", "Italian", "Maltese", "Greek", "Polish", "Czech", "Slovak", "Hungarian",
    "Sloven", "Croatian", "Romanian", "Albanian", "Turkish", "Estonian", "Latvian", "Lithuanian", "Esperanto",
    "Serbian (Latin)", "Serbian (Cyrillic)", "Macedonian (Cyrillic)", "Moldavian (Cyrillic)", "Bulgarian (Cyrillic)",
    "Bjelorussian (Cyrillic)", "Ukrainian (Cyrillic)", "Russian (Cyrillic)", "African", "Aymara", "Basque", "Bemba",
    "Blackfoot", "Breton", "Brazilian", "Bugotu", "Chamorro", "Chechen", "Chuana or Tswana", "Corsican", "Crow",
    "Eskimo", "Faroese", "Fijian", "Frisian", "Friulian", "Gaelic Irish", "Gaelic Scottish", "Ganda or Luganda",
    "Guarani", "Hani", "Hawaiian", "Ido", "Indonesian", "Interlingua", "Kabardian", "Kasub", "Kawa", "Kikuyu", "Kongo",
    "Kpelle", "Kurdish", "Latin", "Luba", "Luxembourgian", "Malagasy", "Malay", "Malinke", "Maori", "Mayan", "Miao",
    "Minankabaw", "Mohawk", "Nahuat", "Nyanja", "Occidental", "Ojibway", "Papiamento", "Pidgin English", "Provencal",
    "Quechua", "Rhaetic", "Romany", "Ruanda", "Rundi", "Samoan", "Shona", "Sioux", "Sami", "Lule Sami", "Northern Sami",
    "Southern Sami", "Somali", "Sotho", "Sundanese", "Suto or Sesuto", "Swahili", "Swazi", "Tagalog", "Tahitian",
    "Tinpo", "Tongan", "Tun", "Visayan", "Welsh", "Wend or Sorbian", "Wolof", "Xhosa", "Zapotec", "Zulu",
    // The Asian module
    "AsnLanguage", "AsnOutput Format", "AsnFull Character Set", "AsnDetailed Output in XML", "AsnVertPunc",
    // Residency
    "mMTX", "mZAN", "mDOT", "mBAR", "mOMR", "mHNR", "mRER", "mBRA", "mMAT", "mSEA", "mPLUS2W", "mDCMP", "mKLV", "mASN",
    "mPLUS3W", "mPLUS",
    // Parameter strings
    "ZANSpecParams", "DecompSpecParams", "DotSpecParams", "BarSpecParams", "OmrSpecParams", "HnrSpecParams",
    "RerSpecParams", "BrailSpecParams", "MatSpecParams", "SeaSpecParams", "MtxSpecParams", "SplSpecParams",
    "PiiSpecParams", "PirSpecParams", "AtmSpecParams", "PlusSpecParams", "KelvxSpecParams", "AsianSpecParams",
};
// clang-format on
static_assert(std::size(kNames) == kKeyCount);

// In all rows but two the value equals the row number. The rows at LANG_KABARDIAN and LANG_KASUB
// keep their names and exchange their values, so the name in the first stands for the key of the
// second and the other way round. Code that searches the table by value therefore gets a different
// name for these two than code that indexes it by key, as OcrBarGetTypeName does for the bar
// types, which the exchange leaves alone.
constexpr std::array<SettingName, kKeyCount> kKeys = [] {
    std::array<SettingName, kKeyCount> keys{};
    // Each name takes its position as its key. For example, 18 module names come first, at 0 to
    // 17, so "Enabled Characters" lands in row 18, the value of kKeyEnabledCharacters.
    for (int row = 0; row < kKeyCount; ++row) keys[row] = {row, kNames[row]};
    // In settings files each of these two switches the language of the other's row.
    std::swap(keys[kKeyFirstLanguage + int{LANG_KABARDIAN}].value, keys[kKeyFirstLanguage + int{LANG_KASUB}].value);
    // The finished array is a constant of the program, so no start-up order has to be kept before
    // the keys can be used.
    return keys;
}();

}  // namespace

// The table is never changed and has static storage, so callers may hold on to its names for as
// long as the program runs.
SettingNames RecognitionKeys() { return kKeys; }

}  // namespace tav
