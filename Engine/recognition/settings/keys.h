// The keys of the recognition settings text.
#pragma once

#include <tav/engine_types.h>
#include <tav/languages.h>

#include "platform/settings_text.h"

namespace tav {

// The values number the rows of the name table in keys.cpp from 0 without gaps, so a new key needs
// its name at the same position there. Several runs are also used as ranges or through KeyAfter,
// which makes the order within them part of the code's logic.
enum SettingKey : int {
    // The comment lines with the modules' versions
    kKeyCoreVersion,
    kKeyDotMatrixVersion,
    kKeyBarcodeVersion,
    kKeyOmrVersion,
    kKeyHandprintVersion,
    kKeyDecompositionVersion,
    kKeyCharacterSetsVersion,
    kKeyTextModelVersion,
    kKeyTextOutputVersion,
    kKeySpellingVersion,
    kKeyScanningVersion,
    kKeyHandprint2Version,
    kKeyBrailleVersion,
    kKeyKumboVersion,
    kKeyMatrixVersion,
    kKeyBarcode2dVersion,
    kKeyKelvexVersion,
    kKeyAsianVersion,

    kKeyEnabledCharacters,
    kKeyLanguagesPlus,
    kKeyNumbersPlus,
    kKeyCodePage,
    kKeyRejectionSymbol,
    kKeyMissingSymbol,
    kKeyDecompMethod,
    kKeyNonGriddedParse,
    kKeyForceSingleColumn,
    kKeyDefaultOcrType,
    kKeyTradeOff,
    kKeyUserTree,
    kKeyFaxedOriginal,
    kKeySureText,
    kKeyCapitalHeight,
    kKeySmallHeight,
    kKeyEngineSelection,
    kKeyProportional,
    kKeyTimeOut,
    kKeyParallelRecognition,

    kKeyIcrBoxHeight,
    kKeyIcrBoxWidth,
    kKeyIcrBoxSpace,
    kKeyIcrSpaces,
    kKeyIcrMethod,
    kKeyIcrDatabase,
    kKeyNoiseReduction,
    kKeyLineSlopeCorrection,
    kKeyCharacterSpaces,
    kKeyLineContext,
    kKeyLineNumbers,
    kKeyLoadParamFile,
    kKeyLineSpace,
    kKeyBaseLine,
    kKeySpaceMinimum,
    kKeySpaceMaximum,
    kKeyZoneSlope,
    kKeyAccuracy,
    kKeyConfidence,
    kKeySpaceR,
    kKeyFirstBarType,
    // The bar types take one key each, in the order of BAR_TYPE. Only the ends of the run are
    // named; the next enumerator goes on counting from here.
    kKeyLastBarType = kKeyFirstBarType + int{BAR_CODE93},
    kKeyOmrFill,
    kKeyOmrFrame,
    kKeyOmrSensitivity,

    // From here to kKeyRetainUnderline the keys belong to the output items: ChangeOutputItem
    // accepts exactly this range.
    kKeyTextFormat,
    kKeyOutputLevel,
    kKeyPaperSizeMode,
    kKeyPaperSize,
    kKeyOrientation,
    kKeyOutputLanguageMode,
    kKeyOutputLanguage,
    kKeyRetainGraphics,
    kKeyTextInBoxes,
    kKeyPageMarginsMode,
    kKeyPageMargins,
    kKeyRetainPageBreaks,
    kKeyTableMethod,
    kKeySpaceBeforeMode,
    kKeySpaceBefore,
    kKeyFirstLineIndentMode,
    kKeyFirstLineIndent,
    kKeyLineSpacingMode,
    kKeyLineSpacing,
    kKeyAlignmentMode,
    kKeyAlignment,
    kKeyFontNameMode,
    kKeyFirstFont,
    // Five fonts, "Font0" to "Font4", reached by their offset from the first.
    kKeyLastFont = kKeyFirstFont + 4,
    kKeyCharacterSize,
    kKeyRetainBold,
    kKeyRetainItalic,
    // Has to stay the last output item, since reading it is what applies the parameters gathered
    // before it.
    kKeyRetainUnderline,

    kKeySpellingLanguage,
    kKeySpellChecking,
    kKeyCorrection,
    kKeySuspectionLevel,
    kKeyUserDictionary,
    kKeyDefaultSection,
    kKeyVerticalDictionary,

    kKeyAnyLanguage,
    kKeyNoLanguage,
    kKeyFirstLanguage,
    // One key for each language, so the run grows with LANG_COUNT and the name list has to grow
    // with it.
    kKeyLastLanguage = kKeyFirstLanguage + int{LANG_COUNT} - 1,

    kKeyAsianLanguage,
    kKeyAsianOutputFormat,
    kKeyAsianFullCharacterSet,
    kKeyAsianDetailedXml,
    kKeyAsianVerticalPunctuation,

    // One for each recognition module from RM_KUMBO to RM_ASIAN
    kKeyFirstResident,
    kKeyKelvexResident = kKeyFirstResident + 12,  ///< by its name; it holds the flag of RM_VOTE_3
    // Follows the explicit + 12, so it is 13 places after the first and the run has 14 keys.
    kKeyLastResident,
    kKeyDecompositionResident,
    kKeyUnusedResident,

    // The modules come in another order here than among the version keys: Kumbo follows the 2D
    // barcodes. An offset into one run is no offset into the other.
    kKeyCoreParams,
    kKeyDecompositionParams,
    kKeyDotMatrixParams,
    kKeyBarcodeParams,
    kKeyOmrParams,
    kKeyHandprintParams,
    kKeyHandprint2Params,
    kKeyBrailleParams,
    kKeyMatrixParams,
    kKeyBarcode2dParams,
    kKeyKumboParams,
    kKeySpellingParams,
    kKeyImagePlugInParams,
    kKeyOcrPlugInParams,
    kKeyTextParams,
    kKeyVoteParams,
    kKeyKelvexParams,
    kKeyAsianParams,

    // Not a key but their number, against which the length of the name list is checked.
    kKeyCount
};

/// The key `offset` places after the first of a run.
constexpr SettingKey KeyAfter(SettingKey first, int offset) { return static_cast<SettingKey>(first + offset); }

/// The names of the keys, one row for each.
SettingNames RecognitionKeys();

}  // namespace tav
