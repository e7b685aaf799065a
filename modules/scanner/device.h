// An open SANE device: its options by name, and its pages. Every failure is thrown as a Failure.
#pragma once

#include <sane/sane.h>
#include <tav/scanner_module.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tav::scanner {

struct Failure {
    int code;
    SANE_Status cause = SANE_STATUS_GOOD;
};

void Check(SANE_Status status);

/// Bilevel with 1 for black, 8-bit gray, or 8-bit colour pixel by pixel.
struct Page {
    int width = 0, height = 0;
    int bytesPerLine = 0;
    int bitsPerSample = 0, samplesPerPixel = 0;
    int resolution = 0;
    std::vector<BYTE> pixels;
};

struct Range {
    double low, high;
};

class Device {
public:
    /// An empty name opens the first device.
    explicit Device(const std::string& name);
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;
    ~Device() { sane_close(handle_); }

    /// Whether the option exists and is active now. To use any other gives KEV_ERR_UNSUPPORTED.
    bool Has(std::string_view option) const { return Find(option).has_value(); }

    double Number(std::string_view option) const;
    /// The device rounds the value to one that it can take.
    void SetNumber(std::string_view option, double value);
    Range RangeOf(std::string_view option) const;
    bool Offers(std::string_view option, double value) const;
    bool CanAutomate(std::string_view option) const;
    void Automate(std::string_view option);

    std::string Text(std::string_view option) const;
    void SetText(std::string_view option, std::string value);
    /// The first value of a list that `suits`, which is given it in lower case.
    std::optional<std::string> Choice(std::string_view option,
                                      const std::function<bool(std::string_view)>& suits) const;

    /// Sets an option of any type as a settings file writes it.
    void SetFromText(std::string_view option, const std::string& value);

    /// Reads a whole page, since its height may not be known before. `keepAlive` is called meanwhile and may throw.
    Page Scan(const std::function<void()>& keepAlive);
    /// A feeder goes on from sheet to sheet until this is called, or an option changes.
    void EndBatch();

private:
    struct Option {
        SANE_Int index;
        const SANE_Option_Descriptor* descriptor;
    };

    std::optional<Option> Find(std::string_view name) const;
    Option Require(std::string_view name) const;
    Option RequireNumber(std::string_view name) const;
    void Control(const Option& option, SANE_Action action, void* value);
    std::vector<BYTE> ReadFrame(const std::function<void()>& keepAlive);

    SANE_Handle handle_ = nullptr;
    bool inBatch_ = false;
};

}  // namespace tav::scanner
