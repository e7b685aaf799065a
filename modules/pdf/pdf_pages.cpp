#include "pdf_pages.h"

#include <poppler-page-renderer.h>
#include <unistd.h>

#include <cmath>
#include <tav/file_manager_module.hpp>

namespace tav::pdf {
namespace {

constexpr double kPointsPerInch = 72;
/// Page sizes are stored with few digits, and a pixel that the rounding adds would blur a scanned page.
constexpr double kSizeTolerance = 0.01;
constexpr int64_t kMaxPixels = INT32_MAX / 4;

thread_local const MessageCapture::Receiver* currentReceiver = nullptr;

void OnMessage(const std::string& text, void* /*context*/) {
    if (currentReceiver && *currentReceiver) (*currentReceiver)(text);
}

}  // namespace

Document LoadDocument(const std::string& path, const std::string& password) {
    // The reader opens the file by a name of its own, and keeps it open. It is given the name of a descriptor on the
    // plain file found here, so that it never waits in the open of a named pipe, nor reads a file that someone has put
    // in this one's place meanwhile. Without /proc it has only the file's own name to go by.
    const int file = OpenWithoutWaiting(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return nullptr;
    const std::string descriptorName = "/proc/self/fd/" + std::to_string(file);
    const std::string& name = access(descriptorName.c_str(), F_OK) == 0 ? descriptorName : path;
    Document document(poppler::document::load_from_file(name, password, password));
    if (document && document->is_locked() && !password.empty())
        document.reset(poppler::document::load_from_file(name, "", ""));
    close(file);
    return document;
}

Document OpenDocument(const std::string& path, const std::string& password) {
    Document document = LoadDocument(path, password);
    return document && !document->is_locked() ? std::move(document) : nullptr;
}

std::optional<Page> Page::Of(const poppler::document& document, int index, int dpi) {
    std::optional<Page> page = OfAnySize(document, index, dpi);
    return page && page->IsUsable() ? std::move(page) : std::nullopt;
}

std::optional<Page> Page::OfAnySize(const poppler::document& document, int index, int dpi) {
    if (index < 0 || index >= document.pages() || dpi <= 0) return std::nullopt;
    Page page;
    page.page_.reset(document.create_page(index));
    page.dpi_ = dpi;
    if (!page.page_) return std::nullopt;

    const poppler::rectf box = page.page_->page_rect(poppler::crop_box);
    double width = std::ceil(page.ToPixels(box.width()) - kSizeTolerance);
    double height = std::ceil(page.ToPixels(box.height()) - kSizeTolerance);
    const poppler::page::orientation_enum turn = page.page_->orientation();
    if (turn == poppler::page::landscape || turn == poppler::page::seascape) std::swap(width, height);
    if (!(width >= 1 && width <= INT32_MAX && height >= 1 && height <= INT32_MAX)) return std::nullopt;
    page.size_ = {static_cast<int32_t>(width), static_cast<int32_t>(height)};
    return page;
}

double Page::ToPixels(double points) const { return points * dpi_ / kPointsPerInch; }

std::vector<poppler::text_box> Page::Words() const { return page_->text_list(poppler::page::text_list_include_font); }

poppler::image Page::Render(poppler::image::format_enum format) const {
    if (int64_t{size_.cx} * size_.cy > kMaxPixels) return {};
    poppler::page_renderer renderer;
    renderer.set_render_hints(poppler::page_renderer::antialiasing | poppler::page_renderer::text_antialiasing);
    renderer.set_image_format(format);
    const poppler::image image = renderer.render_page(page_.get(), dpi_, dpi_, 0, 0, size_.cx, size_.cy);
    return image.width() >= size_.cx && image.height() >= size_.cy ? image : poppler::image();
}

MessageCapture::MessageCapture(Receiver receiver) : receiver_(std::move(receiver)), previous_(currentReceiver) {
    currentReceiver = &receiver_;
    poppler::set_debug_error_function(OnMessage, nullptr);
}

MessageCapture::~MessageCapture() { currentReceiver = previous_; }

}  // namespace tav::pdf
