/*
 * Keeps the settings for text output in the TxtIO: a level and four records, for document,
 * paragraph, character and marks. Setting a level fills the first three records with a preset and
 * leaves the marks alone; setting parameters replaces whole records but not the level. A caller
 * who wants a preset with changes therefore sets the level first, reads the records, alters them
 * and sets them again. Font names and mark texts are copied into buffers of the TxtIO, to which
 * the kept records then point.
 */
#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/text.h"
#include "platform/trace.h"
#include "textout/formats/output_languages.h"
#include "textout/formats/page_language.h"
#include "textout/formats/txt_io.h"
#include "textout/stream/model_records.h"
#include "textout/stream/text_failure.h"

namespace tav {
namespace {

constexpr int kDefaultMargin = kTwipsPerInch;

void KeepCharacterParameters(TxtIO& txt, const OUTCHARACTER& given) {
    // The names may be the kept ones, in any order.
    char names[OUT_FONT_COUNT][kFontNameSize] = {};
    // Copying straight into txt.fontNames could lose names: with slots 0 and 1 swapped, writing
    // slot 0 destroys the name that slot 1 has yet to read.
    for (int i = 0; i < OUT_FONT_COUNT; ++i) CopyTerminated(names[i], TextOrEmpty(given.FontNames[i]));
    std::memcpy(txt.fontNames, names, sizeof names);
    txt.OChar = given;
    // The assignment above brought in the caller's pointers, which may not outlive the call; these
    // lead to the kept copies instead.
    std::ranges::copy(txt.fontNames, txt.OChar.FontNames);
}

// The module name is compared without regard to case, the id exactly. With no current format, or
// one of another module, texts are taken.
bool TakesMarkTexts(const TextFormat* format) {
    constexpr std::string_view kIdsWithoutMarks[] = {"2", "5", "7", "8", "9", "22"};
    if (!format) return true;
    if (EqualsIgnoringCase(format->module, "Z4Z11T.DLN")) return std::ranges::count(kIdsWithoutMarks, format->id) == 0;
    return !EqualsIgnoringCase(format->module, "Z4Z07T.DLN") || format->id != "0";
}

// The format current at this call decides: if it takes no mark texts, the kept ones are emptied
// and the record's text pointers become null.
void KeepMarks(TxtIO& txt, const OUTMARK& given) {
    const bool takesTexts = TakesMarkTexts(txt.CurrentFormat());
    WCHAR texts[OUT_MARK_COUNT][kMarkTextSize] = {};
    txt.OMark = given;
    for (int i = 0; i < OUT_MARK_COUNT; ++i) {
        const WCHAR* text = given.Texts[i];
        // A null text keeps the stored one in its slot, though the record's pointer becomes null.
        // The buffer starts as zeros and the copy stops one short of its end, so a text that is
        // cut still ends in a zero.
        if (takesTexts) std::u16string_view(text ? text : txt.markTexts[i]).copy(texts[i], kMarkTextSize - 1);
        txt.OMark.Texts[i] = takesTexts && text ? txt.markTexts[i] : nullptr;
    }
    // Has to follow the loop, because given.Texts may point into txt.markTexts, in any order.
    std::memcpy(txt.markTexts, texts, sizeof texts);
}

void ApplyPreset(TxtIO& txt, OUTPUTLEVEL level) {
    // There are three grades: OL_FULL_FORMAT and OL_TRUE_PAGE keep pages and look, OL_PART_FORMAT
    // keeps the look only, and other levels keep neither. So OL_PART_FORMAT has its paragraphs on
    // OUT_AUTO, but a predefined A4 page with margins of an inch.
    const bool keepsPages = level == OL_FULL_FORMAT || level == OL_TRUE_PAGE;
    const bool keepsLook = keepsPages || level == OL_PART_FORMAT;
    const OUTMODE page = keepsPages ? OUT_AUTO : OUT_PREDEFINED;
    const OUTMODE paragraph = keepsLook ? OUT_AUTO : OUT_NONE;

    txt.level = level;
    // nLanguage is worked out from the page language at the time of this call: LANG_GERMAN gives
    // 19, a language outside the map gives 0.
    txt.ODocu = {.PaperSize = page,
                 .nPaperSize = OUT_PAPER_A4,
                 .nOrientation = OUT_PORTRAIT,
                 .Language = OUT_AUTO,
                 .nLanguage = OutputLanguageOf(PageLanguage()),
                 .RetainGraphics = keepsLook ? OUT_GRAPHICS_AS_LOADED : OUT_GRAPHICS_NONE,
                 .TextInBoxes = keepsPages,
                 .Margins = page,
                 .nMargins = {kDefaultMargin, kDefaultMargin, kDefaultMargin, kDefaultMargin},
                 .RetainpageBreaks = keepsPages,
                 .TableMethod = keepsPages ? OUT_TABLEUSECELLS : OUT_TABLEUSETABS};
    txt.OPara = {.SpaceBefore = paragraph,
                 .nSpaceBefore = 0,
                 .ParagraphIndent = paragraph,
                 .nFirstLineIndent = 0,
                 .LineSpacing = paragraph,
                 .nLineSpacing = OUT_SPACING_SINGLE,
                 .Alignment = paragraph,
                 .nAlignment = OUT_ALIGN_JUSTIFY};
    KeepCharacterParameters(txt,
                            {.OutPutFont = keepsLook ? OUT_AUTO : OUT_PREDEFINED,
                             .FontNames = {"Times New Roman", "Arial", "Courier New", "Courier New", "Times New Roman"},
                             .nCharacterSize = 10,
                             .RetainBold = keepsLook,
                             .RetainItalic = keepsLook,
                             .RetainUnderline = keepsLook});
}

/// Traces the fields of one record, a line each.
struct FieldTracer {
    const char* record;

    void Text(const char* field, const char* text) const { TraceDetail("  %s->%-16s = %s\n", record, field, text); }
    void Number(const char* field, int value) const { Text(field, std::to_string(value).c_str()); }
    void Flag(const char* field, BOOL value) const { Text(field, value ? "TRUE" : "FALSE"); }
    void Mode(const char* field, OUTMODE mode) const {
        constexpr const char* kNames[] = {"NONE", "AUTO", "PREDEFINED"};
        // The mode itself is the index, so the names must stay in the order of the values; the
        // range test keeps other values from a caller out of the array.
        Text(field, mode >= OUT_NONE && mode <= OUT_PREDEFINED ? kNames[mode] : "** UNDEFINED **");
    }
};

void TraceRecord(const OUTDOCUMENT& document) {
    const FieldTracer trace{"ODocu"};
    trace.Mode("PaperSize", document.PaperSize);
    trace.Number("nPaperSize", document.nPaperSize);
    trace.Number("nOrientation", document.nOrientation);
    trace.Mode("Language", document.Language);
    trace.Number("nLanguage", document.nLanguage);
    trace.Number("RetainGraphics", document.RetainGraphics);
    trace.Flag("TextInBoxes", document.TextInBoxes);
    trace.Mode("Margins", document.Margins);
    const auto [left, top, right, bottom] = document.nMargins;
    TraceDetail("  ODocu->nMargins         = %d, %d, %d, %d\n", left, top, right, bottom);
    trace.Flag("RetainpageBreaks", document.RetainpageBreaks);
    trace.Text("TableMethod", document.TableMethod == OUT_TABLEUSETABS ? "Use Tabs" : "Use Cells");
}

void TraceRecord(const OUTPARAGRAPH& paragraph) {
    const FieldTracer trace{"OPara"};
    trace.Mode("SpaceBefore", paragraph.SpaceBefore);
    trace.Number("nSpaceBefore", paragraph.nSpaceBefore);
    trace.Mode("ParagraphIndent", paragraph.ParagraphIndent);
    trace.Number("nFirstLineIndent", paragraph.nFirstLineIndent);
    trace.Mode("LineSpacing", paragraph.LineSpacing);
    trace.Number("nLineSpacing", paragraph.nLineSpacing);
    trace.Mode("Alignment", paragraph.Alignment);
    trace.Number("nAlignment", paragraph.nAlignment);
}

void TraceRecord(const OUTCHARACTER& character) {
    const FieldTracer trace{"OChar"};
    trace.Mode("OutPutFont", character.OutPutFont);
    for (int i = 0; i < OUT_FONT_COUNT; ++i) {
        TraceDetail("  OChar->FontNames[%d]     = \"%s\"\n", i,
                    character.FontNames[i] ? character.FontNames[i] : "NULL");
    }
    trace.Number("nCharacterSize", character.nCharacterSize);
    trace.Flag("RetainBold", character.RetainBold);
    trace.Flag("RetainItalic", character.RetainItalic);
    trace.Flag("RetainUnderline", character.RetainUnderline);
}

void TraceRecord(const OUTMARK& mark) {
    TraceDetail("  OMark->Col_SuspCharacter   = %x\n", mark.Col_SuspCharacter);
    TraceDetail("  OMark->Col_RejectionSymbol = %x\n", mark.Col_RejectionSymbol);
    TraceDetail("  OMark->Col_MissingSymbol   = %x\n", mark.Col_MissingSymbol);
    TraceDetail("  OMark->Col_SuspWord        = %x\n", mark.Col_SuspWord);
    // Traces the pointers, not the texts; a null is a slot for which the record holds no text.
    for (int i = 0; i < OUT_MARK_COUNT; ++i) TraceDetail("  OMark->Texts[%2d]           = %p\n", i, mark.Texts[i]);
}

void TraceRecords(const OUTDOCUMENT* document, const OUTPARAGRAPH* paragraph, const OUTCHARACTER* character,
                  const OUTMARK* mark) {
    if (!IsTracing()) return;
    if (document) TraceRecord(*document);
    if (paragraph) TraceRecord(*paragraph);
    if (character) TraceRecord(*character);
    // Only a missing mark record is traced as NULL; the other three are passed over in silence.
    if (mark) return TraceRecord(*mark);
    TraceDetail("  OMark                      = NULL\n");
}

}  // namespace
}  // namespace tav

using namespace tav;

tagTAVERR TxtSetoutputLevel(OUTPUTLEVEL level) {
    const tagTAVERR result = TextResultOf([&] { ApplyPreset(StartedTxtIO(), level); });
    TraceDetail("TxtSetoutputLevel(%d) = %04X\n", level, result);
    return result;
}

tagTAVERR TxtGetoutputLevel(OUTPUTLEVEL* level) {
    return TextResultOf([&] {
        const TxtIO& txt = StartedTxtIO();
        if (level) *level = txt.level;
    });
}

tagTAVERR TxtSetoutputParameters(const OUTDOCUMENT* document, const OUTPARAGRAPH* paragraph,
                                 const OUTCHARACTER* character, const OUTMARK* mark) {
    // Comes before the TxtIO is asked for, so the given records are traced even when the call then
    // fails.
    TraceRecords(document, paragraph, character, mark);
    return TextResultOf([&] {
        TxtIO& txt = StartedTxtIO();
        // A null pointer leaves the kept record as it was; a record that is given replaces all
        // fields of the kept one.
        if (document) txt.ODocu = *document;
        if (paragraph) txt.OPara = *paragraph;
        if (character) KeepCharacterParameters(txt, *character);
        if (mark) KeepMarks(txt, *mark);
    });
}

tagTAVERR TxtGetoutputParameters(OUTDOCUMENT* document, OUTPARAGRAPH* paragraph, OUTCHARACTER* character,
                                 OUTMARK* mark) {
    return TextResultOf([&] {
        const TxtIO& txt = StartedTxtIO();
        if (document) *document = txt.ODocu;
        if (paragraph) *paragraph = txt.OPara;
        // The copy is shallow, as is that of the marks: its pointers lead into the TxtIO's own
        // buffers, so a later set call can change what they show, and the caller must not free
        // them. They may be handed back to TxtSetoutputParameters as they are.
        if (character) *character = txt.OChar;
        if (mark) *mark = txt.OMark;
        // The records are filled by now, so the trace shows what the caller receives.
        TraceRecords(document, paragraph, character, mark);
    });
}
