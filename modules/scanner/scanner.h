// The toolkit's scan parameters and capabilities in terms of a SANE device's options.
#pragma once

#include <map>

#include "device.h"

namespace tav::scanner {

/// What the module is started with: a device, and options to set on it.
struct Settings {
    std::string device;
    std::vector<std::pair<std::string, std::string>> options;

    /// From the path of a settings file, which need not exist, or from "|device|path".
    static Settings Read(std::string_view text);
};

class Scanner {
public:
    explicit Scanner(const Settings& settings);

    void Set(KEV_PARAM parameter, WORD value);
    WORD Get(KEV_PARAM parameter);
    DWORD Capability(KEV_CAPABILITY capability) const;

    Page TakePage(const std::function<void()>& keepAlive);

private:
    /// Brightness or contrast, on a scale from 0 to `maximum`.
    void SetLevel(const char* option, int value, int maximum);
    int Level(const char* option, int maximum) const;
    int DeviceSteps(const char* option) const;

    void SetDepth(WORD depth);
    WORD Depth() const;
    std::optional<std::string> ModeFor(int depth) const;

    void SelectSource(WORD source, WORD duplex);
    std::optional<std::string> SourceFor(WORD source, WORD duplex) const;
    bool UsesFeeder() const;
    WORD FeederState();

    Device device_;
    std::string initialSource_;
    bool autoBrightness_ = false;
    bool feederHasDelivered_ = false;
    std::map<KEV_PARAM, WORD> remembered_;  ///< what the device has no option for
    std::optional<Page> nextPage_;          ///< read ahead, to learn whether the feeder had one
};

}  // namespace tav::scanner
