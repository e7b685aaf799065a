// A name of the file manager, taken apart. <tav/fm_throwing.hpp> shows the forms.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "filemanager/core/open_mode.h"

namespace tav {

constexpr char kFolderSeparator = '/';
/// Ends the name of a compound file and of each storage in it. In front of a path it only marks it as ours.
constexpr char kStorageSeparator = '|';
constexpr char kMemoryPrefix = '*';
constexpr char kReferencePrefix = '?';
constexpr std::string_view kSeparators = "/|";

/// One level of a path.
struct CFMPathNode {
    /// The drive is the leading "/" of an absolute path, and has no name.
    enum class Kind { Drive, Folder, File, Storage, Stream };

    /// Prints the kind on standard output, for debugging.
    void Dump() const;

    std::string m_Name;
    Kind m_Kind;
};

using PathParts = std::span<const CFMPathNode>;

class CFMPath {
public:
    /// Every text parses.
    explicit CFMPath(std::string_view path);

    uint32_t BackEnd() const { return BackEndOf(m_Flags); }
    bool IsStream() const { return IsStreamType(m_Flags); }
    bool IsStorage() const { return IsStorageType(m_Flags); }
    bool IsAbsolute() const { return m_Dir.starts_with(kFolderSeparator); }

    bool IsStreamReference() const { return m_Prefix.starts_with(kReferencePrefix); }
    /// The address that a reference gives, unchecked; 0 when it is no number.
    uintptr_t ReferencedAddress() const;

    /// The plain file or folder, or the compound file, as the system spells it.
    std::string FilePart() const { return m_Dir + m_FileName + m_FileExt; }

    /// The name under which the element is opened: its file part is absolute, and a storage ends in its separator.
    std::string GetFullName() const;

    /// The levels from the top down to the element, with "." and ".." resolved.
    PathParts Parts() const { return parts_; }
    /// The same without the element itself.
    PathParts ParentParts() const { return Parts().first(parts_.empty() ? 0 : parts_.size() - 1); }
    bool IsCurrent(const CFMPathNode& part) const { return &part == &parts_.back(); }

    /// The name of the last of some leading parts of this path. Only an absolute name has the prefix.
    std::string Compose(PathParts parts) const;
    std::string GetNormalizedName() const { return BackEnd() == FM_TYPE_MEMORY ? m_Path : Compose(Parts()); }
    std::string GetParentName() const { return Compose(ParentParts()); }

    std::string m_Path;    ///< As given. The following seven, joined, give it again.
    std::string m_Prefix;  ///< "*", "?", "|" or empty.
    std::string m_Dir;
    std::string m_FileName;
    std::string m_FileExt;      ///< From the last ".".
    std::string m_StoragePath;  ///< For a compound file it begins and ends with "|".
    std::string m_StreamName;
    std::string m_StreamExt;
    uint32_t m_Flags = 0;  ///< The element-type word; 0 for a reference.

private:
    void Parse();
    void BuildTree();
    void AddLevels(std::string_view names, char separator, CFMPathNode::Kind kind);

    std::vector<CFMPathNode> parts_;
};

/// The name of a plain element as the system takes it: without a leading "|" or a closing "/".
std::string SystemName(std::string_view name);

/// The wildcard match of the elements of compound files. It ignores case, and matches what stands before and after the
/// first "." apart: "*" does not match "a.b", while "*.*" matches every name.
bool MatchPattern(std::string_view name, std::string_view pattern);

}  // namespace tav
