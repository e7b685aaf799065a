#include "imagefile/tiff/page_chain.h"

#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <unordered_map>

#include "imagefile/tiff/tiff_tags.h"
#include "platform/byte_order.h"

namespace tav::tiff {
namespace {

/// What tells a file on disk from itself at another time, and from every other file. The change time moves with every
/// write, also one that keeps the size and sets the modification time back, and no call can set it.
struct FileState {
    dev_t device;
    ino_t inode;
    off_t size;
    timespec changed;

    bool IsOf(const FileState& other) const { return device == other.device && inode == other.inode; }
    bool operator==(const FileState& other) const {
        return IsOf(other) && size == other.size && changed.tv_sec == other.changed.tv_sec &&
               changed.tv_nsec == other.changed.tv_nsec;
    }
};

/// The state of the file that the handle reads, whatever its name leads to now. Empty for a file in memory, a stream
/// of the file-manager module and anything but a regular file.
std::optional<FileState> StateOf(const FileHandle& file) {
    const int descriptor = file.DiskDescriptor();
    struct stat status;
    if (descriptor < 0 || ::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    return FileState{status.st_dev, status.st_ino, status.st_size, status.st_ctim};
}

/// A file changed shortly before a walk may change again with the same change time, so its chain is not kept. File
/// systems that keep whole seconds or two take the time in those steps; the others take it from a clock that lags by
/// up to a tick.
constexpr int64_t kCoarseSettledNanoseconds = 3'000'000'000;
constexpr int64_t kFineSettledNanoseconds = 50'000'000;

bool HasSettled(const FileState& state, const timespec& walkStart) {
    const auto nanoseconds = [](const timespec& time) { return time.tv_sec * int64_t{1'000'000'000} + time.tv_nsec; };
    const bool keepsFractions = state.changed.tv_nsec != 0;
    const int64_t settled = keepsFractions ? kFineSettledNanoseconds : kCoarseSettledNanoseconds;
    return nanoseconds(walkStart) - nanoseconds(state.changed) > settled;
}

struct KnownChain {
    FileState state;
    std::shared_ptr<const PageChain::Found> found;
};

/// The chains that this thread has walked last, newest first.
constexpr size_t kKnownChains = 4;
thread_local std::vector<KnownChain> knownChains;

void Forget(const FileState& file) {
    std::erase_if(knownChains, [&](const KnownChain& known) { return known.state.IsOf(file); });
}

/// Before a write: the chain kept for the file would no longer be its own.
void Forget(const FileHandle& file) {
    if (const std::optional<FileState> state = StateOf(file)) Forget(*state);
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
    Forget(file_);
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

tagTAVERR PageChain::Walk(int lastPage) {
    // Taken before the file is looked at, so that any write after it shows in the change time.
    timespec walkStart{};
    ::clock_gettime(CLOCK_REALTIME, &walkStart);
    const std::optional<FileState> state = StateOf(file_);
    const auto known = state ? std::ranges::find(knownChains, *state, &KnownChain::state) : knownChains.end();
    if (known != knownChains.end()) {
        found_ = known->found;
        order_ = found_->order;
        std::rotate(knownChains.begin(), known, known + 1);
    } else if (state && HasSettled(*state, walkStart)) {
        found_ = std::make_shared<const Found>(WalkFromHeader(kToTheEnd));
        Forget(*state);
        knownChains.insert(knownChains.begin(), {*state, found_});
        if (knownChains.size() > kKnownChains) knownChains.pop_back();
    } else {
        found_ = std::make_shared<const Found>(WalkFromHeader(lastPage));
    }
    // A failure beyond the pages asked for is none of this walk's.
    return found_->inHeader || PageCount() <= lastPage ? found_->failure : TAV_OK;
}

tagTAVERR PageChain::WriteHeader() {
    Forget(file_);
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
