/*
 * Packs one line into runs and literals, and unpacks or measures packed data by stepping from one
 * control byte to the next. Three or more equal bytes become a run, and what lies between is
 * gathered into literals. Unpacking and measuring share the same length functions and stop after
 * the code that reaches the requested size, so a size that ended inside a code would be overshot.
 */
#include "image/storage/pack_bits.h"

#include <algorithm>
#include <cstring>

namespace tav {
namespace {

constexpr int kMaxLiteral = 127;
constexpr int kMaxRun = 128;
constexpr int kMinRun = 3;
/// The longest open literal that still takes the last two bytes of a line.
constexpr int kMaxLiteralBeforeEnd = 124;

// The packer never emits 128: its literals end at control 126 and its runs start at 129.
constexpr bool IsRunCode(BYTE control) { return control > 128; }
constexpr int CodeLength(BYTE control) { return IsRunCode(control) ? 257 - control : control + 1; }
constexpr int PackedLength(BYTE control) { return IsRunCode(control) ? 2 : 1 + CodeLength(control); }

bool StartsRun(const BYTE* bytes) { return bytes[0] == bytes[1] && bytes[0] == bytes[2]; }

BYTE* PutLiteral(BYTE* packed, const BYTE* first, const BYTE* end) {
    // An empty literal must write nothing, since its control byte would come out as 255, a run of
    // two.
    if (first == end) return packed;
    *packed++ = end - first - 1;
    return std::copy(first, end, packed);
}

}  // namespace

// `packed` needs room for MaxPackedSize(bytes), as nothing here checks the space.
int PackBitsLine(const BYTE* source, BYTE* packed, int bytes) {
    const BYTE* const end = source + bytes;
    BYTE* out = packed;
    while (end - source >= kMinRun) {
        const BYTE* const literal = source;
        while (end - source >= kMinRun && source - literal < kMaxLiteral && !StartsRun(source)) ++source;
        const auto gathered = source - literal;
        if (end - source < kMinRun) {
            // Two bytes are left at this point, too few for a run. A literal of up to 124 takes
            // them in; after 125 they get a literal of their own behind the loop.
            if (gathered <= kMaxLiteralBeforeEnd) source = end;
            out = PutLiteral(out, literal, source);
            break;
        }
        out = PutLiteral(out, literal, source);
        // A full literal stopped before testing for a run at `source`, so the search starts again
        // there.
        if (gathered == kMaxLiteral) continue;

        const BYTE value = *source;
        const BYTE* const limit = source + std::min<std::ptrdiff_t>(kMaxRun, end - source);
        // Five equal bytes give control 252. A run stops at 128 bytes, and the rest is handled by
        // the next round.
        const BYTE* const runEnd = std::find_if(source, limit, [value](BYTE byte) { return byte != value; });
        *out++ = 257 - (runEnd - source);
        *out++ = value;
        source = runEnd;
    }
    return static_cast<int>(PutLiteral(out, source, end) - packed);
}

std::size_t UnpackBitsLines(BYTE* target, std::size_t bytes, const BYTE* packed) {
    const BYTE* code = packed;
    for (std::size_t done = 0; done < bytes;) {
        const BYTE control = *code;
        if (IsRunCode(control)) {
            std::memset(target + done, code[1], CodeLength(control));
        } else {
            std::memcpy(target + done, code + 1, CodeLength(control));
        }
        done += CodeLength(control);
        code += PackedLength(control);
    }
    return code - packed;
}

std::size_t PackedSpan(std::size_t bytes, const BYTE* packed) {
    const BYTE* code = packed;
    // `done` grows in the body, before the loop header moves `code`, so both use the same control
    // byte.
    for (std::size_t done = 0; done < bytes; code += PackedLength(*code)) done += CodeLength(*code);
    return code - packed;
}

}  // namespace tav
