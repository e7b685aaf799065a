/*
 * Adapts the file layer to LineReader, words the messages that refuse a line, and splits a text in
 * memory into whole lines.
 */
#include "platform/text_lines.h"

namespace tav {

LineReader ReadLinesOf(HTAVFILE file, size_t longest) {
    // The handle is captured, so the file must stay open while the reader is in use. A failed read
    // gives -1, which sets Failed().
    const auto read = [file](std::span<char> buffer) -> ptrdiff_t {
        UINT count = 0;
        if (TavRead(file, buffer.data(), static_cast<UINT>(buffer.size()), &count) != TAV_OK) return -1;
        return count;
    };
    return LineReader(read, longest);
}

std::string LongLineText(std::string_view file, int number, size_t longest) {
    return std::string(file) + ", line " + std::to_string(number) + " is longer than " + std::to_string(longest) +
           " characters";
}

std::string NulLineText(std::string_view file, int number) {
    return std::string(file) + ", line " + std::to_string(number) + " is no text";
}

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    for (LineReader reader(text); reader.Next();) lines.emplace_back(reader.Line());
    return lines;
}

}  // namespace tav
