// The stages of a recognition as files, for those who work on engines; docs/recognition.md describes "dumpvote.ini".
#include <tav/images.h>
#include <tav/recognition.h>
#include <tav/vote_routes.h>
#include <tav/zones.h>

#include <filesystem>
#include <tav/image.hpp>

#include "platform/fault_guard.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "platform/stores/ini_file.h"
#include "platform/text.h"
#include "platform/trace.h"
#include "preprocess/operations/operation_support.h"
#include "recognition/routes/dump_texts.h"
#include "recognition/run/silenced_progress.h"

using namespace tav;

namespace {

constexpr size_t kFolderLength = 511;
constexpr size_t kPrefixLength = 31;
constexpr size_t kCodePageLength = 63;
constexpr size_t kSwitchLength = 15;
constexpr size_t kOutputFolderLength = 463;
constexpr int kNumberedFileSize = 500;
constexpr int kImageFileSize = 4096;
constexpr std::string_view kImageExtension = ".tif";

// DumpCucc indexes the table with the stage itself, so the entries must keep the order of
// tagDUMPSTAGE. The extension is for numbered files; letter files named after the page end in
// ".lcs" at every stage.
struct Stage {
    const char* key;
    const char* extension;
};

/// By tagDUMPSTAGE. The extension of the last has no dot: dump files of that stage have always been named so.
constexpr Stage kStages[] = {
    {"", ""},           {"pelka", ".lcsf"}, {"mirk", ".lcss"},  {"ostrel", ".lcsb"}, {"kelx", ".lcskvx"},
    {"pdf", ".lcspd0"}, {"!pdf", ".lcspd"}, {"plinx", "lcsplx"}};

/// The files that the page may have come from, the likeliest first. A black-and-white copy has no name of its own.
std::vector<std::string> SourceFilesOf(const CImage* image) {
    char threadFile[kImageFileSize] = "";
    TavGetImgFileName(threadFile, sizeof threadFile);
    std::vector<std::string> files;
    if (image) {
        files.emplace_back(TextOrEmpty(image->GetPathName()));
        files.emplace_back(TextOrEmpty(image->GetGrayPathName()));
    }
    files.push_back(threadFile);
    // With the empty names gone, front() is a real name whenever the list is not empty.
    std::erase(files, "");
    return files;
}

class Dumper {
public:
    Dumper(IniFile settings, CImage* image)
        : settings_(std::move(settings)), image_(image), sourceFiles_(SourceFilesOf(image)) {}

    void DumpLetters(const Stage& stage, const tagLETTER* letters, LONG count) const {
        const std::string ownFolder = Setting(stage.key, kFolderLength);
        // Letters need a folder of their own stage or a prefix. With a prefix alone they go to the
        // common folder.
        if (ownFolder.empty() && prefix_.empty()) return;
        TraceDetail("Dump ");
        const std::string path = FileIn(ownFolder.empty() ? commonFolder_ : ownFolder, ".lcs", stage.extension);
        // Other errors of the letter file do not stop the dump, so the text may still be written
        // beside it.
        if (path.empty() || OcrWriteLcs2(letters, count, path.c_str()) == TAV_ERR_ARGUMENT) return;

        const std::string codePage = Setting("code page", kCodePageLength);
        const std::string zoneBreak = Setting("zone break", kSwitchLength);
        const bool breaksAtZones = zoneBreak == "1" || EqualsIgnoringCase(zoneBreak, "true");
        if (!codePage.empty() && !WriteLetterText(path + ".txt", std::span(letters, count), codePage, breaksAtZones)) {
            TraceDetail("(error in txt file create) ");
        }
        TraceDetail("letters %s\n", stage.key);
    }

    // Needs an image, which the caller has to check.
    void DumpPage() const {
        if (commonFolder_.empty()) return;
        TraceDetail("Dump ");
        const std::string path = FileIn(commonFolder_, kImageExtension.data(), kImageExtension.data());
        if (path.empty()) return;
        // The page may itself be the .tif file of that name, and saving would overwrite it. Its
        // zones are still written.
        if (!IsSourceFile(path)) SaveCopyOfImage(path);
        // "scan.tif" gives "scan.zon" and "scan.tiz".
        const std::string stem = path.substr(0, path.size() - kImageExtension.size());
        TavSaveZones(image_->Handle(), (stem + ".zon").c_str());
        WriteZoneText(stem + ".tiz", *image_);
        TraceDetail("image and zones\n");
    }

private:
    std::string Setting(const char* key, size_t length) const {
        // A value that is too long is cut and not refused. The page stage has an empty key and so
        // no folder of its own.
        return *key ? settings_.Value("VoteSave", key).value_or("").substr(0, length) : "";
    }

    /// Named after the page, or numbered when there is a prefix or the page has no name. Empty when there is none.
    std::string FileIn(const std::string& folder, const char* pageExtension, const char* numberedExtension) const {
        if (IsMemoryPath(folder)) return {};
        if (prefix_.empty() && !sourceFiles_.empty() && !IsMemoryPath(sourceFiles_.front())) {
            // Cuts at the last dot: "scan.1.png" becomes "scan.1". A name without a dot stays
            // whole, as npos then takes everything.
            const std::string_view name = NameOf(sourceFiles_.front());
            return OutputFolder(folder).append(name.substr(0, name.rfind('.'))).append(pageExtension);
        }
        char path[kNumberedFileSize] = "";
        // The buffer starts empty, so if no name is filled in, the callers see an empty path and
        // write nothing.
        TavGetTmpFileName(folder.empty() ? nullptr : WithSeparator(folder).c_str(), prefix_.c_str(), numberedExtension,
                          path, sizeof path);
        return path;
    }

    /// A relative folder lies in that of the page.
    std::string OutputFolder(std::string folder) const {
        // FileIn comes here only after finding a source file, which front() needs.
        if (!folder.starts_with('/')) folder.insert(0, FolderOf(sourceFiles_.front()));
        folder = folder.substr(0, kOutputFolderLength);
        std::error_code ignored;
        // Creates the last level alone, so the parent must exist. A failure is not reported here;
        // the writing that follows has to cope with it.
        std::filesystem::create_directory(folder, ignored);
        return WithSeparator(folder);
    }

    bool IsSourceFile(const std::string& path) const {
        return std::ranges::any_of(sourceFiles_, [&](const std::string& source) {
            std::error_code missing;
            // Compares the files themselves, so another spelling or a link to the page is
            // recognised. A path that does not exist yet counts as different, because the error
            // form returns false.
            return std::filesystem::equivalent(source, path, missing);
        });
    }

    /// Saving gives an image a new name and makes it forget how it was turned.
    void SaveCopyOfImage(const std::string& path) const {
        if (const ImagePtr copy = CopyOf(*image_)) TavSaveImg(path.c_str(), FF_TIFG4, copy->Handle(), 0);
    }

    // Members are initialised in this order. The common folder and the prefix are read through
    // Setting(), so settings_ must stay above them.
    const IniFile settings_;
    CImage* const image_;
    const std::vector<std::string> sourceFiles_;
    const std::string commonFolder_ = Setting("teeoutpath", kFolderLength);
    const std::string prefix_ = Setting("prefix", kPrefixLength);
};

}  // namespace

// Returns TAV_OK whatever happens, so a failed dump does not disturb the recognition that asked
// for it. Without the settings file nothing is done.
tagTAVERR DumpCucc(tagDUMPSTAGE stage, HIMG handle, const tagLETTER* letters, LONG count) {
    const std::string settingsFile = HomeFile("dumpvote.ini");
    if (stage < DUMP_PAGE || stage > DUMP_PLINX || !FileExists(settingsFile)) return TAV_OK;
    const SilencedProgress silence;
    RunsWithoutFault([&] {
        CImage* const image = handle ? CImage::CheckHandle(handle) : nullptr;
        // A settings file that cannot be loaded counts as empty; with neither folder nor prefix,
        // nothing is written.
        const Dumper dumper(IniFile::Load(settingsFile).value_or(IniFile()), image);
        // A page stage without a usable image falls through to the letters, where its empty key
        // leaves the prefix to decide.
        if (stage == DUMP_PAGE && image) return dumper.DumpPage();
        dumper.DumpLetters(kStages[stage], letters, count);
    });
    return TAV_OK;
}
