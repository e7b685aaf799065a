// XIF files: TIFF files whose pages are made of layers. The pages are counted here and decoded by a module.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "imagefile/base/imf_reader.h"
#include "imagefile/modules/mrc_stream.h"
#include "platform/module.h"

namespace tav {

namespace tiff {
class Directory;
}

/// What a page is that only the XIF module reads, in words for a user: "a TIFF page of Deflate compression 8".
std::string WhatNeedsTheXifModule(const tiff::Directory& page);
bool IsXifModuleInstalled();
/// Why such a page is refused without the module.
std::string XifModuleMissing(const std::string& whatNeedsIt);

class CXifReader : public CImfReader {
public:
    /// Without a path, the module shares the reader's own file.
    explicit CXifReader(const char* path);
    ~CXifReader() override;

protected:
    tagTAVERR GetPageCount(int& count) override;
    tagTAVERR ReadPageHeader(int page, tagIMAGE& header) override;
    tagTAVERR ReadLine(uint8_t* line) override;

private:
    bool LoadModule();
    std::string WhatNeedsTheModule();
    tagTAVERR OpenPage(tagIMAGE& header);
    bool SelectPage();
    bool ReadPageInfo(SIZE& size, SIZE& dpi);
    tagTAVERR ChooseColorMode(int& depth);
    tagTAVERR FindPhotometric();

    bool SelectLayers();
    bool StartDecoding();
    tagTAVERR DecodeRow(uint8_t* line);
    void CloseStream();

    std::string path_;
    Module module_;
    IMrcReader* mrc_ = nullptr;
    std::optional<CMrcStream> stream_;  ///< From a page's header to its last line.
    int page_ = 0;
    int nextRow_ = 0;
    std::vector<uint8_t> row_;  ///< Padded as the module wants it.
};

}  // namespace tav
