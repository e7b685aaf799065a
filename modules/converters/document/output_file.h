// The file that a document is written to. Failures are thrown as TextFailure.
#pragma once

#include <tav/files.h>

#include <string>
#include <string_view>

namespace tav {

class OutputFile {
public:
    explicit OutputFile(const char* path);
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();

    OutputFile& operator<<(std::string_view text);
    OutputFile& operator<<(char byte) { return *this << std::string_view(&byte, 1); }
    OutputFile& operator<<(int number) { return *this << std::to_string(number); }
    void WriteUtf8(char16_t unicode);
    void WriteHex(BYTE byte);

    /// Only this makes the document complete.
    void Close();

private:
    void Flush();

    std::string path_;
    HTAVFILE file_ = 0;
    std::string buffer_;
};

}  // namespace tav
