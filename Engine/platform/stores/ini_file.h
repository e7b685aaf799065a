// An INI file in memory. Names are matched without regard to case, and the first match counts. Changing an entry
// leaves all other lines, remarks included, as they were.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tav {

class IniFile {
public:
    /// A line of a section that is neither empty nor a ";" remark, without the blanks around its parts.
    struct Entry {
        std::string key;  ///< The whole line when it has no "=".
        std::string value;
    };

    explicit IniFile(std::string_view text = {});
    /// A missing file is empty; nothing for one that cannot be read.
    static std::optional<IniFile> Load(const std::string& path);
    bool Save(const std::string& path) const;

    std::vector<std::string> SectionNames() const;
    std::vector<Entry> Entries(std::string_view section) const;
    /// Without a pair of single or double quotes around it.
    std::optional<std::string> Value(std::string_view section, std::string_view key) const;

    /// False for a section, key or value that would read back as something else, such as one with a line end.
    bool SetValue(std::string_view section, std::string_view key, std::string_view value);
    void RemoveKey(std::string_view section, std::string_view key);
    void RemoveSection(std::string_view section);

private:
    /// The lines from a section's header up to the next header. Both are the line count when there is no such section.
    struct Span {
        size_t header, end;
    };

    Span FindSection(std::string_view section) const;
    std::optional<size_t> FindKey(Span section, std::string_view key) const;

    std::vector<std::string> lines_;
    std::string_view byteOrderMark_;
    std::string_view lineEnd_;
};

}  // namespace tav
