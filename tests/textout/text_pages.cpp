/*
 * Builds pages out of letters, runs them through the text output and translates between the tagged
 * stream and a readable spelling. A page collects letters in its own vector; sorting attaches them
 * to the image, and appending converts that image into the model file, from which a document is
 * then made. Spelling and stream mirror each other for commands, while letters keep only their
 * code.
 */
#include "textout/text_pages.h"

#include <cstring>

namespace tav::test {

int LetterPage::Table(const RECT& rect, const std::vector<RECT>& cells) {
    const int zone = Zone(rect, ZONE_TYPE_TABLE);
    for (const RECT& cell : cells) {
        tagCELL_INFO info{};
        info.rect = cell;
        EXPECT_EQ(TableInsertCell(image->Handle(), zone, &info), TAV_OK);
    }
    return zone;
}

// The text needs at least one letter besides blanks, because the line end is set on the last
// letter in the vector, which would otherwise belong to an earlier line. The returned span points
// into that vector and is no longer valid once a further line makes it grow.
std::span<tagLETTER> LetterPage::Line(int zone, POINT corner, std::u16string_view text, BYTE style) {
    const size_t first = letters.size();
    int x = 0;
    BYTE spaces = 0;
    for (const char16_t character : text) {
        if (character != u' ' && character != u'\t') {
            tagLETTER& letter = letters.emplace_back();
            SetBox(letter, {corner.x + x, corner.y, corner.x + x + 20, corner.y + 30});
            letter.baseline = 30;
            letter.spaces = spaces;
            letter.code = U2I(character);
            letter.zone = static_cast<WORD>(zone);
            letter.style = style | TAV_STYLE_SERIF | TAV_STYLE_PROPORTIONAL;
            letter.pointSize = 10;
            letter.language = letter.secondLanguage = TAV_LETTER_NO_LANGUAGE;  // a word of no dictionary
        }
        spaces = character == u' ' || character == u'\t';
        // From x = 40 a tab leads to 500, and from exactly 500 on to 1000, so it always advances.
        x = character == u'\t' ? (x / 500 + 1) * 500 : x + 20;
    }
    letters.back().layout = TAV_LETTER_LINE_END;
    return std::span(letters).subspan(first);
}

// The result shows the image's letters in their sorted order, not the vector that was filled by
// hand.
std::span<tagLETTER> LetterPage::Sort() {
    AttachLetters(*image, letters);
    EXPECT_EQ(AtmSort(image->Handle()), TAV_OK);
    return image->Letters();
}

std::u16string Marked(std::span<const tagLETTER> letters) {
    std::u16string text;
    for (const tagLETTER& letter : letters) {
        if (HasSpaceBefore(letter)) text += u' ';
        text += I2U(letter.code);
        // A paragraph end replaces the line mark, whereas the cell, zone and page marks are added
        // after it.
        if (EndsLine(letter)) text += EndsParagraph(letter) ? u'¶' : u'/';
        if (EndsCell(letter)) text += u'|';
        if (EndsZone(letter)) text += u'#';
        if (EndsPage(letter)) text += u'$';
    }
    return text;
}

std::string Spelled(const std::string& stream) {
    std::string text;
    for (size_t i = 0; i < stream.size(); ++i) {
        if (stream[i] == '\x1C') {
            tagLETTER letter;
            // Asking at() for the record's last byte makes a stream that is cut off throw; the
            // pointer then steps back to the first byte after the marker.
            std::memcpy(&letter, &stream.at(i + sizeof letter) + 1 - sizeof letter, sizeof letter);
            text += static_cast<char>(I2U(letter.code));
            i += sizeof letter;
        } else if (stream.compare(i, 2, "\x1B\x1D") == 0) {
            text += '<' + stream.substr(i + 2, 3) + ' ';
            i += 4;
        } else if (stream[i] == '\x1E') {
            // Every parameter ends in a separator, so the last comma becomes the bracket. Without
            // parameters it is the blank after the name that is replaced.
            text.back() = '>';
        } else {
            text += stream[i] == '\x1F' ? ',' : stream[i];
        }
    }
    return text;
}

std::string Stream(std::string_view spelled) {
    std::string stream;
    for (size_t i = 0; i < spelled.size(); ++i) {
        if (spelled[i] == '<') {
            const size_t end = spelled.find('>', i);
            stream += "\x1B\x1D" + std::string(spelled.substr(i + 1, 3));
            // Skips the bracket, the three-letter name and the blank. The closing bracket turns
            // into the last separator; for a bare name such as <ABC> the loop does not run and no
            // separator is written.
            for (i += 5; i <= end; ++i) stream += spelled[i] == ',' || i == end ? '\x1F' : spelled[i];
            stream += '\x1E';
            i = end;
        } else {
            tagLETTER letter{};
            letter.code = U2I(spelled[i]);
            letter.language = letter.secondLanguage = TAV_LETTER_NO_LANGUAGE;
            stream += '\x1C' + std::string(reinterpret_cast<const char*>(&letter), sizeof letter);
        }
    }
    return stream;
}

TextOutput::TextOutput(LPCALLBACKFN progress) {
    EXPECT_EQ(AtmInit(), TAV_OK);
    EXPECT_EQ(TxtInit(progress), TAV_OK);
}

TextOutput::~TextOutput() {
    OUTMARK none{};
    std::ranges::fill(none.Texts, u"");
    TxtSetoutputParameters(nullptr, nullptr, nullptr, &none);
    TxtQuit();
    AtmQuit();
}

void TextOutput::Append(LetterPage& page) {
    // A page without letters goes to the model unsorted, so that empty pages can be tested too.
    if (!page.letters.empty()) page.Sort();
    EXPECT_EQ(AtmConvert(page.image->Handle(), model.c_str(), 0), TAV_OK);
}

tagTAVERR TextOutput::Convert(const char* format) {
    EXPECT_EQ(TxtSetTextformat(format), TAV_OK) << format;
    const TXTCONVERT job{model.c_str(), document.c_str(), u'^'};
    return TxtConvert(&job);
}

std::string TextOutput::Document(const char* format) {
    EXPECT_EQ(Convert(format), TAV_OK) << format;
    return ReadFileText(document);
}

}  // namespace tav::test
