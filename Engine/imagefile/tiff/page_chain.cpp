#include "imagefile/tiff/page_chain.h"

#include <sys/stat.h>

#include <algorithm>
#include <unordered_map>

#include "imagefile/tiff/tiff_tags.h"
#include "platform/byte_order.h"

namespace tav::tiff {
namespace {

/// What tells a file on disk from itself at another time.
struct FileState {
    std::string path;
    dev_t device;
    ino_t inode;
    off_t size;
    int64_t modifiedSeconds;
    int64_t modifiedNanoseconds;

    bool operator==(const FileState&) const = default;
};

std::optional<FileState> StateOf(FileHandle& file) {
    const std::string& path = file.Path();
    struct stat status;
    if (path.empty() || IsMemoryPath(path.c_str()) || ::stat(path.c_str(), &status) != 0) return std::nullopt;
    // Another file may have taken the name since it was opened.
    if (status.st_size != file.Size()) return std::nullopt;
    return FileState{path, status.st_dev, status.st_ino, status.st_size, status.st_mtim.tv_sec, status.st_mtim.tv_nsec};
}

struct KnownChain {
    FileState state;
    std::shared_ptr<const PageChain::Found> found;
};

/// The chains that this thread has walked last, newest first.
constexpr size_t kKnownChains = 4;
thread_local std::vector<KnownChain> knownChains;

void Forget(const std::string& path) {
    std::erase_if(knownChains, [&](const KnownChain& known) { return known.state.path == path; });
}

}  // namespace

std::optional<std::endian> ByteOrderOf(std::span<const uint8_t> header) {
    if (header.size() < PageChain::kFirstLink || header[0] != header[1]) return std::nullopt;
    if (header[0] == 'I' && LoadLittle<uint16_t>(&header[2]) == kVersion) return std::endian::little;
    if (header[0] == 'M' && LoadBig<uint16_t>(&header[2]) == kVersion) return std::endian::big;
    return std::nullopt;
}

std::optional<uint32_t> PageChain::ReadLink(int64_t position) {
    uint8_t link[4];
    if (!file_.ReadAt(position, link, sizeof link)) return std::nullopt;
    return ByteReader(link, order_).Read<uint32_t>();
}

bool PageChain::WriteLink(int64_t position, int64_t target) {
    Forget(file_.Path());
    ByteWriter link(order_);
    link.Write<uint32_t>(target);
    return file_.WriteAt(position, link.Bytes().data(), link.Size());
}

PageChain::Found PageChain::WalkFromHeader(int lastPage) {
    Found found;
    uint8_t header[kFirstLink];
    if (!file_.ReadAt(0, header, sizeof header)) found.failure = TAV_ERR_IMF_READ;
    if (found.failure || !ByteOrderOf(header)) {
        found.failure = found.failure ? found.failure : TAV_ERR_IMF_FORMAT;
        found.inHeader = true;
        return found;
    }
    order_ = found.order = *ByteOrderOf(header);

    std::unordered_map<uint32_t, int> pageAt;
    while (static_cast<int>(found.directories.size()) <= lastPage) {
        const std::optional<uint32_t> offset = ReadLink(found.links.back());
        if (offset == 0u) break;
        const int page = static_cast<int>(found.directories.size());
        if (offset) {
            if (const auto earlier = pageAt.find(*offset); earlier != pageAt.end()) found.loopsBackTo = earlier->second;
        }
        if (!offset || found.loopsBackTo) {
            found.brokeAtLink = page > 0;
            found.failure = TAV_ERR_IMF_READ;
            break;
        }
        uint8_t count[2];
        if (!file_.ReadAt(*offset, count, sizeof count)) {
            found.failure = TAV_ERR_IMF_READ;
            break;
        }
        const int64_t entries = ByteReader(count, found.order).Read<uint16_t>();
        pageAt.emplace(*offset, page);
        found.directories.push_back(*offset);
        found.links.push_back(*offset + sizeof count + entries * kEntrySize);
    }
    return found;
}

bool PageChain::StillLinks(const Found& found, int page) {
    if (found.order != order_) return false;
    const int pages = static_cast<int>(found.directories.size());
    // A page before the first, which the caller refuses afterwards, is checked as the first.
    const int checked = std::clamp(page, 0, std::max(pages - 1, 0));
    if (pages > 0 && ReadLink(found.links[checked]) != found.directories[checked]) return false;
    // The end of the chain, where the file has pages and the walk found the end.
    return found.failure != TAV_OK || ReadLink(found.links.back()) == 0u;
}

tagTAVERR PageChain::Walk(int lastPage) {
    const std::optional<FileState> state = StateOf(file_);
    if (!state) {
        found_ = std::make_shared<const Found>(WalkFromHeader(lastPage));
        return found_->failure;
    }
    const auto known = std::ranges::find(knownChains, *state, &KnownChain::state);
    uint8_t header[kFirstLink];
    const bool sameHeader = file_.ReadAt(0, header, sizeof header) && ByteOrderOf(header);
    if (sameHeader) order_ = *ByteOrderOf(header);
    if (known != knownChains.end() && sameHeader && StillLinks(*known->found, lastPage)) {
        found_ = known->found;
        std::rotate(knownChains.begin(), known, known + 1);
    } else {
        found_ = std::make_shared<const Found>(WalkFromHeader(kToTheEnd));
        Forget(state->path);
        knownChains.insert(knownChains.begin(), {*state, found_});
        if (knownChains.size() > kKnownChains) knownChains.pop_back();
    }
    // A failure beyond the pages asked for is none of this walk's.
    return found_->inHeader || PageCount() <= lastPage ? found_->failure : TAV_OK;
}

tagTAVERR PageChain::WriteHeader() {
    Forget(file_.Path());
    found_ = std::make_shared<const Found>();
    order_ = std::endian::little;
    const uint8_t header[kHeaderSize] = {'I', 'I', kVersion};
    return file_.WriteAt(0, header, sizeof header) ? TAV_OK : TAV_ERR_IMF_WRITE;
}

tagTAVERR PageChain::Append(int64_t directoryOffset) {
    return WriteLink(found_->links.back(), directoryOffset) ? TAV_OK : TAV_ERR_IMF_WRITE;
}

tagTAVERR PageChain::Remove(int page) {
    if (!HasPage(page)) return TAV_ERR_IMF_FORMAT;
    const std::optional<uint32_t> next = ReadLink(found_->links[page + 1]);
    if (!next) return TAV_ERR_IMF_READ;
    return WriteLink(found_->links[page], *next) ? TAV_OK : TAV_ERR_IMF_WRITE;
}

tagTAVERR PageChain::MoveLastTo(int position) {
    const int last = PageCount() - 1;
    if (position < 0 || position >= last) return TAV_OK;
    const std::vector<int64_t>& links = found_->links;
    // In this order the chain is never a loop, whichever write fails.
    const bool moved = WriteLink(links[last], 0) && WriteLink(links[last + 1], DirectoryOffset(position)) &&
                       WriteLink(links[position], DirectoryOffset(last));
    // Whichever step fails, a move answers the one failure that its callers know.
    return moved ? TAV_OK : TAV_ERR_IMF_READ;
}

}  // namespace tav::tiff
