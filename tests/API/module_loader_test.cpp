/*
 * Loads a small test module under several names and checks which file is chosen, which entries
 * bind and what a failure leaves behind. The tests go both through Module objects, which hold a
 * load until Unload, and through the lookup calls that find a module by name. Error texts are read
 * straight after the failing call, since they hold just the last error.
 */
#include <gtest/gtest.h>

#include "API/last_error.h"
#include "platform/module.h"
#include "support/build_folders.h"
#include "support/temp_home.h"

namespace tav::test {
namespace {

std::string FileOf(HDYNMODULE module) {
    char path[1024];
    return std::string(path, TavGetModuleFileName(module, path, sizeof path));
}

// Turns the resolver's thrown code into a return value. Success with a null entry counts as
// TAV_ERR_GENERAL, so TAV_OK here means a usable pointer.
tagTAVERR ThrownByResolver(const char* moduleName, const char* entryName) {
    try {
        void* entry = nullptr;
        return TavGetAddr(moduleName, entryName, &entry) == TAV_OK && entry ? TAV_OK : TAV_ERR_GENERAL;
    } catch (const tagTAVERR code) {
        return code;
    }
}

TEST(ModuleLoader, PrefersTheSiblingNameAndIgnoresCase) {
    if (!EnterTempHome()) return;
    Module module;
    EXPECT_EQ(module.LoadInternal("SAMPLE.DLL"), TAV_ERR_MODULE_LOAD);
    EXPECT_EQ(LastErrorText(), HomePath("SAMPLE.DLL"));

    InstallDouble("sample.dll");
    ASSERT_EQ(module.LoadInternal("SAMPLE.DLL"), TAV_OK);
    EXPECT_EQ(FileOf(module.Handle()), HomePath("sample.dll"));
    EXPECT_GE(module.Handle(), 32u);

    InstallDouble("sample.dll", "QvSample.dll");
    // Once the sibling file exists, the resolver asks for that name, so the plain sample.dll that
    // is still loaded does not satisfy it.
    EXPECT_EQ(ThrownByResolver("sample.dll", "SampleVersion"), TAV_ERR_MODULE_NOT_LOADED);
    EXPECT_EQ(LastErrorText(), "QVsample.dll");
    ASSERT_EQ(module.LoadInternal("SAMPLE.DLL"), TAV_OK);
    EXPECT_EQ(FileOf(module.Handle()), HomePath("QvSample.dll"));
    EXPECT_EQ(ThrownByResolver("sample.dll", "SampleVersion"), TAV_OK);

    HDYNMODULE found = 0;
    EXPECT_EQ(TavGetInternalModuleHandle("SAMPLE.DLL", &found), TAV_OK);
    EXPECT_EQ(found, module.Handle());

    Module second;
    ASSERT_EQ(second.Load("qvsample.DLL"), TAV_OK);
    // The second object still holds the module, so it stays findable until that one unloads too.
    module.Unload();
    EXPECT_EQ(TavGetModuleHandle("QVSAMPLE.DLL", &found), TAV_OK);
    second.Unload();
    EXPECT_EQ(TavGetModuleHandle("QvSample.dll", &found), TAV_ERR_MODULE_NOT_LOADED);
}

TEST(ModuleLoader, BindsOnlyWhatTheModuleItselfDefines) {
    Module module;
    ASSERT_EQ(module.Load(BuiltDoublesFolder() + "/sample.dll"), TAV_OK);
    void* entry = nullptr;
    // 0x10007 is 65536 + 7 and finds the function that returns 7, while 8 finds none.
    ASSERT_EQ(TavGetModuleprocaddrOrd(module.Handle(), 0x10007, &entry), TAV_OK);
    EXPECT_EQ(reinterpret_cast<int (*)()>(entry)(), 7);
    EXPECT_EQ(TavGetModuleprocaddrOrd(module.Handle(), 8, &entry), TAV_ERR_MODULE_ENTRY);
    EXPECT_EQ(LastErrorText(), "Ordinal Number");

    int (*version)() = nullptr;
    int (*other)() = nullptr;
    // An absent optional entry leaves its pointer null and does not fail the call.
    ASSERT_EQ(module.Bind({{"SampleVersion", &version}, {"Absent", &other, Entry::kOptional}}), TAV_OK);
    EXPECT_EQ(version(), 1271);
    EXPECT_EQ(other, nullptr);

    // TavGetVersion exists in the process but not in this module, so it must not bind. The failure
    // also clears the pointer already bound and unloads the module.
    EXPECT_EQ(module.Bind({{"SampleVersion", &version}, {"TavGetVersion", &other}}), TAV_ERR_MODULE_ENTRY);
    EXPECT_EQ(LastErrorText(), "TavGetVersion");
    EXPECT_EQ(version, nullptr);
    EXPECT_FALSE(module.IsLoaded());
}

TEST(ModuleLoader, MergedNamesResolveToTheLibrary) {
    int (*version)() = nullptr;
    // The answer 1270 tells the library apart from the test module, whose version is 1271.
    ASSERT_EQ(ResolveEntries("IMF.DLL", {{"TavGetVersion", &version}}), TAV_OK);
    EXPECT_EQ(version(), 1270);
    EXPECT_EQ(ThrownByResolver("spell.dll", "Absent"), TAV_ERR_MODULE_ENTRY);
}

}  // namespace
}  // namespace tav::test
