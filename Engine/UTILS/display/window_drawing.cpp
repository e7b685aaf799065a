// The drawing operations of a display window.
#include <tav/manwin.hpp>
#include <tav/pixels.hpp>

#include <cstdio>
#include <functional>

#include "UTILS/display/record.h"
#include "UTILS/display/wide_format.h"
#include "platform/classic_locale.h"
#include "platform/text.h"

using namespace tav;
using namespace tav::display;

namespace {

// In characters, without the terminator; applies to both 8-bit and 16-bit formatted text.
constexpr size_t kLongestText = 1023;
constexpr uint8_t kMixedColor = 0;
constexpr size_t kTwoWords = 8;
constexpr int16_t kImageResolution = 300;
constexpr uint32_t kImageHeaderBytes = 60;

constexpr float kSmallMarkRadius = 0.1f;
constexpr float kMarkRadius = 0.2f;
constexpr float kLargeMarkRadius = 0.3f;

// Rounds up to whole bytes: 10 pixels of 1 bit need (10 + 7) / 8 = 2 bytes. Padding that the image
// keeps at the end of its lines is not counted.
int RowBytes(const PIXELS& pixels) { return (pixels.x_size() * pixels.bits_per_pixel() + 7) / 8; }

Record ImageHeader(float x, float y, const PIXELS& pixels, float scale) {
    const ImageDescription description{pixels.x_size(),
                                       pixels.y_size(),
                                       RowBytes(pixels),
                                       pixels.bits_per_pixel(),
                                       kImageResolution,
                                       kImageResolution,
                                       pixels.black_pixel_value() == 0,
                                       {}};
    // Counts the header and all rows, rounded up to whole words: 3 rows of 2 bytes give 6 + 60 =
    // 66, which becomes 68.
    const uint32_t totalBytes =
        (static_cast<uint32_t>(RowBytes(pixels)) * pixels.y_size() + kImageHeaderBytes + 3) / 4 * 4;
    // Built without Sized, which would replace this total with the length of the header record
    // alone; the total stands in the same place.
    return Record(Operation::ImageHeader, totalBytes, x, y, scale)
        .AddBytes(&description, sizeof description)
        .AddZeros(kTwoWords);
}

/// The display wants zero to be black. Colour is never sent inverted.
Record ImageRow(const PIXELS& pixels, int y) {
    // Works on a copy, so that the inversion below leaves the caller's image unchanged.
    std::vector<uint8_t> row(pixels.image_data(0, y), pixels.image_data(0, y) + RowBytes(pixels));
    // A byte of 0x0F is sent as 0xF0 when black is not zero. Unused bits at the end of a row are
    // inverted along with the rest.
    if (pixels.black_pixel_value() != 0 && pixels.bits_per_pixel() <= 8) {
        std::ranges::transform(row, row.begin(), std::bit_not<uint8_t>());
    }
    return Record::Sized(Operation::ImageRow, y).AddBytes(row.data(), row.size());
}

}  // namespace

// Returns the index of this operation, as clear_from expects it. The count moves on even when the
// record could not be queued.
int MANWIN::Draw(const Record& record) {
    Append(record);
    return operationIndex_++;
}

int MANWIN::pen_color(MW_COLOR color) { return Draw(Record(Operation::PenColor, color)); }
int MANWIN::brush_color(MW_COLOR color) { return Draw(Record(Operation::BrushColor, color)); }
int MANWIN::text_color(MW_COLOR color) { return Draw(Record(Operation::TextColor, color)); }

// Sends kMixedColor where the one-argument form sends a MW_COLOR, and the three components after
// it.
int MANWIN::pen_color(uint8_t red, uint8_t green, uint8_t blue) {
    return Draw(Record(Operation::PenColor, kMixedColor, red, green, blue));
}

int MANWIN::brush_color(uint8_t red, uint8_t green, uint8_t blue) {
    return Draw(Record(Operation::BrushColor, kMixedColor, red, green, blue));
}

int MANWIN::text_color(uint8_t red, uint8_t green, uint8_t blue) {
    return Draw(Record(Operation::TextColor, kMixedColor, red, green, blue));
}

int MANWIN::text_size(float size) { return Draw(Record(Operation::TextSize, size)); }

// The three flags and the zero byte fill one word, so the name starts on a word boundary.
int MANWIN::text_font(const char* name, bool bold, bool italic, bool underlined) {
    return Draw(Record::Sized(Operation::TextFont, bold, italic, underlined, uint8_t{0}).AddText(TextOrEmpty(name)));
}

int MANWIN::move(float x, float y) { return Draw(Record(Operation::MoveTo, x, y)); }
int MANWIN::draw(float x, float y) { return Draw(Record(Operation::DrawTo, x, y)); }

int MANWIN::rectangle(float x1, float y1, float x2, float y2) {
    return Draw(Record::Box(Operation::Rectangle, x1, y1, x2, y2));
}

int MANWIN::ellipse(float x1, float y1, float x2, float y2) {
    return Draw(Record::Box(Operation::Ellipse, x1, y1, x2, y2));
}

// A negative count would not do as the size of a span; it queues nothing but still takes an index.
// With a count of 0 the record is sent without points.
int MANWIN::polygon(int count, const F4COORD* points) {
    if (count < 0) return operationIndex_++;
    Record record = Record::Sized(Operation::Polygon, count);
    for (const F4COORD& point : std::span(points, count)) record.Add(point.x, point.y);
    return Draw(record.AddZeros(kTwoWords));
}

// Consists of up to three operations and returns the index of the first, so that clear_from with
// it removes the colour changes together with the shape.
int MANWIN::mark(float x, float y, MW_COLOR color, int flags) {
    const int index = operationIndex_;
    if (color != MW_UNCHANGED) pen_color(color);
    // Hollow marks switch the fill off even if the colour is MW_UNCHANGED; otherwise that value
    // leaves both pen and brush as they were.
    const MW_COLOR fill = flags & MW_MARK_HOLLOW ? MW_NO_FILL : color;
    if (fill != MW_UNCHANGED) brush_color(fill);

    const F4COORD centre = F4COORD(x, y) + (flags & MW_MARK_PIXEL_CENTRE ? F4COORD(0.5f, 0.5f) : F4COORD());
    // Small wins if both size flags are set. For (3, 4) with MW_MARK_PIXEL_CENTRE and no size
    // flag, the centre is (3.5, 4.5) and the box runs from (3.3, 4.3) to (3.7, 4.7).
    const float radius = flags & MW_MARK_SMALL   ? kSmallMarkRadius
                         : flags & MW_MARK_LARGE ? kLargeMarkRadius
                                                 : kMarkRadius;
    // The lower corner is kept from going negative, so a default mark at (0, 0) covers only 0 to
    // 0.2 in both directions.
    Draw(Record::Box(flags & MW_MARK_ROUND ? Operation::Ellipse : Operation::Rectangle,
                     std::max(centre.x - radius, 0.0f), std::max(centre.y - radius, 0.0f), centre.x + radius,
                     centre.y + radius));
    return index;
}

int MANWIN::text(float x, float y, const char* text) {
    return Draw(Record::Sized(Operation::Text, x, y).AddText(TextOrEmpty(text)));
}

// Longer text is cut at 1023 bytes. The list is used up afterwards; ending it remains the task of
// the caller that started it.
int MANWIN::vtextf(float x, float y, const char* format, va_list arguments) {
    const ClassicLocale classic;
    char formatted[kLongestText + 1] = {};
    std::vsnprintf(formatted, sizeof formatted, format, arguments);
    return text(x, y, formatted);
}

// The text is formatted in full and cut afterwards, at 1023 16-bit units.
int MANWIN::vwtextf(float x, float y, const char16_t* format, va_list arguments) {
    const std::u16string formatted = FormatWide(format, arguments);
    return Draw(
        Record::Sized(Operation::WideText, x, y).AddText(std::u16string_view(formatted).substr(0, kLongestText)));
}

int MANWIN::textf(float x, float y, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const int index = vtextf(x, y, format, arguments);
    va_end(arguments);
    return index;
}

// Without a position the text goes to (0, 0), as it does in the wide form below.
int MANWIN::textf(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const int index = vtextf(0, 0, format, arguments);
    va_end(arguments);
    return index;
}

int MANWIN::wtextf(float x, float y, const char16_t* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const int index = vwtextf(x, y, format, arguments);
    va_end(arguments);
    return index;
}

int MANWIN::wtextf(const char16_t* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const int index = vwtextf(0, 0, format, arguments);
    va_end(arguments);
    return index;
}

// Sends the header, then the palette if there is one, then a record for each row from 0 upwards.
// The whole image takes a single index, so the records bypass Draw. A large image may spread over
// several batches, but each row has to fit into one, or Append refuses it.
int MANWIN::image(float x, float y, const PIXELS* pixels, float scale) {
    Append(ImageHeader(x, y, *pixels, scale));
    if (const uint8_t* palette = pixels->get_palette()) {
        Append(Record::Sized(Operation::Palette).AddBytes(palette, PIXELS::kPaletteBytes));
    }
    for (int row = 0; row < pixels->y_size(); ++row) Append(ImageRow(*pixels, row));
    return operationIndex_++;
}

int MANWIN::image(float x, float y, int width, int height, int bytesPerLine, int bitsPerPixel, const uint8_t* buffer,
                  bool zeroIsBlack, float scale) {
    PIXELS view;
    // The cast only satisfies the signature: the drawing reads the pixels, and ImageRow inverts a
    // copy. Every row is in a record before the call returns, so the buffer need not live longer.
    view.assign(width, height, bytesPerLine, bitsPerPixel, const_cast<uint8_t*>(buffer), false, kImageResolution,
                kImageResolution, zeroIsBlack);
    return image(x, y, &view, scale);
}
