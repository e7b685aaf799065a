/*
 * Reads mixed-raster TIFF pages through mrcr3_1s.dll. For each page ReadPageHeader opens a new
 * stream, has the module select the page and a colour mode, and takes the geometry from its
 * answers. The first ReadLine starts the decoding, each call gives one row, and the last row or
 * any failure closes the stream. The TIFF page chain and directory are also read directly, for the
 * page count, the sense of the gray levels and the wording of a refusal. Calls of the module run
 * inside Guarded or RunsWithoutFault.
 */
#include "imagefile/modules/xif_reader.h"

#include <algorithm>
#include <filesystem>

#include "imagefile/tiff/page_chain.h"
#include "imagefile/tiff/tiff_directory.h"
#include "imagefile/tiff/tiff_page.h"
#include "platform/fault_guard.h"
#include "platform/paths.h"
#include "platform/scope_exit.h"

namespace tav {
namespace {

constexpr const char* kModuleName = "mrcr3_1s.dll";

/// The modes in order of preference, with their bits per pixel; 0 for the one that is refused.
constexpr std::pair<MrcColorMode, int> kColorModes[] = {{MRC_MODE_DIRECT, 24},  {MRC_MODE_COLOR_256, 8},
                                                        {MRC_MODE_COLOR_16, 0}, {MRC_MODE_GRAY_256, 8},
                                                        {MRC_MODE_GRAY_16, 4},  {MRC_MODE_BILEVEL, 1}};

}  // namespace

/// A TIFF page is taken for a mixed-raster page by its signature, or by a compression that TIFF reading lacks.
std::string WhatNeedsTheXifModule(const tiff::Directory& page) {
    // A page without the tag counts as uncompressed, so an empty directory is described as a
    // mixed-raster page.
    const uint32_t compression = page.Value(tiff::kTagCompression, tiff::kUncompressed);
    return tiff::IsPlainCompression(compression) ? "a mixed-raster page"
                                                 : "a TIFF page of " + tiff::CompressionName(compression);
}

// Looks only for the file in the home folder; whether it loads and starts is settled in
// LoadModule.
bool IsXifModuleInstalled() { return std::filesystem::exists(HomeFile(kModuleName)); }

std::string XifModuleMissing(const std::string& whatNeedsIt) {
    return whatNeedsIt + " is read only by the XIF module " + kModuleName + ", which is not installed";
}

CXifReader::CXifReader(const char* path) : CImfReader(IMF_TYPE_XIF), path_(path ? path : "") {}

CXifReader::~CXifReader() {
    // Has to come first, as it calls Close on the object that is released next.
    CloseStream();
    if (mrc_) RunsWithoutFault([this] { mrc_->Release(); });
}

void CXifReader::CloseStream() {
    // The module closes while the stream it reads from still exists. A stream is made only after
    // LoadModule has succeeded, so `mrc_` is not null here.
    if (stream_) RunsWithoutFault([this] { mrc_->Close(); });
    stream_.reset();
}

tagTAVERR CXifReader::GetPageCount(int& count) {
    tiff::PageChain chain(file_);
    const tagTAVERR result = chain.Walk();
    // Set even where the walk failed; a chain broken at a link gets its own code in place of the
    // walk's.
    count = chain.PageCount();
    return chain.BrokeAtLink() ? TAV_ERR_IMF_PAGE_CHAIN : result;
}

bool CXifReader::LoadModule() {
    if (mrc_) return true;
    decltype(CreateMrcReader)* create = nullptr;
    if (module_.Load(HomeFile(kModuleName)) != TAV_OK || module_.Bind({{"CreateMrcReader", &create}}) != TAV_OK)
        return false;
    IMrcReader* const made = create();
    // `mrc_` is set only after Initialise succeeds, so elsewhere a non-null `mrc_` means a started
    // module. After a failure it stays null, and the next page tries the load again.
    if (made && made->Initialise()) {
        mrc_ = made;
        return true;
    }
    // The object's code lies in the module, so it must be released before the unload.
    if (made) made->Release();
    module_.Unload();
    return false;
}

tagTAVERR CXifReader::ReadPageHeader(int page, tagIMAGE& header) {
    CloseStream();
    page_ = page;
    // Row 0 makes the next ReadLine start decoding, even where the same page is read again.
    nextRow_ = 0;
    const tagTAVERR result = Guarded([&] { return OpenPage(header); }, [] { return TAV_ERR_IMF_UNSUPPORTED; });
    if (result != TAV_OK) CloseStream();
    return result;
}

std::string CXifReader::WhatNeedsTheModule() {
    tiff::PageChain chain(file_);
    tiff::Directory directory;
    const bool hasDirectory = chain.Walk(page_) == TAV_OK && chain.HasPage(page_) &&
                              directory.Read(file_, chain.ByteOrder(), chain.DirectoryOffset(page_)) == TAV_OK;
    return hasDirectory ? WhatNeedsTheXifModule(directory) : WhatNeedsTheXifModule(tiff::Directory());
}

tagTAVERR CXifReader::OpenPage(tagIMAGE& header) {
    if (!LoadModule()) {
        return Refuse(TAV_ERR_IMF_UNSUPPORTED, XifModuleMissing(WhatNeedsTheModule()));
    }
    int16_t pageCount = 0;
    int currentPage = 0;
    stream_.emplace(path_.empty() ? file_.Lend() : FileHandle::Open(path_.c_str(), TAV_OPEN_READ));
    if (!stream_->IsOpen() || mrc_->Open(&*stream_, &pageCount, &currentPage) != 0) {
        // Not CloseStream, which would call Close on a module that has not opened the stream.
        stream_.reset();
        return TAV_ERR_IMF_READ;
    }
    char description[MRC_DESCRIPTION_SIZE] = {};
    mrc_->Describe(description);
    if (page_ < 0 || page_ >= pageCount) return TAV_ERR_IMF_PAGE;

    SIZE size{}, dpi{};
    int depth = 0;
    if (!SelectPage() || !ReadPageInfo(size, dpi)) return TAV_ERR_IMF_READ;
    if (const tagTAVERR result = ChooseColorMode(depth)) return result;
    if (const tagTAVERR result = SetGeometry(size.cx, size.cy, depth, dpi, header)) return result;
    row_.assign(WordAlignedLineBytes(width_, depth), 0);
    pageFormat_ = FF_XIF;
    return FindPhotometric();
}

bool CXifReader::SelectPage() {
    mrc_->Reset();
    return mrc_->SelectPage(page_) == 0;
}

bool CXifReader::ReadPageInfo(SIZE& size, SIZE& dpi) {
    // The module takes height before width but the horizontal resolution first, as it does in its
    // own StartDecoding.
    return mrc_->GetPageInfo(&size.cy, &size.cx, &dpi.cx, &dpi.cy) == 0;
}

tagTAVERR CXifReader::ChooseColorMode(int& depth) {
    for (const auto& [mode, bits] : kColorModes) {
        if (mrc_->IsColorModeAvailable(mode) <= 0) continue;
        // Ends the search: a page whose first available mode is the 16-colour one is refused, even
        // if a gray or bilevel mode is available too.
        if (bits == 0) break;
        depth = bits;
        return mrc_->SetColorMode(mode) == 0 ? TAV_OK : TAV_ERR_IMF_READ;
    }
    return TAV_ERR_IMF_UNSUPPORTED;
}

/// The module's 8-bit lines have the opposite sense to that which the page's directory states.
tagTAVERR CXifReader::FindPhotometric() {
    bool statesZeroIsWhite = false;
    if (!IsSingleFileEngine()) {
        // The reads below move `file_`, which the module may be using through Lend; the position
        // is put back on every return, the early ones too.
        const ScopeExit restorePosition([this, position = file_.Tell()] { file_.Seek(position); });
        tiff::PageChain chain(file_);
        tiff::Directory directory;
        if (const tagTAVERR result = chain.Walk(page_)) return result;
        if (!chain.HasPage(page_)) return TAV_ERR_IMF_FORMAT;
        if (const tagTAVERR result = directory.Read(file_, chain.ByteOrder(), chain.DirectoryOffset(page_)))
            return result;
        statesZeroIsWhite = directory.Value(tiff::kTagPhotometric, tiff::kBlackIsZero) == tiff::kWhiteIsZero;
    }
    if (bitsPerPixel_ == 24) {
        photometric_ = Photometric::Colour;
    } else {
        // An 8-bit page is ZeroIsWhite if its directory says black is zero or says nothing, and
        // ZeroIsBlack if it says white is zero. Pages of 1 and 4 bits are ZeroIsBlack whatever it
        // says.
        photometric_ = bitsPerPixel_ == 8 && !statesZeroIsWhite ? Photometric::ZeroIsWhite : Photometric::ZeroIsBlack;
    }
    return TAV_OK;
}

/// Takes the first layer that the module accepts; false when it fails.
bool CXifReader::SelectLayers() {
    // 0 means that no layer is taken yet and the next kind is tried; a positive answer ends the
    // search with success and a negative one with failure. If all answer 0, the result is still
    // true.
    int answer = 0;
    if (mrc_->LayerCount(MRC_LAYER_MASK) == 1) answer = mrc_->SelectLayer(MRC_LAYER_MASK, 0);
    if (answer == 0 && mrc_->LayerCount(MRC_LAYER_FOREGROUND) > 0)
        answer = mrc_->SelectLayer(MRC_LAYER_FOREGROUND, MRC_ALL_LAYERS);
    if (answer == 0 && mrc_->LayerCount(MRC_LAYER_BACKGROUND) == 1) answer = mrc_->SelectLayer(MRC_LAYER_BACKGROUND, 0);
    for (int index = 0; answer == 0 && index < mrc_->LayerCount(MRC_LAYER_FURTHER); ++index)
        answer = mrc_->SelectLayer(MRC_LAYER_FURTHER, index);
    return answer >= 0;
}

/// The page is decoded as one band. With its layers selected it must still fit the lines that the header announced.
bool CXifReader::StartDecoding() {
    SIZE size{}, dpi{};
    int depth = 0;
    int unused = 0;
    if (!SelectPage() || !SelectLayers() || !ReadPageInfo(size, dpi) || ChooseColorMode(depth) != TAV_OK) return false;
    // `row_` and the caller's lines were sized by the header, so another size or depth must not
    // reach the decoder.
    if (size.cx != width_ || size.cy != height_ || depth != bitsPerPixel_) return false;
    // These calls succeed with any answer from 0 up, whereas SelectPage and GetPageInfo must give
    // exactly 0.
    return mrc_->StartDecoding(size.cy, size.cx, dpi.cx, dpi.cy, &unused) >= 0 &&
           mrc_->SetOption(MRC_DECODING_OPTION) >= 0 && mrc_->SetRowBytes(static_cast<int>(row_.size())) >= 0;
}

tagTAVERR CXifReader::DecodeRow(uint8_t* line) {
    // Reading a header alone never starts decoding; the first row does.
    if (nextRow_ == 0 && !StartDecoding()) return IsSingleFileEngine() ? TAV_ERR_IMF_FORMAT : TAV_ERR_IMF_CODEC;
    if (mrc_->ReadRows(row_.data(), 0, 1) < 0) return TAV_ERR_IMF_FORMAT;
    std::copy_n(row_.data(), lineBytes_, line);
    // At this count ReadLine closes the stream as well.
    if (++nextRow_ == height_) {
        mrc_->EndDecoding();
        mrc_->Reset();
    }
    return TAV_OK;
}

tagTAVERR CXifReader::ReadLine(uint8_t* line) {
    // True after the last row or a failure, until ReadPageHeader opens a page again.
    if (!stream_) return TAV_ERR_IMF_CODEC;
    const tagTAVERR result = Guarded([&] { return DecodeRow(line); }, [] { return TAV_ERR_IMF_CODEC; });
    if (result != TAV_OK || nextRow_ == height_) CloseStream();
    return result;
}

}  // namespace tav
