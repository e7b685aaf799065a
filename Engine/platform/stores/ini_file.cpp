#include "platform/stores/ini_file.h"

#include "platform/spaces.h"
#include "platform/stores/text_file.h"
#include "platform/text_lines.h"
#include "platform/text.h"

namespace tav {
namespace {

constexpr size_t kNowhere = std::string_view::npos;

/// Nothing after a NUL is text of the line: read across it, a name or a value would join the pieces around it.
std::string_view BeforeNul(std::string_view line) { return line.substr(0, line.find('\0')); }

std::optional<std::string_view> HeaderName(std::string_view line) {
    line = TrimSpaces(BeforeNul(line));
    if (!line.starts_with('[')) return std::nullopt;
    line.remove_prefix(1);
    return TrimSpaces(line.substr(0, line.find(']')));
}

std::optional<IniFile::Entry> EntryOf(std::string_view line) {
    line = TrimSpaces(BeforeNul(line));
    if (line.empty() || line.starts_with(';')) return std::nullopt;
    const size_t equals = line.find('=');
    const std::string_view value = equals == kNowhere ? std::string_view() : line.substr(equals + 1);
    return IniFile::Entry{std::string(TrimSpaces(line.substr(0, equals))), std::string(TrimSpaces(value))};
}

std::string WithoutOuterQuotes(const std::string& value) {
    const bool isQuoted = value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0];
    return isQuoted ? value.substr(1, value.size() - 2) : value;
}

bool CanBeWritten(std::string_view section, std::string_view key, std::string_view value) {
    return section.find_first_of("]\r\n") == kNowhere && key.find_first_of("=\r\n") == kNowhere && !key.empty() &&
           !key.starts_with('[') && !key.starts_with(';') && value.find_first_of("\r\n") == kNowhere;
}

}  // namespace

IniFile::IniFile(std::string_view text)
    : byteOrderMark_(Utf8MarkOf(text)),
      lineEnd_(text.find("\r\n") == kNowhere ? "\n" : "\r\n") {
    lines_ = SplitLines(text.substr(byteOrderMark_.size()));
}

std::optional<IniFile> IniFile::Load(const std::string& path) {
    const std::optional<std::string> text = ReadTextFile(path);
    return text ? std::optional(IniFile(*text)) : std::nullopt;
}

bool IniFile::Save(const std::string& path) const {
    std::string text(byteOrderMark_);
    for (const std::string& line : lines_) text.append(line).append(lineEnd_);
    return ReplaceTextFile(path, text) == 0;
}

IniFile::Span IniFile::FindSection(std::string_view section) const {
    size_t header = 0;
    for (; header < lines_.size(); ++header) {
        const auto name = HeaderName(lines_[header]);
        if (name && EqualsIgnoringCase(*name, TrimSpaces(section))) break;
    }
    size_t end = std::min(header + 1, lines_.size());
    while (end < lines_.size() && !HeaderName(lines_[end])) ++end;
    return {header, end};
}

std::optional<size_t> IniFile::FindKey(Span section, std::string_view key) const {
    for (size_t line = section.header + 1; line < section.end; ++line) {
        const auto entry = EntryOf(lines_[line]);
        if (entry && EqualsIgnoringCase(entry->key, TrimSpaces(key))) return line;
    }
    return std::nullopt;
}

std::vector<std::string> IniFile::SectionNames() const {
    std::vector<std::string> names;
    for (const std::string& line : lines_) {
        if (const auto name = HeaderName(line); name && !name->empty()) names.emplace_back(*name);
    }
    return names;
}

std::vector<IniFile::Entry> IniFile::Entries(std::string_view section) const {
    const Span span = FindSection(section);
    std::vector<Entry> entries;
    for (size_t line = span.header + 1; line < span.end; ++line) {
        if (auto entry = EntryOf(lines_[line])) entries.push_back(std::move(*entry));
    }
    return entries;
}

std::optional<std::string> IniFile::Value(std::string_view section, std::string_view key) const {
    const std::optional<size_t> line = FindKey(FindSection(section), key);
    if (!line || BeforeNul(lines_[*line]).find('=') == kNowhere) return std::nullopt;
    return WithoutOuterQuotes(EntryOf(lines_[*line])->value);
}

bool IniFile::SetValue(std::string_view section, std::string_view key, std::string_view value) {
    key = TrimSpaces(key);
    if (!CanBeWritten(section, key, value)) return false;
    if (FindSection(section).header == lines_.size()) lines_.push_back('[' + std::string(TrimSpaces(section)) + ']');

    const Span span = FindSection(section);
    if (const std::optional<size_t> line = FindKey(span, key)) {
        lines_[*line] = (EntryOf(lines_[*line])->key + '=').append(value);
        return true;
    }
    // Empty lines and remarks at the end of a section lead up to the next one.
    size_t place = span.end;
    while (place > span.header + 1 && !EntryOf(lines_[place - 1])) --place;
    lines_.insert(lines_.begin() + place, (std::string(key) + '=').append(value));
    return true;
}

void IniFile::RemoveKey(std::string_view section, std::string_view key) {
    if (const std::optional<size_t> line = FindKey(FindSection(section), key)) lines_.erase(lines_.begin() + *line);
}

void IniFile::RemoveSection(std::string_view section) {
    const Span span = FindSection(section);
    lines_.erase(lines_.begin() + span.header, lines_.begin() + span.end);
}

}  // namespace tav
