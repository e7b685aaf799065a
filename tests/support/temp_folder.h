// A folder that lasts as long as one test, and whole files as text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tav::test {

class TempFolder {
public:
    TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder();

    /// The path of a file in the folder; without a name, the folder with a trailing "/".
    std::string Path(std::string_view name = {}) const { return path_ + std::string(name); }

    /// Makes a file and returns its path.
    std::string Write(std::string_view name, std::string_view content = {}) const;

    /// What the folder holds, sorted.
    std::vector<std::string> Names() const;

private:
    std::string path_;
};

/// Empty for a missing file.
std::string ReadFileText(const std::string& path);
void WriteFileText(const std::string& path, std::string_view content);

}  // namespace tav::test
