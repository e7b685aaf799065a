// The bitmap lock, and the list that tells which images have lain idle longest.
#include "image/page/image_support.h"
#include "platform/fault_guard.h"
#include "platform/section_lock.h"

using namespace tav;

namespace {

/// So many of the most recently used idle images stay unpacked.
constexpr int kImagesKeptPlain = 10;

}  // namespace

// Head of a doubly linked list that holds just the images with automatic compression on, the most
// recently locked first.
CImage* CImage::m_pMRU = nullptr;
int CImage::m_nImage = 0;

BYTE* CImage::LockBitmap() {
    BYTE* bits = nullptr;
    {
        const SectionLock lock(TAV_SECTION_BITMAPS);
        if (!Decompress()) return nullptr;
        bits = bitmap_.bits;
        if (!bits) return FailWithNull(TAV_ERR_IMG_NO_BITMAP);
        // Raised before CompressAll runs below, so that this image does not count as idle and the
        // returned address stays good until UnlockBitmap.
        ++lockCount_;
        SetMRU();
    }
    if (autoCompress_) CompressAll();
    return bits;
}

int CImage::UnlockBitmap() {
    const SectionLock lock(TAV_SECTION_BITMAPS);
    return lockCount_ > 0 ? --lockCount_ : 0;
}

int CImage::GetLockCounter() const {
    const SectionLock lock(TAV_SECTION_BITMAPS);
    return lockCount_;
}

int CImage::IsCompressed() const {
    const SectionLock lock(TAV_SECTION_BITMAPS);
    return bitmap_.packed;
}

int CImage::GetComprMode() const { return IsCompressed(); }

BYTE* CImage::GetBitmapAddress() const {
    const SectionLock lock(TAV_SECTION_BITMAPS);
    // With automatic compression, locking another image may pack this one, so its address is given
    // out only under a lock. Otherwise it is enough that the bitmap is plain now.
    const bool pinned = autoCompress_ ? lockCount_ > 0 : !bitmap_.packed;
    return pinned ? bitmap_.bits : FailWithNull(TAV_ERR_IMG_LOCKED);
}

BYTE* CImage::GetLineAddress(int y) const {
    const SectionLock lock(TAV_SECTION_BITMAPS);
    // Checked before the packed state, so an unlocked image on the list reports a missing lock
    // even if it is plain.
    if (autoCompress_ && lockCount_ == 0) return FailWithNull(TAV_ERR_IMG_LOCKED);
    if (bitmap_.packed) return FailWithNull(TAV_ERR_IMG_PACKED);
    if (!bitmap_.bits) return FailWithNull(TAV_ERR_IMG_NO_BITMAP);
    if (y < 0 || y >= Height()) return FailWithNull(TAV_ERR_ARGUMENT);
    const std::ptrdiff_t line = GetFormat() & IMAGE_BOTTOM_UP ? Height() - 1 - y : y;
    return bitmap_.bits + line * LineSize();
}

int CImage::CompressAll() {
    const SectionLock lock(TAV_SECTION_BITMAPS);
    int idleImages = 0;
    for (CImage* image = m_pMRU; image; image = image->lessRecent_) {
        const bool idle = image->lockCount_ == 0 && image->openStreams_ == 0 && image->bitmap_.bits;
        // Images that are locked, being streamed or empty do not use up any of the ten places.
        // With 13 idle images, the three least recent are handed to Compress.
        if (!idle || ++idleImages <= kImagesKeptPlain) continue;
        // Packing only saves memory: a fault in another image is no concern of the caller's.
        if (!RunsWithoutFault([image] { image->Compress(); })) break;
    }
    return 1;
}

int CImage::SetMRU() {
    const SectionLock lock(TAV_SECTION_BITMAPS);
    // The test of `autoCompress_` also guards Unlink, which must not run for an image outside the
    // list.
    if (autoCompress_ && m_pMRU != this) {
        Unlink();
        LinkAsMostRecent();
    }
    return 1;
}

int CImage::SetAutoCompress(int on) {
    // Setting the same state again must not link an image twice or unlink it twice.
    if (autoCompress_ == (on != 0)) return 1;
    const SectionLock lock(TAV_SECTION_BITMAPS);
    // Bits that the image does not own are refused, as Compress would leave them plain anyway.
    if (on && !bitmap_.owned) return SetImgErrorCode(TAV_ERR_IMG_LOCKED);
    on ? LinkAsMostRecent() : Unlink();
    autoCompress_ = on;
    return 1;
}

// The image must not be on the list yet.
void CImage::LinkAsMostRecent() {
    moreRecent_ = nullptr;
    lessRecent_ = m_pMRU;
    if (m_pMRU) m_pMRU->moreRecent_ = this;
    m_pMRU = this;
    ++m_nImage;
}

// Only for a linked image: one without a more recent neighbour is taken for the head, and `m_pMRU`
// would be overwritten with its empty link.
void CImage::Unlink() {
    (moreRecent_ ? moreRecent_->lessRecent_ : m_pMRU) = lessRecent_;
    if (lessRecent_) lessRecent_->moreRecent_ = moreRecent_;
    moreRecent_ = lessRecent_ = nullptr;
    --m_nImage;
}
