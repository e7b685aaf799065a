/*
 * Decides whether two names mean one element. CanonicalName rewrites a name to one spelling,
 * resolving the file part through the file system and folding case only in the rest. The two
 * comparisons also ask the system whether differently spelled files are the same one, so their
 * answers hold for the disk as it is at the time of the call.
 */
#include "filemanager/paths/identity.h"

#include <algorithm>
#include <filesystem>

#include "filemanager/paths/path.h"
#include "platform/text.h"

namespace tav {
namespace {

/// The levels inside a compound file, from the "|" that ends its name; empty for a plain element.
std::string InnerName(const CFMPath& path) {
    if (path.BackEnd() != FM_TYPE_COMPOUND) return {};
    const PathParts parts = path.Parts();
    const auto file = std::ranges::find(parts, CFMPathNode::Kind::File, &CFMPathNode::m_Kind);
    const PathParts inner = file == parts.end() ? parts : PathParts(file + 1, parts.end());
    return FoldElementNames(kStorageSeparator + path.Compose(inner));
}

/// Whether the file parts of two full names are one file, through links too.
bool IsOneFile(const CFMPath& first, const CFMPath& second) {
    std::error_code missing;
    return std::filesystem::equivalent(first.FilePart(), second.FilePart(), missing);
}

}  // namespace

std::string FoldElementNames(std::string name) {
    const bool isMarked = name.starts_with(kStorageSeparator) && name.find(kFolderSeparator) == 1;
    // In "|/D/F|S" the first "|" is only a mark, so folding starts at the second and gives
    // "|/D/F|s". A plain name has no other "|": start is then npos and nothing changes.
    const size_t start = name.starts_with(kMemoryPrefix) ? 0 : name.find(kStorageSeparator, isMarked ? 1 : 0);
    for (size_t i = start; i < name.size(); ++i) name[i] = ToAsciiLower(name[i]);
    return name;
}

std::string CanonicalName(std::string_view name) {
    const CFMPath path(CFMPath(name).GetFullName());
    if (path.FilePart().empty()) return FoldElementNames(path.m_Path);

    std::error_code error;
    std::string file = std::filesystem::weakly_canonical(path.FilePart(), error);
    if (error) file = path.FilePart();
    if (path.m_Flags == kPlainStorage && !file.ends_with(kFolderSeparator)) file += kFolderSeparator;
    return file + InnerName(path);
}

bool OverlapsStream(std::string_view first, std::string_view second) {
    // Also covers memory files and files that do not exist yet, for which IsOneFile says no.
    if (CanonicalName(first) == CanonicalName(second)) return true;
    const CFMPath a(first);
    const CFMPath b(second);
    if (!IsOneFile(a, b)) return false;
    // A plain name is the whole file, so "f" overlaps "f|s", while "f|s" and "f|t" do not overlap.
    return a.BackEnd() == FM_TYPE_PLAIN || b.BackEnd() == FM_TYPE_PLAIN || InnerName(a) == InnerName(b);
}

bool InOneCompoundFile(std::string_view first, std::string_view second) {
    const CFMPath a(first);
    const CFMPath b(second);
    return a.BackEnd() == FM_TYPE_COMPOUND && b.BackEnd() == FM_TYPE_COMPOUND && IsOneFile(a, b);
}

}  // namespace tav
