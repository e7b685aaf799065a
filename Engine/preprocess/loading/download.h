// CDownLoadImg collects a page that arrives line by line, from a file, a scanner or a client, and at its end has it
// made into recognition and view images. Every failure is also left in the image error code.
#pragma once

#include <vector>

#include "preprocess/loading/page_finisher.h"

namespace tav {

class CDownLoadImg {
public:
    CDownLoadImg() = default;
    CDownLoadImg(const CDownLoadImg&) = delete;
    CDownLoadImg& operator=(const CDownLoadImg&) = delete;
    ~CDownLoadImg();

    /// Scanning takes up more of the whole load than reading a file does.
    void SetScanProgressRange() { range_ = {75, 87}; }

    /// `attributes` are IMF_ATTRIB bits; `palette` has an entry for each value of the depth, or is null.
    tagTAVERR Start(SIZE size, SIZE dpi, WORD bitsPerPixel, const BYTE* palette, int attributes);
    /// Lines beyond the page are ignored.
    tagTAVERR LoadLine(const BYTE* line);
    /// Starts, and takes all lines of an image.
    tagTAVERR LoadImage(CImage& image);
    /// On failure `pages` is left empty.
    tagTAVERR Stop(const FinishRequest& request, LoadedPages& pages);

private:
    tagTAVERR Finish(const FinishRequest& request, LoadedPages& pages);

    void* converter_ = nullptr;  ///< null unless started
    int width_ = 0;
    int64_t missingLines_ = 0;
    bool keepsColor_ = false;
    bool isCameraPicture_ = false;
    bool needsSecondPass_ = false;   ///< The lines come out of order, and are first collected at their own depth.
    std::vector<BYTE> widenedLine_;  ///< only for 4-bit gray
    ProgressRange range_ = {30, 40};
};

}  // namespace tav
