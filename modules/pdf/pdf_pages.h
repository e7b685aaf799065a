// What the text module, the rasteriser and its program share, so that all three see a page alike: its crop box, turned
// as the document asks, at a given resolution.
#pragma once

#include <poppler-document.h>
#include <poppler-image.h>
#include <poppler-page.h>
#include <tav/types.h>

#include <charconv>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tav::pdf {

using Document = std::unique_ptr<poppler::document>;

/// Null for a file that is not a document. One that neither the password nor the empty one opens is locked.
Document LoadDocument(const std::string& path, const std::string& password);
/// Null also when it is locked.
Document OpenDocument(const std::string& path, const std::string& password);

class Page {
public:
    /// The most pixels on a side that a letter's box can count.
    static constexpr int kMostPixelsOnASide = UINT16_MAX;

    /// Nothing when the document has no such page, or the page has more pixels on a side than kMostPixelsOnASide.
    static std::optional<Page> Of(const poppler::document& document, int index, int dpi);
    /// The same, but for a page of any size, which may be too large to use.
    static std::optional<Page> OfAnySize(const poppler::document& document, int index, int dpi);

    SIZE Size() const { return size_; }
    bool IsUsable() const { return size_.cx <= kMostPixelsOnASide && size_.cy <= kMostPixelsOnASide; }
    double ToPixels(double points) const;
    /// In reading order, with boxes in points.
    std::vector<poppler::text_box> Words() const;
    /// Not valid when it would not fit into memory.
    poppler::image Render(poppler::image::format_enum format) const;

private:
    std::unique_ptr<poppler::page> page_;
    int dpi_ = 0;
    SIZE size_{};
};

/// Keeps poppler's complaints off the standard error stream, and hands those of this thread to `receiver` while it
/// lives; then the capture before it receives them again.
class MessageCapture {
public:
    using Receiver = std::function<void(const std::string&)>;

    explicit MessageCapture(Receiver receiver = {});
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;
    ~MessageCapture();

private:
    Receiver receiver_;
    const Receiver* previous_;
};

/// The renderer puts "error (position): " before each message, whatever it is.
inline std::string WithoutPosition(const std::string& text) {
    const size_t start = text.rfind("error", 0) == 0 && text.find(": ") != text.npos ? text.find(": ") + 2 : 0;
    return text.substr(start);
}

/// What follows the name of a switch; nothing for another argument.
inline std::optional<std::string> SwitchText(std::string_view argument, std::string_view name) {
    return argument.starts_with(name) ? std::optional(std::string(argument.substr(name.size()))) : std::nullopt;
}

/// Leaves `number` as it is for another argument.
inline void ReadSwitch(std::string_view argument, std::string_view name, int& number) {
    if (argument.starts_with(name)) std::from_chars(argument.begin() + name.size(), argument.end(), number);
}

}  // namespace tav::pdf
