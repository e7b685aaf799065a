// Hand-made pages of letters, a started text output, and a reading of the tagged stream that is the tests' own.
#pragma once

#include <gmock/gmock.h>
#include <tav/tav.h>

#include <string>
#include <tav/letter.hpp>
#include <vector>

#include "support/page_image.h"
#include "support/started_library.h"
#include "support/temp_folder.h"
#include "support/temp_home.h"

namespace tav::test {

/// A Letter page at 300 dpi, on which every letter and blank is 20 pixels wide.
class LetterPage {
public:
    explicit LetterPage(ImagePtr page = BlankImage({2550, 3300})) : image(std::move(page)) {}

    int Zone(const RECT& rect, char type = ZONE_TYPE_TEXT) { return AppendZone(*image, rect, type); }
    int Table(const RECT& rect, const std::vector<RECT>& cells);

    /// A line of 10-point letters. A tab moves on to the next multiple of 500 pixels from its start.
    std::span<tagLETTER> Line(int zone, POINT corner, std::u16string_view text, BYTE style = 0);

    /// Attaches the letters and sorts them.
    std::span<tagLETTER> Sort();

    ImagePtr image;
    std::vector<tagLETTER> letters;
};

/// The letters with their blanks, and after each the ends that it carries: / line, ¶ paragraph, | cell, # zone, $ page.
std::u16string Marked(std::span<const tagLETTER> letters);

/// Commands as <NAME 1,2>, letters and text as they read.
std::string Spelled(const std::string& stream);

/// A text model from that spelling.
std::string Stream(std::string_view spelled);

/// The start of a Letter page at 300 dpi with margins of an inch.
inline const std::string kPageStart = "<PDT 6.0,,0,,0,1,0,0,1,0,300,2550,3300,1440,1440,10800,14400,1,1,2>";

class TextOutput {
public:
    explicit TextOutput(LPCALLBACKFN progress = nullptr);
    ~TextOutput();

    /// Sorts the page and appends it to the text model.
    void Append(LetterPage& page);
    void SetModel(std::string_view spelled) { WriteFileText(model, Stream(spelled)); }

    tagTAVERR Convert(const char* format);
    /// The document, after a conversion that must succeed.
    std::string Document(const char* format);

    const StartedLibrary library;
    const TempFolder folder;
    const std::string model = folder.Path("pages.atm");
    const std::string document = folder.Path("document");
};

}  // namespace tav::test
