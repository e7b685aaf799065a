// The rasteriser module.
#include <algorithm>
#include <cmath>
#include <tav/file_manager_module.hpp>
#include <tav/pdf_raster_module.hpp>
#include <utility>
#include <vector>

#include "pdf_pages.h"
#include "raster/drawing_program.h"

// The sink and the page each declare this limit. A change to one alone stops the build, so they
// cannot disagree on which pages are too large.
static_assert(P4ImageSink::kMostPixelsOnASide == tav::pdf::Page::kMostPixelsOnASide);

using namespace tav::pdf;

namespace {

// P4_DLL_Do returns these. A sink that declines the image at Begin gives kDone; one that refuses a
// line or the end gives kStopped.
enum Result { kDone = 0, kBadCall = 1, kNoDocument = 2, kNoPage = 3, kNoMemory = 4, kStopped = 5 };

constexpr int kSampleBits = 8;
constexpr int kColourDepth = 24;

struct Request {
    std::string path;
    std::string password;
    int dpi = 0;
    int pageNumber = 1;
    bool wantsObjectMap = false;
};

// P4_DLL_Init copies the table and empties the arguments, P4_DLL_Passarg adds to them and
// P4_DLL_Do takes them, so the three must be called in that order.
P4CallbackTable callbacks{};
std::vector<std::string> arguments;

Request ParseArguments(const std::vector<std::string>& given) {
    Request request;
    request.path = given.front();
    for (auto argument = given.begin() + 1; argument != given.end(); ++argument) {
        ReadSwitch(*argument, "/r=", request.dpi);
        ReadSwitch(*argument, "/from=", request.pageNumber);
        request.password = SwitchText(*argument, "/pass=").value_or(request.password);
        request.wantsObjectMap = request.wantsObjectMap || SwitchText(*argument, "/objmap=");
    }
    return request;
}

void Report(bool isError, std::string text) {
    text += '\n';
    callbacks.message(isError, text.data(), static_cast<int>(text.size()));
}

Result Fail(Result result, const char* reason) {
    Report(true, reason);
    return result;
}

std::vector<P4Object> TextObjects(const Page& page) {
    std::vector<P4Object> objects;
    // Clamped to the page, with fractions kept: on a page 2480 pixels wide, an edge at 2490.5
    // becomes 2480 and one at -3 becomes 0. DeliverObjectMap relies on this to stay within its
    // line.
    const auto pixels = [&](double points, int size) { return std::fmin(std::fmax(page.ToPixels(points), 0), size); };
    for (const poppler::text_box& word : page.Words()) {
        const poppler::rectf box = word.bbox();
        objects.push_back({.glyphCount = static_cast<double>(word.text().size()),
                           .kind = 0,
                           .reserved = {},
                           .left = pixels(box.left(), page.Size().cx),
                           .top = pixels(box.top(), page.Size().cy),
                           .right = pixels(box.right(), page.Size().cx),
                           .bottom = pixels(box.bottom(), page.Size().cy)});
    }
    return objects;
}

bool DeliverObjectMap(const std::vector<P4Object>& objects, P4ImageSink& sink) {
    if (!sink.Begin(0)) return false;
    std::vector<uint32_t> line(sink.width);
    for (uint32_t y = 0; y < sink.height; ++y) {
        std::ranges::fill(line, 0);
        for (const P4Object& text : objects) {
            // A row counts as soon as the text touches it: a box from 10.4 to 12.2 covers rows 10,
            // 11 and 12. A box beside the page has been clamped to equal edges and is passed over.
            if (y + 1 <= text.top || y >= text.bottom || text.left >= text.right) continue;
            // Partly covered columns count too: 5.7 to 8.1 marks columns 5 to 8.
            std::fill(line.begin() + static_cast<int>(text.left),
                      line.begin() + static_cast<int>(std::ceil(text.right)), P4ImageSink::kTextBit);
        }
        if (!sink.Line(line.data())) return false;
    }
    return sink.End();
}

/// The page is drawn by the program, where every complaint tells of data that could not be decoded, as a row of a fax
/// image of the wrong length or a damaged JPEG, and is reported as an error.
Result DeliverImage(const Request& request, const Page& page, P4ImageSink& sink) {
    // The host is offered 24 bits, and any lower answer means one gray sample for each pixel
    // instead of three.
    const bool gray = callbacks.chooseDepth(kColourDepth) < kColourDepth;
    sink.bitsPerSample = kSampleBits;
    sink.samplesPerPixel = gray ? 1 : kColourDepth / kSampleBits;
    if (!sink.Begin(0)) return kDone;

    const int document = tav::OpenWithoutWaiting(request.path.c_str(), O_RDONLY | O_CLOEXEC);
    if (document < 0) return Fail(kNoDocument, "the document cannot be opened");
    std::string failure;
    const DrawingEnd end = DrawInProgram(
        {document, request.password, std::max(request.pageNumber, 0) - 1, request.dpi, gray, page.Size()},
        [&sink](const uint8_t* row) { return sink.Line(row) != 0; },
        [](const std::string& complaint) { Report(true, complaint); },
        [] { return callbacks.isCancelled() != 0; }, failure);
    // DrawInProgram has waited for the program by the time it returns, so the descriptor is no
    // longer in use.
    close(document);
    if (end == DrawingEnd::Stopped) return kStopped;
    if (end != DrawingEnd::Drawn) return Fail(kNoPage, failure.c_str());
    return sink.End() ? kDone : kStopped;
}

Result Rasterise(const Request& request, P4ImageSink& sink) {
    const MessageCapture capture([](const std::string& text) { Report(false, WithoutPosition(text)); });
    const Document document = OpenDocument(request.path, request.password);
    if (!document) return Fail(kNoDocument, "the document cannot be opened");
    // Requests count pages from 1, and Page counts from 0: page 3 is index 2. Zero and negative
    // numbers all become -1, and clamping before the subtraction keeps the lowest int from
    // overflowing.
    const std::optional<Page> page = Page::OfAnySize(*document, std::max(request.pageNumber, 0) - 1, request.dpi);
    if (!page) return Fail(kNoPage, "the page is missing or has no usable size");

    sink.width = page->Size().cx;
    sink.height = page->Size().cy;
    sink.resolutionNumerator = request.dpi;
    sink.resolutionDivisor = 1;
    // The sink is told the size of a page too large to draw, so that it can name the limit that the page is beyond.
    if (!page->IsUsable()) {
        sink.bitsPerSample = kSampleBits;
        sink.samplesPerPixel = kColourDepth / kSampleBits;
        // A sink that refuses the oversized page ends the call as done, with no error from here;
        // one that accepts it gets the error instead.
        return sink.Begin(0) ? Fail(kNoPage, "the page has more pixels on a side than can be drawn") : kDone;
    }

    const std::vector<P4Object> objects = TextObjects(*page);
    for (const P4Object& object : objects) {
        if (callbacks.object(&object) != 0) return Fail(kNoMemory, "Out of memory");
    }
    // The map is a whole pass of its own, from Begin to End, before the image begins on the same
    // sink.
    if (request.wantsObjectMap && !DeliverObjectMap(objects, sink)) return kStopped;
    return DeliverImage(request, *page, sink);
}

}  // namespace

void P4_DLL_Init(const P4CallbackTable* table) {
    callbacks = *table;
    arguments.clear();
}

void P4_DLL_Passarg(const char* argument) { arguments.emplace_back(argument); }

int P4_DLL_Do() {
    // Taken out before any check, so that a call that fails leaves no arguments behind for the
    // next. The version is compared before any callback is used.
    const std::vector<std::string> given = std::exchange(arguments, {});
    if (callbacks.version != P4CallbackTable::kVersion || given.empty()) return kBadCall;
    try {
        return Rasterise(ParseArguments(given), *callbacks.sink);
    } catch (const std::bad_alloc&) {
        return Fail(kNoMemory, "Out of memory");
    }
}
