// A folder that lasts as long as one test, and whole files as text.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tav::test {

/// How the name of a process's record begins.
constexpr std::string_view kProcessRecordPrefix = ".made-";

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

    /// What the folder holds, sorted, without the records in which the library's processes enter what they make in a
    /// temporary folder: one stays there while its process runs.
    std::vector<std::string> Names() const;

private:
    std::string path_;
};

/// What the folder holds, sorted, without the records of the library's processes, as TempFolder::Names() gives it.
std::vector<std::string> FolderNames(const std::string& folder);

/// The temporary folder is one of its own while this lives.
class OwnTemporaryFolder {
public:
    OwnTemporaryFolder() {
        if (const char* folder = getenv("TEMP")) former_ = folder;
        setenv("TEMP", folder_.Path().c_str(), 1);
    }
    OwnTemporaryFolder(const OwnTemporaryFolder&) = delete;
    OwnTemporaryFolder& operator=(const OwnTemporaryFolder&) = delete;
    ~OwnTemporaryFolder() { former_ ? setenv("TEMP", former_->c_str(), 1) : unsetenv("TEMP"); }

    std::string Path(std::string_view name = {}) const { return folder_.Path(name); }
    std::vector<std::string> Names() const { return folder_.Names(); }

private:
    TempFolder folder_;
    std::optional<std::string> former_;
};

/// Removes the folder with all that it holds, giving its owner back the access that a test took away; empty when it
/// is gone, else why it stays.
std::string RemoveWholly(const std::string& folder);

/// Empty for a missing file.
std::string ReadFileText(const std::string& path);
void WriteFileText(const std::string& path, std::string_view content);
/// Waits until a write to the file can no longer have its change time: a moment, or a few seconds where times are
/// whole.
void WaitUntilSettled(const std::string& path);

}  // namespace tav::test
