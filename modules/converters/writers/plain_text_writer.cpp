/*
 * Writes the document as plain text. Each block announces itself through StartBlock, which puts
 * the blank line before it where one is due, and its characters then pass one at a time through
 * Write, where they become UTF-8 or bytes of the export code page.
 */
#include "writers/plain_text_writer.h"

#include <tav/charset.h>

#include "document/running_text.h"

namespace tav {

void PlainTextWriter::StartPage(const PageSetup& page) {
    if (!page.breakBefore) return;
    // Ends the last block with its blank line and resets the state, so the text after the form
    // feed starts without one.
    StartBlock(Block::None);
    Write(CHR_FORM_FEED);
}

void PlainTextWriter::WriteParagraph(const Paragraph& paragraph) {
    StartBlock(paragraph.format.tabStops.empty() ? Block::Text : Block::TableLine);
    for (const TextLine& line : paragraph.lines) {
        Write(line.runs);
        if (line.hyphenated) Write(CHR_HYPHEN);
        Write(CHR_LINE_FEED);
    }
}

void PlainTextWriter::WriteTable(const Table& table) {
    StartBlock(Block::Text);
    for (const TableRow& row : table) {
        for (const TableCell& cell : row) {
            // Line breaks within a cell become blanks, as a row has to stay on one line.
            Write(JoinLines(cell.text.lines, CHR_BLANK));
            Write(&cell == &row.back() ? CHR_LINE_FEED : CHR_TAB);
        }
    }
}

void PlainTextWriter::StartBlock(Block block) {
    const bool continuesTable = block == Block::TableLine && previous_ == Block::TableLine;
    if (previous_ != Block::None && !continuesTable) Write(CHR_LINE_FEED);
    previous_ = block;
}

void PlainTextWriter::Write(const std::vector<TextRun>& runs) {
    for (const TextRun& run : runs) {
        for (const WCHAR code : run.codes) Write(code);
    }
}

void PlainTextWriter::Write(WCHAR code) {
    if (encoding_ == TextEncoding::Utf8) return out_.WriteUtf8(UnicodeOfCode(code));

    char bytes[4];
    int length = 0;
    ChrConv2Export(code, sizeof bytes, bytes, &length);
    // A character without a conversion is replaced by the code that ChrGetMissing gives and
    // converted again; if that yields no bytes either, nothing is written.
    if (length == 0 && ChrGetMissing(&code) == TAV_OK) ChrConv2Export(code, sizeof bytes, bytes, &length);
    out_ << std::string_view(bytes, length);
}

}  // namespace tav
