/*
 * Makes, lists and removes temporary folders and reads and writes whole files for the tests.
 * Removal first restores the owner's access from the top down, then deletes, and reports what went
 * wrong as text, so that each caller chooses how to fail.
 */
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace tav::test {

namespace fs = std::filesystem;

TempFolder::TempFolder() : path_(fs::canonical(fs::temp_directory_path()) / "tavtest-XXXXXX") {
    // Fills in the X's within the string itself. They must end the name, so the "/" is added only
    // afterwards.
    if (!mkdtemp(path_.data())) throw std::runtime_error("cannot make " + path_);
    path_ += '/';
}

TempFolder::~TempFolder() {
    if (const std::string why = RemoveWholly(path_); !why.empty()) ADD_FAILURE() << why;
}

std::string TempFolder::Write(std::string_view name, std::string_view content) const {
    WriteFileText(Path(name), content);
    return Path(name);
}

std::vector<std::string> TempFolder::Names() const { return FolderNames(path_); }

std::vector<std::string> FolderNames(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (std::string name = entry.path().filename(); !name.starts_with(kProcessRecordPrefix)) names.push_back(name);
    }
    std::ranges::sort(names);
    return names;
}

namespace {

/// Gives the owner back what a test may have taken away, so that all below the folder can be listed and removed.
void OpenUp(const fs::path& folder) {
    std::error_code ignored;
    // Done before the listing, which needs this access. Errors are passed over here, as
    // RemoveWholly() reports whatever stays.
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ignored);
    for (fs::directory_iterator entry(folder, ignored), end; entry != end; entry.increment(ignored)) {
        // is_directory() follows links, so links are ruled out; otherwise the walk would change
        // permissions outside the folder.
        if (entry->is_directory(ignored) && !entry->is_symlink(ignored)) OpenUp(entry->path());
    }
}

}  // namespace

std::string RemoveWholly(const std::string& folder) {
    OpenUp(folder);
    std::error_code error;
    fs::remove_all(folder, error);
    // Looks at the entry itself, so that a link whose target is gone still counts as there. A
    // folder that was missing from the start is a success.
    if (!error && !fs::exists(fs::symlink_status(folder))) return {};
    return "cannot remove " + folder + (error ? ": " + error.message() : std::string());
}

std::string ReadFileText(const std::string& path) {
    std::ostringstream content;
    content << std::ifstream(path, std::ios::binary).rdbuf();
    return content.str();
}

void WriteFileText(const std::string& path, std::string_view content) {
    // Opening a link for writing would empty the file it points to, so the link gives way to a
    // file of its own.
    if (fs::is_symlink(path)) fs::remove(path);  // a temporary home links to what the build has made
    if (!(std::ofstream(path, std::ios::binary) << content)) throw std::runtime_error("cannot write " + path);
}

void WaitUntilSettled(const std::string& path) {
    struct stat made;
    ASSERT_EQ(::stat(path.c_str(), &made), 0);
    // A change time without nanoseconds is taken for one in whole seconds and gets the long wait.
    // One that falls on a full second by chance only waits longer.
    std::this_thread::sleep_for(made.st_ctim.tv_nsec ? std::chrono::milliseconds(200) : std::chrono::seconds(5));
}

}  // namespace tav::test
