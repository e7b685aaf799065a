/*
 * Joins, splits and resolves path names as text and hands the results back in buffers the caller
 * owns. The public functions run inside RaisingFailures and leave most of the work to the helpers
 * above them, whose strings are then fitted into the buffer by CopyWholeCharacters. A relative
 * path is made by comparing the full normalized names of both ends, and resolving one goes the
 * other way, from the parts of the base. Nothing is kept between calls.
 */
#include <algorithm>
#include <initializer_list>
#include <tav/fm_throwing.hpp>

#include "filemanager/interface/element.h"
#include "filemanager/paths/identity.h"
#include "filemanager/paths/temp_name.h"
#include "platform/text.h"

using namespace tav;

namespace {

constexpr size_t kAllParts = 7;
constexpr size_t kMainParts = 3;
constexpr char kFullPathOrigin[] = "CFMStream::GetFullPathFromRelative";
constexpr char kFullPathBufferOrigin[] = "CFMStreamExcp::GetFullPathFromRelative";

// Parts are joined as they stand, with no separator put between them, so they must bring their
// own. A null array gives an empty path.
std::string Join(const char* const* parts, size_t count) {
    std::string path;
    for (size_t i = 0; parts && i < count; ++i) path += TextOrEmpty(parts[i]);
    return path;
}

// Both arrays are walked in step with the texts, so they need at least as many entries as there
// are texts. If either array is null, no part is written.
void Distribute(std::initializer_list<std::string_view> texts, char* const* parts, const int* sizes) {
    if (!parts || !sizes) return;
    for (const std::string_view text : texts) CopyWholeCharacters(*parts++, *sizes++, text);
}

std::string NormalizedFullName(const CFMPath& path) { return CFMPath(path.GetFullName()).GetNormalizedName(); }

// Names are compared folded, but the result keeps the target's own spelling. From "c:/a/b/" to
// "c:/a/d/f.txt" the common text is "c:/a/", the remaining "b/" holds one separator and gives
// "../", and the result is "../d/f.txt".
std::string RelativePath(const CFMPath& base, const CFMPath& target) {
    const std::string from = FoldElementNames(NormalizedFullName(base));
    const std::string to = NormalizedFullName(target);
    const std::string foldedTo = FoldElementNames(to);
    if (from == foldedTo) return {};
    const std::string_view common(from.begin(), std::ranges::mismatch(from, foldedTo).in1);
    // With no common start, as between two drives, no relative way exists and the full target is
    // returned.
    if (common.empty()) return to;

    // Cutting after the last common separator keeps a partly equal name whole: "ab" and "ac" share
    // a letter but no element. Without a separator, npos + 1 wraps to 0 and the whole name counts.
    // The position is found in folded text and used on `to`, so folding must not change lengths.
    const size_t cut = common.find_last_of(kSeparators) + 1;
    const char separator = base.BackEnd() == FM_TYPE_COMPOUND ? kStorageSeparator : kFolderSeparator;
    std::string relative;
    for (const char character : std::string_view(from).substr(cut)) {
        if (kSeparators.find(character) != std::string_view::npos) relative.append("..") += separator;
    }
    return relative + to.substr(cut);
}

/// Follows `relative` from a storage of a compound file, where "/" stands for "|". When it climbs out of the file and
/// goes on to another compound file, the way there keeps its folders.
std::string BelowCompoundStorage(const CFMPath& base, PathParts storage, std::string relative) {
    // Each leading ".." takes one part off the storage. The climb stops at the drive, and what is
    // left of the ".." steps stays in the text.
    while (!storage.empty() && storage.back().m_Kind != CFMPathNode::Kind::Drive &&
           (relative.starts_with("..|") || relative.starts_with("../"))) {
        // The size of the literal counts its terminating zero, so this erases three characters.
        relative.erase(0, std::size("..|") - 1);
        storage = storage.first(storage.size() - 1);
    }
    // No file part left means that the climb went out of the compound file. Then
    // "dir/new.stg|sub/x" becomes "dir/new.stg|sub|x": the folders before the first "|" stay, and
    // without a "|" nothing is replaced.
    const bool leftFile = std::ranges::count(storage, CFMPathNode::Kind::File, &CFMPathNode::m_Kind) == 0;
    const size_t innerStart = leftFile ? std::min(relative.find(kStorageSeparator), relative.size()) : 0;
    std::replace(relative.begin() + innerStart, relative.end(), kFolderSeparator, kStorageSeparator);
    return base.Compose(storage) + relative;
}

// An empty `relative` gives the base path and an absolute one is returned, both without being
// normalized. A stream as base counts from the storage that holds it.
std::string ResolvedPath(const CFMPath& base, std::string relative) {
    if (relative.empty()) return base.m_Path;
    if (CFMPath(relative).IsAbsolute()) return relative;
    const PathParts storage = base.IsStream() ? base.ParentParts() : base.Parts();
    if (base.BackEnd() == FM_TYPE_COMPOUND) {
        return CFMPath(BelowCompoundStorage(base, storage, std::move(relative))).GetNormalizedName();
    }
    if (base.BackEnd() == FM_TYPE_PLAIN) std::ranges::replace(relative, kStorageSeparator, kFolderSeparator);
    return CFMPath(base.Compose(storage) + relative).GetNormalizedName();
}

}  // namespace

void CFMPathUtilities::MakePath(char* buffer, int size, const char* const parts[7]) {
    RaisingFailures(nullptr, "CFMStream::MakePath", [&] { CopyWholeCharacters(buffer, size, Join(parts, kAllParts)); });
}

void CFMPathUtilities::SplitPath(const char* path, char* const parts[7], const int sizes[7]) {
    RaisingFailures(nullptr, "CFMStream::SplitPath", [&] {
        const CFMPath split(TextOrEmpty(path));
        Distribute({"", split.m_Dir, split.m_FileName, split.m_FileExt, split.m_StoragePath, split.m_StreamName,
                    split.m_StreamExt},
                   parts, sizes);
    });
}

void CFMPathUtilities::MakePathFrom3(char* buffer, int size, const char* const parts[3]) {
    RaisingFailures(nullptr, "CFMStream::MakePathFrom3", [&] {
        RequireBuffer(buffer, size, nullptr, "CFMStreamExcp::MakePathFrom3");
        CopyWholeCharacters(buffer, size, Join(parts, kMainParts));
    });
}

// A plain path gives folder, name and extension. For other back ends the file and the storages
// inside it go together into the first part, so that the stream name and its extension keep the
// last two.
void CFMPathUtilities::SplitPathInto3(const char* path, char* const parts[3], const int sizes[3]) {
    RaisingFailures(nullptr, "CFMStream::SplitPathInto3", [&] {
        const CFMPath split(TextOrEmpty(path));
        if (split.BackEnd() == FM_TYPE_PLAIN) {
            Distribute({split.m_Dir, split.m_FileName, split.m_FileExt}, parts, sizes);
        } else {
            // The joined string is a temporary that lives until this call ends, which is long
            // enough for the view Distribute gets.
            Distribute({split.FilePart() + split.m_StoragePath, split.m_StreamName, split.m_StreamExt}, parts, sizes);
        }
    });
}

void CFMPathUtilities::GetRelativePath(const char* base, const char* target, char* buffer, int size) {
    RaisingFailures(nullptr, "CFMStream::GetRelativePath", [&] {
        RequireBuffer(buffer, size, nullptr, "CFMStreamExcp::GetRelativePath");
        CopyWholeCharacters(buffer, size, RelativePath(CFMPath(TextOrEmpty(base)), CFMPath(TextOrEmpty(target))));
    });
}

void CFMPathUtilities::GetFullPathFromRelative(const char* base, const char* relative, char* buffer, int size) {
    RaisingFailures(nullptr, kFullPathOrigin, [&] {
        RequireBuffer(buffer, size, nullptr, kFullPathBufferOrigin);
        CopyWholeCharacters(buffer, size, ResolvedPath(CFMPath(TextOrEmpty(base)), NameFrom(relative)));
    });
}

// With no base given, the path is completed by GetFullName alone.
void CFMPathUtilities::GetFullPathFromRelative(const char* path, char* buffer, int size) {
    RaisingFailures(nullptr, kFullPathOrigin, [&] {
        RequireBuffer(buffer, size, nullptr, kFullPathBufferOrigin);
        CopyWholeCharacters(buffer, size, CFMPath(TextOrEmpty(path)).GetFullName());
    });
}

void CFMPathUtilities::GetTempStreamName(char* buffer, int size) {
    RaisingFailures(nullptr, "CFMStream::GetTempStreamName", [&] {
        RequireBuffer(buffer, size, nullptr, "CFMStreamExcp::GetTempStreamName");
        CopyWholeCharacters(buffer, size, GenTempFileName("Temp", nullptr, "CFMStorageExcp::GetTempStreamName"));
    });
}
