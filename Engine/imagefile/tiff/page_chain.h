// The pages of a TIFF file: a chain of directories. The header holds the link to the first, each directory the link
// to the next, and the last link is 0. Pages are added, removed and moved by writing links alone.
#pragma once

#include <bit>
#include <climits>
#include <cstring>
#include <memory>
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
    /// Where the header holds the link to the first page.
    static constexpr int64_t kFirstLink = 4;

    explicit PageChain(FileHandle& file) : file_(file) {}

    /// Finds the pages up to `lastPage`. TAV_ERR_IMF_FORMAT when the file is not TIFF, TAV_ERR_IMF_READ when the chain
    /// cannot be followed. The chain of a file whose bytes have a stamp is walked once for as long as they stay as they
    /// were, however the file is opened, so that reading its pages one call after another costs no more than their
    /// number; any other file is walked from its header to the page. A kept chain is held against the bytes that the
    /// answer rests on before it serves, since a file written through a shared mapping, or one in memory, may change
    /// under the same stamp.
    tagTAVERR Walk(int lastPage = kToTheEnd);
    /// Whether the last walk failed after a page, at a link that cannot be read or that leads back into the chain.
    bool BrokeAtLink() const { return found_->brokeAtLink; }
    /// The page to which the link after the last page leads back, when that is why the walk failed.
    std::optional<int> LoopsBackTo() const { return found_->loopsBackTo; }

    std::endian ByteOrder() const { return order_; }
    int PageCount() const { return static_cast<int>(found_->directories.size()); }
    bool HasPage(int page) const { return page >= 0 && page < PageCount(); }
    int64_t DirectoryOffset(int page) const { return found_->directories[page]; }

    /// Gives an empty file a little-endian header without pages.
    tagTAVERR WriteHeader();

    // One of these may follow a walk: Remove one that reached the page, the others one to the end.
    tagTAVERR Append(int64_t directoryOffset);
    tagTAVERR Remove(int page);
    /// Does nothing when `position` is the last page or no page.
    tagTAVERR MoveLastTo(int position);

    /// What a walk found. It is shared with the walks of the same file that come after it.
    struct Found {
        std::endian order = std::endian::little;
        std::vector<int64_t> directories;
        /// The position of the link to each page, and of the one after the last.
        std::vector<int64_t> links{kFirstLink};
        /// Why the walk ended before a link of 0.
        tagTAVERR failure = TAV_OK;
        bool inHeader = false;  ///< The file has no header of TIFF.
        bool brokeAtLink = false;
        std::optional<int> loopsBackTo;
    };

    /// Two or four bytes that a walk has read.
    struct Piece {
        /// The bytes as one number, to be held against others cheaply.
        static uint32_t BytesAt(const uint8_t* bytes, uint8_t size) {
            uint32_t value = 0;
            if (size == 4) std::memcpy(&value, bytes, 4);
            if (size == 2) std::memcpy(&value, bytes, 2);
            return value;
        }
        int64_t offset;
        uint32_t bytes;
        uint8_t size;
    };

private:
    /// Two or four bytes, which a walk that is to be kept writes down.
    bool ReadAt(int64_t position, uint8_t* bytes, uint8_t size);
    std::optional<uint32_t> ReadLink(int64_t position);
    bool WriteLink(int64_t position, int64_t target);
    /// Walks from the header, and with `lastPage` kToTheEnd to the end of the chain or the failure.
    Found WalkFromHeader(int lastPage);

    FileHandle& file_;
    std::endian order_ = std::endian::little;
    std::shared_ptr<const Found> found_ = std::make_shared<const Found>();
    std::vector<Piece>* pieces_ = nullptr;
};

}  // namespace tav::tiff
