/*
 * Checks the default settings functions on an ini file and on a registry kept as text in
 * registry.conf, both inside a temporary home. SetDefaultLocation chooses where the later calls
 * read and write; with an id the choice belongs to that id, without one it is shared, also between
 * threads. Values are fetched with a fallback whose type selects the conversion.
 */
#include <gmock/gmock.h>
#include <sys/wait.h>
#include <unistd.h>
#include <tav/defaults.hpp>

#include <thread>

#include "support/temp_folder.h"
#include "support/temp_home.h"

namespace tav::test {
namespace {

using namespace std::string_literals;

// The type picks the narrow text overload; a bare nullptr would fit the UTF-16 one as well.
constexpr const char* kNoText = nullptr;

// File and location differ in case, so the name must be found regardless of it. A failed assertion
// leaves this helper only, and the calling test goes on.
void UseIniFile(std::string_view content) {
    WriteFileText(HomePath("Defaults.ini"), content);
    ASSERT_TRUE(SetDefaultLocation("defaults.ini", LOCATION_INI_FILE));
}

TEST(Defaults, ReadAnIniFile) {
    if (!EnterTempHome()) return;
    UseIniFile(
        "[#hidden]\r\n[Main]\r\n; remark\r\n#also=1\r\n hex = 0x1F\r\njunk=12abc\r\nempty=\r\n"
        "quoted=\"a b\" ; c\r\non=on\r\noff=Off; remark\r\ntwo=2 # remark\r\nprice=\x80 5\r\n");
    EXPECT_STREQ(GetDefaultSection(0), "Main");
    EXPECT_EQ(GetDefaultSection("main"), nullptr);
    EXPECT_STREQ(GetDefaultKey("main", 0), "hex");
    EXPECT_EQ(GetDefaultValue("main", "HEX", 7), 31);
    EXPECT_EQ(GetDefaultValue("Main", 0, 7u), 31u);
    // Trailing letters spoil the whole number: the result is the fallback 7, not 12.
    EXPECT_EQ(GetDefaultValue("Main", "junk", 7), 7);
    EXPECT_STREQ(GetDefaultValue("Main", "quoted", ""), "a b");
    EXPECT_STREQ(GetDefaultValue("Main", "empty", "x"), "");
    // Index 2 is the key "empty". Asked for by name it gives its empty text, by index the
    // fallback.
    EXPECT_STREQ(GetDefaultValue("Main", 2, "x"), "x");
    EXPECT_EQ(GetDefaultValue("Main", "missing", kNoText), nullptr);
    // Byte 0x80 is the euro sign in Windows-1252, the code page in which the file is read.
    EXPECT_EQ(std::u16string(GetDefaultValue("Main", "price", u"")), u"€ 5");
    // The fallback is the opposite of the expected result here and for "off", so the answer must
    // come from the file.
    for (const char* key : {"on", "two"}) EXPECT_TRUE(GetDefaultValue("Main", key, false)) << key;
    EXPECT_FALSE(GetDefaultValue("Main", "off", true));
    EXPECT_TRUE(GetDefaultValue("Main", "junk", true));

    ELocation kind = LOCATION_USER;
    EXPECT_FALSE(SetDefaultLocation("missing.ini", LOCATION_INI_FILE));
    // A failed change also drops the location set before, and kind is overwritten.
    EXPECT_EQ(GetDefaultLocation(&kind), nullptr);
    EXPECT_EQ(kind, LOCATION_NONE);
    setenv("TEMP", "/dev/null", 1);  // No mutex can be made there.
    EXPECT_FALSE(SetDefaultLocation("defaults.ini", LOCATION_INI_FILE));
}

// The s suffix keeps the text's full length, so the NULs reach the file. Splitting the literal
// after \0 stops the digits 34 from joining the octal escape.
TEST(Defaults, ReadAnIniLineUpToItsNul) {
    if (!EnterTempHome()) return;
    // Read across the NUL, "bare" would have a value, and "cut" the value 1234.
    UseIniFile("\xEF\xBB\xBF[Main]\r\nbare\0=1\r\ncut=12\0""34\r\n"s);
    EXPECT_STREQ(GetDefaultValue("Main", "bare", "none"), "none");
    EXPECT_EQ(GetDefaultValue("Main", "cut", 0), 12);
}

TEST(Defaults, ChangeOnlyTheirOwnLinesOfAnIniFile) {
    if (!EnterTempHome()) return;
    UseIniFile("; top\n[One]\nKey = 1\ngone=1\n\n[Two]\na=b\n");
    EXPECT_TRUE(SetDefaultValue("one", "key", -5) && SetDefaultValue("One", "wide", u"Ž→"));
    EXPECT_TRUE(SetDefaultValue("Three", "flag", true) && DeleteDefaultKey("One", "gone") &&
                DeleteDefaultSection("Two"));
    // Either text would read back as a section header, so both are refused and the file stays as
    // it was.
    EXPECT_FALSE(SetDefaultValue("One", "key", "1\n[Evil]") || SetDefaultValue("One", "[Evil]", 1));
    // The key keeps the file's spelling, and the new one goes before the blank line. Ž is 0x8E in
    // Windows-1252; the arrow has no byte there and becomes a question mark.
    EXPECT_EQ(ReadFileText(HomePath("Defaults.ini")), "; top\n[One]\nKey=-5\nwide=\x8E?\n\n[Three]\nflag=1\n");
    EXPECT_TRUE(DeleteDefaultLocation());
    EXPECT_NE(access(HomePath("Defaults.ini").c_str(), F_OK), 0);
}

TEST(Defaults, LiveInTheRegistry) {
    if (!EnterTempHome()) return;
    WriteFileText(HomePath("registry.conf"),
                  "[Software\\Maker]\nkept=number:1\n[Software\\Maker\\Suite\\Tool\\S]\npath=expand:12\n");
    EXPECT_FALSE(SetDefaultLocation("Maker", LOCATION_USER) || SetDefaultLocation("\\", LOCATION_MACHINE));
    DEFAULT_LOCATION_ID* id = CreateDefaultLocationId();
    ASSERT_TRUE(SetDefaultLocation("maker\\suite\\tool", LOCATION_MACHINE, id));
    // The 12 is stored as expandable text, not as a number, so the fallback comes back.
    EXPECT_EQ(GetDefaultValue("S", "path", 7, id), 7);

    // Brackets, equals signs, percent signs and dots must survive the text format unchanged: "%41"
    // may not return as "A", nor "../T" lead to another key.
    EXPECT_TRUE(SetDefaultValue("../T", "[a=b", "5%41]", id) && SetDefaultValue("../T", "n", -1, id));
    EXPECT_STREQ(GetDefaultSection(1, id), "../T");
    EXPECT_STREQ(GetDefaultValue("../t", "[A=b", "", id), "5%41]");
    EXPECT_STREQ(GetDefaultValue("../T", 1, "", id), "4294967295");
    EXPECT_TRUE(DeleteDefaultKey("S", "path", id) && !DeleteDefaultKey("S", "path", id));
    EXPECT_TRUE(DeleteDefaultSection("S", id));

    EXPECT_FALSE(DeleteDefaultLocation(id));  // The topmost key has to stay.
    EXPECT_EQ(ReadFileText(HomePath("registry.conf")), "[Software]\n[Software\\Maker]\nkept=number:1\n");
}

TEST(Defaults, TakeTheLastLineOfTheRegistryWithoutItsLineFeed) {
    if (!EnterTempHome()) return;
    const std::string keys = "[Software\\Maker]\r\nkept=number:1\r\n[Software\\Maker\\Last]";
    WriteFileText(HomePath("registry.conf"), keys + "\r");
    ASSERT_TRUE(SetDefaultLocation("maker", LOCATION_MACHINE));
    EXPECT_STREQ(GetDefaultSection("Last"), "Last");
    WriteFileText(HomePath("registry.conf"), keys + "\r\nkept=number:2\r");
    EXPECT_EQ(GetDefaultValue("Last", "kept", 0), 2);
}

TEST(Defaults, ProcessesAndThreadsTakeTurns) {
    if (!EnterTempHome()) return;
    UseIniFile("");
    const auto count = [] {
        for (int turn = 0; turn < 200; ++turn) {
            UnlockDefaultLocationId();  // Without a hold, this does nothing.
            // The hold spans both the read and the write; otherwise two counters could read the
            // same number and lose a step.
            LockDefaultLocationId();
            SetDefaultValue("Shared", "count", GetDefaultValue("Shared", "count", 0) + 1);
            UnlockDefaultLocationId();
        }
        LockDefaultLocationId();  // Ends with the thread or the process.
    };
    // Forking before the threads start gives the child a process with a single thread and the
    // location already set.
    const pid_t child = fork();
    if (child == 0) count(), _exit(0);
    std::thread first(count), second(count);
    first.join(), second.join(), waitpid(child, nullptr, 0);
    EXPECT_EQ(GetDefaultValue("Shared", "count", 0), 600);
}

}  // namespace
}  // namespace tav::test
