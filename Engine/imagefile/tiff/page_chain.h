// The pages of a TIFF file: a chain of directories. The header holds the link to the first, each directory the link
// to the next, and the last link is 0. Pages are added, removed and moved by writing links alone.
#pragma once

#include <bit>
#include <climits>
#include <optional>
#include <span>
#include <vector>

#include "imagefile/base/file_handle.h"

namespace tav::tiff {

/// Empty when the bytes do not begin a TIFF file.
std::optional<std::endian> ByteOrderOf(std::span<const uint8_t> header);

class PageChain {
public:
    static constexpr int kToTheEnd = INT_MAX;

    explicit PageChain(FileHandle& file) : file_(file) {}

    /// Finds the pages up to `lastPage`. TAV_ERR_IMF_FORMAT when the file is not TIFF, TAV_ERR_IMF_READ when the chain
    /// cannot be followed.
    tagTAVERR Walk(int lastPage = kToTheEnd);
    /// Whether the last walk failed after a page, at a link that cannot be read or that leads back into the chain.
    bool BrokeAtLink() const { return brokeAtLink_; }

    std::endian ByteOrder() const { return order_; }
    int PageCount() const { return static_cast<int>(directories_.size()); }
    bool HasPage(int page) const { return page >= 0 && page < PageCount(); }
    int64_t DirectoryOffset(int page) const { return directories_[page]; }

    /// Gives an empty file a little-endian header without pages.
    tagTAVERR WriteHeader();

    // One of these may follow a walk: Remove one that reached the page, the others one to the end.
    tagTAVERR Append(int64_t directoryOffset);
    tagTAVERR Remove(int page);
    /// Does nothing when `position` is the last page or no page.
    tagTAVERR MoveLastTo(int position);

private:
    std::optional<uint32_t> ReadLink(int64_t position);
    bool WriteLink(int64_t position, int64_t target);

    FileHandle& file_;
    std::endian order_ = std::endian::little;
    std::vector<int64_t> directories_;
    std::vector<int64_t> links_;  ///< The position of the link to each page, and of the link after the last.
    bool brokeAtLink_ = false;
};

}  // namespace tav::tiff
