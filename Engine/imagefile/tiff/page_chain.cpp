#include "imagefile/tiff/page_chain.h"

#include <algorithm>
#include <unordered_map>

#include "imagefile/tiff/tiff_tags.h"
#include "platform/byte_order.h"

namespace tav::tiff {
namespace {

struct KnownChain {
    FileStamp stamp;
    std::shared_ptr<const PageChain::Found> found;
    /// What the walk read, in its order: the header, the link to the first page, and then each page's count of
    /// entries and the link after it.
    std::vector<PageChain::Piece> pieces;

    /// Whether a walk from the header would still find what this one found. A stamp does not see every change: after
    /// the first write through a shared mapping, later ones leave the change time as it was, and a file in memory
    /// changes without a trace. So the pieces that the answer rests on most are read again and held against what the
    /// walk read: the header with the first page's pieces, those of the page asked for, and those where the chain
    /// ends. That is a few reads, where holding every piece would cost as much as walking again, and a client that asks
    /// for the count before each page would pay the length of the chain at every page. In memory, where that costs
    /// little, all pieces are held in their order up to the first that differs, and no byte is looked at that a walk
    /// would not read.
    bool StillHolds(FileHandle& file, int lastPage) const {
        const auto holds = [&](const PageChain::Piece& piece) {
            if (stamp.memory) return piece.bytes == PageChain::Piece::BytesAt(stamp.memory + piece.offset, piece.size);
            uint8_t bytes[sizeof piece.bytes];
            return file.ReadAt(piece.offset, bytes, piece.size) &&
                   piece.bytes == PageChain::Piece::BytesAt(bytes, piece.size);
        };
        if (stamp.memory) return std::ranges::all_of(pieces, holds);
        const auto pageHolds = [&](int page) { return std::ranges::all_of(PiecesOfPage(page), holds); };
        const bool headerHolds = pieces.empty() || holds(pieces.front());
        return headerHolds && pageHolds(0) && pageHolds(lastPage) && pageHolds(PageChain::kToTheEnd);
    }

    /// The link to a page, its count of entries and the link after it; for a page beyond the chain, the last pieces
    /// that the walk read, where it ended.
    std::span<const PageChain::Piece> PiecesOfPage(int page) const {
        constexpr size_t kPiecesOfAPage = 3;
        const size_t linkToPage = 1 + 2 * std::min<size_t>(std::max(page, 0), found->directories.size());
        const size_t first = std::min(linkToPage, pieces.size() - std::min(pieces.size(), kPiecesOfAPage));
        return std::span(pieces).subspan(first, std::min(kPiecesOfAPage, pieces.size() - first));
    }
};

/// The chains that this thread has walked last, newest first.
constexpr size_t kKnownChains = 4;
thread_local std::vector<KnownChain> knownChains;

/// The chains of the file's other versions are no longer of use.
void ForgetOtherVersions(const FileStamp& file) {
    std::erase_if(knownChains, [&](const KnownChain& known) { return known.stamp.IsOf(file); });
}

}  // namespace

std::optional<std::endian> ByteOrderOf(std::span<const uint8_t> header) {
    if (header.size() < PageChain::kFirstLink || header[0] != header[1]) return std::nullopt;
    if (header[0] == 'I' && LoadLittle<uint16_t>(&header[2]) == kVersion) return std::endian::little;
    if (header[0] == 'M' && LoadBig<uint16_t>(&header[2]) == kVersion) return std::endian::big;
    return std::nullopt;
}

bool PageChain::ReadAt(int64_t position, uint8_t* bytes, uint8_t size) {
    if (!file_.ReadAt(position, bytes, size)) return false;
    if (pieces_) pieces_->push_back({.offset = position, .bytes = Piece::BytesAt(bytes, size), .size = size});
    return true;
}

std::optional<uint32_t> PageChain::ReadLink(int64_t position) {
    uint8_t link[4];
    if (!ReadAt(position, link, sizeof link)) return std::nullopt;
    return ByteReader(link, order_).Read<uint32_t>();
}

// A write gives a file on disk another stamp, and changes bytes of a file in memory that the walk read, so the chain
// kept for it is not taken again.
bool PageChain::WriteLink(int64_t position, int64_t target) {
    ByteWriter link(order_);
    link.Write<uint32_t>(target);
    return file_.WriteAt(position, link.Bytes().data(), link.Size());
}

PageChain::Found PageChain::WalkFromHeader(int lastPage) {
    Found found;
    uint8_t header[kFirstLink];
    if (!ReadAt(0, header, sizeof header)) found.failure = TAV_ERR_IMF_READ;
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
        if (!ReadAt(*offset, count, sizeof count)) {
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
    FileStamp stamp;
    const bool stamped = file_.Stamp(stamp);
    const auto known = stamped ? std::ranges::find(knownChains, stamp, &KnownChain::stamp) : knownChains.end();
    if (known != knownChains.end() && known->StillHolds(file_, lastPage)) {
        found_ = known->found;
        order_ = found_->order;
        std::rotate(knownChains.begin(), known, known + 1);
    } else if (stamped) {
        std::vector<Piece> pieces;
        pieces_ = &pieces;
        found_ = std::make_shared<const Found>(WalkFromHeader(kToTheEnd));
        pieces_ = nullptr;
        ForgetOtherVersions(stamp);
        knownChains.insert(knownChains.begin(), {stamp, found_, std::move(pieces)});
        if (knownChains.size() > kKnownChains) knownChains.pop_back();
    } else {
        found_ = std::make_shared<const Found>(WalkFromHeader(lastPage));
    }
    // A failure beyond the pages asked for is none of this walk's.
    return found_->inHeader || PageCount() <= lastPage ? found_->failure : TAV_OK;
}

tagTAVERR PageChain::WriteHeader() {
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
