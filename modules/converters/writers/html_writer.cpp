/*
 * Writes the document as one HTML page, styled with inline CSS. StartDocument has to come first,
 * as it stores the font names that runs refer to by number and opens the elements that EndDocument
 * closes. Paragraphs and table cells both go through WriteBlock, which puts the font of the
 * longest run on the element, and then through WriteRun and WriteCharacter, which add the
 * differences and escape the text.
 */
#include "writers/html_writer.h"

#include <tav/charcode.h>

#include <algorithm>
#include <set>

#include "document/running_text.h"
#include "platform/text.h"

namespace tav {
namespace {

// The div gives the body a block element, which HTML 4.01 Strict demands, even when the document
// has no text.
constexpr char kHead[] = R"(<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.01//EN" "http://www.w3.org/TR/html4/strict.dtd">
<html>
<head>
<meta http-equiv="Content-Type" content="text/html; charset=utf-8">
<title>Recognised text</title>
<style type="text/css">
table { border-collapse: collapse; margin: 1em 0 }
td { border: 1px solid gray; padding: 0.2em 0.4em; vertical-align: top }
</style>
</head>
<body>
<div>
)";

/// Cell edges of different rows that are this close belong to one column.
constexpr int kEdgeTolerance = 60;
constexpr RunStyle kNoFont{.font = -1};

std::string Declaration(const char* property, const std::string& value) {
    return std::string(property) + ':' + value + ';';
}

std::string LengthRule(const char* property, int twips) {
    // Lengths are cut to whole points: 144 twips become 7pt, and less than 20 give no rule.
    const int points = twips / kTwipsPerPoint;
    return points == 0 ? std::string() : Declaration(property, std::to_string(points) + "pt");
}

std::string LayoutRules(const ParagraphFormat& format) {
    constexpr const char* kAlignments[] = {"left", "right", "center", "justify"};
    // Left is the default and needs no rule. The test also keeps unknown values from indexing past
    // the table, whose order must follow the OUT_ALIGN_ numbers.
    const bool aligned = format.alignment > OUT_ALIGN_LEFT && format.alignment <= OUT_ALIGN_JUSTIFY;
    std::string rules = aligned ? Declaration("text-align", kAlignments[format.alignment]) : std::string();
    rules += LengthRule("margin-left", format.leftIndent) + LengthRule("margin-right", format.rightIndent);
    rules += LengthRule("text-indent", format.firstLineIndent);
    if (format.lineSpacing > kSingleSpacing) {
        rules += Declaration("line-height", std::to_string(format.lineSpacing * 100 / kSingleSpacing) + '%');
    }
    return rules;
}

std::string ColorRule(int bits) {
    const TAV_COLOR color = MarkColor(bits);
    return Declaration("color", "rgb(" + std::to_string(color.red) + ',' + std::to_string(color.green) + ',' +
                                    std::to_string(color.blue) + ')');
}

/// Only what cannot end the quoted name or the attribute.
std::string SafeFontName(std::string name) {
    // A character whose upper and lower case differ is a letter; besides letters, digits, blanks
    // and hyphens stay. The apostrophe must go because FontRules puts the name in single quotes.
    std::erase_if(
        name, [](char c) { return ToAsciiUpper(c) == ToAsciiLower(c) && !IsAsciiDigit(c) && c != ' ' && c != '-'; });
    return name;
}

std::vector<int> ColumnEdges(const Table& table) {
    std::set<int> all;
    for (const TableRow& row : table) {
        for (const TableCell& cell : row) all.insert(cell.right);
    }
    std::vector<int> edges;
    for (const int edge : all) {
        // Distance is measured from the first edge of a group, not from the last: 1440 takes in
        // 1480, but 1530 starts a new column. The smallest edge stands for its group, so a cell of
        // the group ends at or beyond it, as the search in WriteTable needs.
        if (edges.empty() || edge - edges.back() > kEdgeTolerance) edges.push_back(edge);
    }
    return edges;
}

}  // namespace

void HtmlWriter::StartDocument(const std::vector<std::string>& fonts) {
    // Even a name left empty is stored, so that the numbers in the runs still match.
    for (const std::string& font : fonts) fonts_.push_back(SafeFontName(font));
    out_ << kHead;
}

void HtmlWriter::StartPage(const PageSetup& page) {
    if (page.breakBefore) out_ << "<hr style=\"page-break-after:always\">\n";
}

void HtmlWriter::WriteParagraph(const Paragraph& paragraph) {
    WriteBlock("p", {}, paragraph, CHR_BLANK);
    out_ << '\n';
}

void HtmlWriter::WriteTable(const Table& table) {
    const std::vector<int> edges = ColumnEdges(table);
    out_ << "<table>\n";
    for (const TableRow& row : table) {
        out_ << "<tr>\n";
        auto column = edges.begin();
        for (const TableCell& cell : row) {
            // Finds the first column edge beyond the cell. With edges at 1440, 2880 and 4320, a
            // first cell ending at 2900 spans 2 columns, and the next search starts at 4320.
            const auto next = std::upper_bound(column, edges.end(), cell.right);
            const auto span = next - column;
            WriteBlock("td", span > 1 ? " colspan=\"" + std::to_string(span) + '"' : "", cell.text, CHR_LINE_FEED);
            out_ << '\n';
            column = next;
        }
        out_ << "</tr>\n";
    }
    out_ << "</table>\n";
}

void HtmlWriter::EndDocument() { out_ << "</div>\n</body>\n</html>\n"; }

void HtmlWriter::WriteBlock(const char* element, const std::string& attributes, const Paragraph& paragraph,
                            WCHAR lineEnd) {
    const std::vector<TextRun> runs = JoinLines(paragraph.lines, lineEnd);
    // The longest run sets the font of the block, so that runs in the same font need no font rules
    // of their own. Without runs this is the end iterator and must not be read.
    const auto longest = std::ranges::max_element(runs, {}, [](const TextRun& run) { return run.codes.size(); });
    const RunStyle blockStyle = runs.empty() ? kNoFont : longest->style;
    const std::string rules = FontRules(blockStyle, kNoFont) + LayoutRules(paragraph.format);

    out_ << '<' << element << attributes << (rules.empty() ? "" : " style=\"" + rules + '"') << '>';
    for (const TextRun& run : runs) WriteRun(run, blockStyle);
    out_ << "</" << element << '>';
}

void HtmlWriter::WriteRun(const TextRun& run, const RunStyle& blockStyle) {
    const RunStyle& style = run.style;
    std::string rules = FontRules(style, blockStyle);
    // Strict HTML has no u or font element, hence the CSS.
    if (style.underline) rules += Declaration("text-decoration", "underline");
    if (style.color != 0) rules += ColorRule(style.color);

    std::vector<const char*> elements;
    if (style.bold) elements.push_back("b");
    if (style.italic) elements.push_back("i");
    if (style.script != Script::Normal) elements.push_back(style.script == Script::Subscript ? "sub" : "sup");

    if (!rules.empty()) out_ << "<span style=\"" << rules << "\">";
    for (const char* element : elements) out_ << '<' << element << '>';
    for (const WCHAR code : run.codes) WriteCharacter(code);
    // Closing in reverse order keeps the elements nested.
    for (auto element = elements.rbegin(); element != elements.rend(); ++element) out_ << "</" << *element << '>';
    if (!rules.empty()) out_ << "</span>";
}

void HtmlWriter::WriteCharacter(WCHAR code) {
    constexpr std::pair<char16_t, const char*> kSpelledOut[] = {{u'<', "&lt;"},  {u'>', "&gt;"}, {u'&', "&amp;"},
                                                                {u'\n', "<br>"}, {u'\t', " "},   {u'\u00AD', "&shy;"}};
    const char16_t unicode = UnicodeOfCode(code);
    for (const auto& [character, spelling] : kSpelledOut) {
        if (unicode != character) continue;
        out_ << spelling;
        return;
    }
    // HTML has no place for the other control characters.
    if (unicode >= u' ' && unicode != u'\x7F') out_.WriteUtf8(unicode);
}

std::string HtmlWriter::FontRules(const RunStyle& style, const RunStyle& inherited) const {
    std::string rules;
    // Without named fonts the range test fails, and the browser's own font is used.
    if (style.font != inherited.font && style.font >= 0 && style.font < std::ssize(fonts_)) {
        rules += Declaration("font-family", '\'' + fonts_[style.font] + '\'');
    }
    if (style.points != inherited.points) rules += LengthRule("font-size", style.points * kTwipsPerPoint);
    return rules;
}

}  // namespace tav
