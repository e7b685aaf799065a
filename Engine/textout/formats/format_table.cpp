/*
 * Builds the table of text formats that are known without asking a converter. Rows are given in
 * short form, module by module, and FormatOf turns them into TextFormat values. The converter list
 * later compares what a module reports with module, description and id, so these three are the key
 * of a row, while the name is what callers see and search for. That code also takes the first
 * kBuiltInFormatCount formats as built in, so this count has to follow when rows are added or
 * removed.
 */
#include "textout/formats/text_formats.h"

#include <initializer_list>

#include "platform/text.h"

namespace tav {
namespace {

// Short names for the table kinds and, below, the code page kinds keep a row on one line. Both are
// handed on to callers in OUTPUTCONVERTERINFO.
constexpr int kPlain = OUT_KIND_PLAIN_TEXT;
constexpr int kProcessor = OUT_KIND_WORD_PROCESSOR;
constexpr int kWithTables = OUT_KIND_WORD_PROCESSOR_WITH_TABLES;
constexpr int kSheet = OUT_KIND_SPREADSHEET;

constexpr int kAny = OUT_CODEPAGE_ANY;
constexpr int kSpecial = OUT_CODEPAGE_SPECIAL;
constexpr int kDos = OUT_CODEPAGE_DOS;
constexpr int kWindows = OUT_CODEPAGE_WINDOWS;

// The short form of a format. Module and route are missing here because they hold for a whole
// group of rows and are given once in the call of add.
struct Row {
    const char* name;         ///< null for a hidden row
    const char* description;  ///< null when it is the name
    // Text and not a number, since ids such as "1p" and "0_910" occur; it is compared as a whole
    // and with its case.
    const char* id;
    // Null in many hidden rows, where it becomes an empty string.
    const char* extension;
    int tableKind;
    int codePageKind;
    // Named in the rows of kind kSpecial; the others keep None.
    SpecialCodePage specialCodePage = SpecialCodePage::None;
};

// A null name becomes the empty string, by which other code knows a hidden row. Name and
// description must not both be null, because the description would then be built from a null
// pointer.
TextFormat FormatOf(const Row& row, const char* module, Route route) {
    return {.name = std::string(TextOrEmpty(row.name)),
            .description = row.description ? row.description : row.name,
            .module = module,
            .id = row.id,
            .extension = std::string(TextOrEmpty(row.extension)),
            .tableKind = row.tableKind,
            .codePageKind = row.codePageKind,
            .iSpecCodePage = row.specialCodePage,
            .Call = route};
}

}  // namespace

// Installed converters are recognised by these very spellings, and the order decides the default format.
std::vector<TextFormat> BuiltInFormats() {
    std::vector<TextFormat> formats;
    // The texts are copied into the strings of TextFormat, so the list of rows need not outlive
    // the call.
    const auto add = [&](const char* module, Route route, std::initializer_list<Row> rows) {
        for (const Row& row : rows) formats.push_back(FormatOf(row, module, route));
    };
    // clang-format off
    add("W4W01T.DLN", Route::Intermediate, {
        {"ASCII Standard for Windows", "ASCII (Standard), PC", "0", "TXT", kPlain, kWindows},
        {"ASCII Standard for DOS", "ASCII (Standard), PC", "0", "TXT", kPlain, kDos},
        {nullptr, "ASCII (Standard), MAC", "0M", nullptr, kPlain, kAny},
        {nullptr, "ASCII (Standard), Windows", "0A", nullptr, kPlain, kAny},
        {nullptr, "ASCII (Standard), UNIX", "0X", nullptr, kPlain, kAny},
        {"ASCII Smart for Windows", "ASCII (Smart), PC", "1", "TXT", kPlain, kWindows},
        {"ASCII Smart for DOS", "ASCII (Smart), PC", "1", "TXT", kPlain, kDos},
        {nullptr, "ASCII (Smart), MAC", "1M", nullptr, kPlain, kAny},
        {nullptr, "ASCII (Smart), Windows", "1A", nullptr, kPlain, kAny},
        {nullptr, "ASCII (Smart), UNIX", "1X", nullptr, kPlain, kAny},
        {"ASCII Stripped for Windows", "ASCII (Stripped), PC", "4", "TXT", kPlain, kWindows},
        {"ASCII Stripped for DOS", "ASCII (Stripped), PC", "4", "TXT", kPlain, kDos},
        {nullptr, "ASCII (Stripped), MAC", "4M", nullptr, kPlain, kAny},
        {nullptr, "ASCII (Stripped), Windows", "4A", nullptr, kPlain, kAny},
        {nullptr, "ASCII (Stripped), UNIX", "4X", nullptr, kPlain, kAny},
        {"ASCII Plain for Windows", "ASCII (Plain), PC", "5", "TXT", kPlain, kWindows},
        {"ASCII Plain for DOS", "ASCII (Plain), PC", "5", "TXT", kPlain, kDos},
        {nullptr, "ASCII (Plain), MAC", "5M", nullptr, kPlain, kAny},
        {nullptr, "ASCII (Plain), Windows", "5A", nullptr, kPlain, kAny},
        {nullptr, "ASCII (Plain), UNIX", "5X", nullptr, kPlain, kAny},
    });
    // The Windows and DOS rows of a variant share description and id, so one reported entry,
    // "ASCII (Comma Delimited), PC" with "0", makes both available; they differ in name and code
    // page kind. The entry for MAC with "0M" finds its hidden row, and so is neither offered nor
    // appended as a new format.
    add("W4W701T.DLN", Route::Intermediate, {
        {"ASCII Comma Delimited for Windows", "ASCII (Comma Delimited), PC", "0", "TXT", kSheet, kWindows},
        {"ASCII Comma Delimited for DOS", "ASCII (Comma Delimited), PC", "0", "TXT", kSheet, kDos},
        {nullptr, "ASCII (Comma Delimited), MAC", "0M", nullptr, kSheet, kAny},
        {nullptr, "ASCII (Comma Delimited), UNIX", "0X", nullptr, kSheet, kAny},
        {nullptr, "ASCII (Comma Delimited), Windows", "0A", nullptr, kSheet, kAny},
        {"ASCII Comma/Quote Delim for Windows", "ASCII (Comma/Quote Delim), PC", "1", "TXT", kSheet, kWindows},
        {"ASCII Comma/Quote Delim for DOS", "ASCII (Comma/Quote Delim), PC", "1", "TXT", kSheet, kDos},
        {"ASCII Tab Separated for Windows", "ASCII (Tab Delim), PC", "2", "TXT", kSheet, kWindows},
        {"ASCII Tab Separated for DOS", "ASCII (Tab Delim), PC", "2", "TXT", kSheet, kDos},
        {nullptr, "ASCII (Tab Delim), MAC", "2M", nullptr, kSheet, kAny},
        {nullptr, "ASCII (Tab Delim), UNIX", "2X", nullptr, kSheet, kAny},
        {nullptr, "ASCII (Tab Delim), Windows", "2A", nullptr, kSheet, kAny},
    });
    // The first row has no description of its own, so its name is also the text that the module
    // must report. The two hidden rows differ from it in their special code pages.
    add("Z4Z01T.DLN", Route::Direct, {
        {"General Word Processor", nullptr, "1", "TXT", kPlain, kAny},
        {nullptr, "General Word Processor for WordPerfect", "2", "TXT", kPlain, kSpecial, SpecialCodePage::Wordperfect},
        {nullptr, "General Word Processor for UNICODE", "3", "TXT", kPlain, kSpecial, SpecialCodePage::Unicode},
    });
    // With a null description the visible name is part of the key: renaming such a row would stop
    // the installed converter from being recognised. To change the name alone, move the old text
    // to the description.
    add("W4W107T.DLN", Route::Intermediate, {{"Adobe Acrobat PDF", nullptr, "0", "PDF", kProcessor, kAny}});
    // A reported "Professional Write Plus" with id "0" enables the second and the third row, which
    // differ in extension. The first row has the same id but another description, and stays as it
    // was.
    add("W4W33T.DLN", Route::Intermediate, {
        {"Ami Professional 1.x - 3.1", nullptr, "0", "SAM", kWithTables, kWindows},
        {"Professional Write Plus", nullptr, "0", "SAM", kWithTables, kAny},
        {"Word Pro 96", "Professional Write Plus", "0", "LWP", kWithTables, kWindows},
    });
    add("W4W104T.DLN", Route::Intermediate, {{"CEO Write", nullptr, "0", "DOC", kProcessor, kAny}});
    // Two rows have the id "1" and are told apart by their descriptions, so neither field would do
    // as a key by itself.
    add("W4W770T.DLN", Route::Intermediate, {
        {"dBase IV 1.0", nullptr, "1", "DBF", kSheet, kAny},
        {"dBase III, III+", nullptr, "0", "DBF", kSheet, kAny},
        {"MS FoxPro for Windows 2.5", nullptr, "1", "DBF", kSheet, kAny},
    });
    add("W4W32T.DLN", Route::Intermediate, {{"DCA/FFT - Final Form Text", nullptr, "0", "DOC", kProcessor, kAny}});
    add("W4W30T.DLN", Route::Intermediate, {{"Digital DX", nullptr, "0", "DOC", kProcessor, kAny}});
    add("W4W45T.DLN", Route::Intermediate, {{"Digital WPS-PLUS", nullptr, "0", "DOC", kProcessor, kAny}});
    // The description of the last row has no blanks around its hyphen, unlike the name. The
    // comparison is exact, so the two spellings must not be made alike.
    add("W4W15T.DLN", Route::Intermediate, {
        {"DisplayWrite 5", nullptr, "3", "DOC", kProcessor, kAny},
        {"DisplayWrite 2,3,4 (RFT)", nullptr, "2", "DOC", kProcessor, kAny},
        {"DCA/RFT - DisplayWrite 5", nullptr, "1", "DOC", kProcessor, kAny},
        {"DCA/RFT - Revisable Form Text", "DCA/RFT-Revisable Form Text", "0", "DOC", kProcessor, kAny},
    });
    // Plain text, but in a special code page, which the last field names.
    add("W4W02T.DLN", Route::Intermediate, {
        {"EBCDIC", nullptr, "0", "TXT", kPlain, kSpecial, SpecialCodePage::Ebcdic},
    });
    // Commas in a name do no harm in the stored list, whose fields are separated by tabs.
    add("W4W28T.DLN", Route::Intermediate, {{"Enable 1.1, 2.0, 2.15", nullptr, "0", "WPF", kProcessor, kAny}});
    // More rows for this module follow further down. The matching runs over the whole built-in
    // table, so the rows of a module need not stand together; their place matters for the order of
    // the formats.
    add("W4W999T.DLN", Route::Intermediate, {
        {"Excel 97, 2000", "Excel for Windows 97, 2000", "2", "XLS", kSheet, kSpecial, SpecialCodePage::WindowsAnsi},
    });
    // The route given here stands, although the "Z4Z" family is otherwise direct; the route of the
    // family is for entries that the table lacks. The name is the same as in the group above, and
    // a search by name takes the first available row, so this one is found when the other is not
    // available.
    add("Z4Z999T.DLN", Route::Intermediate, {
        {"Excel 97, 2000", "Excel for Windows 97, 2000", "2", "XLS", kSheet, kSpecial, SpecialCodePage::WindowsAnsi},
    });
    // Callers see "Excel 5.0", while the module reports "MS Excel 5.0". The ids "2" and "2M" are
    // different keys, so the Mac entry does not enable the row for Excel 4.0.
    add("W4W21T.DLN", Route::Intermediate, {
        {"Excel 5.0", "MS Excel 5.0", "4", "XLS", kSheet, kWindows},
        {"Excel 4.0", "MS Excel 4.0", "2", "XLS", kSheet, kWindows},
        {"Excel 3.0", "MS Excel 3.0", "1", "XLS", kSheet, kWindows},
        {"Excel 2.1", "MS Excel 2.1", "0", "XLS", kSheet, kWindows},
        {nullptr, "MS Excel for Mac 4.0", "2M", nullptr, kSheet, kAny},
        {nullptr, "MS Excel for Mac 3.0", "1M", nullptr, kSheet, kAny},
    });
    // For each of the three versions the Windows row is visible and the Mac and UNIX rows are
    // hidden. An entry with "2MMM" is therefore known but not offered, while "2" with the Windows
    // description is.
    add("W4W42T.DLN", Route::Intermediate, {
        {"FrameMaker (MIF) 5.0", "FrameMaker (MIF) 5.0 Windows", "2", "MIF", kProcessor, kWindows},
        {nullptr, "FrameMaker (MIF) 5.0 Mac", "2MMM", nullptr, kProcessor, kAny},
        {nullptr, "FrameMaker (MIF) 5.0 UNIX", "2UUU", nullptr, kProcessor, kAny},
        {"FrameMaker (MIF) 4.0", "FrameMaker (MIF) 4.0 Windows", "1", "MIF", kProcessor, kWindows},
        {nullptr, "FrameMaker (MIF) 4.0 Mac", "1MMM", nullptr, kProcessor, kAny},
        {nullptr, "FrameMaker (MIF) 4.0 UNIX", "1UUU", nullptr, kProcessor, kAny},
        {"FrameMaker (MIF) 3.0", "FrameMaker (MIF) 3.0 Windows", "0", "MIF", kProcessor, kWindows},
        {nullptr, "FrameMaker (MIF) 3.0 Mac", "0MMM", nullptr, kProcessor, kAny},
        {nullptr, "FrameMaker (MIF) 3.0 UNIX", "0UUU", nullptr, kProcessor, kAny},
    });
    add("W4W29T.DLN", Route::Intermediate, {
        {"Framework IV", nullptr, "1", "FW", kProcessor, kAny},
        {"Framework III 1.0, 1.1", nullptr, "0", "FW", kProcessor, kAny},
    });
    // Both rows have the id "0"; the description decides, and with it the extension.
    add("W4W22T.DLN", Route::Intermediate, {
        {"HP AdvanceWrite Plus", nullptr, "0", "HPP", kProcessor, kAny},
        {"Samna Word IV 1.0, 2.0", nullptr, "0", "SW4", kProcessor, kAny},
    });
    // The ids do not follow the order of the rows: level 1 has "0" and its Netscape form "3".
    // Callers list the formats in row order, so sorting by id would change what they see.
    add("W4W108T.DLN", Route::Intermediate, {
        {"HTML Level 1", "HTML 1", "0", "HTM", kProcessor, kAny},
        {"HTML Level 1 - Netscape", "HTML 1 - Netscape", "3", "HTM", kProcessor, kAny},
        {"HTML Level 2", "HTML 2", "1", "HTM", kProcessor, kAny},
        {"HTML Level 2 - Netscape", "HTML 2 - Netscape", "4", "HTM", kProcessor, kAny},
        {"HTML Level 3", "HTML 3", "2", "HTM", kProcessor, kAny},
        {"HTML Level 3 - Netscape", "HTML 3 - Netscape", "5", "HTM", kProcessor, kAny},
    });
    add("W4W13T.DLN", Route::Intermediate, {{"IBM Writing Assistant 1.0", nullptr, "0", "DOC", kProcessor, kAny}});
    add("W4W46T.DLN", Route::Intermediate, {{"Interleaf 5.2", nullptr, "0", "DOC", kProcessor, kAny}});
    add("W4W35T.DLN", Route::Intermediate, {{"Interleaf Publisher 1.1", nullptr, "0", "DOC", kProcessor, kAny}});
    // The id belongs to the key even where a module has a single row: the same name reported with
    // "0" would not match, and would be appended as a further format if there is room.
    add("W4W20T.DLN", Route::Intermediate, {{"Lotus 123 1A, 2.x, 3.0, 4.0, 5.0", nullptr, "1", "WK1", kSheet, kAny}});
    add("W4W24T.DLN", Route::Intermediate, {{"Lotus Manuscript 2.0, 2.1", nullptr, "0", "DOC", kProcessor, kAny}});
    // "0" and "0H" are compared as whole strings, so the shorter id does not match the longer one.
    add("W4W31T.DLN", Route::Intermediate, {
        {"MASS-11 Classic 8.x (PS)", nullptr, "0", "DOC", kProcessor, kAny},
        {"MASS-11 Classic 8.x (HP 4)", nullptr, "0H", "DOC", kProcessor, kAny},
    });
    add("W4W43T.DLN", Route::Intermediate, {
        {"Microsoft Windows Write 3.x", "MS Write for Windows 3.x", "0", "WRI", kProcessor, kWindows},
    });
    // The first two rows share the id "2", but their descriptions differ, so each needs its own
    // entry from the module.
    add("W4W05T.DLN", Route::Intermediate, {
        {"Microsoft Word for DOS 6.0", "MS Word for DOS 6.0", "2", "DOC", kWithTables, kDos},
        {"Microsoft Word for DOS 5.0, 5.5", "MS Word for DOS 5.0, 5.5", "2", "DOC", kWithTables, kDos},
        {"Microsoft Word for DOS 4.0", "MS Word for DOS 4.0", "1", "DOC", kWithTables, kDos},
        {"Microsoft Word for DOS 3.0, 3.1", "MS Word for DOS 3.0, 3.1", "0", "DOC", kWithTables, kDos},
    });
    // One row is visible. The hidden ones keep the module's other entries from being appended as
    // new formats under their reported names, which is what happens to an entry that no row knows.
    add("W4W999T.DLN", Route::Intermediate, {
        {"Microsoft Word for Windows 97, 2000", "Word for Windows 97, 2000", "1", "DOC", kWithTables, kSpecial,
         SpecialCodePage::WindowsAnsi},
        {nullptr, "Test for Office (ICF)", "0", "ICF", kWithTables, kWindows},
        {nullptr, "Dovra Info file", "3", "INF", kSheet, kWindows},
        {nullptr, "Dovra Word Perfect", "4", "WPD", kWithTables, kWindows},
        {nullptr, "Dovra RTF", "5", "RTF", kWithTables, kWindows},
    });
    // The same rows as for "W4W999T.DLN". They are repeated because the module is part of the key:
    // an entry from one module does not enable the rows of the other.
    add("Z4Z999T.DLN", Route::Intermediate, {
        {"Microsoft Word for Windows 97, 2000", "Word for Windows 97, 2000", "1", "DOC", kWithTables, kSpecial,
         SpecialCodePage::WindowsAnsi},
        {nullptr, "Test for Office (ICF)", "0", "ICF", kWithTables, kWindows},
        {nullptr, "Dovra Info file", "3", "INF", kSheet, kWindows},
        {nullptr, "Dovra Word Perfect", "4", "WPD", kWithTables, kWindows},
        {nullptr, "Dovra RTF", "5", "RTF", kWithTables, kWindows},
    });
    // One entry, "MS Word for Windows 6.0-7.0" with "0", enables both visible rows, so the two
    // names lead to the same conversion. The Macintosh row is hidden although it has an extension;
    // a null name alone decides that.
    add("W4W49T.DLN", Route::Intermediate, {
        {"Microsoft Word for Windows 7.0", "MS Word for Windows 6.0-7.0", "0", "DOC", kWithTables, kWindows},
        {"Microsoft Word for Windows 6.0", "MS Word for Windows 6.0-7.0", "0", "DOC", kWithTables, kWindows},
        {nullptr, "MS Word for Macintosh 6.0", "0M", "DOC", kWithTables, kWindows},
    });
    add("W4W44T.DLN", Route::Intermediate, {
        {"Microsoft Word for Windows 2.0", "MS Word for Windows 2.0", "1", "DOC", kWithTables, kWindows},
        {"Microsoft Word for Windows 1.x", "MS Word for Windows 1.x", "0", "DOC", kWithTables, kWindows},
    });
    // The extension belongs to the row and not to the module: the first format has "DOX", the
    // others "DOC".
    add("W4W10T.DLN", Route::Intermediate, {
        {"MultiMate 4", nullptr, "3", "DOX", kProcessor, kAny},
        {"MultiMate Advantage II", nullptr, "2", "DOC", kProcessor, kAny},
        {"MultiMate Advantage I", nullptr, "1", "DOC", kProcessor, kAny},
        {"MultiMate 3.3", nullptr, "0", "DOC", kProcessor, kAny},
    });
    add("W4W18T.DLN", Route::Intermediate, {{"Navy DIF (GSA)", nullptr, "0", "DOC", kProcessor, kAny}});
    add("W4W102T.DLN", Route::Intermediate, {
        {"OfficePower 7", nullptr, "1", "DOC", kProcessor, kAny},
        {"OfficePower 6", nullptr, "0", "DOC", kProcessor, kAny},
    });
    add("W4W16T.DLN", Route::Intermediate, {
        {"OfficeWriter 6.0-6.2", nullptr, "2", "WP", kProcessor, kAny},
        {"OfficeWriter 5.0", nullptr, "1", "WP", kProcessor, kAny},
        {"OfficeWriter 4.0", nullptr, "0", "WP", kProcessor, kAny},
    });
    add("W4W27T.DLN", Route::Intermediate, {{"PeachText 5000 2.12", nullptr, "0", "DOC", kProcessor, kAny}});
    // The ids run 4, 1, 5, 3, 2, 0 down the rows. They are labels to compare, not positions, and
    // must stay with their descriptions if rows are moved.
    add("W4W08T.DLN", Route::Intermediate, {
        {"Professional Write 2.0-2.2", nullptr, "4", "DOC", kProcessor, kAny},
        {"Professional Write 1.0", nullptr, "1", "DOC", kProcessor, kAny},
        {"PFS:First Choice 3.0", nullptr, "5", "DOC", kProcessor, kAny},
        {"PFS:First Choice 2.0", nullptr, "3", "DOC", kProcessor, kAny},
        {"PFS:First Choice 1.0", nullptr, "2", "DOC", kProcessor, kAny},
        {"PFS:WRITE Ver C", nullptr, "0", "DOC", kProcessor, kAny},
    });
    add("W4W23T.DLN", Route::Intermediate, {
        {"Q+A 4.0", nullptr, "1", "DOC", kProcessor, kAny},
        {"Q+A Write 1.x, Q+A 3.0", nullptr, "0", "DOC", kProcessor, kAny},
    });
    add("W4W801T.DLN", Route::Intermediate, {{"Quattro for Windows 1.0", nullptr, "1", "WQ1", kSheet, kWindows}});
    add("W4W25T.DLN", Route::Intermediate, {
        {"RapidFile 1.2", nullptr, "1", "RPD", kProcessor, kAny},
        {"RapidFile 1.0", nullptr, "0", "RPD", kProcessor, kAny},
    });
    // Some ids differ in case or begin alike: "2m" and "1M", or "1p" and "1pa". An entry with
    // "1pa" leaves the DOS row alone and finds the hidden row for code page 850.
    add("W4W19T.DLN", Route::Intermediate, {
        {"Rich Text Format for Windows", "MS RTF (ANSI Char Set)", "1", "RTF", kWithTables, kWindows},
        {"Rich Text Format for DOS", "MS RTF (PC Char Set)", "1p", "RTF", kWithTables, kDos},
        {"Rich Text Format for WinWord 7", "MS RTF (WinWord 7)", "3", "RTF", kWithTables, kWindows},
        {"Rich Text Format for WinWord 6", "MS RTF (WinWord 6)", "2", "RTF", kWithTables, kWindows},
        {nullptr, "MS RTF (MacWord 6)", "2m", nullptr, kWithTables, kAny},
        {nullptr, "MS RTF (Code page 850)", "1pa", nullptr, kWithTables, kAny},
        {nullptr, "MS RTF (Mac Char Set)", "1M", nullptr, kWithTables, kAny},
    });
    add("W4W14T.DLN", Route::Intermediate, {
        {"Total Word 1.2, 1.3", nullptr, "1", "DOC", kProcessor, kAny},
        {"Volkswriter 3, 4", nullptr, "0", "DOC", kProcessor, kAny},
    });
    add("W4W101T.DLN", Route::Intermediate, {{"Uniplex WP Ver 7, 8", nullptr, "0", "DOC", kProcessor, kAny}});
    add("W4W905T.DLN", Route::Intermediate, {{"VASCII", nullptr, "0", "DOC", kProcessor, kAny}});
    add("W4W11T.DLN", Route::Intermediate, {{"Volkswriter Deluxe 2.2", nullptr, "0", "VW", kProcessor, kAny}});
    add("W4W88T.DLN", Route::Intermediate, {{"Wang SWP", nullptr, "0", "DOC", kProcessor, kAny}});
    add("W4W26T.DLN", Route::Intermediate, {{"Wang PC, Version 3", nullptr, "0", "DOC", kProcessor, kAny}});
    add("W4W89T.DLN", Route::Intermediate, {{"Wang WP Plus", nullptr, "0", "DOC", kProcessor, kAny}});
    add("W4W34T.DLN", Route::Intermediate, {{"WITA", nullptr, "0", "DOC", kProcessor, kAny}});
    // An entry "WiziWord" with "0" enables the visible row; those with "0A", "0M" and "0X" find
    // hidden rows and change nothing that a caller can list.
    add("W4W47T.DLN", Route::Intermediate, {
        {"WiziWord", nullptr, "0", "DOC", kProcessor, kAny},
        {nullptr, "WiziWord ANSI", "0A", nullptr, kProcessor, kAny},
        {nullptr, "WiziWord Mac", "0M", nullptr, kProcessor, kAny},
        {nullptr, "WiziWord Unix", "0X", nullptr, kProcessor, kAny},
    });
    add("W4W04T.DLN", Route::Intermediate, {
        {"WordStar 7.0", nullptr, "6", "WSD", kProcessor, kAny},
        {"WordStar 6.0", nullptr, "5", "WSD", kProcessor, kAny},
        {"WordStar 5.5", nullptr, "4", "WSD", kProcessor, kAny},
        {"WordStar 5.0", nullptr, "3", "WSD", kProcessor, kAny},
        {"WordStar 4.0", nullptr, "2", "WSD", kProcessor, kAny},
        {"WordStar 3.45", nullptr, "1", "WSD", kProcessor, kAny},
        {"WordStar 3.3, 3.31", nullptr, "0", "WSD", kProcessor, kAny},
    });
    // The Windows rows and the others for the same version differ in both description and id, "1w"
    // against "1", so an entry for one does not enable the other.
    add("W4W48T.DLN", Route::Intermediate, {
        {"WordPerfect for Windows 6.1", nullptr, "1w", "WP5", kWithTables, kWindows},
        {"WordPerfect for Windows 6.1 (ATM)", nullptr, "1aw", "WP5", kWithTables, kWindows},
        {"WordPerfect for Windows 6.0", nullptr, "0w", "WP5", kWithTables, kWindows},
        {"WordPerfect for Windows 6.0 (ATM)", nullptr, "0aw", "WP5", kWithTables, kWindows},
        {"WordPerfect 6.1", nullptr, "1", "WP5", kWithTables, kDos},
        {"WordPerfect 6.0", nullptr, "0", "WP5", kWithTables, kDos},
    });
    // The first two rows have the same id, but their names serve as descriptions: an entry
    // "WordPerfect 5.1" with "1" enables the second row alone.
    add("W4W07T.DLN", Route::Intermediate, {
        {"WordPerfect for Windows 5.1", nullptr, "1", "WP5", kProcessor, kWindows},
        {"WordPerfect 5.1", nullptr, "1", "WP5", kProcessor, kDos},
        {"WordPerfect 5.0", nullptr, "0", "WP5", kProcessor, kAny},
    });
    add("W4W06T.DLN", Route::Intermediate, {
        {"WordPerfect 4.2", nullptr, "1", "WPF", kProcessor, kAny},
        {"WordPerfect 4.1", nullptr, "0", "WPF", kProcessor, kAny},
    });
    add("W4W09T.DLN", Route::Intermediate, {
        {"WordStar 2000, Rel 3.5", nullptr, "1", "WS", kProcessor, kAny},
        {"WordStar 2000, Rel 3.0", nullptr, "0", "WS", kProcessor, kAny},
    });
    add("W4W37T.DLN", Route::Intermediate, {
        {"WordStar for Windows", "WordStar for Windows 1.x, 2.0", "1", "WSD", kProcessor, kWindows},
        {"Legacy 1.x, 2.0", nullptr, "0", "NVO", kProcessor, kAny},
        {"onGO", nullptr, "2", "NVO", kProcessor, kAny},
    });
    add("W4W62T.DLN", Route::Intermediate, {{"Write Now 3.0", nullptr, "0", "DOC", kProcessor, kAny}});
    // Id "4" occurs twice with different names; extension and code page kind follow the name that
    // the module reports.
    add("W4W17T.DLN", Route::Intermediate, {
        {"XyWrite IV for Windows", nullptr, "4", "XYW", kProcessor, kWindows},
        {"XyWrite IV", nullptr, "4", "DOC", kProcessor, kDos},
        {"XyWrite III Plus", nullptr, "1", "DOC", kProcessor, kAny},
        {"XyWrite III", nullptr, "0", "DOC", kProcessor, kAny},
        {"Signature 1.x", nullptr, "2", "DOC", kProcessor, kAny},
    });
    // The reverse of the groups for "W4W999T.DLN" and "Z4Z999T.DLN": here the Word and Excel rows
    // are hidden and the other four are visible, so these four names come from this module alone.
    add("W4W998T.DLN", Route::Intermediate, {
        {nullptr, "Word for Windows 97, 2000", "1", "DOC", kWithTables, kWindows},
        {nullptr, "Excel for Windows 97, 2000", "2", "XLS", kSheet, kWindows},
        {"Test for Office (ICF)", nullptr, "0", "ICF", kWithTables, kWindows},
        {"Dovra Info file", nullptr, "3", "INF", kSheet, kWindows},
        {"Dovra Word Perfect", nullptr, "4", "WPD", kWithTables, kWindows},
        {"Dovra RTF", nullptr, "5", "RTF", kWithTables, kWindows},
    });
    // Another "Z4Z" module on the intermediate route. KeptConverter chooses the entry point by the
    // first letter of the module, so it binds "Z4ZT" here and not "WFWto".
    add("Z4Z02T.DLN", Route::Intermediate, {{"Form ASCII (Standard)", nullptr, "0", "TXT", kPlain, kDos}});
    add("Z4Z03T.DLN", Route::Direct, {
        {"K7 (2.0)", nullptr, "0", "TK7", kPlain, kAny},
        {"K7", nullptr, "1", "K7", kPlain, kAny},
        {"K7 Type 2", nullptr, "2", "K72", kPlain, kAny},
        {"K7 Type 3", nullptr, "4", "K73", kPlain, kAny},
        {"Text in boxes", nullptr, "3", "TXT", kPlain, kAny},
    });
    // This module and the next two use the same id; module and description keep their rows apart.
    add("Z4Z04T.DLN", Route::Direct, {{"Tav ASCII (Standard)", nullptr, "0", "TXT", kPlain, kAny}});
    add("Z4Z08T.DLN", Route::Direct, {{"Tav ASCII (StandardEx)", nullptr, "0", "TXT", kPlain, kAny}});
    add("Z4Z07T.DLN", Route::Direct, {{"Tav ASCII (Formatted)", nullptr, "0", "TXT", kPlain, kAny}});
    // The module reports "Text for Word Processors / RTF", while callers ask for "Rich Text
    // Format".
    add("Z4Z05T.DLN", Route::Direct, {
        {"Rich Text Format", "Text for Word Processors / RTF", "0", "RTF", kWithTables, kAny},
    });
    // Descriptions and ids are those of "Z4Z01T.DLN", so the module name alone tells the two
    // groups apart. There the first row is called "General Word Processor", here "Text Only".
    add("Z4Z01TS.DLN", Route::Direct, {
        {"Text Only", "General Word Processor", "1", "TXT", kPlain, kAny},
        {nullptr, "General Word Processor for WordPerfect", "2", "TXT", kPlain, kSpecial, SpecialCodePage::Wordperfect},
        {nullptr, "General Word Processor for UNICODE", "3", "TXT", kPlain, kSpecial, SpecialCodePage::Unicode},
    });
    // Both rows have the same key, so one entry "Tav ASCII (Standard)" with "0" makes both names
    // available. The same entry from "Z4Z04T.DLN" enables that module's own row instead.
    add("Z4Z04TS.DLN", Route::Direct, {
        {"Text Only with Line Breaks", "Tav ASCII (Standard)", "0", "TXT", kPlain, kAny},
        {"Text for Tables / TAB Separated", "Tav ASCII (Standard)", "0", "TXT", kPlain, kAny},
    });
    // The description repeats the name, which gives the same result as null.
    add("Z4Z12T.DLN", Route::Direct, {
        {"Tav PDF (Image On Text)", "Tav PDF (Image On Text)", "0", "pdf", kPlain, kAny},
    });
    // In this group the visible names and the reported descriptions mostly differ, down to a
    // comma: the name "Word 97, 2000, XP" goes with "Word 97, 2000 XP converter", and the latter
    // must stay as it is to match. "Excel 97, 2000" is a name of earlier groups too, and an
    // available row there is found before this one. The rows with ids 22, 23, 32 and 33 are
    // hidden, so their entries are recognised but not offered.
    add("Z4Z11T.DLN", Route::Direct, {
        {"WordPerfect 8", "WordPerfect 8 converter", "0", "wpd", kProcessor, kAny},
        {"WordPerfect 9, 10", "WordPerfect 9, 10 converter", "0_910", "wpd", kProcessor, kAny},
        {"Word 97, 2000, XP", "Word 97, 2000 XP converter", "1", "doc", kWithTables, kAny},
        {"Excel 97, 2000", "Excel converter", "2", "xls", kSheet, kAny},
        {"HTML 4.0", "HTML 4.0 converter", "3", "html", kProcessor, kAny},
        {"HTML 3.2", "HTML 3.2 converter", "4", "html", kProcessor, kAny},
        {"Adobe PDF", "Adobe PDF converter", "5", "pdf", kProcessor, kAny},
        {"Adobe PDF edited", "Adobe PDF edited converter", "6", "pdf", kProcessor, kAny},
        {"Adobe PDF with image substitutes", "Adobe PDF with image substitutes converter", "7", "pdf", kProcessor, kAny},
        {"Adobe PDF with image on text", "Adobe PDF with image on text converter", "8", "pdf", kProcessor, kAny},
        {"Adobe PDF image only", "Adobe PDF, image only converter", "9", "pdf", kProcessor, kAny},
        {"RTF Word 6.0/95", "RTF Word 6.0/95 converter", "10", "rtf", kWithTables, kAny},
        {"RTF Word 97", "RTF Word 97 converter", "11", "rtf", kWithTables, kAny},
        {"RTF Word 2000", "RTF Word 2000 converter", "12", "rtf", kWithTables, kAny},
        {"Publisher 98 (RTF)", "Publisher 98 converter", "13", "rtf", kWithTables, kAny},
        {"PowerPoint 97 (RTF)", "PowerPoint 97 converter", "14", "rtf", kWithTables, kAny},
        {"WordPad (RTF)", "WordPad converter", "15", "rtf", kWithTables, kAny},
        {"Text - Standard", "Standard Text converter", "16", "txt", kPlain, kAny},
        {"Text - Smart", "Smart Text converter", "17", "txt", kPlain, kAny},
        {"Text - Stripped", "Stripped Text converter", "18", "txt", kPlain, kAny},
        {"Text - Plain", "Plain Text converter", "19", "txt", kPlain, kAny},
        {"Text - Comma Delimited", "Comma Delimited Text converter", "20", "txt", kPlain, kAny},
        {"Text - Tab Delimited", "Tab Delimited converter", "21", "txt", kPlain, kAny},
        {nullptr, "Formatted converter", "22", "txt", kPlain, kAny},
        {nullptr, "Info Converter", "23", "txt", kPlain, kAny},
        {"XML", "XML converter", "24", "xml", kPlain, kAny},
        {"Open eBook 1.0", "eBook converter", "25", "opf", kPlain, kAny},
        {"Unicode - Standard", "Standard Unicode Text Converter", "26", "txt", kPlain, kAny},
        {"Unicode - Stripped", "Stripped Unicode Text Converter", "27", "txt", kPlain, kAny},
        {"Unicode - Comma Delimited", "Comma Delimited Unicode Text Converter", "28", "txt", kPlain, kAny},
        {"Unicode - Formatted", "Formatted Unicode Text Converter", "29", "txt", kPlain, kAny},
        {"Microsoft Reader", "Microsoft Reader", "30", "lit", kWithTables, kAny},
        {"Microsoft Word 2003 (WordML)", "WordML", "31", "xml", kWithTables, kAny},
        {nullptr, "Microsoft Word 97", "32", "doc", kWithTables, kAny},
        {nullptr, "Wave Audio Converter", "33", "wav", kPlain, kAny},
    });
    // clang-format on
    return formats;
}

}  // namespace tav
