/*
 * Takes type texts apart and turns their lists into items, bounds and names. SplitTypeText reads
 * the words of one text, and ResolveTypeText repeats that along a chain of named types until a
 * text refers to no other. IntegerFormatOf then parses the kept list by its kind. Names and lists
 * stay views, so the type text must outlive the results that hold them.
 */
#include "UTILS/tunables/type_text.h"

#include <algorithm>
#include <type_traits>

#include "UTILS/tunables/text_scanner.h"
#include "platform/text.h"

namespace tav {
namespace {

/// Named types may refer to each other, but not for ever.
constexpr int kDeepestReference = 8;

template <class Kind>
struct KindWord {
    std::string_view word;
    Kind kind;
};

constexpr KindWord<ThresholdKind> kScalarKinds[] = {
    {"bits", ThresholdKind::Bits}, {"enum", ThresholdKind::Enum}, {"range", ThresholdKind::Range}};
constexpr KindWord<ElementKind> kElementKinds[] = {
    {"unicode", ElementKind::WideChar}, {"int", ElementKind::Int}, {"float", ElementKind::Float}};

// The order matters: PrintInteger uses the first item with a value, so 0 prints as NO and 1 as
// YES, while the later names serve for input.
THRESHOLD_TYPE boolType("bool", "enum:NO, YES, FALSE = 0, TRUE, N = 0, Y, F = 0, T");
THRESHOLD_TYPE autoBoolType("xbool", "enum:AUTO = -1, NO, YES, FALSE = 0, TRUE, N = 0, Y, F = 0, T");

template <class Kind, size_t count>
std::optional<Kind> KindOf(std::string_view word, const KindWord<Kind> (&kinds)[count]) {
    for (const auto& entry : kinds) {
        if (EqualsIgnoringCase(word, entry.word)) return entry.kind;
    }
    return std::nullopt;
}

std::string_view TakeList(TextScanner& text) {
    text.SkipBlanks();
    // The list ends before the next colon, which the caller's SkipBlanks passes over. In
    // "range:0_10:unsigned" it is "0_10". Without a colon the list is empty.
    return text.Accept(":") ? text.TakeUntil(':') : std::string_view();
}

std::optional<int> TakeItemValue(TextScanner& list) {
    list.SkipBlanks();
    if (!list.Accept("=")) return std::nullopt;
    list.SkipBlanks();
    const std::optional<int> bit = list.TakeBit();
    return bit ? bit : list.TakeInteger();
}

std::vector<ThresholdItem> ReadItems(std::string_view text, ThresholdKind kind) {
    const bool areBits = kind == ThresholdKind::Bits;
    std::vector<ThresholdItem> items;
    // Items without a value go on from the one before: "A, B, C = 8, D" gives 1, 2, 8, 16 for bits
    // and 0, 1, 8, 9 for an enum. Being unsigned, the count wraps, so the item after -1 gets 0.
    unsigned implied = areBits ? 1 : 0;
    for (TextScanner list(text); list.SkipBlanks(",");) {
        const std::string_view name = list.TakeWord(",=");
        const unsigned value = TakeItemValue(list).value_or(implied);
        items.push_back({name, static_cast<int>(value)});
        implied = areBits ? value * 2 : value + 1;
    }
    // PrintBits walks this list from the end and needs the largest values first, so that a mask of
    // several bits is tried before its parts. Comparing as unsigned puts bit 31 last instead of
    // first.
    if (areBits) std::ranges::stable_sort(items, {}, [](const ThresholdItem& item) { return unsigned(item.value); });
    return items;
}

template <class Number>
std::optional<Number> TakeBound(TextScanner& list) {
    // Comma and underscore are equal here, so bounds pair up by position alone: "0_10,20_30" and
    // "0,10,20,30" read the same.
    list.SkipBlanks(",_");
    if constexpr (std::is_integral_v<Number>) {
        return list.TakeInteger();
    } else {
        return list.TakeReal();
    }
}

}  // namespace

ThresholdTypeText SplitTypeText(const char* text) {
    ThresholdTypeText type;
    // A null text reads as an empty one and gives a plain type. The first unknown word becomes the
    // reference and ends the loop, so words after it are not read.
    for (TextScanner words(text ? text : ""); type.typeReference.empty() && words.SkipBlanks(":");) {
        const std::string_view word = words.TakeWord(":");
        if (EqualsIgnoringCase(word, "unsigned")) {
            type.isUnsigned = true;
        } else if (EqualsIgnoringCase(word, "set")) {
            // The first set wins, but value_or still evaluates TakeList, which moves the cursor
            // past a repeated list.
            type.setList = type.setList.value_or(TakeList(words));
        } else if (const auto elementKind = KindOf(word, kElementKinds)) {
            type.elementKind = type.elementKind.value_or(*elementKind);
        } else if (const auto kind = KindOf(word, kScalarKinds)) {
            // Taken before the kind is checked, since the list of an ignored second kind would
            // otherwise be read as words and could pass for a type reference.
            const std::string_view list = TakeList(words);
            if (type.kind != ThresholdKind::Plain) continue;
            type.kind = *kind;
            type.kindList = list;
        } else {
            type.typeReference = word;
        }
    }
    return type;
}

const THRESHOLD_TYPE* FindNamedType(std::string_view name) {
    for (const THRESHOLD_TYPE* type = THRESHOLD_TYPE::first_registered(); type; type = type->next_registered()) {
        // Types without a name are passed over, and the first match in registration order of the
        // chain wins.
        if (type->get_name() && EqualsIgnoringCase(type->get_name(), name)) return type;
    }
    return nullptr;
}

std::optional<ThresholdTypeText> ResolveTypeText(const char* text) {
    bool isUnsigned = false;
    // At most eight texts are read, so types that refer to each other in a circle end with no
    // result instead of looping.
    for (int depth = 0; depth < kDeepestReference; ++depth) {
        ThresholdTypeText type = SplitTypeText(text);
        // "unsigned" adds up along the chain, whereas the other words of a referring text are
        // dropped with it.
        type.isUnsigned = isUnsigned |= type.isUnsigned;
        if (type.typeReference.empty()) return type;
        const THRESHOLD_TYPE* named = FindNamedType(type.typeReference);
        if (!named) break;
        text = named->specification();
    }
    return std::nullopt;
}

IntegerFormat IntegerFormatOf(const ThresholdTypeText& type) {
    IntegerFormat format;
    format.kind = type.kind;
    format.isUnsigned = type.isUnsigned;
    if (type.kind == ThresholdKind::Range) {
        format.ranges = ReadRanges<int>(type.kindList);
    } else {
        // A plain type has an empty list here and so gets no items.
        format.items = ReadItems(type.kindList, type.kind);
    }
    return format;
}

template <class Number>
std::vector<ThresholdRange<Number>> ReadRanges(std::string_view text) {
    std::vector<ThresholdRange<Number>> ranges;
    TextScanner list(text);
    // Stops at the first thing that is not a number and drops a low bound without a partner:
    // "0_10,20" gives the single pair 0 to 10.
    while (const std::optional<Number> low = TakeBound<Number>(list)) {
        const std::optional<Number> high = TakeBound<Number>(list);
        if (!high) break;
        ranges.push_back({*low, *high});
    }
    return ranges;
}

// The template is defined in this source file, so other files can link only against the types
// instantiated here. The int version is used by IntegerFormatOf alone.
template std::vector<ThresholdRange<float>> ReadRanges(std::string_view);
template std::vector<ThresholdRange<double>> ReadRanges(std::string_view);

std::vector<std::string_view> ReadElementNames(std::string_view text, size_t mostNames) {
    std::vector<std::string_view> names;
    // The limit is tested first, so reading stops as soon as enough names are there.
    for (TextScanner list(text); names.size() < mostNames && list.SkipBlanks(",");) names.push_back(list.TakeWord(","));
    return names;
}

}  // namespace tav
