#include "imagefile/base/probe.h"

#include <tav/kernel.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

#include "imagefile/bmp/bmp_format.h"
#include "imagefile/jpeg/jpeg_extent.h"
#include "imagefile/modules/awd_reader.h"
#include "imagefile/pcx/pcx_format.h"
#include "imagefile/pda/pda_reader.h"
#include "imagefile/simple/simple_format.h"
#include "imagefile/tiff/page_chain.h"
#include "imagefile/tiff/tiff_directory.h"
#include "platform/byte_order.h"
#include "platform/trace.h"

namespace tav {
namespace {

using namespace std::string_view_literals;

constexpr size_t kHeadSize = 300;

/// The fewest bytes in which each test finds what it looks for.
constexpr int64_t kTiffHeadBytes = 12;
constexpr int64_t kTiffHeaderSize = 8;  ///< The byte order, the version and the first directory's offset.
constexpr int64_t kXifHeadBytes = 28;
constexpr int64_t kBmpHeadBytes = bmp::kFileHeaderSize + 2;  ///< The file header and the size of the info header.
constexpr int64_t kJpegHeadBytes = 18;
constexpr int64_t kGifHeadBytes = 14;  ///< The signature and the logical screen descriptor.
constexpr int64_t kDcxHeadBytes = 8;   ///< The signature and the offset of the first page.
constexpr int64_t kMagicBytes = 4;

/// No image is shorter than its signature, of which the longest has 8 bytes. A JPEG image may end within them, after
/// its start and end markers, and so its signature is read first.
constexpr int64_t kFirstStep = 8;
constexpr int64_t kJpegSignature = 3;

/// How many bytes of the file the first `head.size()` say it holds, within the head: the fixed header of the format
/// that their signature names, and what that header's fields say comes next. As many as there are where they name
/// none.
int64_t BytesThatTheHeadSays(std::span<const uint8_t> head, const uint8_t* memory) {
    const std::string_view text(reinterpret_cast<const char*>(head.data()), head.size());
    const auto size = static_cast<int64_t>(head.size());
    if (text.starts_with("\xFF\xD8\xFF")) return JpegExtent(memory).Reach(kJpegHeadBytes);
    if (size < kFirstStep) return size < kJpegSignature ? size : kFirstStep;
    constexpr int64_t kDirectoryCount = 2, kEntry = 12, kLink = 4;
    if (const auto order = tiff::ByteOrderOf(head)) {
        // The first directory begins where the header says, and holds as many entries as its count says.
        const auto first = int64_t{ByteReader(head.subspan(4, 4), *order).Read<uint32_t>()};
        if (first < kTiffHeaderSize) return size;
        if (size < first + kDirectoryCount) return first + kDirectoryCount;
        const auto entries = ByteReader(head.subspan(first, kDirectoryCount), *order).Read<uint16_t>();
        return first + kDirectoryCount + kEntry * entries + kLink;
    }
    constexpr int64_t kInfoHeaderSizeField = bmp::kFileHeaderSize, kInfoHeaderSizeBytes = 4;
    // The info header's size is read by the reader, which refuses one of no known size.
    if (text.starts_with("BM")) return kInfoHeaderSizeField + kInfoHeaderSizeBytes;
    if (bmp::IsInfoHeaderSize(LoadLittle<uint32_t>(head.data()))) {
        return LoadLittle<uint32_t>(head.data());
    }
    if (text.starts_with("GIF8")) {
        if (size < kGifHeadBytes) return kGifHeadBytes;
        constexpr size_t kFlags = 10;
        constexpr uint8_t kHasColourTable = 0x80, kTableSizeBits = 7;
        const int64_t table = head[kFlags] & kHasColourTable ? 3 << ((head[kFlags] & kTableSizeBits) + 1) : 0;
        return kGifHeadBytes + table;
    }
    if (text.starts_with("\x89PNG")) {
        constexpr int64_t kSignature = 8, kChunkFields = 8, kChecksum = 4;
        if (size < kSignature + kChunkFields) return kSignature + kChunkFields;
        return kSignature + kChunkFields + int64_t{LoadBig<uint32_t>(&head[kSignature])} + kChecksum;
    }
    if (head[pcx::kManufacturerField] == pcx::kManufacturer && head[pcx::kEncodingField] == pcx::kRunLengthEncoding) {
        return pcx::kHeaderSize;
    }
    if (EndsInsidePdaHeader(head)) return kPdaHeaderSize;
    return size;
}

/// The first bytes of a file. Of a block lent without its size only those that the bytes read before say it holds.
class Head {
public:
    explicit Head(FileHandle& file) : file_(file), fileSize_(file.SeekToEnd()) {
        if (fileSize_ < 0 || !file.Seek(0)) return;
        FileStamp stamp;
        if (file.ReadsEndAtSize() || !file.Stamp(stamp)) {
            size_ = file.Read(bytes_.data(), bytes_.size());
            return;
        }
        size_ = 0;
        for (int64_t wanted = kJpegSignature; wanted > size_;) {
            const int64_t read = file.Read(&bytes_[size_], wanted - size_);
            if (read <= 0) break;
            size_ += read;
            wanted = std::min<int64_t>(BytesThatTheHeadSays(Bytes(), stamp.memory), kHeadSize);
        }
    }

    bool IsReadable() const { return size_ >= 0; }
    FileHandle& File() const { return file_; }
    int64_t FileSize() const { return fileSize_; }
    int64_t Size() const { return size_; }
    std::span<const uint8_t> Bytes() const { return {bytes_.data(), static_cast<size_t>(size_)}; }

    bool Has(size_t offset, std::string_view text) const {
        const std::string_view all(reinterpret_cast<const char*>(bytes_.data()), size_);
        return offset <= all.size() && all.substr(offset).starts_with(text);
    }

private:
    FileHandle& file_;
    int64_t fileSize_;
    int64_t size_ = -1;
    std::array<uint8_t, kHeadSize> bytes_{};
};

/// Of a block lent without its size the header alone, where it says that no directory follows it.
bool IsTiffFile(const Head& head) {
    const int64_t fewest = head.File().ReadsEndAtSize() ? kTiffHeadBytes : kTiffHeaderSize;
    return head.Size() >= fewest && tiff::ByteOrderOf(head.Bytes());
}

bool HasXifSignature(const Head& head) {
    constexpr auto kVersion2 = "\x58\x45\x52\x4F\x58\x20\x44\x49\x46\x46\x02\x00"sv;
    constexpr auto kVersion3 = " eXtended \x03"sv;
    constexpr size_t kAt = 8;  // after the byte order, the version and the first directory
    return head.Size() >= kXifHeadBytes && IsTiffFile(head) && (head.Has(kAt, kVersion2) || head.Has(kAt, kVersion3));
}

bool HasMixedRasterPage(const Head& head) {
    using namespace tiff;
    PageChain chain(head.File());
    Directory page;
    if (!IsTiffFile(head) || chain.Walk(0) != TAV_OK || chain.PageCount() == 0) return false;
    if (page.Read(head.File(), chain.ByteOrder(), chain.DirectoryOffset(0)) != TAV_OK) return false;

    return (page.Value(kTagNewSubfileType, 0) & kSubfileMixedRaster) ||
           !IsPlainCompression(page.Value(kTagCompression, kUncompressed)) ||
           page.Value(kTagPhotometric, 0) == kItuLab || page.Find(kTagImageLayer);
}

bool IsPlainTiffFile(const Head& head) { return IsTiffFile(head) && !HasXifSignature(head); }

bool HasBmpInfoHeader(const Head& head) {
    return head.Size() >= kBmpHeadBytes &&
           bmp::IsInfoHeaderSize(LoadLittle<uint16_t>(&head.Bytes()[bmp::kFileHeaderSize]));
}

/// A BMP file without its file header, which only the single-file engine looks for.
bool IsBareBmpInfoHeader(const Head& head) {
    return head.Size() >= kBmpHeadBytes && bmp::IsInfoHeaderSize(LoadLittle<uint32_t>(head.Bytes().data()));
}

bool IsSignedBmpFile(const Head& head) { return head.Has(0, "BM") && HasBmpInfoHeader(head); }
bool IsJpegFile(const Head& head) { return head.Size() >= kJpegHeadBytes && head.Has(0, "\xFF\xD8\xFF"); }
bool IsJpegInFileLayer(const Head& head) { return !head.File().IsRaw() && IsJpegFile(head); }
bool IsGifFile(const Head& head) { return head.Has(0, "GIF87a") || head.Has(0, "GIF89a"); }
bool IsWholeGifHeader(const Head& head) { return head.Size() >= kGifHeadBytes && IsGifFile(head); }
bool IsPcxFile(const Head& head) { return pcx::IsHeader(head.Bytes()); }
bool IsDcxFile(const Head& head) {
    return head.Size() >= kMagicBytes && LoadLittle<uint32_t>(head.Bytes().data()) == pcx::kDcxMagic;
}

bool IsDcxFileWithPage(const Head& head) {
    uint8_t header[pcx::kHeaderSize];
    return IsDcxFile(head) && head.Size() >= kDcxHeadBytes &&
           head.File().ReadAt(LoadLittle<uint32_t>(&head.Bytes()[4]), header, sizeof header) && pcx::IsHeader(header);
}

bool IsPngFile(const Head& head) { return head.Has(1, "PNG"); }
bool IsPdaFile(const Head& head) { return IsPdaHeader(head.Bytes()); }
bool IsSimpleFile(const Head& head) { return IsSimpleHeader(head.Bytes(), head.FileSize()); }
bool IsPdfFile(const Head& head) { return head.Size() > std::ssize(kPdfSignature) && head.Has(0, kPdfSignature); }

bool IsPdf(const Head& head) {
    Trace("---IMF--- IsPdf be\n");
    if (!IsPdfFile(head)) return false;
    Trace("---IMF--- IsPdf ki\n");
    return true;
}

bool IsMaxFile(const Head& head) { return head.Size() >= kMagicBytes && head.Has(0, "ViG"); }

/// TIFF's byte orders with the version of 64-bit offsets, which the readers do not take.
bool IsBigTiffFile(const Head& head) { return head.Has(0, "II\x2B\0"sv) || head.Has(0, "MM\0\x2B"sv); }

/// The version of a PDF file that the readers do not take, "2.0"; empty for any other file.
std::string UnreadPdfVersion(const Head& head) {
    constexpr std::string_view kPdfStart = "%PDF-";
    constexpr size_t kLongestVersion = 4;
    if (!head.Has(0, kPdfStart) || head.Has(0, kPdfSignature)) return {};
    std::string version;
    for (const uint8_t byte : head.Bytes().subspan(kPdfStart.size())) {
        if (!(std::isdigit(byte) || byte == '.') || version.size() == kLongestVersion) break;
        version += static_cast<char>(byte);
    }
    return !version.empty() && std::isdigit(static_cast<uint8_t>(version[0])) ? version : std::string();
}

/// The refusal of a file that no reader takes, which names the kind where it is known.
tagTAVERR RefuseUnknownFile(const Head& head) {
    if (IsBigTiffFile(head)) {
        return TavSetError(TAV_ERR_IMF_FORMAT, 0, "BigTIFF files, of 64-bit offsets, are not read, only TIFF");
    }
    if (const std::string version = UnreadPdfVersion(head); !version.empty()) {
        const std::string cause = "PDF " + version + " files are not read, only PDF 1";
        return TavSetError(TAV_ERR_IMF_FORMAT, 0, cause.c_str());
    }
    if (!head.File().ReadsEndAtSize()) {
        return TavSetError(TAV_ERR_IMF_FORMAT, 0,
                           "the first bytes name no format, and a SIMPLE file, which its size tells, cannot be read "
                           "from a block lent without its size");
    }
    return TAV_ERR_IMF_FORMAT;
}

struct Test {
    bool (*matches)(const Head&);
    IMF_FILETYPE type;
};

// A BMP file needs no signature, but one without it is told by a single word, so that test comes last.
constexpr Test kObjectEngineTests[] = {
    {HasXifSignature, IMF_TYPE_XIF}, {HasMixedRasterPage, IMF_TYPE_XIF}, {IsTiffFile, IMF_TYPE_TIFF},
    {IsSignedBmpFile, IMF_TYPE_BMP}, {IsJpegFile, IMF_TYPE_JPEG},        {IsGifFile, IMF_TYPE_GIF},
    {IsPcxFile, IMF_TYPE_PCX},       {IsDcxFile, IMF_TYPE_DCX},          {IsPngFile, IMF_TYPE_PNG},
    {IsPdaFile, IMF_TYPE_PDA},       {IsSimpleFile, IMF_TYPE_SIMPLE},    {IsPdfFile, IMF_TYPE_PDF},
    {IsMaxFile, IMF_TYPE_MAX},       {HasBmpInfoHeader, IMF_TYPE_BMP}};

constexpr Test kSingleFileEngineTests[] = {
    {IsPlainTiffFile, IMF_TYPE_TIFF},   {IsPcxFile, IMF_TYPE_PCX},          {IsDcxFileWithPage, IMF_TYPE_DCX},
    {IsSimpleFile, IMF_TYPE_SIMPLE},    {IsSignedBmpFile, IMF_TYPE_BMP},    {IsWholeGifHeader, IMF_TYPE_GIF},
    {IsJpegInFileLayer, IMF_TYPE_JPEG}, {IsPdaFile, IMF_TYPE_PDA},          {IsPngFile, IMF_TYPE_PNG},
    {HasXifSignature, IMF_TYPE_XIF},    {IsMaxFile, IMF_TYPE_MAX},          {IsPdf, IMF_TYPE_PDF},
    {HasBmpInfoHeader, IMF_TYPE_BMP},   {IsBareBmpInfoHeader, IMF_TYPE_BMP}};

IMF_FILETYPE FirstMatch(std::span<const Test> tests, const Head& head) {
    const auto match = std::ranges::find_if(tests, [&](const Test& test) { return test.matches(head); });
    return match == tests.end() ? IMF_TYPE_UNKNOWN : match->type;
}

}  // namespace

tagTAVERR RefuseLentPdfFile(IMF_FILETYPE type, const FileHandle& file) {
    if (type != IMF_TYPE_PDF || file.ReadsEndAtSize()) return TAV_OK;
    return TavSetError(TAV_ERR_IMF_READ, 0, "a PDF file is read from its end, and this one was lent without its size");
}

tagTAVERR ProbeImageFile(const char* path, IMF_FILETYPE& type, FileHandle& file) {
    type = IMF_TYPE_UNKNOWN;
    const Head head(file);
    if (!head.IsReadable()) return TAV_ERR_IMF_READ;
    type = FirstMatch(kObjectEngineTests, head);
    if (type == IMF_TYPE_UNKNOWN && ProbeAwdFile(path) == TAV_OK) type = IMF_TYPE_AWD;
    return type == IMF_TYPE_UNKNOWN ? RefuseUnknownFile(head) : TAV_OK;
}

tagTAVERR IMG_Probe(FileHandle& file, IMF_FILETYPE& type) {
    type = IMF_TYPE_UNKNOWN;
    const Head head(file);
    if (!head.IsReadable()) return TAV_ERR_IMF_READ;
    type = FirstMatch(kSingleFileEngineTests, head);
    if (const tagTAVERR refusal = RefuseLentPdfFile(type, file)) return refusal;
    return type == IMF_TYPE_UNKNOWN && EndsInsidePdaHeader(head.Bytes()) ? TAV_ERR_IMF_READ : TAV_OK;
}

tagTAVERR RefuseUnrecognisedFile(FileHandle& file) { return RefuseUnknownFile(Head(file)); }

}  // namespace tav
