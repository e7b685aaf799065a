// The syntax of a PDF file: numbered objects, written one after another, and the table that finds them again.
#pragma once

#include <tav/files.h>

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tav::pdf {

std::string Reference(int object);
std::string Number(double value);
std::string HexString(std::span<const uint8_t> bytes);
std::string TextString(std::string_view text);

/// After a failed write nothing more is written, and Ok() stays false.
class PdfOutput {
public:
    /// Gives the next piece of a stream, which stays valid until the next call; an empty one at the end.
    using Pieces = std::function<std::span<const uint8_t>()>;

    PdfOutput() = default;
    PdfOutput(const PdfOutput&) = delete;
    PdfOutput& operator=(const PdfOutput&) = delete;
    ~PdfOutput();

    /// The file stays empty until the first object is written.
    bool Open(const char* path) { return TavOpen(path, TAV_OPEN_WRITE, &file_) == TAV_OK; }
    bool Ok() const { return ok_; }

    /// A number for an object, which must be written before the end.
    int Reserve();
    void WriteObject(int object, std::string_view body);
    /// `entries` are those of the stream's dictionary, but for its length and filter.
    void WriteStream(int object, std::string_view entries, std::string_view content);
    void WriteDeflatedStream(int object, std::string_view entries, const Pieces& next);

    bool Finish(int catalogue, int information);

private:
    void BeginObject(int object);
    void Write(std::string_view bytes);
    void WriteDeflated(const Pieces& next);

    HTAVFILE file_ = 0;
    bool ok_ = true;
    uint64_t position_ = 0;
    std::vector<uint64_t> offsets_;  ///< Of the objects, from number 1 on.
};

}  // namespace tav::pdf
