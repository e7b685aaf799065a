// HTML 4.01 Strict in UTF-8, with a rule at each page break.
#pragma once

#include "document/document.h"
#include "document/output_file.h"

namespace tav {

class HtmlWriter final : public DocumentWriter {
public:
    explicit HtmlWriter(OutputFile& out) : out_(out) {}

    void StartDocument(const std::vector<std::string>& fonts) override;
    void StartPage(const PageSetup& page) override;
    void WriteParagraph(const Paragraph& paragraph) override;
    void WriteTable(const Table& table) override;
    void EndDocument() override;

private:
    /// `attributes` is empty or starts with a blank.
    void WriteBlock(const char* element, const std::string& attributes, const Paragraph& paragraph, WCHAR lineEnd);
    void WriteRun(const TextRun& run, const RunStyle& blockStyle);
    void WriteCharacter(WCHAR code);
    std::string FontRules(const RunStyle& style, const RunStyle& inherited) const;

    OutputFile& out_;
    std::vector<std::string> fonts_;
};

}  // namespace tav
