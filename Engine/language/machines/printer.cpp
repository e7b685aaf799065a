#include <tav/printer.hpp>

void PRINTER::putunicode(WCHAR character) { putc(static_cast<char>(character)); }

void PRINTER::putunicodes(const WCHAR* text) {
    for (; *text; ++text) putc(static_cast<char>(*text));
}

void PRINTER::nputunicodes(int count, const WCHAR* text) {
    for (int i = 0; i < count; ++i) putc(static_cast<char>(text[i]));
}

void PRINTER::puts(const char* text) {
    for (; *text; ++text) putc(*text);
}

void PRINTER::nputs(int count, const char* text) {
    for (int i = 0; i < count; ++i) putc(text[i]);
}

void PRINTER::putn(int number) {
    for (const char character : std::to_string(number)) putc(character);
}

void STRING_PRINTER::putc(char character) { text_ += character != '\0' ? character : '@'; }

int STRING_PRINTER::length() const { return static_cast<int>(text_.size()); }

void STRING_PRINTER::fill(char* destination) const { destination[text_.copy(destination, text_.size())] = '\0'; }

char* STRING_PRINTER::new_string() const {
    char* copy = new char[text_.size() + 1];
    fill(copy);
    return copy;
}

const char* STRING_PRINTER::get_string() const { return text_.c_str(); }
