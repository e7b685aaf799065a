#include "API/settings/output_defaults.h"

#include <tav/documents.h>

#include "platform/text.h"

namespace tav {
namespace {

constexpr int kFontNameSize = 64;

bool areKept = false;
OUTPUTLEVEL level;
OUTDOCUMENT document;
OUTPARAGRAPH paragraph;
OUTCHARACTER character;
OUTMARK mark;
char fontNames[OUT_FONT_COUNT][kFontNameSize];

}  // namespace

void KeepOutputDefaults() {
    areKept = TavGetOutputLevel(&level) == TAV_OK &&
              TavGetOutputParameters(&document, &paragraph, &character, &mark) == TAV_OK;
    if (!areKept) return;
    // The records point to the text output's own copies, which the client's settings will overwrite.
    for (int font = 0; font < OUT_FONT_COUNT; ++font) {
        CopyTerminated(fontNames[font], TextOrEmpty(character.FontNames[font]));
        character.FontNames[font] = fontNames[font];
    }
    std::ranges::fill(mark.Texts, u"");  // There are none at start-up, and only an empty text removes one.
}

void RestoreOutputDefaults() {
    if (!areKept) return;
    TavSetOutputLevel(level);
    TavSetOutputParameters(&document, &paragraph, &character, &mark);
}

}  // namespace tav
