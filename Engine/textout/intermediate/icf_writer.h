// Writes the commands of the intermediate document that describe pages, paragraphs and characters. Many of them repeat
// the value that they replace, so the writer remembers what it has written.
#pragma once

#include <span>

#include "textout/formats/paper.h"
#include "textout/intermediate/icf_settings.h"
#include "textout/stream/model_records.h"
#include "textout/stream/tag_writer.h"

namespace tav {

/// Positions are given in twips, and again in columns of this width.
constexpr int kTwipsPerColumn = 144;

enum class FrameKind { TextBox = 0, Picture = 2 };

class IcfWriter : public TagWriter {
public:
    IcfWriter(std::string fileName, const IcfSettings& settings)
        : TagWriter(std::move(fileName)), settings_(settings) {}

    void WriteDocumentHeader(const Paper& paper);
    void WritePageSetup(const PageDescriptor& page, const Paper& paper);
    void WriteFrame(FrameKind kind, POINT corner, SIZE size);
    void WriteTextBox(const RECT& rect);

    void WriteParagraphFormat(const ParagraphRecord& paragraph, const Paper& paper);
    /// Where a paragraph is of another language than the text before it.
    void WriteParagraphLanguage(int language);
    /// Goes back to left alignment after a paragraph that was flush right or justified.
    void EndAlignment(const ParagraphRecord& paragraph);
    void WriteRuler(std::span<const TabStop> stops);

    /// `font` is an OUT_FONT_ index.
    void WriteFontInfo(int points, int font);
    void WriteTab();
    /// Any character but a tab.
    void WriteCharacter(WCHAR code);

    /// The origin of indents and tab stops, and the right edge of the text.
    int textLeft = 0;
    int textRight = 0;

private:
    void WriteFontTable();
    void WritePaper(const Paper& paper);
    void WriteMargins(const RECT& edges);
    void WriteLocale(int locale);
    void WriteLineSpacing(int twips);
    void WriteIndents(const ParagraphRecord& paragraph, const Paper& paper);
    void WriteAlignment(int alignment);
    void WriteTabBitmap(std::span<const TabStop> stops);
    void WriteAsUnicode(WCHAR code);
    void WriteAsForeignByte(WCHAR code, BYTE byte);

    const IcfSettings& settings_;

    int pageLength_ = 0;
    int textLength_ = 0;
    int leftColumn_ = 0;
    int rightColumn_ = 0;
    int topLines_ = 0;
    int locale_ = 0;
    int lineSpacing_ = 0;
    int pitch_ = 0;
    int font_ = 0;
    bool alignedLeft_ = true;
    bool justified_ = false;
    bool rightWritten_ = false;  ///< once in a document; converters go by the command at each line's start
};

}  // namespace tav
