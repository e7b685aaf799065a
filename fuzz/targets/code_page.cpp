// Code-page files. They are read at start-up, so the character layer starts anew for each input.
#include <tav/charcode.h>
#include <tav/charset.h>
#include <tav/codepages.h>

#include <cstdio>

#include "support/build_folders.h"
#include "support/target.h"
#include "support/temp_folder.h"
#include "support/temp_home.h"

namespace tav::fuzz {
namespace {

// The counter is an int because a BYTE would wrap from 255 to 0 and the loop would not end. A
// refused byte leaves unicode at its initial 0 unless the call changed it, so the way back has a
// defined argument.
void ConvertEveryByte() {
    for (int byte = 0; byte <= UINT8_MAX; ++byte) {
        WCHAR unicode = 0;
        BYTE back;
        Succeeds(ChrConvBit8Unicode(static_cast<BYTE>(byte), &unicode));
        Succeeds(ChrConvUnicodeBit8(unicode, &back));
    }
}

}  // namespace

void Consume(std::string_view input) {
    const std::string path = test::HomePath("input.set");
    // Must come before the write, which would otherwise put fuzz input into the built home folder.
    Require(!path.starts_with(test::BuiltHomeFolder()), "the home folder is this program's own");
    test::WriteFileText(path, input);
    // The file has to be in place before this restart, since ChrInit is what reads it.
    ChrQuit();
    Require(Succeeds(ChrInit()), "a bad file does not keep the character layer from starting");

    char name[64];
    BOOL isMultilingual;
    for (tagTAVERR end = ChrGetfirstSet(sizeof name, name, &isMultilingual); !end;
         end = ChrGetnextSet(sizeof name, name, &isMultilingual)) {
        CODEPAGEINFO page;
        // Sets without a file name are passed over, so the byte loop runs just for those that name
        // a file.
        const bool isFromFile = Succeeds(ChrGetCodePageInfoStruc(name, &page)) && *page.fileName;
        if (isFromFile && Succeeds(ChrSetExport(name))) ConvertEveryByte();
    }
    std::remove(path.c_str());
}

std::vector<std::string> MakeSeeds() {
    return {
        "set 3:My Greek page   Code Page 1253\n 128:U20AC\n 164:S1 164\n 65:[A ]\n 166:-\n"
        "set B:Second          Another\r\n 200:U0416 text\r\n"};
}

}  // namespace tav::fuzz
