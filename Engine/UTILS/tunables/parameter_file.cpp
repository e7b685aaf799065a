// Parameter files. A line is a name, a "*" when the parameter is watched, and a value; ";" and "#" begin remarks.
#include <unistd.h>

#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <tav/file_manager_module.hpp>

#include "UTILS/tunables/all_classes.h"
#include "UTILS/tunables/text_scanner.h"
#include "platform/descriptor.h"
#include "platform/file_draft.h"
#include "platform/spaces.h"
#include "platform/text_lines.h"

using namespace tav;

namespace {

constexpr int kFileError = -1;
constexpr int kSavedOnly = 1;
constexpr int kUnsavedOnly = -1;

class ParameterWriter {
public:
    ParameterWriter(std::ostream& file, bool onlyChanged, int which)
        : file_(file), onlyChanged_(onlyChanged), which_(which) {}

    template <class Parameter>
    void Write(Parameter& parameter) {
        if (!parameter.get_name() || which_ == (parameter.is_global() ? kUnsavedOnly : kSavedOnly)) return;
        if (onlyChanged_ && parameter.match_default()) {
            if (parameter.watch()) file_ << parameter.get_name() << "*\n";
            return;
        }
        if (const THRESHOLD_TYPE* type = parameter.named_type(); type && writtenTypes_.insert(type).second) {
            file_ << "# def " << type->get_name() << '\t' << type->specification() << '\n';
        }
        WriteValues(parameter);
    }

private:
    template <class Parameter>
    void WriteValues(Parameter& parameter) {
        WriteLine(parameter, parameter.get_value());
    }

    void WriteValues(ARRAY_LIST_THRESHOLD& parameter) {
        ARRAY_IT element(parameter.operator&());
        if (element.empty()) WriteLine(parameter, nullptr);
        for (; !element.at_end(); element.next()) WriteLine(parameter, element.get_value());
    }

    /// Releases `value`.
    template <class Parameter>
    void WriteLine(Parameter& parameter, char* value) {
        const std::unique_ptr<char, decltype(&free_value)> owner(value, free_value);
        file_ << parameter.get_name() << (parameter.watch() ? "*" : "") << '\t' << (value ? value : "") << '\t';
        if (parameter.get_type()) file_ << "# " << parameter.get_type() << ' ';
        if (parameter.get_comment()) file_ << "# " << parameter.get_comment();
        file_ << '\n';
    }

    std::ostream& file_;
    bool onlyChanged_;
    int which_;
    std::set<const THRESHOLD_TYPE*> writtenTypes_;
};

bool BeginsRemark(char character) { return character == ';' || character == '#'; }

/// Nothing when a quote is left open.
std::optional<std::string_view> WithoutRemark(std::string_view text) {
    bool inQuotes = false;
    size_t end = 0;
    for (; end < text.size() && (inQuotes || !BeginsRemark(text[end])); ++end) {
        if (text[end] == '"') inQuotes = !inQuotes;
        if (text[end] == '\\') ++end;
    }
    if (inQuotes) return std::nullopt;
    return TrimSpaces(text.substr(0, end));
}

bool ApplyLine(std::string_view text, bool strict) {
    TextScanner line(text);
    if (!line.SkipBlanks() || BeginsRemark(line.Peek())) return true;

    const std::string name(line.TakeWord("=*"));
    line.SkipBlanks();
    const bool watched = line.Accept("*");
    line.SkipBlanks();
    const bool assigns = line.Accept("=");
    const std::optional<std::string_view> valueText = WithoutRemark(line.Rest());
    if (!valueText) return false;

    const std::string value(*valueText);
    const auto apply = [&](auto& parameter) {
        parameter.watch() = watched;
        return parameter.set_value(assigns || !value.empty() ? value.c_str() : nullptr);
    };
    return AllClasses::WithNamed<bool>(name.c_str(), 0, apply).value_or(!strict);
}

}  // namespace

intptr_t read_thresholds(const char* path, bool strict) {
    // A file that is no plain file is refused as one that cannot be read.
    const Descriptor file(path ? OpenWithoutWaiting(path, O_RDONLY | O_CLOEXEC) : -1);
    if (!file.IsOpen()) return kFileError;
    LineReader lines([&file](std::span<char> buffer) -> ptrdiff_t {
        return TEMP_FAILURE_RETRY(read(file.Number(), buffer.data(), buffer.size()));
    });
    while (lines.Next()) {
        std::string_view text = lines.Line();
        if (lines.Number() == 1) text.remove_prefix(Utf8MarkOf(text).size());
        // A line that holds a NUL is no text: read across it, its pieces would pass for a name and a value.
        if (!lines.HoldsNul() && ApplyLine(text, strict)) continue;
        static thread_local std::string failedLine;
        failedLine = TrimSpaces(text);
        return reinterpret_cast<intptr_t>(failedLine.c_str());
    }
    return lines.Failed() ? kFileError : 0;
}

intptr_t read_settings(const char* path) {
    default_settings();
    return read_thresholds(path, true);
}

int write_thresholds(const char* path, bool onlyChanged, int which) {
    if (!path) return kFileError;
    std::ostringstream text;
    ParameterWriter writer(text, onlyChanged, which);
    AllClasses::ForEach([&](auto& parameter) { writer.Write(parameter); });
    DraftFile file(path);
    if (file.Open() != TAV_OK) return kFileError;
    file.Write(text.view());
    return file.Finish() == TAV_OK ? 0 : kFileError;
}

int write_settings(const char* path, bool onlyChanged) { return write_thresholds(path, onlyChanged, kSavedOnly); }
