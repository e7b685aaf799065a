/*
 * Writes the text output settings as items and takes them back one at a time. Text output accepts
 * its parameters only as whole structures, so reading gathers them: the first item fetches the
 * present structures, each further one changes a field, and the last, kKeyRetainUnderline, applies
 * them together. This relies on items arriving in the order in which WriteOutputItems puts them.
 * The output level and the text format stand outside the gathering and take effect at once.
 */
#include "recognition/settings/output_items.h"

#include <tav/text_output.h>

#include <array>
#include <utility>

#include "platform/text.h"
#include "recognition/manager/ocr_data.h"

namespace tav {
namespace {

constexpr int kFormatNameSize = 512;

/// The names of the values 0, 1, 2 and so on.
template <size_t Count>
constexpr std::array<SettingName, Count> InOrder(const char* const (&names)[Count]) {
    std::array<SettingName, Count> table{};
    // The position of a name is its value, so the lists must follow the order of the constants
    // they spell. Among the paper names "A4" is 0 and "A0" is 1; a name put in between would shift
    // the meaning of all that follow.
    for (size_t value = 0; value < Count; ++value) table[value] = {static_cast<int>(value), names[value]};
    return table;
}

// clang-format off
constexpr auto kLevelNames = InOrder({"Full Format", "Part Format", "Drop Fromat", "KFM"});
constexpr auto kModeNames = InOrder({"No", "Auto", "Predefined"});
constexpr auto kPaperNames = InOrder({
    "A4", "A0", "A1", "A2", "A3", "A5", "A6", "A7", "B0", "B1", "B2", "B3", "B4", "B5", "B6", "B7", "Letter", "Legal",
    "Executive", "From Image Maximum",
});
constexpr auto kOrientationNames = InOrder({"Portrait", "Landscape"});
constexpr auto kLanguageNames = InOrder({
    "No Language", "Albanian", "French", "French Belgian", "Norwegian Nynorsk", "Polish", "Bahasa", "Catalan",
    "Croato Serbian Latin", "Czech", "Danish", "Dutch", "Dutch Belgian", "English Australian", "English UK",
    "English US", "Finnish", "French Canadian", "French Swiss", "German", "German Swiss", "Greek", "Hungarian",
    "Icelandic", "Italian", "Italian Swiss", "Norwegian", "Portuguese Brazilian", "Portuguese", "Rhaeto Romanic",
    "Romanian", "Slovak", "Spanish Castilian", "Spanish Mexican", "Swedish", "Turkish", "Serbo Croatian Cyrillic",
    "Bulgarian", "Russian",
});
constexpr auto kGraphicsNames = InOrder({"None", "BW", "Gray", "True Color", "Original"});
constexpr auto kTableNames = InOrder({"Use Tabs", "Use Cells"});
constexpr auto kSpacingNames = InOrder({"Half", "One", "One and Half", "Double"});
constexpr auto kAlignmentNames = InOrder({"Left", "Right", "Center", "Justify"});
// clang-format on

/// A copy of the output parameters. The margins and the fonts divide its plain values into three runs of items.
struct OutputParameters {
    OUTDOCUMENT document;
    OUTPARAGRAPH paragraph;
    OUTCHARACTER character;
    // Own copies of the font names, since the structure itself holds only pointers.
    std::array<std::string, OUT_FONT_COUNT> fonts;

    tagTAVERR Fetch() {
        const tagTAVERR result = TxtGetoutputParameters(&document, &paragraph, &character, nullptr);
        // The names are copied even if the call has failed, so the structures must have been
        // zeroed beforehand; both users create the object value-initialised.
        for (int font = 0; font < OUT_FONT_COUNT; ++font) fonts[font] = TextOrEmpty(character.FontNames[font]);
        return result;
    }

    void Apply() {
        // The pointers are set just before they are used, because assigning a font or moving this
        // object can move the characters. They hold only while the object lives.
        for (int font = 0; font < OUT_FONT_COUNT; ++font) character.FontNames[font] = fonts[font].c_str();
        TxtSetoutputParameters(&document, &paragraph, &character, nullptr);
    }

    void VisitBeforeMargins(SettingsVisitor& visitor) {
        visitor.Named(kKeyPaperSizeMode, document.PaperSize, kModeNames);
        visitor.Named(kKeyPaperSize, document.nPaperSize, kPaperNames);
        visitor.Named(kKeyOrientation, document.nOrientation, kOrientationNames);
        visitor.Named(kKeyOutputLanguageMode, document.Language, kModeNames);
        visitor.Named(kKeyOutputLanguage, document.nLanguage, kLanguageNames);
        visitor.Named(kKeyRetainGraphics, document.RetainGraphics, kGraphicsNames);
        visitor.Flag(kKeyTextInBoxes, document.TextInBoxes);
        visitor.Named(kKeyPageMarginsMode, document.Margins, kModeNames);
    }

    void VisitBeforeFonts(SettingsVisitor& visitor) {
        visitor.Flag(kKeyRetainPageBreaks, document.RetainpageBreaks);
        visitor.Named(kKeyTableMethod, document.TableMethod, kTableNames);
        visitor.Named(kKeySpaceBeforeMode, paragraph.SpaceBefore, kModeNames);
        visitor.Number(kKeySpaceBefore, paragraph.nSpaceBefore);
        visitor.Named(kKeyFirstLineIndentMode, paragraph.ParagraphIndent, kModeNames);
        visitor.Number(kKeyFirstLineIndent, paragraph.nFirstLineIndent);
        visitor.Named(kKeyLineSpacingMode, paragraph.LineSpacing, kModeNames);
        visitor.Named(kKeyLineSpacing, paragraph.nLineSpacing, kSpacingNames);
        visitor.Named(kKeyAlignmentMode, paragraph.Alignment, kModeNames);
        visitor.Named(kKeyAlignment, paragraph.nAlignment, kAlignmentNames);
        visitor.Named(kKeyFontNameMode, character.OutPutFont, kModeNames);
    }

    void VisitAfterFonts(SettingsVisitor& visitor) {
        visitor.Number(kKeyCharacterSize, character.nCharacterSize);
        visitor.Flag(kKeyRetainBold, character.RetainBold);
        visitor.Flag(kKeyRetainItalic, character.RetainItalic);
        visitor.Flag(kKeyRetainUnderline, character.RetainUnderline);
    }

    void Write(SettingsWriter& writer) {
        VisitBeforeMargins(writer);
        std::string margins;
        // Joined by commas without blanks, as ReadMargins expects them: margins of 10, 10, 20 and
        // 5 become "10,10,20,5".
        for (const int32_t margin : document.nMargins) margins += (margins.empty() ? "" : ",") + std::to_string(margin);
        writer.Raw(kKeyPageMargins, margins);
        VisitBeforeFonts(writer);
        // The fonts and the margins are no plain numbers, so they bypass the visitor and are
        // written between its runs. That keeps the lines in the order of the keys.
        for (int font = 0; font < OUT_FONT_COUNT; ++font) writer.Quoted(KeyAfter(kKeyFirstFont, font), fonts[font]);
        VisitAfterFonts(writer);
    }

    tagTAVERR Change(SettingKey key) {
        if (key == kKeyPageMargins) return ReadMargins();
        if (key >= kKeyFirstFont && key <= kKeyLastFont) {
            // The whole rest of the item is the name, so it may contain blanks.
            fonts[key - kKeyFirstFont] = settext_get_rest();
            return TAV_OK;
        }
        // The reader passes over items with other keys, so all three runs can be visited without
        // first finding the right one. If none has the key, the result is still kForeignKey.
        SettingReader reader(key);
        VisitBeforeMargins(reader);
        VisitBeforeFonts(reader);
        VisitAfterFonts(reader);
        return reader.Result();
    }

    tagTAVERR ReadMargins() {
        std::array<int, 4> margins{};
        for (int& margin : margins) {
            // A comma must follow each of the first three numbers and the end of the item the
            // last. "1,2,3" fails after the 3, where a comma is due, and a fifth number fails
            // after the fourth.
            if (!settext_get_number(margin) || !settext_expect(&margin == &margins.back() ? '\0' : ','))
                return kBadValue;
        }
        // Copied only after all four were read, so a bad item leaves the old margins whole.
        std::ranges::copy(margins, document.nMargins);
        return TAV_OK;
    }
};

/// The parameters between the first item of them that is read and the last.
std::optional<OutputParameters> gathered;

tagTAVERR ChangeLevel() {
    const std::optional<int> level = ReadSettingValue({.names = kLevelNames});
    if (!level) return kBadValue;
    // What has been gathered is dropped without being applied, so the next parameter fetches the
    // structures afresh, as they are under the new level. A level that cannot be read returns
    // earlier and drops nothing.
    gathered.reset();
    if (!IsModuleStarted(TAV_MODULE_TEXT_OUTPUT)) return TAV_ERR_NOT_AVAILABLE;
    const tagTAVERR result = TxtSetoutputLevel(static_cast<OUTPUTLEVEL>(*level));
    return Recorded(result);
}

tagTAVERR ChangeParameter(SettingKey key) {
    // The gathered structures outlive the call, as each item comes in a call of its own. Only the
    // first item fetches; fetching again would lose the changes made since.
    if (!gathered) gathered.emplace().Fetch();
    const tagTAVERR result = gathered->Change(key);
    // The last item applies everything and leaves the variable empty for the next text. Until it
    // has been read successfully, the changes wait here and text output still works with its old
    // parameters.
    if (key == kKeyRetainUnderline && result == TAV_OK) std::exchange(gathered, std::nullopt)->Apply();
    return result;
}

}  // namespace

void WriteOutputItems(SettingsWriter& writer) {
    if (IsModuleStarted(TAV_MODULE_TEXT_MODEL)) {
        // One element longer than the size passed on and zeroed throughout, so that a name of the
        // full 512 characters still ends with a null.
        char format[kFormatNameSize + 1] = "";
        TxtGetTextformat(format, kFormatNameSize);
        writer.Line("; ATMTXT");
        writer.Quoted(kKeyTextFormat, format);
    }
    // Preset, so that a defined level is written even if the call does not supply one.
    OUTPUTLEVEL level = OL_FULL_FORMAT;
    TxtGetoutputLevel(&level);
    writer.Value(kKeyOutputLevel, level, {.names = kLevelNames});
    // If the parameters cannot be fetched, their lines are left out altogether and no zeroed
    // values get into the text.
    if (OutputParameters parameters{}; parameters.Fetch() == TAV_OK) parameters.Write(writer);
}

tagTAVERR ChangeOutputItem(SettingKey key) {
    // A key outside the run is answered with kForeignKey, which tells the caller that the item
    // belongs to another owner and is not an error in its value.
    if (key < kKeyTextFormat || key > kKeyRetainUnderline) return kForeignKey;
    if (key == kKeyOutputLevel) return ChangeLevel();
    if (key != kKeyTextFormat) return ChangeParameter(key);
    // Without the text model the format is passed over and still answered with TAV_OK, so the item
    // does not count as a failure.
    if (IsModuleStarted(TAV_MODULE_TEXT_MODEL)) {
        TxtSetTextformat(settext_get_rest().c_str());
    }
    return TAV_OK;
}

}  // namespace tav
