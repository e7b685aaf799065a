// The sinks of 8-bit text through which character machines print themselves. Modules rely on the order of the virtual
// functions.
#pragma once

#include <tav/types.h>

#include <string>

/// All functions end in `putc`; of a 16-bit character they write the low byte.
class TAV_API PRINTER {
public:
    virtual void putc(char character) = 0;
    virtual void putunicode(WCHAR character);
    virtual void putunicodes(const WCHAR* text);
    virtual void nputunicodes(int count, const WCHAR* text);
    virtual void puts(const char* text);
    virtual void nputs(int count, const char* text);
    /// In decimal.
    virtual void putn(int number);
    virtual void freeze() {}

protected:
    ~PRINTER() = default;
};

/// Collects the text. A zero byte becomes '@'.
class TAV_API STRING_PRINTER : public PRINTER {
public:
    void putc(char character) override;

    virtual int length() const;
    /// Copies the text with its terminator.
    virtual void fill(char* destination) const;
    /// A copy, to be released with `delete[]`.
    virtual char* new_string() const;
    /// Valid until the next character is written.
    virtual const char* get_string() const;

private:
    std::string text_;
};
