#include "imagefile/tiff/page_chain.h"

#include <unordered_set>

#include "imagefile/tiff/tiff_tags.h"
#include "platform/byte_order.h"

namespace tav::tiff {
namespace {

constexpr int64_t kFirstLink = 4;

}  // namespace

std::optional<std::endian> ByteOrderOf(std::span<const uint8_t> header) {
    if (header.size() < kFirstLink || header[0] != header[1]) return std::nullopt;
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
    ByteWriter link(order_);
    link.Write<uint32_t>(target);
    return file_.WriteAt(position, link.Bytes().data(), link.Size());
}

tagTAVERR PageChain::Walk(int lastPage) {
    directories_.clear();
    links_ = {kFirstLink};
    brokeAtLink_ = false;
    uint8_t header[kFirstLink];
    if (!file_.ReadAt(0, header, sizeof header)) return TAV_ERR_IMF_READ;
    if (!ByteOrderOf(header)) return TAV_ERR_IMF_FORMAT;
    order_ = *ByteOrderOf(header);

    std::unordered_set<uint32_t> visited;
    while (PageCount() <= lastPage) {
        const std::optional<uint32_t> offset = ReadLink(links_.back());
        if (offset == 0u) break;
        if (!offset || !visited.insert(*offset).second) {
            brokeAtLink_ = !directories_.empty();
            return TAV_ERR_IMF_READ;
        }
        uint8_t count[2];
        if (!file_.ReadAt(*offset, count, sizeof count)) return TAV_ERR_IMF_READ;
        const int64_t entries = ByteReader(count, order_).Read<uint16_t>();
        directories_.push_back(*offset);
        links_.push_back(*offset + sizeof count + entries * kEntrySize);
    }
    return TAV_OK;
}

tagTAVERR PageChain::WriteHeader() {
    order_ = std::endian::little;
    directories_.clear();
    links_ = {kFirstLink};
    const uint8_t header[kHeaderSize] = {'I', 'I', kVersion};
    return file_.WriteAt(0, header, sizeof header) ? TAV_OK : TAV_ERR_IMF_WRITE;
}

tagTAVERR PageChain::Append(int64_t directoryOffset) {
    return WriteLink(links_.back(), directoryOffset) ? TAV_OK : TAV_ERR_IMF_WRITE;
}

tagTAVERR PageChain::Remove(int page) {
    if (!HasPage(page)) return TAV_ERR_IMF_FORMAT;
    const std::optional<uint32_t> next = ReadLink(links_[page + 1]);
    if (!next) return TAV_ERR_IMF_READ;
    return WriteLink(links_[page], *next) ? TAV_OK : TAV_ERR_IMF_WRITE;
}

tagTAVERR PageChain::MoveLastTo(int position) {
    const int last = PageCount() - 1;
    if (position < 0 || position >= last) return TAV_OK;
    // In this order the chain is never a loop, whichever write fails.
    const bool moved = WriteLink(links_[last], 0) && WriteLink(links_[last + 1], directories_[position]) &&
                       WriteLink(links_[position], directories_[last]);
    return moved ? TAV_OK : TAV_ERR_IMF_WRITE;
}

}  // namespace tav::tiff
