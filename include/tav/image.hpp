// CImage: the page that every stage works on. It holds a bitmap of 1 to 24 bits per pixel and all that belongs to the
// page: its zones, its letters, the black-and-white image made from it, and what preprocessing did to it.
//
// Pixels run from left to right, packed from the most significant bit; in a 1-bit image a set bit is black.
// Rectangles exclude their right and bottom edges. Pixels are touched only under a lock (see locked_bitmap.hpp),
// because an idle image may be packed by any thread.
//
// Operations that answer `int` give 1 on success and 0 on failure, with the reason in GetImgErrorCode().
#pragma once

#include <tav/errors.h>
#include <tav/export.h>
#include <tav/files.h>
#include <tav/image_types.h>
#include <tav/letter.h>
#include <tav/types.h>
#include <tav/zone.hpp>

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <vector>

struct PDFINFO;

/// Bits of CImage::GetFormat().
enum ImageFormat : BYTE {
    IMAGE_BOTTOM_UP = 0x01,  ///< the last line is stored first
    IMAGE_BGR = 0x02,        ///< 24-bit pixels are stored blue, green, red
};

/// Values and masks of CImage::GetPreprocFlags().
enum PreprocFlag : DWORD {
    PREPROC_NOT_INVERSE = 0x001,  ///< tested, and found to be dark on light
    PREPROC_INVERTED = 0x002,     ///< found to be light on dark, and inverted
    PREPROC_INVERSION_MASK = 0x003,
    PREPROC_NO_SPECKLE = 0x004,  ///< tested, and found clean
    PREPROC_SPECKLE_FOUND = 0x008,
    PREPROC_SPECKLE_MASK = 0x00C,
    PREPROC_ORIENTATION_MASK = 0x030,  ///< findings that hold only until the page is turned
    PREPROC_PDF_PAGE = 0x100,
    PREPROC_DESPECKLED = 0x200,
    PREPROC_SIMPLE_DESPECKLE = 0x400,  ///< asks despeckling to skip its three-way analysis
};

/// Values of CImage::GetBookSide().
enum BookSide : BYTE { BOOK_SIDE_NONE = 0, BOOK_SIDE_SECOND = 0x08, BOOK_SIDE_FIRST = 0x10 };

/// Values of CImage::GetCameraDPI(): how large the print on a camera picture is.
enum CameraResolution : BYTE { CAMERA_DPI_NONE = 0, CAMERA_DPI_HIGH = 0x20, CAMERA_DPI_LOW = 0x40 };

/// The values of CImage::GetBinmode() that do not encode binarisation settings.
enum BinMode : WORD {
    BINMODE_SELF = 0x4000,   ///< a 1-bit image that serves as its own black-and-white image
    BINMODE_FIXED = 0x8000,  ///< a black-and-white image that is used whatever the settings are
};

/// How the lines given to CImage::LineWrite() hold their colours.
enum LineLayout : int {
    LINES_RGB = 0,                ///< whole pixels, red first; or plain lines of the image's own depth
    LINES_PLANES_BY_LINE = 0x04,  ///< the red, the green and the blue plane of each line in turn
    LINES_WHOLE_PLANES = 0x08,    ///< all red lines, then all green ones, then all blue ones
    LINES_BGR = 0x10,             ///< whole pixels, blue first
};

class TAV_API CImage {
public:
    struct LineReader;
    struct LineWriter;
    struct RotatedLineReader;

    /// CheckHandle() knows an image by the address of this text, so derived classes must pass it on as it is.
    static const char kClassName[];
    static constexpr int kPaletteBytes = 768;  ///< 256 entries of red, green and blue
    static constexpr int kSlopeNotMeasured = std::numeric_limits<int>::max();

    // ---- The class ----

    static int Init();
    /// Deletes the images that are still in the auto-compress list.
    static int Quit();
    static int GetVersion();
    /// The image behind a handle; null and TAV_ERR_IMG_HANDLE for anything but a live image.
    static CImage* CheckHandle(tagTAVIMGSTRUCT* handle);
    /// Bytes per line at the calling thread's line alignment; 0 for a bad or oversized geometry.
    static UINT CalcLineSize(SIZE size, WORD bitsPerPixel);
    /// Bytes of the whole bitmap; 0 for a bad or oversized geometry.
    static DWORD CalcBitmapSize(SIZE size, WORD bitsPerPixel);
    /// Packs the idle images of the auto-compress list beyond the ten most recently used.
    static int CompressAll();

    // ---- Life ----

    CImage();
    /// With `join` the image enters the auto-compress list.
    explicit CImage(int join);
    virtual ~CImage();

    /// Level 0 is the object's own class, level 1 its base, and so on; null beyond CImage.
    virtual const char* GetClassNameA(int level) const;
    /// A new, empty image of the same class; null without memory.
    virtual CImage* ImageConstructor(int join) const;
    virtual int IsBitmap() const;
    /// Takes over the pixels, zones, letters and history of `other`, which is left empty.
    virtual int Attach(CImage& other);
    /// Works on the caller's bitmap without owning it.
    virtual int Attach(const tagIMAGE& bitmap);
    /// Describes the bitmap and leaves it to the caller; the image keeps pointing at it.
    virtual int Detach(tagIMAGE& bitmap);
    /// Empties the image and gives it a zero-filled bitmap; none for a height of 0.
    virtual int Create(SIZE size, SIZE dpi, WORD bitsPerPixel);
    /// Drops bitmap, palette, zones, letters, path, PDF information and the black-and-white image.
    virtual int Free();
    /// Packs a large 1-bit bitmap in place. Gives 0 without an error code when the lines do not pack.
    virtual int Compress();
    virtual int Decompress();
    /// Takes over the pixels of `other` and nothing else.
    virtual int AttachBitmap(CImage& other);
    /// Two images can hand bitmaps to each other only if this text is the same for both.
    virtual const char* GetAllocClassName() const;

    tagTAVIMGSTRUCT* Handle() { return reinterpret_cast<tagTAVIMGSTRUCT*>(this); }

    // ---- Geometry ----

    int Width() const { return bitmap_.size.cx; }
    int Height() const { return bitmap_.size.cy; }
    SIZE Size() const { return bitmap_.size; }
    RECT Bounds() const { return {0, 0, Width(), Height()}; }
    int XResolution() const { return bitmap_.dpi.cx; }
    int YResolution() const { return bitmap_.dpi.cy; }
    SIZE Resolution() const { return bitmap_.dpi; }
    void SetResolution(SIZE dpi) { bitmap_.dpi = dpi; }
    WORD BitsPerPixel() const { return bitmap_.bitsPerPixel; }
    /// Bytes from one line to the next.
    int LineSize() const { return bitmap_.lineSize; }
    /// 1 when the image has a bitmap and `rect` is not empty and lies inside it.
    int RectValidate(const RECT* rect) const;

    /// ImageFormat bits. The setter returns the previous value and moves no pixel.
    BYTE GetFormat() const { return bitmap_.format; }
    BYTE SetFormat(BYTE format);

    // ---- Access to the pixels ----

    /// Unpacks the bitmap if need be and pins it. Locks nest.
    BYTE* LockBitmap();
    /// Returns the number of locks left.
    int UnlockBitmap();
    int GetLockCounter() const;
    BYTE* GetBitmapAddress() const;
    BYTE* GetLineAddress(int y) const;
    int IsCompressed() const;
    int GetComprMode() const;
    int GetAutoCompress() const { return autoCompress_; }

    /// Re-creates the image, to be filled by LineWrite(). Its height will be the number of lines written; `size.cy`
    /// is what to expect. `layout` is a LineLayout. With `gray`, an 8-bit image is fed colour lines and mixes them
    /// by the three weights, which are in 256ths.
    LineWriter* StartWrite(SIZE size, SIZE dpi, WORD bitsPerPixel, int pack = 0, int layout = LINES_RGB, int gray = 0,
                           UINT redWeight = 0, UINT greenWeight = 0, UINT blueWeight = 0);
    /// Returns the line size, or 0 on failure.
    int LineWrite(LineWriter* writer, const BYTE* line);
    int StopWrite(LineWriter* writer);

    /// Opens a reader on the lines of `rect` (null: the whole image) as they would be after `rotation`, which may
    /// carry the mirror flag. The image stays locked until StopRead().
    RotatedLineReader* StartRead(const RECT* rect, WORD* lineBytes, tagIMG_ROTATE rotation, int swapRedBlue = 0);
    /// Returns the bytes written, or 0 and TAV_ERR_IMG_NO_MORE after the last line. Spare bits are 0.
    int LineRead(RotatedLineReader* reader, BYTE* line);
    int StopRead(RotatedLineReader* reader);

    // ---- Colours ----

    /// Given to SetPalette(), asks for the 256 levels of gray.
    static const BYTE* GrayRamp() { return reinterpret_cast<const BYTE*>(-1); }
    /// For 8-bit images. Null removes the palette. The brightest entry becomes the padding value.
    int SetPalette(const BYTE* palette);
    int GetPalette(BYTE* palette) const;
    BYTE* GetPaletteAddress() const { return palette_ ? palette_->data() : nullptr; }
    int IsPalette() const { return palette_ != nullptr; }

    /// The pixel value of white background. These three setters return the previous value.
    DWORD GetPaddingValue() const { return paddingValue_; }
    DWORD SetPaddingValue(DWORD value);
    TAV_COLOR GetTransparentColor() const { return transparentColor_; }
    TAV_COLOR SetTransparentColor(TAV_COLOR color);
    TAV_COLOR GetPageColor() const { return pageColor_; }
    TAV_COLOR SetPageColor(TAV_COLOR color);

    // ---- Raster operations. A null rectangle is the whole image; a source must not be this image. ----

    /// Sets every bit of the area to 0.
    int ClearRect(const RECT* rect);
    /// Sets every bit of the area to 1.
    int SetRect(const RECT* rect);
    /// A whole image with a palette is inverted through its palette.
    int InvertRect(const RECT* rect);
    /// A 24-bit pixel is its three bytes in storage order, the first one highest. 0 outside the image.
    int GetPixel(int x, int y);
    /// Returns the previous value.
    int SetPixel(int x, int y, int value);
    int FlipVertical();
    int FlipHorizontal();
    /// Becomes the area of `source` at another depth; 1 bit is cut at the level 128.
    int ConvertImageArea(CImage* source, WORD bitsPerPixel, const RECT* rect);
    /// Becomes the area of `source`, scaled to `size` (null: as it is), with the resolution scaled alike.
    int GetImageArea(CImage* source, const RECT* rect, const SIZE* size, tagIMG_STRETCHMODE mode);
    /// Copies `sourceRect` into `rect` of this image, which has the same depth, scaling it to fit.
    int CopyRect(const RECT* rect, CImage* source, const RECT* sourceRect, tagIMG_STRETCHMODE mode);
    /// Becomes the turned or mirrored area of `source`.
    int RotateImageArea(CImage* source, const RECT* rect, tagIMG_ROTATE rotation);

    // ---- The black-and-white image made from this one ----

    /// Owns `bin` from now on and gives it copies of the zones; null deletes the present one. A factor of 0 is taken
    /// from the resolutions. Returns 1 only for BINMODE_SELF: failure shows in the image error code alone.
    int AttachBin(CImage* bin, float factor, WORD binMode);
    CImage* DetachBin();
    CImage* GetBin() const { return bin_; }
    /// The image that this black-and-white one was made from.
    CImage* GetGray() const { return gray_; }
    WORD GetBinmode() const { return binMode_; }
    /// The settings behind the mode word in full, when the library has made this black-and-white image; else 0.
    DWORD GetBinSettings() const { return binSettings_; }
    void SetBinSettings(DWORD settings) { binSettings_ = settings; }
    /// Coordinates in this image times the factor are coordinates in the black-and-white image.
    float GetEnhancementFactor() const { return enhancementFactor_; }
    int Or2Bn(int coordinate) const;
    int Bn2Or(int coordinate) const;
    /// The factor in per cent.
    int GetResEnh() const;
    void SetResEnh(int percent);

    // ---- What has happened to the page ----

    int GetInversion() const { return (history_.flags & kInversionFlag) != 0; }
    void SetInversion(int on) { SetFlags(kInversionFlag, on ? kInversionFlag : 0); }
    int GetFaxCorrection() const { return (history_.flags & kFaxCorrectionFlag) != 0; }
    void SetFaxCorrection() { history_.flags |= kFaxCorrectionFlag; }
    int IsModified() const { return (history_.flags & kModifiedFlag) != 0; }
    int SetModifiedFlag(int on);
    BYTE GetBookSide() const { return history_.flags & kBookSideMask; }
    void SetBookSide(BYTE side) { history_.flags |= side; }
    BYTE GetCameraDPI() const { return history_.flags & kCameraDpiMask; }
    void SetCameraDPI(BYTE resolution) { SetFlags(kCameraDpiMask, resolution); }
    /// PreprocFlag bits.
    DWORD GetPreprocFlags(DWORD mask) const { return history_.preprocFlags & mask; }
    void SetPreprocFlags(DWORD mask, DWORD values);
    /// Clockwise quarter turns so far, 0 to 3.
    BYTE GetRotation() const { return history_.quarterTurns; }
    void AdjustRotation(BYTE quarterTurns);
    /// The slope, per 1000, that deskewing has removed so far.
    int GetSlope() const { return history_.slope; }
    void AdjustSlope(int change);
    /// The slope that the page has now, or kSlopeNotMeasured.
    int GetActSlope() const { return history_.actualSlope; }
    void SetActSlope(int slope) { history_.actualSlope = slope; }

    // ---- Where the page came from ----

    /// Marks a fresh load: it also clears rotation, slope, inversion, fax correction, book side and camera resolution.
    int SetPathName(const char* path, int page);
    /// 1 when a path is stored.
    int GetPathName(const char** path, int* page) const;
    const char* GetPathName() const { return path_.empty() ? nullptr : path_.c_str(); }
    int GetPage() const { return page_; }
    /// Path and page of the image at the end of the chain of GetGray().
    const char* GetGrayPathName() const;
    int GetGrayPage() const;
    PDFINFO* GetPdfInfo() const { return pdfInfo_; }
    /// Frees the present block and owns `info`, which may be null.
    void SetPdfInfo(PDFINFO* info);
    /// Takes the block of `other`.
    void AttachPdfInfo(CImage* other);

    // ---- Zones. Inserting or deleting a zone may move the others. ----

    int ZoneCount() const { return static_cast<int>(zones_.size()); }
    /// The index is not checked.
    CZone& Zone(int index) { return zones_[index]; }
    const CZone& Zone(int index) const { return zones_[index]; }
    std::span<CZone> Zones() { return zones_; }
    std::span<const CZone> Zones() const { return zones_; }

    int FreeZoneBuffer();
    /// A negative index appends.
    int InsertZone(int index, const tagZONE* zone);
    int DeleteZone(int index);
    /// Moves one zone to another place in the list.
    int ReorderZones(int from, int to);
    /// These three return 0 in every case; a refusal shows in the image error code. A table is cut or extended by
    /// ResizeZone() and SetZoneRect(), and stretched by RescaleZone().
    int ResizeZone(int index, const RECT* rect);
    int SetZoneRect(int index, const RECT* rect);
    int RescaleZone(int index, const RECT* rect);
    /// Gives the zone a table to own, or none. With a bad index the table stays the caller's.
    int Attach(int index, CTable* table);
    CTable* GetTableInfo(int index) const;
    /// Moves the zones to where `rotation` will take their pixels. To be called before the image changes its size.
    int RotateZones(tagIMG_ROTATE rotation);
    /// Moves the zones as deskewing by `vector` moves their pixels.
    int DeskewZones(const POINT* vector, int minimumSlope);
    /// Replaces the zones by scaled copies of those of `source`. A factor of 0 is taken from the resolutions.
    int CopyZones(const CImage* source, float factor);

    /// With a bad index these record TAV_ERR_ARGUMENT and change nothing.
    void SetZone(int index, const tagZONE* zone);
    void SetZone(int index, const CZone* zone);
    void SetZoneFM(int index, tagFILLINGMETHOD method);
    void SetZoneRM(int index, tagRECOGNITIONMODULE module);
    void SetZoneFilter(int index, tagCHR_FILTER filter);
    void SetZoneType(int index, char type);
    void SetZoneReserved(int index, char reserved);
    void SetZoneSeq(int index, int sequence);
    void SetZoneUserdata(int index, DWORD userData);
    void SetZoneChkControl(int index, DWORD control);
    void SetZoneChkFn(int index, CHECKFN callback);
    void SetZoneChkSect(int index, const char* name);
    void SetZoneCBdata(int index, DWORD data);
    void SetZoneCharSetMask(int index, DWORD mask);
    void SetZoneLang(int index, tagLANGUAGES first, tagLANGUAGES second);
    void SetZoneParams(int index, const void* params, int bytes);
    void SetZoneColor(int index, BYTE kind, BYTE red, BYTE green, BYTE blue);
    void SetZoneColor(int index, TAV_COLOR color);
    void SetZoneOrder(int index, int order);
    void SetZoneZflags(int index, BYTE bits, int on);
    /// A line without a width has no style, and the other way round.
    void SetZoneLineWidth(int index, BYTE width);
    void SetZoneLineStyle(int index, BYTE style);
    void SetZoneSection(int index, BYTE section);

    /// Writes the tables of the zones to an open file; with `filter`, only of the zones that have this user data.
    tagTAVERR SaveTableInfo(HTAVFILE file, int filter, DWORD userData) const;
    /// Reads tables back into the zones from `firstZone` on.
    tagTAVERR LoadTableInfo(HTAVFILE file, int firstZone);

    // ---- Letters. The array comes from the diagnostics allocator and may move at any change. ----

    tagLETTER* GetText(LONG* count) const;
    std::span<tagLETTER> Letters() const { return {letters_, static_cast<std::size_t>(letterCount_)}; }
    /// Owns `letters` from now on and frees the array it had, unless that is the same one.
    void Attach(tagLETTER* letters, LONG count);
    /// Leaves the array to the caller.
    tagLETTER* Detach(LONG* count);
    /// These three return the array, or null on failure.
    tagLETTER* InsertLetter(LONG index, const tagLETTER* letter);
    tagLETTER* DeleteLetter(LONG index);
    tagLETTER* DeleteLetters(LONG first, LONG count);

protected:
    /// Views of a bitmap that stays its owner's.
    CImage(const CImage& other);
    explicit CImage(const tagIMAGE& bitmap);
    /// The same as Attach().
    CImage& operator=(const CImage& other);
    CImage& operator=(const tagIMAGE& bitmap);

    /// A class with bitmaps of its own overrides these three and GetAllocClassName(), and frees in its destructor.
    virtual BYTE* AllocBitmap(DWORD bytes);
    virtual BYTE* ReAllocBitmap(DWORD bytes);
    virtual void FreeBitmap();

    int SetMRU();
    int SetAutoCompress(int on);

    /// Reads whole lines in storage order, without unpacking a packed image.
    LineReader* StartReadLines(int y);
    int SeekToLine(LineReader* reader, int y);
    int ReadLines(LineReader* reader, int count, BYTE* lines);
    int SkipLines(LineReader* reader, int count);
    int StopReadLines(LineReader* reader);

    LineWriter* StartWriteLines(int pack, int height, LineWriter* writer, int layout, int gray, UINT redWeight,
                                UINT greenWeight, UINT blueWeight);
    int WriteLines(LineWriter* writer, const BYTE* line);
    int StopWriteLines(LineWriter* writer);

    int AllocZoneBuffer(int count);
    int ReAllocZoneBuffer(int count);

    /// Averages `sourceRect` into `rect` of this gray or colour image. White becomes `level`.
    int Scale2Gray(const RECT* rect, CImage* source, const RECT* sourceRect, WORD level);

    /// All that moves when one image hands its pixels to another. Critical section 0 guards address and packing.
    struct Bitmap {
        BYTE* bits = nullptr;
        SIZE size = {0, 0};
        SIZE dpi = {300, 300};
        int lineSize = 0;
        WORD bitsPerPixel = 1;
        BYTE format = 0;
        bool owned = true;
        bool packed = false;
        DWORD allocatedBytes = 0;
        std::vector<DWORD> lineIndex = {};  ///< while packed, the offset of every eighth line
    };
    Bitmap bitmap_;

    static CImage* m_pMRU;  ///< the most recently used image of the auto-compress list
    static int m_nImage;    ///< the length of that list

private:
    class RowSource;

    static constexpr DWORD kInversionFlag = 0x01;
    static constexpr DWORD kFaxCorrectionFlag = 0x02;
    static constexpr DWORD kModifiedFlag = 0x04;
    static constexpr DWORD kBookSideMask = 0x18;
    static constexpr DWORD kCameraDpiMask = 0x60;

    struct History {
        int slope = 0;
        int actualSlope = kSlopeNotMeasured;
        DWORD flags = 0;
        DWORD preprocFlags = 0;
        BYTE quarterTurns = 0;
    };

    void SetFlags(DWORD mask, DWORD values) { history_.flags = (history_.flags & ~mask) | (values & mask); }
    void AdoptBitmap(const tagIMAGE& bitmap);
    void TakeBitmap(CImage& other);
    void TakePageData(CImage& other);
    void LinkAsMostRecent();
    void Unlink();
    bool UnpackInPlace(DWORD plainBytes);
    bool UnpackIntoNewBitmap(DWORD plainBytes);
    void CloseStream(bool holdsLock);
    bool GrowStorage(LineWriter& writer, std::size_t bytes);
    CZone* CheckedZone(int index);
    void ShrinkLetters();

    int lockCount_ = 0;
    int openStreams_ = 0;
    bool autoCompress_ = false;
    CImage* moreRecent_ = nullptr;
    CImage* lessRecent_ = nullptr;

    std::unique_ptr<std::array<BYTE, kPaletteBytes>> palette_;
    DWORD paddingValue_ = 0;
    TAV_COLOR transparentColor_ = {};
    TAV_COLOR pageColor_ = {};

    CImage* bin_ = nullptr;  ///< owned, but it may be deleted on its own and then clears this link
    CImage* gray_ = nullptr;
    WORD binMode_ = 0;
    DWORD binSettings_ = 0;
    float enhancementFactor_ = 1.0f;

    std::vector<CZone> zones_;
    tagLETTER* letters_ = nullptr;
    LONG letterCapacity_ = 0;
    LONG letterCount_ = 0;

    History history_;
    std::string path_;
    int page_ = 0;
    PDFINFO* pdfInfo_ = nullptr;
};

/// Makes the images of the library. A host installs its own to have them made of a class derived from CImage.
using CreateImageCallback = tagTAVERR (*)(int join, int reserved, CImage** image);

extern "C" {

TAV_API void ImageSetCreateImgCallback(CreateImageCallback callback);
TAV_API CreateImageCallback ImageGetCreateImgCallback();
TAV_API tagTAVERR ImageCreateDefault(int join, int reserved, CImage** image);
/// A new, empty image from the installed callback, or null.
TAV_API CImage* ImageNew(int join);

/// `area` becomes `rect` once that is validated, or the whole image for null.
TAV_API int GetRectOrImage(const CImage* image, const RECT* rect, RECT* area);
/// The ratio of two resolutions, drawn to a common scaling factor when it is close to one.
TAV_API float SnapDpiRatio(int dpi, int baseDpi);

/// Turns the image and its zones, but not its black-and-white image.
TAV_API int ImageRotate(CImage* image, tagIMG_ROTATE rotation);
/// Moves `rect` to where `rotation` takes that part of an image of the given size.
TAV_API void RotateRect(int width, int height, RECT* rect, tagIMG_ROTATE rotation);
}
