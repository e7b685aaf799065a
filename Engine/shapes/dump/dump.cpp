// The stored state of the three region classes as text.
#include <tav/polygon_shape.hpp>

#include <cstdio>
#include <cstring>

namespace {

constexpr size_t kLongestLine = 160;  ///< Longer than any line of a dump.

// The values go through a C variable argument list, so their types must match the format exactly,
// and a std::string cannot be passed. A line of 160 characters or more would be cut to 159.
template <typename... Values>
std::string Line(const char* format, Values... values) {
    char line[kLongestLine];
    std::snprintf(line, sizeof line, format, values...);
    return line;
}

std::string PointLines(const auto& points) {
    std::string text;
    for (const POINT& point : points) text += Line("  [%d,%d]\n", point.x, point.y);
    return text;
}

// The cast is needed because %d reads an int, and size_t is wider on 64-bit platforms.
std::string NodeCountLine(size_t count) { return Line("  Dumping nodes [%d]\n", static_cast<int>(count)); }

void CopyToBuffer(const std::string& text, char* buffer, unsigned size) {
    // Without room for even the terminating zero nothing is written.
    if (!buffer || size == 0) return;
    // strncpy adds no zero when the text fills the space, so the last byte is set beforehand. With
    // a size of 8, a text of 20 characters leaves 7 of them and the zero.
    buffer[size - 1] = '\0';
    std::strncpy(buffer, text.c_str(), size - 1);
}

}  // namespace

// The characters "0x08" stand before the address as the dumps have always had them, not as a width.
std::string TOLV_Shape::DumpHeader(const char* className) const {
    // Only the low 32 bits are kept, as %x reads an unsigned int. In a 64-bit process the number
    // is a shortened address, and two shapes could show the same one.
    const auto address = static_cast<unsigned>(reinterpret_cast<uintptr_t>(this));
    const auto [left, top, right, bottom] = Record.BoundRect;
    return Line("%s [0x08%x] bounding rect is: [LTRB][%d,%d,%d,%d]\n", className, address, left, top, right, bottom);
}

// In every dump an "...Update" field has no flag of its own: it shows the "...Changed" flag again.
std::string TOLV_Shape::DumpRectFlags() const {
    return Line("  FIsBaseChanged=%d  FIsBaseUpdate=%d  FIsPizzaBoxComputed=%d  FIsPizzaBox=%d  FIsReduced=%d\n",
                HasFlag(FIsBaseChanged), HasFlag(FIsBaseChanged), HasFlag(FIsPizzaBoxComputed), HasFlag(FIsPizzaBox),
                HasFlag(FIsReduced));
}

std::string TOLV_Shape::DumpRects() const {
    // A shape without stored rectangles gets no heading either, rather than one with a count of 0.
    if (StoredRects().empty()) return {};
    std::string text = Line("  Dumping rectangles [%d]\n", Record.RectCount);
    for (const RECT& rect : StoredRects())
        text += Line("  [LTRB][%d,%d,%d,%d]\n", rect.left, rect.top, rect.right, rect.bottom);
    return text;
}

// This form leaves out the flag line, which the buffer form below includes. The two derived
// classes give the same text in both forms.
void TOLV_Shape::Dump(std::string& text) const { text += DumpHeader("TOLV_Shape") + DumpRects(); }

void TOLV_Shape::Dump(char* buffer, unsigned size) const {
    CopyToBuffer(DumpHeader("TOLV_Shape") + DumpRectFlags() + DumpRects(), buffer, size);
}

// The text is appended, so several shapes can be dumped into one string.
void TOLV_PolyShape::Dump(std::string& text) const {
    text += DumpHeader("TOLV_PolyShape") + DumpRectFlags();
    text += Line("  FIsHoledShape=%d  FIsSplittedShape=%d  FIsPolyChanged=%d  FIsPolyUpdate=%d\n",
                 HasFlag(FIsHoledShape), HasFlag(FIsSplittedShape), HasFlag(FIsPolyChanged), HasFlag(FIsPolyChanged));
    text += DumpRects();
    if (!Nodes.empty()) text += NodeCountLine(Nodes.size()) + PointLines(Nodes);
}

void TOLV_PolyShape::Dump(char* buffer, unsigned size) const {
    std::string text;
    // The full text is built first and cut only on copying, so a small buffer loses the end of the
    // dump, the nodes first.
    Dump(text);
    CopyToBuffer(text, buffer, size);
}

void TOLV_PolygonShape::Dump(std::string& text) const {
    text += DumpHeader("TOLV_PolygonShape") + DumpRectFlags();
    text +=
        Line("  FIsHoledShape=%d  FIsSplittedShape=%d  FIsPolygonChanged=%d  FIsPolygonUpdate=%d\n",
             HasFlag(FIsHoledShape), HasFlag(FIsSplittedShape), HasFlag(FIsPolygonChanged), HasFlag(FIsPolygonChanged));
    text += DumpRects();
    // Without vectors the start point is left out as well.
    if (Vects.empty()) return;
    // The vectors are printed as they are stored, after the start point; no corner positions are
    // worked out from them.
    text += NodeCountLine(Vects.size()) + Line("  Start[%d,%d]\n", StartPoint.x, StartPoint.y) + PointLines(Vects);
}

void TOLV_PolygonShape::Dump(char* buffer, unsigned size) const {
    std::string text;
    Dump(text);
    CopyToBuffer(text, buffer, size);
}
