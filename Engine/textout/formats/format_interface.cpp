/*
 * Lets a caller choose, query and walk through the text formats by name, and switch off a built-in
 * one. The functions that return a tagTAVERR do their work inside FormatCall, which turns a thrown
 * TextFailure into the result. The chosen format and the position in the list stay in the TxtIO
 * block between calls, so a listing begins with TxtGetfirstTextformat, which rewinds it.
 */
#include <algorithm>

#include "platform/text.h"
#include "platform/trace.h"
#include "textout/formats/txt_io.h"
#include "textout/stream/text_failure.h"

namespace tav {
namespace {

constexpr char kNoConverter[] = "There is no converter";

template <class Work>
tagTAVERR FormatCall(const char* function, const char* argument, Work work) {
    // StartedTxtIO is called inside the lambda, so a TextFailure from starting up becomes a result
    // code too.
    const tagTAVERR result = TextResultOf([&] { work(StartedTxtIO()); });
    TraceDetail("%s(%s) = %04X\n", function, api_trace_str(argument), result);
    return result;
}

/// Whether no format is available because the converters could not be listed.
bool NoneListed(const TxtIO& txt) {
    return !txt.unlisted.empty() && std::ranges::none_of(txt.Converters, &TextFormat::available);
}

int IndexOfAvailable(const TxtIO& txt, const char* name, const char* complaint) {
    if (txt.Converters.empty()) FailText(TAV_ERR_TXT_NO_CONVERTER, kNoConverter);
    // A null name matches no format and ends in TAV_ERR_TXT_ARGUMENT.
    const auto found = std::ranges::find_if(
        txt.Converters, [&](const TextFormat& format) { return format.available && name && format.name == name; });
    if (found == txt.Converters.end()) FailText(TAV_ERR_TXT_ARGUMENT, NoneListed(txt) ? txt.unlisted : complaint);
    return static_cast<int>(found - txt.Converters.begin());
}

void ListNext(TxtIO& txt, char* name, int size) {
    while (txt.nextListed < txt.Converters.size()) {
        // The position moves on before the test, so the next call resumes behind the format just
        // returned, and unavailable ones are skipped.
        const TextFormat& format = txt.Converters[txt.nextListed++];
        if (format.available) return CopyAtMost(name, size, format.name);
    }
    // The end of the list is not recorded as an error.
    throw TextFailure{TAV_ERR_TXT_NO_MORE_FORMATS};
}

void Describe(const TextFormat& format, OUTPUTCONVERTERINFO& info) {
    // The pointers put into info lead to these shared buffers, which the next call overwrites; a
    // caller that needs the texts longer must copy them.
    static char name[64 + 1];
    static char module[64 + 1];
    static char extension[8 + 1];
    CopyTerminated(name, format.name);
    CopyTerminated(module, format.module);
    CopyTerminated(extension, format.extension);
    info.name = name;
    info.module = module;
    info.extension = extension;
    info.tableKind = format.tableKind;
    info.codePageKind = format.codePageKind;
}

bool Disable(std::vector<TextFormat>& formats, std::string_view name) {
    // The search stops at the built-in rows, so formats appended from installed modules cannot be
    // disabled.
    const auto end = formats.begin() + std::min(formats.size(), kBuiltInFormatCount);
    const auto found =
        std::find_if(formats.begin(), end, [&](const TextFormat& row) { return EqualsIgnoringCase(row.name, name); });
    // Hidden rows have an empty name, so an empty argument would otherwise find one of them and
    // report success.
    if (name.empty() || found == end) return false;
    found->available = false;
    return true;
}

}  // namespace
}  // namespace tav

using namespace tav;

tagTAVERR TxtSetTextformat(const char* name) {
    return FormatCall(__func__, name,
                      [&](TxtIO& txt) { txt.ActFormat = IndexOfAvailable(txt, name, "Missing converter DLL"); });
}

tagTAVERR TxtGetTextformat(char* name, int size) {
    return FormatCall(__func__, "", [&](const TxtIO& txt) {
        if (!txt.CurrentFormat()) FailText(TAV_ERR_TXT_NO_CONVERTER, kNoConverter);
        CopyAtMost(name, size, txt.CurrentFormat()->name);
    });
}

tagTAVERR TxtGetfirstTextformat(char* name, int size) {
    return FormatCall(__func__, "", [&](TxtIO& txt) {
        if (txt.Converters.empty()) FailText(TAV_ERR_TXT_NO_MORE_FORMATS, "There is no more converter");
        if (NoneListed(txt)) FailText(TAV_ERR_TXT_NO_MORE_FORMATS, txt.unlisted);
        txt.nextListed = 0;
        ListNext(txt, name, size);
    });
}

tagTAVERR TxtGetnextTextformat(char* name, int size) {
    return FormatCall(__func__, "", [&](TxtIO& txt) { ListNext(txt, name, size); });
}

tagTAVERR TxtGetTextformatinfo(const char* name, OUTPUTCONVERTERINFO* info) {
    return FormatCall(__func__, name, [&](const TxtIO& txt) {
        const TextFormat& format = txt.Converters[IndexOfAvailable(txt, name, kNotInstalled)];
        if (!info) FailText(TAV_ERR_TXT_ARGUMENT);
        Describe(format, *info);
    });
}

BOOL DisableFilter(const char* name) {
    const bool found = Disable(TxtBlock().Converters, TextOrEmpty(name));
    TraceDetail("DisableFilter (%s) = %d\n", api_trace_str(name), found);
    return found;
}
