#include "language/codepages/page_layouts.h"

namespace tav {
namespace {

// clang-format off

// IBM 437 without φ, ε and ■.
constexpr UpperHalf kPage437 =
    u"ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥ ƒ"   // 0x80
    u"áíóúñÑªº¿ ¬½¼¡«»   ¦            "   // 0xA0
    u"                                "   // 0xC0
    u"αßΓπΣσµτΦΘΩδ     ±    ÷ °•·  ²∎ ";  // 0xE0
constexpr StandIn kPage437StandIns[] = {
    {0x14, u"¶"}, {0x15, u"§"}, {'"', u"“”„"}, {'\'', u"’"}, {'-', u"\u00AD–—"}, {'<', u"‹"}, {'>', u"›"},
    {'A', u"Α"}, {'B', u"Β"}, {'E', u"Ε"}, {'H', u"Η"}, {'I', u"Ι"}, {'K', u"Κ"}, {'M', u"Μ"}, {'N', u"Ν"},
    {'O', u"Ο"}, {'P', u"Ρ"}, {'T', u"Τ"}, {'X', u"Χ"}, {'Y', u"Υ"}, {'Z', u"Ζ"}, {'`', u"‘‚"}, {'o', u"ο"},
    {'u', u"υ"}, {0x81, u"ϋ"}, {0x90, u"Έ"}, {0xA2, u"ό"}, {0xA3, u"ύ"},
};

// HP Roman-8 without ■, and with the em dash as a hyphen.
constexpr UpperHalf kRoman8 =
    u"                                "   // 0x80
    u" ÀÂÈÊËÎÏ´ ˆ¨˜ÙÛ ¯Ýý°ÇçÑñ¡¿¤£¥§ƒ¢"   // 0xA0
    u"âêôûáéóúàèòùäëöüÅîØÆåíøæÄìÖÜÉïßÔ"   // 0xC0
    u"ÁÃãÐðÍÌÓÒÕõŠšÚŸÿÞþ·µ¶¾ ¼½ªº«∎»± ";  // 0xE0
constexpr StandIn kRoman8StandIns[] = {
    {'"', u"“”„"}, {'\'', u"’"}, {'-', u"\u00AD–—"}, {'<', u"‹"}, {'>', u"›"}, {'A', u"Α"}, {'B', u"Β"},
    {'E', u"Ε"}, {'H', u"Η"}, {'I', u"Ι"}, {'K', u"Κ"}, {'M', u"Μ"}, {'N', u"Ν"}, {'O', u"Ο"}, {'P', u"Ρ"},
    {'T', u"Τ"}, {'X', u"Χ"}, {'Y', u"Υ"}, {'Z', u"Ζ"}, {'`', u"‘‚"}, {'o', u"ο"}, {'u', u"υ"}, {'|', u"¦"},
    {0xB1, u"Ύ"}, {0xC6, u"ό"}, {0xC7, u"ύ"}, {0xCF, u"ϋ"}, {0xDC, u"Έ"}, {0xE0, u"Ά"}, {0xE5, u"Ί"},
    {0xE7, u"Ό"}, {0xF2, u"•"},
};

// Windows 1252 without Ž and ž.
constexpr UpperHalf kWindowsAnsi =
    u"€ ‚ƒ„…†‡ˆ‰Š‹Œ    ‘’“”•–—˜™š›œ  Ÿ"   // 0x80
    u" ¡¢£¤¥¦§¨©ª«¬\u00AD®¯°±²³´µ¶·¸¹º»¼½¾¿"   // 0xA0
    u"ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖ×ØÙÚÛÜÝÞß"   // 0xC0
    u"àáâãäåæçèéêëìíîïðñòóôõö÷øùúûüýþÿ";  // 0xE0
constexpr StandIn kWindowsStandIns[] = {{0x7F, u"∎"}};

constexpr UpperHalf kGreekElot =
    u"                ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠ"   // 0x80
    u"ΡΣΤΥΦΧΨΩαßγδεζηθικλμνξοπρστυφχψω"   // 0xA0
    u"ςάέίήόύώ         ϊ  ϋ           "   // 0xC0
    u"                 ±              ";  // 0xE0
constexpr StandIn kGreekElotStandIns[] = {
    {'"', u"“”„"}, {'-', u"\u00AD—"}, {'<', u"‹"}, {'>', u"›"}, {0x7F, u"∎"}, {0xA9, u"β"},
};

// DOS 737 without Ϊ, Ϋ and most signs.
constexpr UpperHalf kGreekMemotek =
    u"ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩαβγδεζηθ"   // 0x80
    u"ικλμνξοπρσςτυφχψ                "   // 0xA0
    u"                                "   // 0xC0
    u"ωάέήϊίόύϋώΆΈΉΊΌΎΏ±       •    ∎ ";  // 0xE0
constexpr StandIn kGreekMemotekStandIns[] = {
    {'"', u"“”„"}, {'-', u"\u00AD—"}, {'<', u"‹"}, {'>', u"›"}, {0x99, u"ß"},
};

// Windows 1253 without µ.
constexpr UpperHalf kWindowsGreek =
    u"€ ‚ƒ„…†‡ ‰ ‹     ‘’“”•–— ™ ›    "   // 0x80
    u"  Ά£¤¥¦§¨©ª«¬\u00AD® °±²³  ¶·ΈΉΊ»Ό½ΎΏ"   // 0xA0
    u"ΐΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡ ΣΤΥΦΧΨΩΪΫάέήί"   // 0xC0
    u"ΰαβγδεζηθικλμνξοπρςστυφχψωϊϋόύώ ";  // 0xE0

// Windows 1250.
constexpr UpperHalf kWindowsEastern =
    u"€ ‚ „…†‡ ‰Š‹ŚŤŽŹ ‘’“”•–— ™š›śťžź"   // 0x80
    u"   Ł¤Ą¦§¨©Ş«¬\u00AD®Ż°± ł´µ¶·¸ąş»Ľ ľż"   // 0xA0
    u"ŔÁÂĂÄĹĆÇČÉĘËĚÍÎĎĐŃŇÓÔŐÖ×ŘŮÚŰÜÝŢß"   // 0xC0
    u"ŕáâăäĺćçčéęëěíîďđńňóôőö÷řůúűüýţ ";  // 0xE0

// Windows 1254 without ƒ.
constexpr UpperHalf kWindowsTurkish =
    u"€ ‚ „…†‡ˆ‰Š‹Œ    ‘’“”•–—˜™š›œ  Ÿ"   // 0x80
    u" ¡¢£¤¥¦§¨©ª«¬\u00AD®¯°±²³´µ¶·¸¹º»¼½¾¿"   // 0xA0
    u"ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏĞÑÒÓÔÕÖ×ØÙÚÛÜİŞß"   // 0xC0
    u"àáâãäåæçèéêëìíîïğñòóôõö÷øùúûüışÿ";  // 0xE0

// Windows 1257 without ¢, ² and the spacing accents ¨, ¸ and ¯.
constexpr UpperHalf kWindowsBaltic =
    u"€ ‚ „…†‡ ‰ ‹     ‘’“”•–— ™ ›    "   // 0x80
    u"   £¤ ¦§Ø©Ŗ«¬\u00AD®Æ°± ³´µ¶·ø¹ŗ»¼½¾æ"   // 0xA0
    u"ĄĮĀĆÄÅĘĒČÉŹĖĢĶĪĻŠŃŅÓŌÕÖ×ŲŁŚŪÜŻŽß"   // 0xC0
    u"ąįāćäåęēčéźėģķīļšńņóōõö÷ųłśūüżž ";  // 0xE0

// Windows 1251 without €.
constexpr UpperHalf kWindowsCyrillic =
    u"ЂЃ‚ѓ„…†‡ ‰Љ‹ЊЌЋЏђ‘’“”•–— ™љ›њќћџ"   // 0x80
    u" ЎўЈ¤Ґ¦§Ё©Є«¬\u00AD®Ї°±Ііґµ¶·ё є»јЅѕї"   // 0xA0
    u"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"   // 0xC0
    u"абвгдежзийклмнопрстуфхцчшщъыьэюя";  // 0xE0

constexpr UpperHalf kInsoLatin2 =
    u"  ‚ „…†‡ ‰± – ™  Ą Ł¤•Ś—¨ŠŞŤŹ ŽŻ"   // 0x80
    u"·‘’   ¦  ©µ«¬¶®»°ą ł´ľś ¸šşťź žż"   // 0xA0
    u"ŔÁÂĂÄĹĆÇČÉĘËĚÍÎĎÐŃŇÓÔŐÖ×ŘŮÚŰÜÝŢß"   // 0xC0
    u"ŕáâăäĺćçčéęëěíîďðńňóôőö÷řůúűüýţ ";  // 0xE0
constexpr StandIn kInsoLatin2StandIns[] = {
    {'"', u"“”"}, {'<', u"‹"}, {'>', u"›"}, {0x7F, u"∎"}, {0x8C, u"\u00AD"}, {0x95, u"Ľ"}, {0x97, u"§"},
};

constexpr UpperHalf kInsoGreek7 =
    u" ‘’£ …¦¶ © «»¬   °±     •ΑΆΒΓΔΕΈ"   // 0x80
    u"ΖΗΉΘΙΊΚΛΜΝΞΟΌΠΡΣΤΥΎΦΧΨΩΏ αάβγδεέ"   // 0xA0
    u"ζηήθιίκλμνξοόπρστυύφχψωώ™Ϊ–Ϋ—‚  "   // 0xC0
    u"„×÷¢¥¤                   ϊΐϋΰς  ";  // 0xE0
constexpr StandIn kInsoGreek7StandIns[] = {
    {kNoByte, u"<>"}, {'"', u"“”"}, {0x7F, u"∎"}, {0x98, u"·"}, {0xDA, u"\u00AD"},
};

constexpr UpperHalf kInsoCyrillic5 =
    u"ҐЁЂЃЄЅІЇЈЉЊЋЌ ЎЏ ‘’  •–— ™‚  …†‡"   // 0x80
    u"ґёђѓєѕіїјљњћќ§ўџ‰ ¤¦©«¬®°±µ¶·»  "   // 0xA0
    u"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"   // 0xC0
    u"абвгдежзийклмнопрстуфхцчшщъыьэюя";  // 0xE0
constexpr StandIn kInsoCyrillic5StandIns[] = {
    {kNoByte, u"<>"}, {'"', u"“”"}, {0x7F, u"∎"}, {0x96, u"\u00AD"},
};

// Transliterates all but the ligatures into ASCII.
constexpr StandIn kBit7ForRtfStandIns[] = {
    {'!', u"¡"}, {'"', u"“”„"}, {'\'', u"´Ъъ‘’‚"}, {'+', u"†‡"}, {',', u"¸"}, {'-', u"¬\u00AD¯–—"},
    {'.', u"·…"}, {'/', u"¦¼½¾÷"}, {'1', u"¹\x11"}, {'2', u"²\x12"}, {'3', u"³\x13"}, {'4', u"\x14"},
    {':', u"¨"}, {'<', u"‹"}, {'>', u"›"}, {'?', u"¿"}, {'A', u"ÀÁÂÃÄÅÆĀĂĄΆΑАЯ"}, {'B', u"ΒБ•⇒⑆■▪►◊♦✓❑❖➢"},
    {'C', u"¤ÇĆĈĊČЋЦЧ⑉"}, {'D', u"ÐĎĐΔЂЏД⑊"}, {'E', u"ÈÉÊËĒĖĘĚΈΕЁЄЕЭ€"}, {'F', u"ΦФ\x1C"},
    {'G', u"ĜĞĠĢΓЃГҐ\x1D"}, {'H', u"ĤĦΉΗХ"}, {'I', u"ÌÍÎÏĨĪĬĮİΊΙΪІЇИ"}, {'J', u"ĴЈЙ"}, {'K', u"ĶΚЌК"},
    {'L', u"ĹĻĽŁΛЉЛ"}, {'M', u"ΜМ"}, {'N', u"ÑŃŅŇŊΝЊН"}, {'O', u"ÒÓÔÕÖØŌŎŐŒΌΏΟΩО"}, {'P', u"ΠΨП∎"},
    {'R', u"ŔŖŘΡР\x1E"}, {'S', u"ŚŜŞŠΣЅСШЩ"}, {'T', u"ÞŢŤŦΘΤТ"}, {'U', u"ÙÚÛÜŨŪŬŮŰŲЎУЮ\x1F"}, {'V', u"В"},
    {'W', u"Ŵ"}, {'X', u"ΞΧ"}, {'Y', u"ÝŶŸΎΥΫЫ"}, {'Z', u"ŹŻŽΖЖЗ"}, {'^', u"ˆ"}, {'a', u"àáâãäåæāăąάαая⑇\x01"},
    {'b', u"ßβб⑄\x02"}, {'c', u"¢©çćĉċčцчћ⑁\x03"}, {'d', u"ðďđδдђџ⑈\x04"}, {'e', u"èéêëēėęěέεеэёє\x05"},
    {'f', u"ªƒφф⑂\x06"}, {'g', u"ĝğġģγгѓґ\x07"}, {'h', u"ĥħήηх⑀\x08"}, {'i', u"ìíîïĩīĭįıΐίιϊиії⑃\x09"},
    {'j', u"ĵйј\x0A"}, {'k', u"ķκкќ\x0B"}, {'l', u"«ĺļľłλлљ\x0C"}, {'m', u"ºμм‰\x0D"}, {'n', u"ñńņňŋνнњ\x0E"},
    {'o', u"°òóôõöøōŏőœοωόώо\x0F"}, {'p', u"£¶πψп\x10"}, {'q', u"\x15"}, {'r', u"®»ŕŗřρр\x16"},
    {'s', u"§śŝşšςσсшщѕ\x17"}, {'t', u"þţťŧθτт™⑅\x18"}, {'u', u"µùúûüũūŭůűųуюў"}, {'v', u"в\x19"},
    {'w', u"ŵ\x1A"}, {'x', u"×ξχ\x1B"}, {'y', u"¥ýÿŷΰυϋύы"}, {'z', u"źżžζжз"}, {'~', u"<±˜Ьь"},
};

// Mac OS Roman without ◊, ı and the f ligatures, and with ¸ moved.
constexpr UpperHalf kMacintosh =
    u"ÄÅÇÉÑÖÜáàâäãåçéèêëíìîïñóòôöõúùûü"   // 0x80
    u"†°¢£§•¶ß®©™´¨ ÆØ ±  ¥µσΣΠπ ªºΩæø"   // 0xA0
    u"¿¡¬ ƒ Δ«»… ÀÃÕŒœ–—“”‘’÷ ÿŸ €‹›  "   // 0xC0
    u"‡·‚„‰ÂÊÁËÈÍÎÏÌÓÔ ÒÚÛÙ ˆ˜¯     ¸ ";  // 0xE0
constexpr StandIn kMacintoshStandIns[] = {{0xD0, u"\u00AD"}};

constexpr UpperHalf kMacInsoLatin2 =
    u"ÄÂâÉĄÖÜáąČäčĆćéŹźĎíďÇÎçó×ôöîúĚěü"   // 0x80
    u"†°Ę¸§• ß®©™ę…Ş —¦Ăăµ¶ Ëđł  ĽľĹĺë"   // 0xA0
    u"±Ń¬şńŇ‡«»¤ ňŐŢő‰–´“”‘’÷ļ ŔŕŘ‹›ř "   // 0xC0
    u"·Š‚„šŚśÁŤťÍŽž ÓÔ ŮÚůŰű  ÝýĐŻŁ ¨ ";  // 0xE0
constexpr StandIn kMacInsoLatin2StandIns[] = {{0xD0, u"\u00AD"}};

// Mac OS Central European without ◊.
constexpr UpperHalf kMacCentralEu =
    u"ÄĀāÉĄÖÜáąČäčĆćéŹźĎíďĒēĖóėôöõúĚěü"   // 0x80
    u"†°Ę£§•¶ß®©™ę¨ ģĮįĪ  īĶσΣłĻļĽľĹĺŅ"   // 0xA0
    u"ņŃ¬ ńŇΔ«»… ňŐÕőŌ–—“”‘’÷ ōŔŕŘ‹›řŖ"   // 0xC0
    u"ŗŠ‚„šŚśÁŤťÍŽžŪÓÔūŮÚůŰűŲųÝýķŻŁżĢ ";  // 0xE0
constexpr StandIn kMacCentralEuStandIns[] = {{0xD0, u"\u00AD"}};

constexpr UpperHalf kMacPrimusCeu =
    u"ÄĀāÉĄÖÜáàâäčĆćéèźĎíìîēĖóòôöõúùěü"   // 0x80
    u"ĚŽĘÙ§ă¶ßĐđŚęąėģĮįĪŹďīĶŞşłĻļĽľĹĺŅ"   // 0xA0
    u"ņŃţŢńŇň«»Ē ÀŐÕőŪ–—“”‘’ČťŮŔŕŘ‹›řŖ"   // 0xC0
    u"ŗŠ‚„šÂśÁŤÈÍÎžÌÓÔūÒÚůŰűŲųÝýķŻŁżĢĂ";  // 0xE0
constexpr StandIn kMacPrimusCeuStandIns[] = {{0xD0, u"\u00AD"}};

}  // namespace

constexpr PageLayout kPageLayouts[CHR_BIT8_PAGE_COUNT] = {
    {kPage437, kPage437StandIns},
    {kRoman8, kRoman8StandIns},
    {kWindowsAnsi, kWindowsStandIns},
    {kGreekElot, kGreekElotStandIns},
    {kGreekMemotek, kGreekMemotekStandIns},
    {kWindowsGreek, kWindowsStandIns},
    {kWindowsEastern, kWindowsStandIns},
    {kWindowsTurkish, kWindowsStandIns},
    {kWindowsBaltic, kWindowsStandIns},
    {kWindowsCyrillic, kWindowsStandIns},
    {kInsoLatin2, kInsoLatin2StandIns},
    {kInsoGreek7, kInsoGreek7StandIns},
    {kInsoCyrillic5, kInsoCyrillic5StandIns},
    {u"", kBit7ForRtfStandIns},
    {kMacintosh, kMacintoshStandIns},
    {kMacInsoLatin2, kMacInsoLatin2StandIns},
    {kMacCentralEu, kMacCentralEuStandIns},
    {kMacPrimusCeu, kMacPrimusCeuStandIns},
};
// clang-format on

}  // namespace tav
