// The answers of the calls that read or write a file by its name, where the name stands for no plain file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <tav/documents.h>
#include <tav/image_load.h>
#include <tav/image_settings.h>
#include <tav/images.h>
#include <tav/recognition.h>
#include <tav/spell.h>
#include <tav/text_model.h>
#include <tav/zones.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>

#include "API/last_error.h"
#include "support/no_files.h"
#include "support/scripted_engines.h"
#include "support/started_library.h"
#include "support/temp_folder.h"
#include "support/temp_home.h"

namespace tav::test {
namespace {

/// How a call opens its file, which decides what it takes: a file that is read must be a plain one; a device is
/// written as it stands, and a named pipe when someone reads it, unless the file is also read back.
enum class Use { kRead, kWrite, kUpdate, kAppend };

TEST(NoFile, EachCallNamesWhatTheNameStandsForBeforeItsWork) {
    if (!EnterTempHome()) return;
    EngineScript& script = InstallEngines({"ZAN.DLL"});
    const StartedLibrary library;
    const TempFolder folder;
    const NoFiles names(folder.Path());
    ASSERT_TRUE(names.AreMade());
    const ImagePtr page = PageWithZones({{.rm = RM_CORE}});
    const HIMG image = page->Handle();
    const std::string saved = folder.Path("page.tif"), copied = folder.Path("copied.tif");
    ASSERT_EQ(TavSaveImg(saved.c_str(), FF_TIFG4, image, false), TAV_OK);
    const struct {
        const char* name;
        std::function<tagTAVERR(const char*)> call;
        tagTAVERR refusal;
        Use use;
    } calls[] = {
        {"TavLoadZones", [&](const char* path) { return TavLoadZones(image, path); }, TAV_ERR_FILE_OPEN, Use::kRead},
        {"SpellSetPDName", [](const char* path) { return SpellSetPDName(path); }, TAV_ERR_SPELL_OPEN, Use::kRead},
        {"TavLoadImg",
         [](const char* path) {
             HIMG loaded = nullptr;
             TavSetImgFileName(path);
             TavSetImgFilePage(0);
             return TavLoadImg(&loaded);
         },
         TAV_ERR_IMF_OPEN, Use::kRead},
        // A text model that is there but no file was "not found".
        {"TavConvert2Doc", [&](const char* path) { return TavConvert2Doc(path, folder.Path("out.txt").c_str()); },
         TAV_ERR_FILE_OPEN, Use::kRead},
        {"AtmReadAtm", [&](const char* path) { return AtmReadAtm(path, 0, image); }, TAV_ERR_FILE_OPEN, Use::kRead},
        {"TavSaveZones", [&](const char* path) { return TavSaveZones(image, path); }, TAV_ERR_FILE_OPEN, Use::kWrite},
        // An image file is opened to be added to, so it is read too.
        {"TavSaveImg", [&](const char* path) { return TavSaveImg(path, FF_TIFG4, image, false); }, TAV_ERR_IMF_CREATE,
         Use::kUpdate},
        {"TavRecognize", [&](const char* path) { return TavRecognize(image, path); }, TAV_ERR_FILE_CREATE,
         Use::kAppend},
        {"TavWriteRDFile", [&](const char* path) { return TavWriteRDFile(image, path); }, TAV_ERR_FILE_CREATE,
         Use::kAppend},
        // A file of pages is edited in place: it is read back too.
        {"TavAppendImgFilePage", [&](const char* path) { return TavAppendImgFilePage(path, saved.c_str(), 0); },
         TAV_ERR_IMF_CREATE, Use::kAppend},
        {"TavAppendImgFilePage from", [&](const char* path) { return TavAppendImgFilePage(copied.c_str(), path, 0); },
         TAV_ERR_IMF_OPEN, Use::kRead},
        {"TavDeleteImgFilePage", [](const char* path) { return TavDeleteImgFilePage(path, 0); }, TAV_ERR_IMF_OPEN,
         Use::kAppend},
    };
    for (const auto& [name, call, refusal, use] : calls) {
        for (const auto& [path, kind] : names.All()) {
            // A descriptor's name is written as the descriptor stands.
            const bool writes = use == Use::kWrite || use == Use::kUpdate;
            if (writes && kind == "a pipe") continue;
            const bool taken = use != Use::kRead && kind == "a device";
            const std::string text = use == Use::kWrite && kind == "a named pipe"
                                         ? path + " is a named pipe that nobody reads"
                                         : path + " is no file but " + kind;
            script.TakeCalls();
            const auto started = std::chrono::steady_clock::now();
            const tagTAVERR result = call(path.c_str());
            EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1)) << name << " " << path;
            if (taken) {
                EXPECT_NE(result, refusal) << name << " " << path << ": " << LastErrorText();
                continue;
            }
            EXPECT_EQ(result, refusal) << name << " " << path;
            EXPECT_EQ(LastErrorText(), text) << name;
            // Nothing has been read of the page.
            EXPECT_EQ(script.TakeCalls(), std::vector<std::string>()) << name << " " << path;
        }
    }
}

TEST(NoFile, ADocumentThatIsNoFileIsRefusedBeforeTheTextModelIsRead) {
    if (!EnterTempHome()) return;
    InstallEngines({"ZAN.DLL"});
    const StartedLibrary library;
    const TempFolder folder;
    const NoFiles names(folder.Path());
    ASSERT_TRUE(names.AreMade());
    // Read, this would be refused as no text model.
    const std::string unread = folder.Path("unread.atm");
    WriteFileText(unread, "no text model");
    // Straight from the text model, and through the intermediate document, which the converter reads only once it
    // is whole.
    for (const char* format : {"Text - Standard", "ASCII Standard for Windows"}) {
        ASSERT_EQ(TavSetTextFormat(format), TAV_OK);
        for (const auto& [path, kind] : names.All()) {
            // A descriptor and a device are written as they stand.
            if (kind == "a pipe" || kind == "a device") continue;
            const tagTAVERR refusal = kind == "a folder" ? TAV_ERR_TXT_REPLACE : TAV_ERR_FILE_CREATE;
            const std::string text = kind == "a named pipe" ? path + " is a named pipe that nobody reads"
                                                            : path + " is no file but " + kind;
            EXPECT_EQ(TavConvert2Doc(unread.c_str(), path.c_str()), refusal) << format << " " << path;
            EXPECT_EQ(LastErrorText(), text) << format;
        }
    }

    // A named pipe that someone reads takes the document, as a file does.
    const ImagePtr page = PageWithZones({{.rm = RM_CORE}});
    const std::string model = folder.Path("page.atm"), file = folder.Path("page.txt");
    ASSERT_EQ(TavRecognize(page->Handle(), model.c_str()), TAV_OK);
    ASSERT_EQ(TavConvert2Doc(model.c_str(), file.c_str()), TAV_OK);
    const std::string& pipe = names.All().front().path;
    const int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(TavConvert2Doc(model.c_str(), pipe.c_str()), TAV_OK) << LastErrorText();
    std::string received(4096, '\0');
    received.resize(std::max<ssize_t>(read(reader, received.data(), received.size()), 0));
    close(reader);
    EXPECT_EQ(received, ReadFileText(file));
    EXPECT_FALSE(received.empty());
}

}  // namespace
}  // namespace tav::test
