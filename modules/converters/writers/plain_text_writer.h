// Plain text: the lines as on the page, a blank line between paragraphs, a line for each table row with tabs between
// its cells, and a form feed at each page break. Lines end with a line feed.
#pragma once

#include "document/document.h"
#include "document/output_file.h"

namespace tav {

enum class TextEncoding { ExportCodePage, Utf8 };

class PlainTextWriter final : public DocumentWriter {
public:
    PlainTextWriter(OutputFile& out, TextEncoding encoding) : out_(out), encoding_(encoding) {}

    void StartPage(const PageSetup& page) override;
    void WriteParagraph(const Paragraph& paragraph) override;
    void WriteTable(const Table& table) override;

private:
    enum class Block { None, Text, TableLine };

    void StartBlock(Block block);
    void Write(const std::vector<TextRun>& runs);
    void Write(WCHAR code);

    OutputFile& out_;
    TextEncoding encoding_;
    Block previous_ = Block::None;
};

}  // namespace tav
