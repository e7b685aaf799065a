/*
 * Loads the image of a page from the file that the text model names, brings it to the wanted depth
 * and repeats the corrections of preprocessing. LoadIMG runs the steps in that order and turns a
 * failure thrown on the way into its result. A page can have two stored names, a plain and an
 * extended one: the wanted depth decides which is tried first, and the other is tried if that page
 * does not load. Both are resolved against a text model before use.
 */
#include <tav/image_ops.h>
#include <tav/image_settings.h>
#include <tav/imagefile.h>
#include <tav/preprocess.h>

#include "platform/file.h"
#include "platform/scope_exit.h"
#include "platform/trace.h"
#include "preprocess/loading/load_rules.h"
#include "textout/intermediate/icf_pictures.h"
#include "textout/intermediate/traced_step.h"

namespace tav {
namespace {

constexpr WORD kDepthAsLoaded = 0;

// Refers to a name inside the page descriptor, so it must not outlive that.
struct StoredPage {
    const std::string& name;
    int number;
};

void TraceDescriptor(const PageDescriptor& page) {
    TraceDetail("Page->FileName    = \"%s\"\n", page.FileName.c_str());
    TraceDetail("Page->PageNum     = %d\n", page.PageNum);
    TraceDetail("Page->ExtFileName = \"%s\"\n", page.ExtFileName.c_str());
    TraceDetail("Page->ExtPageNum  = %d\n", page.ExtPageNum);
    TraceDetail("Page->ExtPageBPS  = %d\n", page.ExtPageBPS);
    TraceDetail("Page->Fax         = \"%s\"\n", page.Fax ? "TRUE" : "FALSE");
    TraceDetail("Page->Inversion   = \"%s\"\n", page.Inversion ? "TRUE" : "FALSE");
    TraceDetail("Page->Rotation    = %d\n", page.Rotation);
    TraceDetail("Page->Slope       = %d\n", page.Slope);
}

WORD DepthFor(int retainGraphics) {
    switch (retainGraphics) {
        case OUT_GRAPHICS_BW:
            return 1;
        case OUT_GRAPHICS_GRAY:
            return 8;
        case OUT_GRAPHICS_COLOR:
            return 24;
        default:
            return kDepthAsLoaded;
    }
}

/// The trace of the second try names the page too.
std::string NameToLoad(HTAVFILE model, const StoredPage& stored, bool secondTry) {
    // One character longer than the size passed on, and zeroed, so that a name of full length
    // still has its terminating null.
    char name[TAV_MAX_PATH + 1] = {};
    const tagTAVERR result = TavUpdateImageFilename(model, stored.name.c_str(), name, TAV_MAX_PATH);
    if (secondTry) {
        TraceDetail("TavUpdateImageFilename (%4X, \"%s\", %d, %p, %d) = %04X\n", model, stored.name.c_str(),
                    stored.number, name, TAV_MAX_PATH, result);
    } else {
        TraceDetail("TavUpdateImageFilename (%4X, \"%s\", %p, %d) = %04X\n", model, stored.name.c_str(), name,
                    TAV_MAX_PATH, result);
    }
    RequireSuccess(result);
    return name;
}

/// The first try resolves the name against the text model that marks were inserted into, if any.
std::string NameToLoad(const ModelFiles& model, const StoredPage& stored) {
    if (model.unmarked.empty()) return NameToLoad(model.beingRead, stored, false);
    File unmarked;
    RequireSuccess(unmarked.Open(model.unmarked, TAV_OPEN_READ));
    return NameToLoad(unmarked.Handle(), stored, false);
}

tagTAVERR TryToLoad(const std::string& name, int page, HIMG& image) {
    // The name comes from a file, and must not make the file layer read memory. The page was recognised, so it meets
    // the loader's limit; a name that leads elsewhere is refused before a larger page is built.
    const RecognisablePagesOnly limit;
    const tagTAVERR result = IsAddressPath(name) ? TAV_ERR_IMF_OPEN : ImfLoadPage(name.c_str(), page, &image);
    TraceDetail("ImfLoadPage (\"%s\", %d, %p) = %04X\n", name.c_str(), page, &image, result);
    // What could be read of a damaged file is not the page.
    if (result != TAV_OK && image) TavFreeImg(std::exchange(image, nullptr));
    return result;
}

PageImage LoadUnconverted(const PageDescriptor& page, const ModelFiles& model, bool blackAndWhite) {
    const StoredPage plain{page.FileName, page.PageNum};
    const StoredPage extended{page.ExtFileName, page.ExtPageNum};
    // For black and white the plain page goes first if it has a name; for the other depths the
    // extended page does if it has one.
    const bool plainFirst = blackAndWhite ? !plain.name.empty() : extended.name.empty();
    const StoredPage& first = plainFirst ? plain : extended;
    const StoredPage& second = plainFirst ? extended : plain;

    IMG_CONVERSION conversion = IMG_CONVERSION_AUTO;
    TavGetImgConvMode(&conversion);
    // Set up before the mode is changed, so that the old mode comes back also when a load below
    // throws.
    const ScopeExit restore([&] { TavSetImgConvMode(conversion); });
    TavSetImgConvMode(IMG_CONVERSION_NO);

    HIMG image = nullptr;
    // A page that does not load leads to the second name, but a name that cannot be resolved
    // throws from NameToLoad at once. The second name is resolved against the model being read,
    // even if there is an unmarked one.
    if (TryToLoad(NameToLoad(model, first), first.number, image) != TAV_OK) {
        RequireSuccess(TryToLoad(NameToLoad(model.beingRead, second, true), second.number, image));
    }
    return PageImage(image);
}

PageImage AtDepth(PageImage image, WORD depth) {
    IMG_INFO info;
    RequireSuccess(TavGetImgInfo(image.get(), &info));
    // A page that has the depth already is handed back as it is. Otherwise the conversion makes a
    // new image, and the old one, owned by the parameter, is freed on return.
    if (depth == kDepthAsLoaded || depth == info.BitsPerPixel) return image;

    HIMG converted = nullptr;
    TraceDetail("TavTransformImg (%p) , NULL, NULL, %d, (%p) = ", image.get(), depth, &converted);
    EndTracedCall(TavTransformImg(image.get(), nullptr, nullptr, depth, &converted));
    return PageImage(converted);
}

// Changes the image in place. The order counts: the slope is corrected on the image as the
// rotation has left it.
void RepeatCorrections(HIMG image, const PageDescriptor& page) {
    if (page.Fax == 1) {
        TraceDetail("ImgFaxCorrection (%p) = ", image);
        EndTracedCall(ImgFaxCorrection(image));
    }
    if (page.Inversion == 1) {
        TraceDetail("ImgInvertArea (%p, NULL) = ", image);
        EndTracedCall(ImgInvertArea(image, nullptr));
    }
    if (page.Rotation != IMG_ROTATE_NO) {
        TraceDetail("ImgRotate (%p, %d) = ", image, page.Rotation);
        EndTracedCall(ImgRotate(image, static_cast<IMG_ROTATE>(page.Rotation)));
    }
    if (page.Slope != 0) {
        TraceDetail("ImgDeskew (%p, %d) = ", image, page.Slope);
        EndTracedCall(ImgDeskew(image, page.Slope));
    }
}

}  // namespace

tagTAVERR LoadIMG(const PageDescriptor& page, const ModelFiles& model, int retainGraphics, PageImage& image) {
    TraceDetail("LoadIMG (%p, %p, %d) = ????\n", &page, &model, retainGraphics);
    TraceDescriptor(page);
    return TextResultOf([&] {
        // Assigned before the corrections start, so a failure there leaves the loaded page with
        // the caller, while a failure in loading leaves `image` as it was.
        image = AtDepth(LoadUnconverted(page, model, retainGraphics == OUT_GRAPHICS_BW), DepthFor(retainGraphics));
        RepeatCorrections(image.get(), page);
        TraceDetail("LoadIMG (%p, %p) = TAV_OK\n", &page, &model);
    });
}

}  // namespace tav
