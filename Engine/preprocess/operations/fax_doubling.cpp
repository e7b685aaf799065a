// Doubles the lines of a standard-resolution fax, so that its pixels become square. Smoothing works the inserted lines
// out from their neighbours, so that slanted strokes and stroke ends do not become stairs.
#include <tav/preprocess.h>

#include <vector>

#include "platform/scope_exit.h"
#include "preprocess/operations/operation_support.h"

using namespace tav;

namespace {

// A shorter page is doubled without smoothing.
constexpr int kFewestSmoothedLines = 4;

// The ranges leave room around the usual 204 x 98 dpi. A fine fax of 204 x 196 dpi falls outside,
// as its pixels are already nearly square.
bool HasStandardFaxResolution(SIZE dpi) { return dpi.cx >= 180 && dpi.cx <= 240 && dpi.cy >= 90 && dpi.cy <= 120; }

/// A line between two blank bytes.
class PaddedLine {
public:
    // The extra byte at each end lets Pixels read byte[-1] and byte[1] at the edges of a line. The
    // vector starts out zeroed, so a new line is blank.
    explicit PaddedLine(int bytes) : bytes_(bytes + 2) {}
    BYTE* Bits() { return bytes_.data() + 1; }
    void Clear() { bytes_.assign(bytes_.size(), 0); }

private:
    std::vector<BYTE> bytes_;
};

/// The eight pixels of a byte, and in the same bit positions their neighbours.
struct Pixels {
    // The highest bit is the leftmost pixel, so shifting right brings each left neighbour into
    // place, and the bit that is missing comes from the adjoining byte. With byte[-1] = 0x01 and
    // byte[0] = 0, `left` is 0x80: the first pixel has ink to its left.
    explicit Pixels(const BYTE* byte)
        : left(byte[0] >> 1 | byte[-1] << 7), centre(byte[0]), right(byte[0] << 1 | byte[1] >> 7) {}

    BYTE Beside() const { return left | right; }
    BYTE BothSides() const { return left & right; }
    BYTE Any() const { return left | centre | right; }
    BYTE All() const { return left & centre & right; }

    BYTE left, centre, right;
};

struct SmoothedBytes {
    BYTE above, own, below;
};

// Works on eight pixels at once, each bit position independently. `above` goes to the inserted
// line over this one, `own` replaces the line itself, and `below` is held over for the next
// inserted line.
SmoothedBytes FaxLineRule(Pixels up, Pixels here, Pixels down) {
    // A pixel alone in its line moves half a line down when it ends an upright stroke or bridges two bars.
    const BYTE endsOrBridges = (up.All() & down.All()) | (up.centre & ~down.Any()) | (down.centre & ~up.Any());
    const BYTE moves = here.centre & ~here.Beside() & endsOrBridges;

    const BYTE slantsUpLeft = up.left & (down.right | here.right | up.right | down.centre);
    // Ink at both upper corners is not tested here, because slantsUpLeft already covers it and
    // growsUp joins the two.
    const BYTE slantsUpRight = up.right & (down.left | here.left | down.centre);
    // Inner pixels of a bar thicken upwards where both upper corners are blank. The end pixels of
    // the bar lack a neighbour on one side and do not, which tapers it.
    const BYTE topsABar = ~up.Beside() & here.BothSides();
    const BYTE growsUp = here.centre & (up.centre | slantsUpLeft | slantsUpRight | topsABar);

    // Ink above on one side alone, which does not go on below on that same side, marks a step in
    // an outline.
    const BYTE stepAbove = (up.left & ~down.left & ~up.right) | (up.right & ~down.right & ~up.left);
    // Ink from the line above may enter the inserted line even where this line has a gap, provided
    // that the gap has neighbours.
    const BYTE growsDown = up.centre & (here.BothSides() | (here.Beside() & stepAbove));

    // Take a lone pixel with a blank line above and ink right below: `above` and `own` are 0 and
    // `below` is 1, so the stroke starts half a line later.
    return {.above = static_cast<BYTE>(growsUp | growsDown),
            .own = static_cast<BYTE>(here.centre & ~moves),
            .below = static_cast<BYTE>(moves & down.centre)};
}

struct Doubling {
    void* reader;
    void* writer;
    int lineBytes;
    int height;
};

// Slides a window of three lines down the page, reading one line ahead. Each round writes the
// inserted line and then the line itself, which makes 2 * height lines in all.
tagTAVERR SmoothDouble(const Doubling& job) {
    PaddedLine previous(job.lineBytes), current(job.lineBytes), next(job.lineBytes);
    std::vector<BYTE> inserted(job.lineBytes), own(job.lineBytes), carried(job.lineBytes);
    if (const tagTAVERR error = ImgLineRead(job.reader, current.Bits())) return error;
    for (int y = 0; y < job.height; ++y) {
        if (y + 1 == job.height) {
            // The page is treated as if a blank line followed it. This also makes `below` zero for
            // the last line, so no carried ink is left unwritten after the loop.
            next.Clear();
        } else if (const tagTAVERR error = ImgLineRead(job.reader, next.Bits())) {
            return error;
        }
        for (int i = 0; i < job.lineBytes; ++i) {
            const SmoothedBytes bytes =
                FaxLineRule(Pixels(previous.Bits() + i), Pixels(current.Bits() + i), Pixels(next.Bits() + i));
            // `carried` still holds what the previous line sent down, so it must be used here
            // before it is overwritten below.
            inserted[i] = carried[i] | bytes.above;
            own[i] = bytes.own;
            carried[i] = bytes.below;
        }
        for (BYTE* line : {inserted.data(), own.data()})
            if (const tagTAVERR error = ImgLineWrite(job.writer, line)) return error;
        // Two swaps rotate the buffers: A, B, C becomes B, C, A. A is then free to be read into or
        // cleared.
        std::swap(previous, current);
        std::swap(current, next);
    }
    return TAV_OK;
}

tagTAVERR PlainDouble(const Doubling& job) {
    std::vector<BYTE> line(job.lineBytes);
    for (int y = 0; y < job.height; ++y) {
        if (const tagTAVERR error = ImgLineRead(job.reader, line.data())) return error;
        for (int copy = 0; copy < 2; ++copy)
            if (const tagTAVERR error = ImgLineWrite(job.writer, line.data())) return error;
    }
    return TAV_OK;
}

}  // namespace

tagTAVERR ImgStdFax(HIMG image, HIMG* result, int smooth) {
    return WithImage(image, [&](CImage& page) {
        if (!result) return ImgSetErrorReturn(TAV_ERR_POINTER);
        *result = nullptr;
        // Every page is put to this test, so a refusal is not recorded as an error.
        if (!HasStandardFaxResolution(page.Resolution())) return TAV_ERR_IMG_RESOLUTION;
        if (page.BitsPerPixel() != 1) return TAV_ERR_IMG_DEPTH;

        Doubling job = {nullptr, nullptr, page.LineSize(), page.Height()};
        WORD bytesRead = 0;
        if (const tagTAVERR error = ImgStartRead(image, nullptr, IMG_ROTATE_NO, &job.reader, &bytesRead)) return error;
        // Set up as soon as reading has begun, so that each later return closes the reader.
        const ScopeExit stopReading([&] { ImgStopRead(job.reader); });

        IMG_INFO info;
        ImgGetInfo(image, &info);
        // Twice the lines at twice the vertical resolution keep the page at its physical size:
        // 1000 lines at 98 dpi become 2000 at 196.
        info.Size.cy *= 2;
        info.DPI.cy *= 2;
        if (const tagTAVERR error = ImgStartWrite(&info, page.ImageConstructor(0), &job.writer)) return error;
        const bool smoothes = smooth && job.height >= kFewestSmoothedLines;
        const tagTAVERR error = CatchOutOfMemory([&] { return smoothes ? SmoothDouble(job) : PlainDouble(job); });
        // Runs after a failed doubling too, because this call frees the writer. That earlier error
        // takes precedence over the one from closing.
        const tagTAVERR written = ImgStopWrite(job.writer, result);
        return error ? error : written;
    });
}
