// gsbmp.exe /s:DOCUMENT /d:BITMAP /p:PAGE /rx:DPI writes a page, counted from 0, as a 24-bit BMP file. It ends with
// status 3 where the renderer could not decode some data of the page, and with status 4 where the medium was full.
//
// gsbmp.exe /s:DOCUMENT /p:PAGE /rx:DPI /f:gray8 or /f:rgb24 /w:WIDTH /h:HEIGHT is how the rasteriser module draws a
// page outside its client's process: it reads the password from its standard input to the end and writes the page's
// rows of that format, top down and without padding, to its standard output. A page of another size is not drawn.
//
// Either way every complaint of the renderer, and of the JPEG decoder under it, which tells of damaged data while it
// leaves the renderer's status as it was, goes to the standard error, a line each.
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <span>

#include <tav/file_manager_module.hpp>

#include "pdf_pages.h"
#include "platform/byte_order.h"
#include "platform/descriptor.h"

using namespace tav::pdf;

namespace {

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr int kPixelBytes = 3;
constexpr double kInchesPerMetre = 39.37008;
/// The bitmap is written, but some data of the page could not be decoded.
constexpr int kDrawnDespiteDamage = 3;
/// The bitmap could not be written whole, as the medium is full or the process may write no more.
constexpr int kMediumFull = 4;

/// The formats of rows, and their samples per pixel.
constexpr std::pair<std::string_view, poppler::image::format_enum> kRowFormats[] = {
    {"gray8", poppler::image::format_gray8}, {"rgb24", poppler::image::format_rgb24}};
constexpr std::string_view kBitmapFormat = "bmp16m";

/// The renderer's complaints go where the JPEG decoder under it writes its own.
void Complain(const std::string& text) { std::fprintf(stderr, "%s\n", WithoutPosition(text).c_str()); }

uint32_t RowSize(SIZE size) { return (size.cx * kPixelBytes + 3) / 4 * 4; }

tav::ByteWriter BitmapHeader(SIZE size, int dpi) {
    const uint32_t pixelsStart = kFileHeaderSize + kInfoHeaderSize, pixelsSize = RowSize(size) * size.cy;
    const auto dotsPerMetre = static_cast<int32_t>(std::ceil(dpi * kInchesPerMetre));
    tav::ByteWriter header;
    header.Append("BM", 2);
    for (const uint32_t field : {pixelsStart + pixelsSize, 0u, pixelsStart, kInfoHeaderSize})
        header.Write<uint32_t>(field);
    for (const int32_t side : {size.cx, size.cy}) header.Write<int32_t>(side);
    header.Write<uint16_t>(1);  // planes
    header.Write<uint16_t>(8 * kPixelBytes);
    header.Write<uint32_t>(0);  // no compression
    header.Write<uint32_t>(pixelsSize);
    for (const int32_t resolution : {dotsPerMetre, dotsPerMetre}) header.Write<int32_t>(resolution);
    header.Pad(pixelsStart - header.Size());
    return header;
}

/// 0, or the system's error number of a write that failed; -1 when the page could not be drawn.
int WriteBitmap(const Page& page, int dpi, const std::string& path, bool& damaged) {
    // While the page is drawn, every message of the renderer tells of data that it could not decode.
    const MessageCapture damage([&damaged](const std::string& text) {
        damaged = true;
        Complain(text);
    });
    const poppler::image image = page.Render(poppler::image::format_bgr24);
    if (!image.is_valid()) return -1;
    const SIZE size = page.Size();
    const tav::ByteWriter header = BitmapHeader(size, dpi);

    // The library names a file that it has made: a link put in its place is not followed, and nothing but a plain
    // file is written, so a named pipe there never holds the program up.
    tav::Descriptor file(tav::OpenWithoutWaiting(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC));
    struct stat status;
    if (!file.IsOpen() || fstat(file.Number(), &status) != 0) return errno;
    if (!S_ISREG(status.st_mode)) return EINVAL;
    const auto& headerBytes = header.Bytes();
    int cause = tav::WriteAll(file, {reinterpret_cast<const char*>(headerBytes.data()), headerBytes.size()});
    std::string row(RowSize(size), '\0');
    for (ptrdiff_t y = size.cy - 1; y >= 0 && cause == 0; --y) {
        std::copy_n(image.const_data() + y * image.bytes_per_row(), size.cx * kPixelBytes, row.begin());
        cause = tav::WriteAll(file, row);
    }
    if (!file.Close() && cause == 0) cause = errno;
    return cause;
}

std::string Password() {
    std::string password;
    char block[256];
    for (ssize_t read = 0; (read = TEMP_FAILURE_RETRY(::read(STDIN_FILENO, block, sizeof block))) > 0;)
        password.append(block, read);
    return password;
}

/// The exit status of a run for the rasteriser module.
int WriteRows(const std::string& source, int index, int dpi, poppler::image::format_enum format, SIZE size) {
    const Document document = [&] {
        const MessageCapture silence;
        return OpenDocument(source, Password());
    }();
    const std::optional<Page> page = document ? Page::Of(*document, index, dpi) : std::nullopt;
    if (!page || page->Size().cx != size.cx || page->Size().cy != size.cy) return EXIT_FAILURE;

    const MessageCapture complaints(Complain);
    const poppler::image image = page->Render(format);
    if (!image.is_valid()) {
        std::fputs("Out of memory\n", stderr);
        return EXIT_FAILURE;
    }
    const size_t rowSize = static_cast<size_t>(size.cx) * (format == poppler::image::format_gray8 ? 1 : kPixelBytes);
    const tav::Descriptor rows(STDOUT_FILENO);
    int cause = 0;
    for (int y = 0; y < size.cy && cause == 0; ++y) {
        cause = tav::WriteAll(rows, {image.const_data() + y * image.bytes_per_row(), rowSize});
    }
    return cause == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}

}  // namespace

int main(int count, char** arguments) {
    // A write beyond the limit on the size of a file fails, and the exit status says that the medium is full, whatever
    // the client does with the signal.
    std::signal(SIGXFSZ, SIG_IGN);
    std::string source, target, format(kBitmapFormat);
    int index = 0, dpi = 0;
    SIZE size{};
    for (const std::string_view argument : std::span(arguments, count).subspan(count > 0)) {
        source = SwitchText(argument, "/s:").value_or(source);
        target = SwitchText(argument, "/d:").value_or(target);
        format = SwitchText(argument, "/f:").value_or(format);
        ReadSwitch(argument, "/w:", size.cx);
        ReadSwitch(argument, "/h:", size.cy);
        ReadSwitch(argument, "/p:", index);
        ReadSwitch(argument, "/rx:", dpi);
    }
    for (const auto& [name, rowFormat] : kRowFormats) {
        if (format == name) return WriteRows(source, index, dpi, rowFormat, size);
    }

    const MessageCapture silence;
    const Document document = OpenDocument(source, "");
    const std::optional<Page> page = document ? Page::Of(*document, index, dpi) : std::nullopt;
    if (!page) return EXIT_FAILURE;
    bool damaged = false;
    if (const int cause = WriteBitmap(*page, dpi, target, damaged)) {
        return tav::IsMediumFull(cause) ? kMediumFull : EXIT_FAILURE;
    }
    return damaged ? kDrawnDespiteDamage : EXIT_SUCCESS;
}
