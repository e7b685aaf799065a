// The PDF writer module: pages of images, kept exactly as they are and deflated.
#include <algorithm>
#include <new>
#include <optional>
#include <tav/locked_bitmap.hpp>
#include <tav/pdf_writer_module.hpp>

#include "pdf_output.h"

using namespace tav::pdf;

namespace {

constexpr int kDone = 0, kFailed = 1;
constexpr int kColourDepth = 24;
constexpr int kColourBytes = 3;

/// Empty for a depth that cannot be written.
std::string ColourEntries(const CImage& image) {
    const int depth = image.BitsPerPixel();
    if (depth == kColourDepth) return "/ColorSpace/DeviceRGB/BitsPerComponent 8";
    // Decode reverses the samples, so that a bit of 1 is black and 0 is white.
    if (depth == 1) return "/ColorSpace/DeviceGray/BitsPerComponent 1/Decode[1 0]";
    if (depth != 4 && depth != 8) return {};

    const std::string bits = "/BitsPerComponent " + std::to_string(depth);
    if (!image.IsPalette()) return "/ColorSpace/DeviceGray" + bits;
    // Indexed takes the highest index, not the count: 4 bits give 16 colours, the number 15 and 48
    // palette bytes.
    const size_t colours = size_t{1} << depth;
    return "/ColorSpace[/Indexed/DeviceRGB " + std::to_string(colours - 1) +
           HexString({image.GetPaletteAddress(), colours * kColourBytes}) + "]" + bits;
}

// Turns a false answer or a lack of memory into kFailed, so that running out of memory does not
// throw into the caller of the interface.
template <class Work>
int Operation(const Work& work) {
    try {
        return work() ? kDone : kFailed;
    } catch (const std::bad_alloc&) {
        return kFailed;
    }
}

// Open comes first, then BeginPage and its PlaceImage calls for each page, then Finish. An image
// goes to the file as soon as it is placed, while its page is held in page_ until the next
// BeginPage or Finish, when the list of its images is complete. The page tree needs the references
// of all pages and is written last but for the catalogue and information.
class ImageDocument final : public PdfCapiInstance {
public:
    explicit ImageDocument(const IPdfSettings& settings)
        : information_("<</Producer" + TextString(settings.Get(IPdfSettings::Producer)) + "/Creator" +
                       TextString(settings.Get(IPdfSettings::Creator)) + ">>") {}

    bool Open(const char* path) { return output_.Open(path); }

    void Release() override { delete this; }

    int BeginPage(int32_t width, int32_t height) override {
        return Operation([&] {
            EndPage();
            page_ = {.size = {std::max(width, 1), std::max(height, 1)}};
            return output_.Ok();
        });
    }

    int PlaceImage(const char* name, CImage& image, double left, double top, double right, double bottom) override {
        return Operation([&] {
            const std::optional<int> object = page_ ? WriteImage(image) : std::nullopt;
            if (!object) return false;
            page_->images += "/" + std::string(name) + " " + Reference(*object);
            // The matrix stretches the unit square of an image over its place, with y growing
            // upwards. Left 10, top 700, right 110 and bottom 500 give a width of 100 and a height
            // of 200, set at 10, 500. The same name must stand here and in the resources.
            page_->content += "q " + Number(right - left) + " 0 0 " + Number(top - bottom) + " " + Number(left) + " " +
                              Number(bottom) + " cm /" + name + " Do Q\n";
            return output_.Ok();
        });
    }

    int Finish() override {
        return Operation([&] {
            EndPage();
            const int catalogue = output_.Reserve(), information = output_.Reserve();
            output_.WriteObject(pageTree_,
                                "<</Type/Pages/Count " + std::to_string(pageCount_) + "/Kids[" + pages_ + "]>>");
            output_.WriteObject(catalogue, "<</Type/Catalog/Pages " + Reference(pageTree_) + ">>");
            output_.WriteObject(information, information_);
            return output_.Finish(catalogue, information);
        });
    }

private:
    struct OpenPage {
        SIZE size;
        std::string images{};
        std::string content{};
    };

    std::optional<int> WriteImage(CImage& image) {
        const std::string colours = ColourEntries(image);
        const tav::LockedBitmap bitmap(image);
        // Refused before a number is reserved, since a reserved object that is not written would
        // leave a cross-reference entry without an object.
        if (colours.empty() || !bitmap) return std::nullopt;

        const bool blueFirst = image.BitsPerPixel() == kColourDepth && (image.GetFormat() & IMAGE_BGR);
        // Rows are packed to whole bytes without further padding: 10 pixels take 2 bytes at 1 bit
        // and 30 at 24 bits.
        std::vector<uint8_t> row((static_cast<size_t>(image.Width()) * image.BitsPerPixel() + 7) / 8);
        int y = 0;
        // Gives one row a call and an empty span after the last, which ends the stream. The rows
        // share one buffer, so each must be used up before the next is asked for.
        const auto nextRow = [&]() -> std::span<const uint8_t> {
            if (y == image.Height()) return {};
            std::copy_n(bitmap.Row(y++), row.size(), row.begin());
            // DeviceRGB wants red first, so the outer bytes of each pixel change places.
            for (size_t x = 0; blueFirst && x < row.size(); x += kColourBytes) std::swap(row[x], row[x + 2]);
            return row;
        };

        const int object = output_.Reserve();
        const std::string size =
            "/Width " + std::to_string(image.Width()) + "/Height " + std::to_string(image.Height());
        output_.WriteDeflatedStream(object, "/Type/XObject/Subtype/Image" + size + colours, nextRow);
        return object;
    }

    /// A page whose image was refused is left out.
    void EndPage() {
        // Emptied at once, so that a page is not written twice, and a call with no page open does
        // nothing.
        const std::optional<OpenPage> page = std::exchange(page_, std::nullopt);
        if (!page || page->content.empty()) return;
        const int content = output_.Reserve(), object = output_.Reserve();
        output_.WriteStream(content, "", page->content);
        output_.WriteObject(object, "<</Type/Page/Parent " + Reference(pageTree_) + "/MediaBox[0 0 " +
                                        std::to_string(page->size.cx) + " " + std::to_string(page->size.cy) +
                                        "]/Resources<</XObject<<" + page->images + ">>>>/Contents " +
                                        Reference(content) + ">>");
        pages_ += Reference(object) + " ";
        ++pageCount_;
    }

    std::string information_;
    PdfOutput output_;
    // Reserved at the start because each page names its parent before the tree is written. It must
    // stay declared after output_, which its initialiser uses.
    int pageTree_ = output_.Reserve();
    std::string pages_;
    int pageCount_ = 0;
    std::optional<OpenPage> page_;
};

}  // namespace

int CreatePDFCapiInstance(const char* path, IPdfSettings* settings, PdfCapiInstance** instance) {
    return Operation([&] {
        auto document = std::make_unique<ImageDocument>(*settings);
        // On failure the document is destroyed here and `instance` is left as it was; on success
        // the caller owns it and ends it with Release.
        if (!document->Open(path)) return false;
        *instance = document.release();
        return true;
    });
}
