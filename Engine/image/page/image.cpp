// The life of an image: construction, the handle check, its bitmap and the hand-over to another image.
#include <tav/diagnostics.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <typeinfo>
#include <unordered_set>
#include <utility>

#include "image/page/image_support.h"
#include "platform/fault_guard.h"
#include "platform/section_lock.h"
#include "platform/trace.h"

using namespace tav;

namespace {

constexpr int kImageClassVersion = 1000;
constexpr DWORD kWhite = 0xFFFFFF;

/// The addresses of all images, so that a handle can be checked without reading through it.
class LiveImages {
public:
    /// Never destroyed: a client's static images may outlive the library's own statics.
    static LiveImages& Instance() {
        static auto* const instance = new LiveImages;
        return *instance;
    }

    void Add(const CImage* image) {
        const std::lock_guard lock(mutex_);
        images_.insert(image);
    }
    void Remove(const CImage* image) {
        const std::lock_guard lock(mutex_);
        images_.erase(image);
    }
    bool Contains(const CImage* image) {
        const std::lock_guard lock(mutex_);
        // The lock covers the lookup alone; keeping the image alive afterwards is up to the
        // caller.
        return images_.contains(image);
    }

private:
    std::mutex mutex_;
    std::unordered_set<const CImage*> images_;
};

// Initialised at compile time, so images can be made even from the constructors of a client's
// static objects.
constinit std::atomic<CreateImageCallback> createImageCallback = ImageCreateDefault;

/// A host's class answers with code of its own, so that is asked in a guard.
bool DescendsFromImage(const CImage& object) {
    if (typeid(object) == typeid(CImage)) return true;
    const auto walkClassChain = [&] {
        for (int level = 0;; ++level) {
            const char* const name = object.GetClassNameA(level);
            // Names are compared by address, not by text, so a derived class must pass on
            // CImage::kClassName itself further up its chain. A null name ends the walk.
            if (!name || name == CImage::kClassName) return name != nullptr;
        }
    };
    return Guarded(walkClassChain, [] { return false; });
}

bool IsValidDepth(WORD bitsPerPixel) { return bitsPerPixel >= 1 && bitsPerPixel <= 24; }

// An empty size is allowed here, and Create() alone insists on a width. A resolution of zero is
// refused.
bool IsValidGeometry(SIZE size, SIZE dpi, WORD bitsPerPixel) {
    return size.cx >= 0 && size.cy >= 0 && dpi.cx > 0 && dpi.cy > 0 && IsValidDepth(bitsPerPixel);
}

// In a black-and-white image a cleared bit is white; in deeper ones white has all bits set.
DWORD WhiteOfDepth(WORD bitsPerPixel) { return bitsPerPixel == 1 ? 0 : kWhite; }

// Bits may change hands only between images with the same allocator, because the new owner will
// free them.
bool ShareAllocator(const CImage& a, const CImage& b) {
    return std::strcmp(a.GetAllocClassName(), b.GetAllocClassName()) == 0;
}

}  // namespace

const char CImage::kClassName[] = "CImage";

// ---- The class ----

int CImage::Init() {
    createImageCallback = ImageCreateDefault;
    // The loop ends only because switching compression off takes the image at the head out of the
    // list.
    const SectionLock lock(TAV_SECTION_BITMAPS);
    while (m_pMRU) m_pMRU->SetAutoCompress(false);
    return 1;
}

// Deletes the images still in the MRU list, so pointers that clients hold to those are dead
// afterwards. Each destructor has to unlink its image, through SetAutoCompress(false), for the
// loop to end.
int CImage::Quit() {
    Trace("CImage::Quit(): ");
    while (m_pMRU) {
        Trace("HIMG deleted!!\n");
        delete m_pMRU;
    }
    Trace("%s", m_nImage != 0 ? "m_nImage != 0!!\n" : "OK\n");
    return 1;
}

int CImage::GetVersion() { return kImageClassVersion; }

CImage* CImage::CheckHandle(tagTAVIMGSTRUCT* handle) {
    auto* const image = reinterpret_cast<CImage*>(handle);
    // The order matters: a pointer that is not registered is refused before anything is read
    // through it. Null is never registered and fails here too.
    return LiveImages::Instance().Contains(image) && DescendsFromImage(*image) ? image
                                                                               : FailWithNull(TAV_ERR_IMG_HANDLE);
}

void ImageSetCreateImgCallback(CreateImageCallback callback) {
    // Null brings back the default, so ImageNew() can call the stored pointer without a check.
    createImageCallback = callback ? callback : ImageCreateDefault;
}

CreateImageCallback ImageGetCreateImgCallback() { return createImageCallback; }

tagTAVERR ImageCreateDefault(int join, int /*reserved*/, CImage** image) try {
    *image = new CImage(join);
    return TAV_OK;
} catch (const std::bad_alloc&) {
    *image = nullptr;
    return ImgSetErrorReturn(TAV_ERR_MEMORY);
}

CImage* ImageNew(int join) {
    CImage* image = nullptr;
    const tagTAVERR result = ImageGetCreateImgCallback()(join, 0, &image);
    // A failure code from the callback becomes the image error, and whatever it left in `image` is
    // ignored.
    return result == TAV_OK ? image : FailWithNull(result);
}

// ---- Construction ----

CImage::CImage() { LiveImages::Instance().Add(this); }

// The delegated constructor has finished by the time the body runs, so if the body throws, the
// destructor still takes the address off the register.
CImage::CImage(int join) : CImage() {
    if (join) SetAutoCompress(true);
}

// The copy borrows the pixels and is usable only while the owner keeps them. Letters, zones, path
// and PDF data are not copied.
CImage::CImage(const CImage& other) : CImage() {
    const SectionLock lock(TAV_SECTION_BITMAPS);
    bitmap_ = other.bitmap_;
    bitmap_.owned = false;
    bitmap_.format = 0;
    paddingValue_ = other.paddingValue_;
    transparentColor_ = other.transparentColor_;
    pageColor_ = other.pageColor_;
}

CImage::CImage(const tagIMAGE& bitmap) : CImage() { AdoptBitmap(bitmap); }

CImage& CImage::operator=(const CImage& other) {
    // Assignment is a hand-over: in spite of the const, the source gives up its bitmap and page
    // data.
    Attach(const_cast<CImage&>(other));
    return *this;
}

CImage& CImage::operator=(const tagIMAGE& bitmap) {
    Attach(bitmap);
    return *this;
}

CImage::~CImage() {
    // Goes first, so that CheckHandle() refuses the image from here on.
    LiveImages::Instance().Remove(this);
    SetAutoCompress(false);
    // Free() refuses a locked image, so without this the memory of one destroyed while locked
    // would stay behind.
    lockCount_ = 0;
    CImage::Free();
    // A black-and-white image that goes on its own must not leave its gray partner pointing at it.
    if (gray_) gray_->bin_ = nullptr;
}

const char* CImage::GetClassNameA(int level) const { return level == 0 ? kClassName : nullptr; }

const char* CImage::GetAllocClassName() const { return kClassName; }

CImage* CImage::ImageConstructor(int join) const try { return new CImage(join); } catch (const std::bad_alloc&) {
    return nullptr;
}

// ---- The bitmap ----

UINT CImage::CalcLineSize(SIZE size, WORD bitsPerPixel) {
    if (size.cx < 0 || !IsValidDepth(bitsPerPixel)) return 0;
    const int alignment = ImgGetLineAlignment();
    // The alignment counts bits. At 32, a line of 100 black-and-white pixels takes 4 units, or 16
    // bytes. The sum is done in 64 bits, and a line that is too long gives 0.
    const int64_t bytes = (int64_t{size.cx} * bitsPerPixel + alignment - 1) / alignment * (alignment / 8);
    return bytes <= kMaxLineBytes ? bytes : 0;
}

DWORD CImage::CalcBitmapSize(SIZE size, WORD bitsPerPixel) {
    if (size.cy < 0) return 0;
    // Rounded up to 4 bytes: three lines of 6 bytes take 20. The result 0 stands both for an empty
    // image and for one that is too large, so callers have to look at the height as well.
    const int64_t bytes = (int64_t{size.cy} * CalcLineSize(size, bitsPerPixel) + 3) / 4 * 4;
    return bytes <= kMaxBitmapBytes ? bytes : 0;
}

int CImage::IsBitmap() const {
    const SectionLock lock(TAV_SECTION_BITMAPS);
    return bitmap_.bits != nullptr;
}

int CImage::Create(SIZE size, SIZE dpi, WORD bitsPerPixel) {
    // The old contents are gone from here on, even if the new size is then refused.
    if (!Free()) return 0;
    if (!IsValidGeometry(size, dpi, bitsPerPixel) || size.cx == 0) return SetImgErrorCode(TAV_ERR_ARGUMENT);
    const int lineSize = CalcLineSize(size, bitsPerPixel);
    const DWORD bytes = CalcBitmapSize(size, bitsPerPixel);
    // No bytes are fine for a height of zero; such an image is created without any bits.
    if (lineSize == 0 || (bytes == 0 && size.cy != 0)) return SetImgErrorCode(TAV_ERR_MEMORY);
    {
        const SectionLock lock(TAV_SECTION_BITMAPS);
        // Members not named here are reset, which leaves `bits` null as AllocBitmap() requires.
        // That function enters the same section again, so the lock must allow nesting.
        bitmap_ = {.size = size, .dpi = dpi, .lineSize = lineSize, .bitsPerPixel = bitsPerPixel, .format = GetFormat()};
        if (bytes != 0) {
            if (!AllocBitmap(bytes)) return SetImgErrorCode(TAV_ERR_MEMORY);
            // Our own allocator hands out zeros, and without touching every page.
            if (GetAllocClassName() != kClassName) std::memset(bitmap_.bits, 0, bytes);
        }
        openStreams_ = 0;
    }
    paddingValue_ = WhiteOfDepth(bitsPerPixel);
    history_ = {};
    if (autoCompress_) {
        SetMRU();
        CompressAll();
    }
    return 1;
}

// Also destroys the black-and-white partner. The size, depth and resolution stay readable
// afterwards, since just the bits are dropped.
int CImage::Free() {
    if (GetLockCounter() != 0) return SetImgErrorCode(TAV_ERR_IMG_LOCKED);
    delete std::exchange(bin_, nullptr);
    FreeBitmap();
    FreeZoneBuffer();
    path_.clear();
    Attach(static_cast<tagLETTER*>(nullptr), 0);
    palette_.reset();
    SetPdfInfo(nullptr);
    return 1;
}

BYTE* CImage::AllocBitmap(DWORD bytes) {
    const SectionLock lock(TAV_SECTION_BITMAPS);
    // An existing buffer is not replaced, as its address would be lost.
    if (bitmap_.bits) return FailWithNull(TAV_ERR_IMG_LOCKED);
    bitmap_.bits = static_cast<BYTE*>(TavDiagAlloc(TAV_MEM_ZEROED, bytes));
    if (!bitmap_.bits) return FailWithNull(TAV_ERR_MEMORY);
    bitmap_.owned = true;
    bitmap_.allocatedBytes = bytes;
    return bitmap_.bits;
}

BYTE* CImage::ReAllocBitmap(DWORD bytes) {
    const SectionLock lock(TAV_SECTION_BITMAPS);
    if (!bitmap_.bits) return AllocBitmap(bytes);
    // Borrowed bits belong to someone else and cannot be resized.
    if (!bitmap_.owned) return FailWithNull(TAV_ERR_IMG_LOCKED);
    auto* const bits = static_cast<BYTE*>(TavDiagRealloc(bitmap_.bits, bytes, TAV_MEM_ZEROED));
    if (!bits) return FailWithNull(TAV_ERR_MEMORY);
    bitmap_.allocatedBytes = bytes;
    // Stored only after success, so a failure does not lose the old address. Pointers taken from
    // the image before may be stale now.
    return bitmap_.bits = bits;
}

void CImage::FreeBitmap() {
    const SectionLock lock(TAV_SECTION_BITMAPS);
    // Borrowed bits are merely let go.
    if (bitmap_.owned) TavDiagFree(bitmap_.bits);
    bitmap_.bits = nullptr;
    bitmap_.lineIndex = {};
}

// ---- Hand-over ----

int CImage::Attach(CImage& other) {
    if (GetLockCounter() != 0) return SetImgErrorCode(TAV_ERR_IMG_LOCKED);
    // Has to come before Free(), which would wipe the very image that is to be taken over.
    if (&other == this) return 1;
    if (!CanFillFrom(*this, &other)) return SetImgErrorCode(TAV_ERR_ARGUMENT);
    if (!Free()) return 0;

    // With the same allocator the bits simply move; otherwise the pixels are copied into memory of
    // this image's own kind.
    const bool bitmapMoves = ShareAllocator(*this, other);
    if (bitmapMoves) {
        TakeBitmap(other);
    } else if (!GetImageArea(&other, nullptr, nullptr, IMG_STRETCH_DELETE)) {
        return 0;
    }
    // Must come before `other` is freed, or its letters and PDF data would be destroyed instead of
    // handed over.
    TakePageData(other);
    if (!bitmapMoves) other.Free();
    return 1;
}

// Moves the pixels alone; both images keep their letters, zones and path. There is no copying for
// different allocators, which are refused.
int CImage::AttachBitmap(CImage& other) {
    if (GetLockCounter() != 0 || !ShareAllocator(*this, other)) return SetImgErrorCode(TAV_ERR_IMG_LOCKED);
    if (&other == this) return 1;
    FreeBitmap();
    TakeBitmap(other);
    return 1;
}

int CImage::Attach(const tagIMAGE& bitmap) {
    // 100 pixels of 24 bits need 2400 bits, so a line of 300 bytes passes and one of 299 does not.
    const bool linesFit = int64_t{bitmap.size.cx} * bitmap.bitsPerPixel <= 8LL * bitmap.lineSize;
    if (!IsValidGeometry(bitmap.size, bitmap.dpi, bitmap.bitsPerPixel) || !linesFit || bitmap.lineSize > kMaxLineBytes)
        return SetImgErrorCode(TAV_ERR_ARGUMENT);
    // Comes after the checks, so a refused bitmap leaves the image as it was.
    if (!Free()) return 0;
    AdoptBitmap(bitmap);
    history_ = {};
    page_ = 0;
    enhancementFactor_ = 1.0f;
    return 1;
}

int CImage::Detach(tagIMAGE& bitmap) {
    const SectionLock lock(TAV_SECTION_BITMAPS);
    if (!Decompress()) return 0;
    bitmap = {bitmap_.bits, Size(), LineSize(), Resolution(), BitsPerPixel()};
    // The image still points at the bits but now merely borrows them; freeing them passes to the
    // caller.
    bitmap_.owned = false;
    return 1;
}

// The bits remain the caller's, who must keep them valid for as long as the image uses them.
void CImage::AdoptBitmap(const tagIMAGE& bitmap) {
    const SectionLock lock(TAV_SECTION_BITMAPS);
    bitmap_ = {.bits = bitmap.bits,
               .size = bitmap.size,
               .dpi = bitmap.dpi,
               .lineSize = bitmap.lineSize,
               .bitsPerPixel = bitmap.bitsPerPixel,
               .owned = false};
    openStreams_ = 0;
    paddingValue_ = WhiteOfDepth(bitmap.bitsPerPixel);
}

void CImage::TakeBitmap(CImage& other) {
    const SectionLock lock(TAV_SECTION_BITMAPS);
    bitmap_ = std::move(other.bitmap_);
    // Moving a plain pointer leaves the old one in place, so it is cleared by hand; otherwise both
    // images would free the same bits. The image's own bits must be gone before, as both callers
    // see to.
    other.bitmap_.bits = nullptr;
    other.bitmap_.owned = false;
    openStreams_ = 0;
}

// Overwrites the letters and the PDF pointer without freeing them, so Free() must have run. The
// black-and-white partner is not taken along, hence the factor of 1.
void CImage::TakePageData(CImage& other) {
    enhancementFactor_ = 1.0f;
    letters_ = std::exchange(other.letters_, nullptr);
    letterCapacity_ = std::exchange(other.letterCapacity_, 0);
    letterCount_ = std::exchange(other.letterCount_, 0);
    palette_ = std::move(other.palette_);
    zones_ = std::exchange(other.zones_, {});
    path_ = std::exchange(other.path_, {});
    page_ = std::exchange(other.page_, 0);
    pdfInfo_ = std::exchange(other.pdfInfo_, nullptr);
    paddingValue_ = other.paddingValue_;
    transparentColor_ = other.transparentColor_;
    pageColor_ = other.pageColor_;
    history_ = other.history_;
}

// ---- Geometry ----

int CImage::RectValidate(const RECT* rect) const {
    if (!IsBitmap()) return SetImgErrorCode(TAV_ERR_IMG_NO_BITMAP);
    // Null is an error here, whereas GetRectOrImage() takes it to mean the whole image.
    return rect && !IsEmpty(*rect) && Contains(Bounds(), *rect) ? 1 : SetImgErrorCode(TAV_ERR_IMG_RECT);
}

int GetRectOrImage(const CImage* image, const RECT* rect, RECT* area) {
    if (rect && !image->RectValidate(rect)) return 0;
    *area = rect ? *rect : image->Bounds();
    return 1;
}
