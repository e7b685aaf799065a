/*
 * Announces plug-ins in a registry file in the temporary home and then has the library read zones
 * and filter images through them. Both tests call InstallPlugIns before they start the library, so
 * the announcements are there at its start. The scripted engines record the calls that reach them
 * and give back the answers set in the script; the tests compare those calls, the page's letters
 * and the owner of the image with what is expected.
 */
#include <gtest/gtest.h>
#include <tav/image_ops.h>
#include <tav/recognition.h>

#include <fstream>
#include <tav/charcode.hpp>
#include <tav/letter.hpp>

#include "support/scripted_engines.h"
#include "support/started_library.h"
#include "support/temp_home.h"

namespace tav::test {
namespace {

using Calls = std::vector<std::string>;

constexpr auto kReader = tagRECOGNITIONMODULE(1005);
constexpr int kFilter = 2000;

EngineScript& InstallPlugIns() {
    EngineScript& script = InstallEngines({"ZAN.DLL"});
    InstallDouble("sample.dll");
    RemoveFromHome("registry.conf");
    // Closed when the function returns, which flushes the entries before the caller starts the
    // library.
    std::ofstream registry(HomePath("registry.conf"));
    const auto announce = [&](const char* key, const char* file, int identifier) {
        registry << R"([Software\Quillmar\Vardelin Kitvane\12.7\)" << key << "]\nProcessInterface=string:" << file
                 << "\nID=number:" << identifier << "\nName=string:Scripted\n";
    };
    // Neither this entry nor the next is listed by the first test, whose enumeration begins at
    // kReader: a plug-in that cannot be used must not hide the ones after it.
    announce(R"(REMPlugIns\Absent)", "absent.dll", 1001);
    announce(R"(REMPlugIns\Incomplete)", "sample.dll", 1002);
    announce(R"(REMPlugIns\Reader)", "engines.dll", kReader);
    announce(R"(PEMPlugIns\Filter)", "engines.dll", kFilter);
    return script;
}

TEST(PlugIns, ReadTheirZonesOfTheUnenlargedPage) {
    if (!EnterTempHome()) return;
    EngineScript& script = InstallPlugIns();
    const StartedLibrary library;
    const char* name = nullptr;
    int identifier = 0, version = 0;
    ASSERT_EQ(OcrGetFirstPlugIn(&name, &identifier, &version), TAV_OK);
    EXPECT_EQ(std::tuple(std::string(name), identifier, version), std::tuple("Scripted", kReader, 7));
    EXPECT_EQ(OcrGetNextPlugIn(nullptr, nullptr, nullptr), TAV_ERR_GENERAL);

    CImage page;
    ASSERT_TRUE(page.Create({400, 300}, {150, 150}, 8) && page.SetRect(nullptr));
    AppendZone(page, {10, 10, 200, 90});
    page.Zone(AppendZone(page, {100, 200, 300, 280})).rm = kReader;
    // Drops the calls made so far, so that the comparison sees this recognition alone.
    script.TakeCalls();
    ASSERT_EQ(TavRecognize(page.Handle(), "."), TAV_OK);
    EXPECT_EQ(script.TakeCalls("mod"), (Calls{"modInit", "modStopWriteImg 300", "modAddZone 0", "modProcess"}));
    ASSERT_EQ(page.GetEnhancementFactor(), 2);
    ASSERT_EQ(page.Letters().size(), 2u);
    const tagLETTER letter = page.Letters()[1];
    // The engines' page is enlarged twofold, but the plug-in's letter stands at its zone's own
    // corner, 100,200, and not at 200,400.
    EXPECT_EQ(std::tuple(letter.code, letter.zone, letter.left, letter.top), std::tuple('i'_chr, 1, 100, 200));
    EXPECT_EQ(Engine(letter), RM_NONE);

    script.answers["modProcess"] = TAV_ERR_CANCELLED;
    EXPECT_EQ(TavRecognize(page.Handle(), "."), TAV_ERR_CANCELLED);
    // modProcess would still answer "cancelled"; the warning shows that it is not reached once
    // modInit has failed. Only the letter of the other zone is left.
    script.answers["modInit"] = 1;
    EXPECT_EQ(TavRecognize(page.Handle(), "."), TAV_WARN_ZONE_SKIPPED);
    EXPECT_EQ(LetterText(page), "B");
}

TEST(PlugIns, AFilterReplacesTheImageOnlyOnSuccess) {
    if (!EnterTempHome()) return;
    EngineScript& script = InstallPlugIns();
    const StartedLibrary library;
    // Released from its pointer, because a successful filter frees this image and puts a new one
    // in its place. After a failure the handle is still the caller's.
    const HIMG given = BlankImage({100, 60}).release()->Handle();
    HIMG image = given;
    EXPECT_EQ(OcrFilterImg(&image, kReader), TAV_ERR_MODULE_NOT_LOADED);
    script.answers["modIProcessImg"] = 77;
    EXPECT_EQ(OcrFilterImg(&image, kFilter), 77);
    ASSERT_TRUE(image == given && CImage::CheckHandle(given));

    script.answers.clear();
    ASSERT_EQ(OcrFilterImg(&image, kFilter), TAV_OK);
    EXPECT_FALSE(CImage::CheckHandle(given));
    const ImagePtr filtered(CImage::CheckHandle(image));
    EXPECT_EQ(filtered->Height(), 30);
    EXPECT_EQ(filtered->GetPixel(99, 29), 1);
}

}  // namespace
}  // namespace tav::test
