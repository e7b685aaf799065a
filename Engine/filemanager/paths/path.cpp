/*
 * Takes a name apart and puts it together again. The constructor runs Parse, which cuts the text
 * into fields and sets m_Flags, and then BuildTree, which makes the levels from those fields and
 * so must come second. GetFullName works from the fields and leaves "." and ".." inside a compound
 * file alone, while Compose works from the resolved levels.
 */
#include "filemanager/paths/path.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>

#include "platform/text.h"

namespace tav {
namespace {

using Kind = CFMPathNode::Kind;

constexpr std::string_view kHere = ".";
constexpr std::string_view kUp = "..";

/// Splits into the storages or folders, the last name and its extension, and returns the kind of the element.
uint32_t SplitNames(std::string_view text, char separator, std::string& location, std::string& name,
                    std::string& extension) {
    std::string_view last = text.substr(text.rfind(separator) + 1);
    if (last == kHere || last == kUp) last = {};
    // Without a dot, rfind gives npos and the clamp leaves the extension empty. "a.tar.gz" gives
    // "a.tar" and ".gz", and ".rc" is all extension.
    const size_t dot = std::min(last.rfind('.'), last.size());
    location = text.substr(0, text.size() - last.size());
    name = last.substr(0, dot);
    extension = last.substr(dot);
    return last.empty() ? FM_KIND_STORAGE : FM_KIND_STREAM;
}

/// Unchanged when the working folder cannot be had. An empty name does not stand for the working folder.
std::string MakeAbsolute(const std::string& filePart) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(filePart, error);
    return error || filePart.empty() ? filePart : absolute.lexically_normal().string();
}

/// Compares what stands before, or after, the first dots. `bothEndAlike` tells whether both or neither end at a dot.
bool MatchHalf(std::string_view name, std::string_view pattern, bool bothEndAlike) {
    for (size_t i = 0; i < pattern.size(); ++i) {
        // Tested before the length, so that a star also matches an empty rest. It ends the
        // comparison: "a*z" matches "abc".
        if (pattern[i] == '*') return true;
        if (i == name.size()) return false;
        if (pattern[i] != '?' && ToAsciiUpper(pattern[i]) != ToAsciiUpper(name[i])) return false;
    }
    return name.size() == pattern.size() && bothEndAlike;
}

}  // namespace

void CFMPathNode::Dump() const {
    // The order must follow Kind, whose value is the index.
    constexpr const char* kKindNames[] = {"drive", "dir", "filename", "storage", "stream"};
    std::puts(kKindNames[static_cast<int>(m_Kind)]);
}

CFMPath::CFMPath(std::string_view path) : m_Path(path) {
    Parse();
    BuildTree();
}

void CFMPath::Parse() {
    std::string_view rest = m_Path;
    if (rest.starts_with(kMemoryPrefix) || rest.starts_with(kReferencePrefix) || rest.starts_with(kStorageSeparator)) {
        m_Prefix = rest.front();
        rest.remove_prefix(1);
    }
    // A reference leaves m_Flags at 0 and the name fields empty, so BuildTree makes no levels for
    // it.
    if (IsStreamReference()) return;
    if (m_Prefix.starts_with(kMemoryPrefix)) {
        m_Flags = FM_TYPE_MEMORY | SplitNames(rest, kStorageSeparator, m_StoragePath, m_StreamName, m_StreamExt);
        return;
    }

    const size_t fileEnd = rest.find(kStorageSeparator);
    m_Flags = FM_TYPE_PLAIN | SplitNames(rest.substr(0, fileEnd), kFolderSeparator, m_Dir, m_FileName, m_FileExt);
    if (fileEnd == std::string_view::npos) return;
    rest.remove_prefix(fileEnd);
    // Replaces the plain type set above. rest still starts with "|", so "/d/f.x|s|n.e" gives
    // m_StoragePath "|s|", m_StreamName "n" and m_StreamExt ".e".
    m_Flags = FM_TYPE_COMPOUND | SplitNames(rest, kStorageSeparator, m_StoragePath, m_StreamName, m_StreamExt);
}

void CFMPath::BuildTree() {
    if (IsAbsolute()) parts_.push_back({"", Kind::Drive});
    AddLevels(m_Dir, kFolderSeparator, Kind::Folder);
    AddLevels(m_FileName + m_FileExt, kFolderSeparator, Kind::File);
    AddLevels(m_StoragePath, kStorageSeparator, Kind::Storage);
    AddLevels(m_StreamName + m_StreamExt, kStorageSeparator, Kind::Stream);
}

void CFMPath::AddLevels(std::string_view names, char separator, Kind kind) {
    while (!names.empty()) {
        const std::string_view name = names.substr(0, names.find(separator));
        names.remove_prefix(std::min(name.size() + 1, names.size()));
        if (name.empty() || name == kHere) continue;
        // ".." removes the level before it, but is kept at the start of a relative path and
        // dropped at the drive: "/a/../../b" becomes "/b", while "../../b" keeps both.
        if (name != kUp || parts_.empty() || parts_.back().m_Name == kUp) {
            parts_.push_back({std::string(name), kind});
        } else if (parts_.back().m_Kind != Kind::Drive) {
            parts_.pop_back();
        }
    }
}

uintptr_t CFMPath::ReferencedAddress() const {
    uintptr_t address = 0;
    // address stays 0 when no digit follows the prefix or the number is too large. Reading stops
    // at the first character that is no digit: "?12x" gives 12.
    std::from_chars(m_Path.data() + m_Prefix.size(), m_Path.data() + m_Path.size(), address);
    return address;
}

std::string CFMPath::GetFullName() const {
    if (BackEnd() == FM_TYPE_MEMORY || IsStreamReference() || FilePart().empty()) return m_Path;
    // Only a relative file part is normalised. With the working folder "/w", "d/../f|s" gives
    // "/w/f|s", while "/d/.." keeps its dots and just gains a closing "/".
    std::string name = m_Prefix + (IsAbsolute() ? FilePart() : MakeAbsolute(FilePart()));
    name += m_StoragePath + m_StreamName + m_StreamExt;
    const char separator = BackEnd() == FM_TYPE_COMPOUND ? kStorageSeparator : kFolderSeparator;
    if (IsStorage() && !name.ends_with(separator)) name += separator;
    return name;
}

std::string CFMPath::Compose(PathParts parts) const {
    std::string name;
    for (const CFMPathNode& part : parts) {
        const bool isCompoundFile = part.m_Kind == Kind::File && BackEnd() == FM_TYPE_COMPOUND;
        name += part.m_Kind == Kind::Drive ? m_Prefix : part.m_Name;
        if (part.m_Kind == Kind::Drive || part.m_Kind == Kind::Folder) name += kFolderSeparator;
        // A file is closed by "|" only in a compound path: the parent of "/d/f|s" is "/d/f|".
        if (part.m_Kind == Kind::Storage || isCompoundFile) name += kStorageSeparator;
    }
    return name;
}

std::string SystemName(std::string_view name) {
    // "|/d/" gives "/d". The length test in the loop keeps the root "/" from becoming empty.
    if (name.starts_with(kStorageSeparator)) name.remove_prefix(1);
    while (name.size() > 1 && name.ends_with(kFolderSeparator)) name.remove_suffix(1);
    return std::string(name);
}

bool MatchPattern(std::string_view name, std::string_view pattern) {
    constexpr size_t kNone = std::string_view::npos;
    const size_t nameDot = name.find('.');
    const size_t patternDot = pattern.find('.');
    const auto after = [](std::string_view text, size_t dot) { return dot == kNone ? "" : text.substr(dot + 1); };
    // The halves alone cannot tell "a" from "a.", so whether each text has a dot is compared too.
    return MatchHalf(name.substr(0, nameDot), pattern.substr(0, patternDot),
                     (nameDot == kNone) == (patternDot == kNone)) &&
           MatchHalf(after(name, nameDot), after(pattern, patternDot), true);
}

}  // namespace tav
