// How the 2-D barcode kit is to search: from the enabled types, the trade-off and the client's INI file.
#pragma once

#include <tav/engine_types.h>

#include <array>
#include <optional>
#include <span>
#include <string>

namespace tav {

struct BarcodeKitOptions {
    static constexpr int kAnyOrientation = 5;
    static constexpr int kMaxBarcodes = 10;
    static constexpr int kMinCharacters = 4;

    /// `iniPath` may be empty.
    BarcodeKitOptions(std::span<const BAR_ENA> enabled, RMTRADEOFF tradeOff, bool faxed, const std::string& iniPath);

    int types = 0;  ///< FCS_ bits, for zones of FM_BARCODE
    double width = 0;
    double height = 0;
    int orientation = kAnyOrientation;
    int quality;
    int maxBarcodes = kMaxBarcodes;
    int minCharacters = kMinCharacters;
    int minPartialCharacters = 0;
    bool fixedLength = false;
    std::string switches;
    std::optional<std::array<int, 3>> searchOrder;

private:
    void ApplyIniFile(const std::string& path);
};

/// The type of a barcode that the kit has read.
BAR_TYPE BarTypeOfKit(int kitType);

}  // namespace tav
