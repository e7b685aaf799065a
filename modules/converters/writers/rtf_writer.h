// Rich Text Format as Word 97 knows it. The text flows, with a section for each page whose break is kept. All
// characters beyond ASCII are written as Unicode, each followed by its byte in the code page that the document states.
#pragma once

#include "document/document.h"
#include "document/output_file.h"

namespace tav {

class RtfWriter final : public DocumentWriter {
public:
    /// `tableMethod` is an OUT_TABLEUSE value.
    RtfWriter(OutputFile& out, int tableMethod);

    void StartDocument(const std::vector<std::string>& fonts) override;
    void StartPage(const PageSetup& page) override;
    void WriteParagraph(const Paragraph& paragraph) override;
    void WriteTable(const Table& table) override;
    bool TakesPictures() const override { return true; }
    void WritePicture(const Picture& picture) override;
    void EndDocument() override;

private:
    void WritePageLayout(const PageSetup& page);
    void WriteFormat(const ParagraphFormat& format);
    void WriteRowOfCells(const TableRow& row);
    void WriteRowWithTabs(const TableRow& row);
    void WriteText(const Paragraph& paragraph, WCHAR lineEnd);
    void WriteStyle(const RunStyle& style, int locale);
    /// `fallback` is the byte that a reader without Unicode shows for a character beyond ASCII.
    void WriteCharacter(char16_t unicode, int fallback = '?');
    int FallbackOf(WCHAR code) const;
    void WriteFallback(int byte);

    OutputFile& out_;
    int tableMethod_;
    int fontCount_ = 0;
    bool hasPage_ = false;
    bool fallbackOfExportPage_ = false;
    int codePage_;  ///< of the bytes that stand in for characters beyond ASCII
};

}  // namespace tav
