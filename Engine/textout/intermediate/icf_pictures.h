// The pictures of the intermediate document, cut from the image file that the page was read from.
#pragma once

#include <tav/images.h>

#include <memory>
#include <string>

#include "textout/intermediate/icf_writer.h"

namespace tav {

struct ImageDeleter {
    void operator()(HIMG image) const { TavFreeImg(image); }
};
using PageImage = std::unique_ptr<tagTAVIMGSTRUCT, ImageDeleter>;

/// The text model against which a stored image name is resolved.
struct ModelFiles {
    HTAVFILE beingRead;
    std::string unmarked;  ///< the one that marks were inserted into; empty when it is the one being read
};

/// Loads the page at the depth that `retainGraphics` asks for, and repeats what preprocessing did to it. If only that
/// fails, `image` is set all the same.
tagTAVERR LoadIMG(const PageDescriptor& page, const ModelFiles& model, int retainGraphics, PageImage& image);

/// Writes a graphics window. Failures are thrown as TextFailure.
void WriteGraphic(IcfWriter& out, HIMG image, const WindowRecord& window, int resolution, bool framed);

}  // namespace tav
