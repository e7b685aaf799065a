// A started library in a temporary home, whose one engine reads a letter in each zone at no cost.
#pragma once

#include <gtest/gtest.h>
#include <tav/tav.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "support/scripted_engines.h"
#include "support/started_library.h"
#include "support/temp_folder.h"
#include "support/temp_home.h"

namespace tav::test {

inline ImagePtr SmallTextPage(int bitsPerPixel = 1, double skewDegrees = 0) {
    TestPage page({900, 500}, 300);
    page.Paragraph({80, 80, 820, 420}, Prose(30));
    if (skewDegrees != 0) page.Skew(skewDegrees);
    return ToImage(page, bitsPerPixel);
}

inline std::ptrdiff_t EntryCount(const std::filesystem::path& folder) {
    return std::distance(std::filesystem::recursive_directory_iterator(folder), {});
}

class LoadTest : public testing::Test {
protected:
    /// False in the parent process, like EnterTempHome.
    [[nodiscard]] bool Start() {
        if (!EnterTempHome()) return false;
        script_ = &InstallEngines({"ZAN.DLL"});
        library_.emplace();
        TavSetImgRotation(IMG_ROTATE_NO);
        EXPECT_EQ(TavSetTextFormat("Text - Standard"), TAV_OK);
        return true;
    }

    /// Makes a file of so many pages, and the image source of it.
    void WritePages(const std::string& name, int count) const {
        const ImagePtr page = SmallTextPage();
        for (int i = 0; i < count; ++i) {
            ASSERT_EQ(TavSaveImg(folder_.Path(name).c_str(), FF_TIFG4, page->Handle(), true), TAV_OK);
        }
        TavSetImgFileName(folder_.Path(name).c_str());
    }

    /// The library's temporary files and folders; the test's own folder lies among them.
    std::ptrdiff_t TempFileCount() const { return EntryCount(std::getenv("TEMP")) - EntryCount(folder_.Path()); }

    const TempFolder folder_;
    const std::string document_ = folder_.Path("out.txt");
    EngineScript* script_ = nullptr;
    std::optional<StartedLibrary> library_;
};

}  // namespace tav::test
