// What a load for recognition delivers, and how it reports its progress.
#pragma once

#include <tav/image_load.h>
#include <tav/imagefile_types.h>

#include <array>
#include <string_view>

#include "preprocess/operations/operation_support.h"

namespace tav {

struct PageImages {
    ImagePtr recognition;
    ImagePtr view;  ///< null for a bilevel page, and without colour binarisation
};

/// The second is used only when both pages of a book spread are kept.
using LoadedPages = std::array<PageImages, 2>;

/// Two for each page, whether it has a view image or not.
inline int ImageCount(const LoadedPages& pages) { return pages[1].recognition ? 4 : pages[0].recognition ? 2 : 0; }

/// The client's progress function.
struct LoadProgress {
    IMG_LOAD_PROGRESS function = nullptr;
    void* context = nullptr;

    /// Tells whether the client wants the load to go on.
    bool Report(int percent) const { return !function || function(context, percent) == 0; }
};

/// The per cents of the whole load that a stage takes up.
struct ProgressRange {
    int start, end;
};

/// Names the image's origin; unlike CImage::SetPathName(), it keeps what preprocessing has done.
void SetOrigin(CImage& image, const char* path, int page);

/// For developers: saves the image into a folder, unless the folder's name is empty.
void SaveDebugCopy(CImage& image, std::string_view folder, std::string_view name, IMF_FORMAT format);

}  // namespace tav
