/*
 * Checks named parameters that take their values as text. A parameter enters a process-wide
 * register when it is constructed and leaves it at the end of its scope, so the tests can reuse
 * names as long as their objects stay local. Values go in through the object, its name, a settings
 * file, command arguments or the registry, and are read back from the object or as printed text. A
 * refused value has to leave the earlier one in place, which many of the cases check.
 */
#include <gmock/gmock.h>
#include <tav/threshold_list.hpp>

#include <climits>
#include <cstdlib>
#include <filesystem>

#include "UTILS/log_capture.h"
#include "support/temp_folder.h"
#include "support/temp_home.h"

namespace tav::test {
namespace {

using testing::HasSubstr;
using namespace std::string_literals;

// The text from `get_value` has to go back through `free_value`, so it is copied first.
std::string TextOf(const char* name) {
    char* text = get_value(name);
    const std::string copy = text ? text : "(none)";
    free_value(text);
    return copy;
}

TEST(Thresholds, RegisterByName) {
    INT_THRESHOLD saved("_twin", 1);
    {
        INT_THRESHOLD hidden("twin", 2);
        // The underscore marks a parameter as global and is no part of its name. A plain "twin"
        // therefore finds the name taken and stays nameless, while a second "_twin" takes it over
        // until its scope ends.
        EXPECT_EQ(hidden.get_name(), nullptr);
        EXPECT_EQ(get_int_value("twin"), 1);
        INT_THRESHOLD again("_twin", 3);
        EXPECT_EQ(get_int_value("twin"), 3);
    }
    EXPECT_TRUE(saved.is_global());
    // The 4 is the length of the name, so "=4" is not read as part of it.
    EXPECT_TRUE(set_value("twin=4", "4", 4));
    EXPECT_FALSE(set_value("twi", "5"));
    EXPECT_EQ(saved, 4);
    EXPECT_EQ(get_int_value("Twin"), -1);
}

TEST(Thresholds, EvaluateIntegerExpressions) {
    // Operators apply strictly from left to right: 1 + 2 * 3 is 3 * 3 = 9. "<" and ">" shift, bN
    // is the value of bit N and T is 1, so 'A' > 1 - T is 65 / 2 = 32, less 1. A sum may wrap, but
    // a zero divisor, the lowest integer divided by -1 and a shift by 32 are refused. An empty
    // text restores the default. Bits without a name are printed as a number: 13 is C (4), A (1)
    // and 8.
    const struct {
        const char *type, *text, *printed;  // Null for a refused text.
    } cases[] = {
        {nullptr, "1 + 2 * 3", "9"},
        {nullptr, "-5", "-5"},
        {nullptr, "1 0x10 b3", "25"},
        {nullptr, "'A' > 1 - T", "31"},
        {nullptr, "0x7FFFFFFF + 1", "-2147483648"},
        {nullptr, "", "77"},
        {nullptr, "4 % 0", nullptr},
        {nullptr, "b31 / -1", nullptr},
        {nullptr, "1 < 32", nullptr},
        {nullptr, "b32", nullptr},
        {nullptr, "3 +", nullptr},
        {"unsigned", "-1", "4294967295"},
        {"bool", "true", "YES"},
        {"bool", "f", "NO"},
        {"bool", "YE", nullptr},
        {"xbool", "-1", "AUTO"},
        {"bits:A, B, C", "a|C", "C | A"},
        {"bits:A B C", "13", "C | A | 8"},
        {"BITS: HIGH = b4, NONE=0", "0", "NONE"},
        {"bits:A, B", "0", "0"},  // not an empty text, which would read back as the default
        {"enum:X = 5, Y", "7", "7"},
        {"range:0 10, 20_30", "25", "25"},
        {"range:0 10, 20_30", "15", nullptr},
        {"unsigned range:1 0xFFFFFFF0", "0x80000000", "2147483648"},
        {"range", "0", nullptr},
    };
    for (const auto& [type, text, printed] : cases) {
        INT_THRESHOLD parameter("number", 77, nullptr, type);
        EXPECT_EQ(parameter.set_value(text), printed != nullptr) << text;
        // The 77 lies outside some of the ranges, so a default is not held to the range that texts
        // must meet.
        EXPECT_TRUE(printed ? TextOf("number") == printed : parameter == 77) << text << ": " << TextOf("number");
    }
}

TEST(Thresholds, EvaluateRealExpressions) {
    DOUBLE_THRESHOLD parameter("real", 0.5, nullptr, "range:-1.5_2.5");
    // From left to right this is 3 / 4; the refused texts after it leave 0.75.
    EXPECT_TRUE(parameter.set_value("1 + 2 / 4"));
    for (const char* refused : {"1 / 0", "3", "x"}) EXPECT_FALSE(parameter.set_value(refused));
    EXPECT_EQ(TextOf("real"), "0.750000");
}

TEST(Thresholds, ReadAndPrintArrays) {
    // The arrays have 8 bytes: seven characters and a terminator, three wide characters and
    // theirs, or two numbers. Longer strings are cut, but a third number is refused. After "--"
    // the text is taken literally, backslashes included. "\66" is decimal, hence B. In a set,
    // brackets list the elements that are on, by name or index, so [2] is out of range.
    const struct {
        const char *type, *text, *printed;
    } cases[] = {
        {nullptr, R"("abcdefghij")", R"("abcdefg")"},
        {nullptr, R"(--  a\tb)", R"("a\\tb")"},
        {nullptr, R"("\xe9a\"\n")", R"("\xe9a\"\n")"},
        {nullptr, R"(\x41 \66 \n)", R"("AB\n")"},
        {nullptr, R"("open)", nullptr},
        {"unicode", R"(L"\u20acabcd")", R"(L"\u20acab")"},
        {"int", "(-1, 'a')", "-1, 97"},
        {"int", "1 2 3", nullptr},
        {"float", "1.5", "1.50000, 0.00000"},
        {"int set:up", "[UP 1]", "[up], [1]"},
        {"int set:up", "[]", "[]"},
        {"int set:up", "[2]", nullptr},
        {"int set:up", "2", "2, 0"},
    };
    for (const auto& [type, text, printed] : cases) {
        ARRAY_THRESHOLD parameter("array", nullptr, 8, nullptr, type);
        EXPECT_EQ(parameter.set_value(text), printed != nullptr) << text;
        EXPECT_TRUE(printed ? TextOf("array") == printed : parameter.match_default()) << TextOf("array");
    }
    EXPECT_STREQ(ARRAY_THRESHOLD("array", "abcdefghij", 8).text(), "abcdefg");
}

TEST(Thresholds, ReachSetElementsAndLateTypesByName) {
    ARRAY_THRESHOLD flags("flags", nullptr, 8, nullptr, "int set:up, down");
    EXPECT_TRUE(set_value("DOWN", "yes"));
    EXPECT_EQ(flags.get_int(1), 1);
    EXPECT_EQ(TextOf("up"), "NO");

    // The type is looked up on use, not on construction, so it may be registered later.
    INT_THRESHOLD early("early", 1, nullptr, "late");
    THRESHOLD_TYPE late("late", "enum:ZERO, ONE");
    EXPECT_EQ(TextOf("early"), "ONE");
    EXPECT_STREQ(early.get_type(true), "enum:ZERO, ONE");
}

TEST(Thresholds, CallTheirCallbacks) {
    static std::vector<int> seen;
    const auto record = +[](INT_THRESHOLD* parameter) { seen.push_back(*parameter); };
    INT_THRESHOLD::add_global_calllast(record);
    {
        INT_THRESHOLD parameter("watched", 1);
        parameter.add_callback(record);
        ++parameter;
        parameter.set_value("refused");
        parameter.set_value(nullptr);
        parameter.remove_callback(record);
        // The parameter's own callback is gone by now, so the 9 in the list comes from the global
        // one.
        parameter = 9;
    }
    // Left registered, it would also be called for the parameters of later tests.
    INT_THRESHOLD::remove_global_calllast(record);
    EXPECT_THAT(seen, testing::ElementsAre(1, 2, 2, 9));
}

TEST(ParameterFiles, CarryAllFiveClasses) {
    const TempFolder folder;
    const std::string path = folder.Path("parameters");
    INT_THRESHOLD flag("_flag", 0, "a remark", "bool"), untouched("_untouched", 3), unsaved("unsaved", 0);
    FLOAT_THRESHOLD ratio("_ratio", 0);
    DOUBLE_THRESHOLD small("_small", 0);
    ARRAY_THRESHOLD text("_text", "", 40);
    ARRAY_LIST_THRESHOLD pairs("_pairs", nullptr, 8, nullptr, "int");
    flag = 1, unsaved = 1, ratio = -1.25f, small = 1.23456789e-7, untouched.watch() = true;
    text = "a; \"b\" # c:\\temp\\";
    pairs.add_value("1 2"), pairs.add_value("3 4"), pairs.add_value("5 6");
    // Empties the first row, which is missing after the round trip: two rows remain and "3 4"
    // comes first.
    ARRAY_IT(&pairs).set_value("");

    ASSERT_EQ(write_settings(path.c_str(), true), 0);
    EXPECT_THAT(ReadFileText(path), HasSubstr("untouched*\n# def bool\tenum:NO, YES"));
    EXPECT_THAT(ReadFileText(path), HasSubstr("\nflag\tYES\t# bool # a remark\n"));
    // Switched off so that only the asterisk in the file can switch it on again.
    untouched.watch() = false;
    ASSERT_EQ(read_settings(path.c_str()), 0);

    EXPECT_EQ(flag, 1);
    // Not global, so not written. Reading puts parameters that the file omits back to their
    // defaults, hence 0 and not 1.
    EXPECT_EQ(unsaved, 0);
    EXPECT_TRUE(untouched.watch());
    EXPECT_EQ(ratio, -1.25f);
    // The file keeps six significant digits.
    EXPECT_EQ(*&small, 1.23457e-7);
    EXPECT_STREQ(text.text(), "a; \"b\" # c:\\temp\\");
    EXPECT_EQ(get_list("pairs")->size(), 2);
    EXPECT_EQ(static_cast<int*>(*ARRAY_IT(&pairs))[1], 4);
}

TEST(ParameterFiles, NameTheLineThatFails) {
    const TempFolder folder;
    INT_THRESHOLD number("number", 0);
    const std::string path = folder.Write("parameters", "; remark\r\n unknown 1\r\nnumber = 5 ; six");
    // The result is 0 for success, -1 for a file that cannot be opened, and otherwise the address
    // of the failing line's text.
    EXPECT_STREQ(reinterpret_cast<const char*>(read_thresholds(path.c_str(), true)), "unknown 1");
    EXPECT_EQ(read_thresholds(folder.Path("missing").c_str(), true), -1);

    // The UTF-8 mark that Notepad writes first is no character of the file, and a line that holds a NUL is no text.
    EXPECT_EQ(read_thresholds(folder.Write("marked", "\xEF\xBB\xBFnumber 2\r\n").c_str(), true), 0);
    EXPECT_EQ(number, 2);
    for (const bool strict : {true, false}) {
        const std::string nul = folder.Write("nul", "number 3\nnumber\0 4\nnumber 5\n"s);
        // Reading ends at this line even when not strict, so the 5 after it is never set.
        EXPECT_STREQ(reinterpret_cast<const char*>(read_thresholds(nul.c_str(), strict)), "number");
        EXPECT_EQ(number, 3);
    }

    // Read in pieces, the rest of a long line would come back as a line whose first word is no parameter's name.
    ARRAY_THRESHOLD longText("long_text", nullptr, 2000);
    const std::string value(1500, 'x');
    EXPECT_EQ(read_thresholds(folder.Write("long", "long_text \"" + value + "\"\n").c_str(), true), 0);
    EXPECT_EQ(longText.text(), value);
    // This Linux device opens normally but fails writes for lack of space, so the error shows only
    // once data is written out.
    EXPECT_EQ(write_thresholds("/dev/full", false, 0), -1);

    const LogCapture log;
    const char* arguments[] = {path.c_str(), "number=x", "number=7"};
    // The file sets 5 despite its unknown line. The first failing argument then ends the run, so 7
    // is not applied.
    EXPECT_EQ(read_configs(3, arguments), -1);
    EXPECT_EQ(number, 5);
    EXPECT_EQ(log.entries.at(0).message, "[number=x] failed");
}

TEST(Thresholds, TakeRegistryValuesOfTheUserLast) {
    if (!EnterTempHome()) return;
    INT_THRESHOLD first("first", 0), second("second", 0);
    const std::string userFolder = std::getenv("XDG_CONFIG_HOME") + std::string("/tav/");
    std::filesystem::create_directories(userFolder);
    WriteFileText(userFolder + "registry.conf", "[Tuning]\nsecond=string:3\nfirst=number:4\n");
    read_configs_from_registry("Tuning");
    // The user's file alone sets nothing; its values count once the other file has the section
    // too.
    EXPECT_EQ(second, 0);

    const LogCapture log;
    WriteFileText(HomePath("registry.conf"), "[tuning]\nfirst=string:1\nsecond=string:2\n");
    read_configs_from_registry("Tuning");
    // The user's value for `first` has the wrong type and is refused, so the 1 stays, while
    // `second` goes from 2 to 3.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 3);
    EXPECT_THAT(log.entries.at(0).message, HasSubstr("[first]: invalid data type"));
}

}  // namespace
}  // namespace tav::test
