// The formats that a document can be written in: a built-in table of all that are known, of which those are available
// whose converter is installed, and rows added for converter entries that the table lacks.
#pragma once

#include <tav/text_output.h>

#include <string>
#include <vector>

namespace tav {

constexpr size_t kBuiltInFormatCount = 234;
constexpr size_t kMaxFormatCount = 266;

/// What the converter reads: the intermediate document, or the text model itself.
enum class Route { Intermediate, Direct };

/// The export code page that a format needs while it is written.
enum class SpecialCodePage { None, Wordperfect, Unicode, Ebcdic, WindowsAnsi };

struct TextFormat {
    std::string name;         ///< empty for a hidden row, which only keeps its entry from being added
    std::string description;  ///< what the converter calls its entry
    std::string module;
    std::string id;
    std::string extension;
    int tableKind = OUT_KIND_WORD_PROCESSOR;
    int codePageKind = OUT_CODEPAGE_ANY;
    SpecialCodePage iSpecCodePage = SpecialCodePage::None;
    Route Call = Route::Intermediate;
    bool available = false;
};

/// None of them is available yet.
std::vector<TextFormat> BuiltInFormats();

/// Makes the installed formats available and adds the unknown ones. What the modules offer is read from the converter
/// list, which is made first if there is none. Failures are thrown as TextFailure.
void ApplyConverterList(std::vector<TextFormat>& formats);

}  // namespace tav
