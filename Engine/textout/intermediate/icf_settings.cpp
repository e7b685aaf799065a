/*
 * Derives from the name and module of the current format what its converter needs, and applies the
 * overrides that follow from it to the output parameters. The parameters are copied first, so the
 * overrides do not reach the caller's TxtIO; the font names are the exception, being fitted in
 * place. The flags must be set in this order, since UseXCS and AddFontTag read UseDovra.
 */
#include "textout/intermediate/icf_settings.h"

#include <tav/charset.h>
#include <tav/codepages.h>

#include <algorithm>

#include "platform/trace.h"
#include "textout/formats/name_prefix.h"
#include "textout/formats/txt_io.h"

namespace tav {
namespace {

bool BeginsWithAny(std::string_view name, std::initializer_list<std::string_view> prefixes) {
    return std::ranges::any_of(prefixes, [&](std::string_view prefix) { return BeginsWith(name, prefix); });
}

bool Traced(const char* flag, bool value) {
    TraceDetail("pTxtIO->%s = %s\n", flag, value ? "TRUE" : "FALSE");
    return value;
}

// If the export page cannot be told, the name stays as it was, and is traced all the same.
void FitFontToExportPage(char (&name)[kFontNameSize]) {
    char page[CHR_PAGE_TEXT_SIZE] = {};
    if (ChrGetInfo(sizeof page, page, 0, nullptr, nullptr) == TAV_OK) ChrRecommendFontExt(page, sizeof name, name);
    TraceDetail("FontName adjusted : %s\n", name);
}

}  // namespace

IcfSettings::IcfSettings(TxtIO& txt) : ODocu(txt.ODocu), OPara(txt.OPara), OChar(txt.OChar) {
    const std::string& name = txt.CurrentFormat()->name;
    const std::string& module = txt.CurrentFormat()->module;

    UseDovra = Traced("UseDovra", BeginsWithAny(name, {"Microsoft Word for Windows 97, 2000", "Excel 97, 2000"}));
    // "Excel 97, 2000" sets UseDovra and so this flag too; another name that begins with "Excel"
    // sets this one without UseDovra.
    UseXCS = Traced("UseXCS", UseDovra || BeginsWithAny(name, {"WordPerfect", "Excel", "HTML"}));
    UseCTXParam = Traced("UseCTXParam", BeginsWith(name, "Framework"));
    IsRTF = Traced("IsRTF",
                   EqualsIgnoringCase(name, "Rich Text Format for") || EqualsIgnoringCase(name, "Adobe Acrobat PDF") ||
                       BeginsWithAny(name, {"Microsoft Word for Windows 7.0", "Microsoft Word for Windows 6.0"}));
    IsASCIITable = Traced("IsASCIITable", BeginsWithAny(module, {"W4W01T", "W4W701T", "Z4Z01", "Z4Z04", "W4W21T"}));
    DovraExcel = Traced("DovraExcel ", BeginsWith(name, "Excel 97, 2000"));
    if (DovraExcel) {
        ODocu.TextInBoxes = false;
        TraceDetail("TextInBoxes DISABLED!\n");
        ODocu.TableMethod = OUT_TABLEUSECELLS;
        TraceDetail("TableMethod = OUT_TABLEUSECELLS!\n");
    }
    if (UseXCS) ChrGetRejected(&rejectedCode);  // also for the Unicode form of 16-bit pages

    AddFontTag = Traced("AddFontTag ", !UseDovra);
    if (AddFontTag) std::ranges::for_each(txt.fontNames, FitFontToExportPage);

    // Comes after the Excel override, so for a module with this prefix tabs win whatever was set
    // above.
    if (BeginsWith(module, "W4W01T")) {
        ODocu.TableMethod = OUT_TABLEUSETABS;
        TraceDetail("TableMethod = OUT_TABLEUSETABS!\n");
    }
}

}  // namespace tav
