#include "UTILS/fonts/glyph_reader.h"

#include <algorithm>

namespace tav::truetype {
namespace {

constexpr size_t kBoxSize = 8;
/// Far beyond any real glyph. They end a glyph that contains itself, or ever more copies of nothing.
constexpr int kMaxDepth = 16;
constexpr int kMaxComponents = 1024;

enum PointFlag : uint8_t {
    kOnCurve = 0x01,
    kShortX = 0x02,
    kShortY = 0x04,
    kRepeat = 0x08,
    kSameOrPositiveX = 0x10,
    kSameOrPositiveY = 0x20,
};

enum ComponentFlag : uint16_t {
    kWordArguments = 0x01,
    kArgumentsAreOffset = 0x02,
    kUniformScale = 0x08,
    kMoreComponents = 0x20,
    kSeparateScales = 0x40,
    kMatrix = 0x80,
};

struct Component {
    uint16_t flags = 0;
    uint16_t glyph = 0;
    int first = 0, second = 0;  ///< An offset, or a point of the outline and the point of the component to lay on it.
    double xx = 1, xy = 0, yx = 0, yy = 1;
};

int ReadArgument(ByteReader& fields, uint16_t flags) {
    if (flags & kWordArguments) return fields.Read<int16_t>();
    return flags & kArgumentsAreOffset ? fields.Read<int8_t>() : fields.Read<uint8_t>();
}

Component ReadComponent(ByteReader& fields) {
    const auto fixed = [&] { return fields.Read<int16_t>() / double{1 << 14}; };
    Component component{fields.Read<uint16_t>(), fields.Read<uint16_t>()};
    component.first = ReadArgument(fields, component.flags);
    component.second = ReadArgument(fields, component.flags);
    if (component.flags & kUniformScale) {
        component.xx = component.yy = fixed();
    } else if (component.flags & kSeparateScales) {
        for (double* factor : {&component.xx, &component.yy}) *factor = fixed();
    } else if (component.flags & kMatrix) {
        for (double* factor : {&component.xx, &component.xy, &component.yx, &component.yy}) *factor = fixed();
    }
    return component;
}

std::vector<uint8_t> ReadPointFlags(ByteReader& fields, size_t count) {
    std::vector<uint8_t> flags;
    while (flags.size() < count) {
        const auto flag = fields.Read<uint8_t>();
        const size_t copies = 1 + (flag & kRepeat ? fields.Read<uint8_t>() : 0);
        flags.insert(flags.end(), std::min(copies, count - flags.size()), flag);
    }
    return flags;
}

void ReadCoordinates(ByteReader& fields, std::span<const uint8_t> flags, PointFlag isShort, PointFlag sameOrPositive,
                     std::span<SF_Point> points, double SF_Point::*axis) {
    double position = 0;
    for (size_t point = 0; point < points.size(); ++point) {
        if (flags[point] & isShort) {
            position += fields.Read<uint8_t>() * (flags[point] & sameOrPositive ? 1 : -1);
        } else if (!(flags[point] & sameOrPositive)) {
            position += fields.Read<int16_t>();
        }
        points[point].*axis = position;
    }
}

class GlyphReader {
public:
    GlyphReader(const FontFacts& facts, const Table& loca, const Table& glyf)
        : facts_(facts), limits_(facts.limits), loca_(loca), glyf_(glyf) {}

    std::optional<Outline> Read(int glyph) {
        return Append(glyph, 0) ? std::optional(std::move(outline_)) : std::nullopt;
    }

private:
    std::optional<uint32_t> Location(size_t glyph) const {
        if (facts_.locationFormat != 0) return FieldAt<uint32_t>(loca_, glyph * sizeof(uint32_t));
        const std::optional<uint16_t> words = FieldAt<uint16_t>(loca_, glyph * sizeof(uint16_t));
        return words ? std::optional(*words * 2u) : std::nullopt;
    }

    bool Append(int glyph, int depth) {
        if (glyph < 0 || glyph >= facts_.glyphCount || depth > kMaxDepth) return false;
        const std::optional<uint32_t> start = Location(glyph);
        if (!start) return false;
        if (*start == Location(glyph + 1).value_or(glyf_.size())) return true;

        ByteReader fields = FieldsAt(glyf_, *start);
        const int contours = fields.Read<int16_t>();
        fields.Skip(kBoxSize);
        if (!fields.Ok() || contours == 0) return false;
        if (contours < 0) return AppendComposite(fields, depth);
        return AppendSimple(fields, contours, depth == 0 ? limits_.points : limits_.compositePoints);
    }

    bool AppendSimple(ByteReader& fields, int contours, int pointLimit) {
        if (contours > limits_.contours) return false;
        if (std::ssize(outline_.contourEnds) + contours > limits_.compositeContours) return false;
        const int first = static_cast<int>(outline_.points.size());
        int count = 0;
        for (int contour = 0; contour < contours; ++contour) {
            const int end = fields.Read<uint16_t>() + 1;
            if (end < count || first + end > std::min<int>(pointLimit, INT16_MAX)) return false;
            count = end;
            outline_.contourEnds.push_back(static_cast<int16_t>(first + end - 1));
        }
        fields.Skip(fields.Read<uint16_t>());  // the instructions

        const std::vector<uint8_t> flags = ReadPointFlags(fields, count);
        for (const uint8_t flag : flags) outline_.onCurve.push_back(flag & kOnCurve);
        outline_.points.resize(first + count);
        const std::span<SF_Point> points = std::span(outline_.points).subspan(first);
        ReadCoordinates(fields, flags, kShortX, kSameOrPositiveX, points, &SF_Point::x);
        ReadCoordinates(fields, flags, kShortY, kSameOrPositiveY, points, &SF_Point::y);
        return fields.Ok();
    }

    bool AppendComposite(ByteReader& fields, int depth) {
        if (limits_.compositePoints == 0 || limits_.compositeContours == 0) return false;
        const size_t first = outline_.points.size();
        for (bool more = true; more;) {
            const Component component = ReadComponent(fields);
            const size_t earlier = outline_.points.size() - first;
            if (!fields.Ok() || ++components_ > kMaxComponents || !Append(component.glyph, depth + 1)) return false;
            const std::span<SF_Point> points = std::span(outline_.points).subspan(first);
            if (!Place(component, points.first(earlier), points.subspan(earlier))) return false;
            more = component.flags & kMoreComponents;
        }
        return true;
    }

    static bool Place(const Component& component, std::span<const SF_Point> earlier, std::span<SF_Point> added) {
        for (SF_Point& p : added)
            p = {p.x * component.xx + p.y * component.yx, p.x * component.xy + p.y * component.yy};

        SF_Point offset{static_cast<double>(component.first), static_cast<double>(component.second)};
        if (!(component.flags & kArgumentsAreOffset)) {
            const auto anchor = static_cast<size_t>(component.first), hook = static_cast<size_t>(component.second);
            if (anchor >= earlier.size() || hook >= added.size()) return false;
            offset = {earlier[anchor].x - added[hook].x, earlier[anchor].y - added[hook].y};
        }
        for (SF_Point& p : added) p = {p.x + offset.x, p.y + offset.y};
        return true;
    }

    const FontFacts& facts_;
    const GlyphLimits& limits_;
    const Table& loca_;
    const Table& glyf_;
    Outline outline_;
    int components_ = 0;
};

}  // namespace

std::optional<Outline> ReadGlyph(const FontFacts& facts, const Table& loca, const Table& glyf, int glyph) {
    return GlyphReader(facts, loca, glyf).Read(glyph);
}

}  // namespace tav::truetype
