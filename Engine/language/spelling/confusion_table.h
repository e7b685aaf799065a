// ConfusionTable: what one or two characters that a recognition module has read may really have been. It comes from
// "tev.szo", which docs/spelling.md describes. All characters are Unicode.
#pragma once

#include <tav/zone.h>

#include <map>
#include <span>
#include <string>
#include <vector>

namespace tav {

class ConfusionTable {
public:
    /// A failure leaves the table empty.
    tagTAVERR Load(const std::string& path);

    /// In the order of the file.
    std::span<const std::u16string> ReplacementsOf(const std::u16string& source, int module) const;

private:
    void ReadLine(std::u16string_view line, int& module);

    std::map<std::pair<std::u16string, int>, std::vector<std::u16string>> entries_;
};

}  // namespace tav
