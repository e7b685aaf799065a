/*
 * Writes the objects of a PDF file in sequence and notes where each begins, for the
 * cross-reference table at the end. A number comes from Reserve, so an object can be referred to
 * before it is written, and BeginObject fills in its offset. All output goes through Write, which
 * keeps the position and the first failure; Finish writes the table and closes the file.
 */
#include "pdf_output.h"

#define ZLIB_CONST
#include <zlib.h>

#include <charconv>
#include <memory>
#include <utility>

namespace tav::pdf {
namespace {

/// The second line tells tools that the file is binary.
constexpr std::string_view kFileHeader = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
constexpr int kDecimals = 4;
constexpr size_t kOffsetDigits = 10;
constexpr size_t kDeflatedPiece = 64 * 1024;

}  // namespace

std::string Reference(int object) { return std::to_string(object) + " 0 R"; }

std::string Number(double value) {
    char digits[32];
    // Fixed notation, since PDF has no exponents, and the same in any locale: 12.5 gives 12.5000.
    // A value too long for the buffer becomes 0.
    const auto [end, error] = std::to_chars(digits, std::end(digits), value, std::chars_format::fixed, kDecimals);
    return error == std::errc() ? std::string(digits, end) : "0";
}

std::string HexString(std::span<const uint8_t> bytes) {
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    std::string text = "<";
    for (const uint8_t byte : bytes) text += {kDigits[byte / 16], kDigits[byte % 16]};
    return text + ">";
}

std::string TextString(std::string_view text) {
    std::string quoted = "(";
    for (const char character : text) {
        if (character == '(' || character == ')' || character == '\\') quoted += '\\';
        quoted += character;
    }
    return quoted + ")";
}

PdfOutput::~PdfOutput() {
    if (file_) TavClose(file_);
}

void PdfOutput::Write(std::string_view bytes) {
    // After one failure nothing more is written, and ok_ stays false for Finish to report, so
    // callers need not check each write.
    ok_ = ok_ && (bytes.empty() || TavWrite(file_, bytes.data(), static_cast<UINT>(bytes.size()), nullptr) == TAV_OK);
    position_ += bytes.size();
}

int PdfOutput::Reserve() {
    // Object numbers start at 1, so object n has its offset at index n - 1. It stays 0 until
    // BeginObject sets it.
    offsets_.push_back(0);
    return static_cast<int>(offsets_.size());
}

void PdfOutput::BeginObject(int object) {
    // The header must go out before the offset is taken: it is 15 bytes long, so the first object
    // lies at 15.
    if (position_ == 0) Write(kFileHeader);
    offsets_[object - 1] = position_;
    Write(std::to_string(object) + " 0 obj\n");
}

void PdfOutput::WriteObject(int object, std::string_view body) {
    BeginObject(object);
    Write(std::string(body) + "\nendobj\n");
}

void PdfOutput::WriteStream(int object, std::string_view entries, std::string_view content) {
    WriteObject(object, "<<" + std::string(entries) + "/Length " + std::to_string(content.size()) + ">>\nstream\n" +
                            std::string(content) + "\nendstream");
}

void PdfOutput::WriteDeflated(const Pieces& next) {
    z_stream stream{};
    ok_ = ok_ && deflateInit(&stream, Z_DEFAULT_COMPRESSION) == Z_OK;
    if (!ok_) return;
    const std::unique_ptr<z_stream, int (*)(z_stream*)> release(&stream, deflateEnd);

    std::string buffer(kDeflatedPiece, '\0');
    for (bool isLast = false; ok_ && !isLast;) {
        const std::span<const uint8_t> piece = next();
        isLast = piece.empty();
        stream.next_in = piece.data();
        stream.avail_in = static_cast<uInt>(piece.size());
        // A full buffer may mean that more output is waiting, so deflate runs again until it
        // leaves room. By then the piece is used up, and the caller may reuse its memory.
        do {
            stream.next_out = reinterpret_cast<Bytef*>(buffer.data());
            stream.avail_out = kDeflatedPiece;
            deflate(&stream, isLast ? Z_FINISH : Z_NO_FLUSH);
            Write({buffer.data(), kDeflatedPiece - stream.avail_out});
        } while (stream.avail_out == 0);
    }
}

void PdfOutput::WriteDeflatedStream(int object, std::string_view entries, const Pieces& next) {
    // The deflated size is known only after the data has been written, so the length is an object
    // of its own that follows the stream.
    const int length = Reserve();
    BeginObject(object);
    Write("<<" + std::string(entries) + "/Filter/FlateDecode/Length " + Reference(length) + ">>\nstream\n");
    const uint64_t start = position_;
    WriteDeflated(next);
    const uint64_t size = position_ - start;
    Write("\nendstream\nendobj\n");
    WriteObject(length, std::to_string(size));
}

bool PdfOutput::Finish(int catalogue, int information) {
    const std::string count = std::to_string(offsets_.size() + 1);
    std::string table = "xref\n0 " + count + "\n0000000000 65535 f \n";
    for (const uint64_t offset : offsets_) {
        const std::string digits = std::to_string(offset);
        // An entry has exactly ten digits for the offset, as in 0000000015, so a file with an
        // object further on cannot be described.
        if (digits.size() > kOffsetDigits) return false;
        table += std::string(kOffsetDigits - digits.size(), '0') + digits + " 00000 n \n";
    }
    Write(table + "trailer\n<</Size " + count + "/Root " + Reference(catalogue) + "/Info " + Reference(information) +
          ">>\nstartxref\n" + std::to_string(position_) + "\n%%EOF\n");
    // The file is closed even after a failed write, and the handle is cleared so that the
    // destructor does not close it again.
    return TavClose(std::exchange(file_, 0)) == TAV_OK && ok_;
}

}  // namespace tav::pdf
