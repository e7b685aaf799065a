// What both readers have in common: they gather styled text into paragraphs and cells, and fit the measures of a
// scanned page to text that flows.
#pragma once

#include <tav/converter_module.h>

#include "document/document.h"
#include "textout/formats/language_count.h"

namespace tav {

class TextCollector {
public:
    /// Of the text that comes next.
    RunStyle style;
    /// Of a paragraph none of whose words tells its language.
    int locale = 0;
    /// Whether the words tell the language of their paragraph.
    bool findsLanguages = false;

    /// Follows a command that switches bold, italic, underline or a colour, and skips any other.
    void TakeStyleCommand(Tag tag, TagReader& in);
    void ResetStyles();

    /// `language` is the one that the recogniser noted, or LANG_NONE.
    void Append(WCHAR code, int language = LANG_NONE);
    void AppendLineEndHyphen();
    /// A line without text is dropped.
    void EndLine();

    /// The next paragraph is kept apart from what came before it.
    void StartZone() { startsZone_ = true; }

    /// Both end the line and leave the collector empty. The paragraph may have no lines.
    Paragraph TakeParagraph(const ParagraphFormat& format);
    /// Adds a cell to the row, with room for its text even where the table's edges make no sense.
    void TakeCell(TableRow& row, int right, int alignment);

    bool IsEmpty() const { return lines_.empty() && line_.runs.empty(); }

private:
    std::vector<TextLine> TakeLines();
    int TakeLocale();

    std::vector<TextLine> lines_;
    TextLine line_;
    std::vector<int> outerColors_;  ///< a letter's colour may lie within its word's
    bool startsZone_ = false;
    LanguageCount languages_;
};

/// The margins around the text of a scanned page, but at most an inch: a half-empty page must not narrow the flow.
RECT MarginsAround(const RECT& textArea, const Paper& paper);

RECT PredefinedMargins(const OUTDOCUMENT& document);

/// Tells the client how far the input has been read, and throws a TextFailure when it asks to stop.
class ReadingProgress {
public:
    explicit ReadingProgress(CONVERTER_PROGRESS callback) : callback_(callback) {}
    void Report(const TagReader& in);

private:
    CONVERTER_PROGRESS callback_;
    int reported_ = -1;
};

}  // namespace tav
