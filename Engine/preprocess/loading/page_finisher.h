// Turns a page that has been collected whole into its recognition and view images: the page is made gray, preprocessed,
// cut in two if it is a book spread, and binarised, while the view is turned alike and reduced.
#pragma once

#include "preprocess/loading/loaded_pages.h"

struct PDFINFO;

namespace tav {

/// What the loader asks for, and knows of the file.
struct FinishRequest {
    DWORD loadFlags = 0;
    bool isTaggedPdf = false;  ///< It has a text layer, and must stay where that text is.
    bool isXif = false;
    PDFINFO* pdfInfo = nullptr;
    LoadProgress progress = {};
};

/// While it lives, the thread's image progress goes to the request's progress function.
class PageFinisher {
public:
    PageFinisher(const FinishRequest& request, ProgressRange range);
    PageFinisher(const PageFinisher&) = delete;
    PageFinisher& operator=(const PageFinisher&) = delete;
    ~PageFinisher();

    /// `page` is bilevel, gray, or with `keepColor` also in colour; then it becomes the view image.
    tagTAVERR Finish(ImagePtr page, bool keepColor, bool isCameraPicture, LoadedPages& pages);

private:
    struct Page {
        ImagePtr image;  ///< gray or bilevel
        ImagePtr view;
    };

    static tagTAVERR LoadCallback(tagPROGRESSMONITOR* progress, void* finisher);
    void BeginStage(int end) { range_ = {range_.end, end}; }

    tagTAVERR MakeGrayFromView(Page& page, bool isCameraPicture) const;
    tagTAVERR PreprocessViewAndOcr(Page& page);
    tagTAVERR PreprocessAndBinarize(Page page, PageImages& result);
    tagTAVERR PreprocessBook(Page spread, LoadedPages& pages);
    tagTAVERR Binarize(Page& page, ImagePtr& recognition);
    tagTAVERR BinarizeLoadedImage(Page& page, ImagePtr& recognition);
    tagTAVERR ReduceView(CImage& view) const;

    FinishRequest request_;
    ProgressRange range_;
    int highestPercent_ = 0;
    SIZE pageSize_ = {};
    IMGTHREADDATA clientState_;  ///< with its callbacks and its interpolation setting
};

}  // namespace tav
