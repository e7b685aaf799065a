// What shapes one intermediate document: the output parameters, and what its format's converter is known to need.
#pragma once

#include <tav/text_output.h>

namespace tav {

struct TxtIO;

struct IcfSettings {
    /// Takes the parameters and the current format. The font names are fitted to the export code page, for good.
    explicit IcfSettings(TxtIO& txt);

    bool InBoxes() const { return ODocu.TextInBoxes == 1; }
    bool TablesByTabs() const { return ODocu.TableMethod == OUT_TABLEUSETABS; }

    OUTDOCUMENT ODocu;  ///< with what the format overrides
    OUTPARAGRAPH OPara;
    OUTCHARACTER OChar;

    bool UseDovra = false;      ///< the converter takes all text as Unicode, and no rulers for paragraphs
    bool UseXCS = false;        ///< characters beyond ASCII must come as commands
    bool UseCTXParam = false;   ///< a centred line must state its span
    bool IsRTF = false;         ///< the stops of a table are measured from its frame
    bool IsASCIITable = false;  ///< no tab before the first cell of a row
    bool DovraExcel = false;
    bool AddFontTag = false;
    WCHAR rejectedCode = 0;
};

}  // namespace tav
