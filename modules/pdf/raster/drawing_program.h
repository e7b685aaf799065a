// Draws a page in the rasteriser's program, outside the client's process. The JPEG decoder under the renderer writes
// its complaints of damaged data to the C library's standard error stream, and calls no function of the renderer; in
// the client's process that stream is the client's. The program's is a pipe, read here a line at a time.
#pragma once

#include <tav/types.h>

#include <cstdint>
#include <functional>
#include <string>

namespace tav::pdf {

struct Drawing {
    /// A descriptor of the document, open for reading: the program draws that file, whatever its name leads to now.
    int document;
    std::string password;
    int pageIndex;
    int dpi;
    bool gray;
    SIZE size;
};

enum class DrawingEnd { Drawn, Stopped, Failed, NotStarted };

/// Hands each row, top down, to `row`, which answers false to stop, and each line of the program's complaints to
/// `complaint`, on the calling thread. A page is Drawn only when all its rows have come. `cancelled` is asked at least
/// every few milliseconds while the program runs; when it answers true, the program is ended. The program is always
/// waited for before the call returns. Where the page is not drawn, `failure` says why.
DrawingEnd DrawInProgram(const Drawing& drawing, const std::function<bool(const uint8_t*)>& row,
                         const std::function<void(const std::string&)>& complaint,
                         const std::function<bool()>& cancelled, std::string& failure);

}  // namespace tav::pdf
