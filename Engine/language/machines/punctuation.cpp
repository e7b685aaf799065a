// The lists of what may stand around words and numbers. A trie refuses the few entries that are blank or hold a
// character beyond the ten bits of a word graph.
#include <span>
#include <string>
#include <tav/pfsm_factory.hpp>

namespace {

// clang-format off
constexpr const WCHAR* kBeforeWord[] = {
    u"!", u"\"", u"\"%", u"\"'", u"\"(", u"\"-", u"\"...", u"\"[", u"\"{", u"\"¡", u"\"»<", u"\"¿", u"\"‚", u"%", u"%%",
    u"%/", u"&", u"'", u"',", u"'<", u"(", u"(\"", u"((", u"()", u"(*", u"(*.", u"(+", u"(-", u"(=", u"(=\"", u"(\\",
    u"(^", u"(«", u"(»", u")(", u"*", u"**", u"**(", u"***", u"+", u"+(", u"+++", u"+-", u"+/", u"+=", u"-", u"-\"",
    u"-*", u"--", u"--(", u"---,", u"----", u"-.", u"-¿", u"...", u"....", u"/", u"/*", u"//", u":", u";", u"<", u"</",
    u"<>", u"=", u">", u"?", u"?<", u"?}", u"@", u"[", u"['", u"[(", u"[-", u"[...", u"[`", u"\\", u"\\--", u"\\<<",
    u"\\\\", u"\\\\*", u"^", u"_", u"__", u"`", u"{", u"{-", u"{_", u"{{", u"|", u"|~", u"}", u"}<", u"~", u"¡", u"§-",
    u"§:", u"©", u"«", u"«¡", u"°", u"µ", u"·", u"»", u"»<", u"¿", u"’", u"‚", u"‚‚", u"†", u"•",
};

constexpr const WCHAR* kJoiners[] = {
    u"-", u"...", u"/", u":",
};

constexpr const WCHAR* kAfterWord[] = {
    u"!", u"!!", u"!!!", u"!!!!)", u"!!!')", u"!\"", u"!\".", u"!'", u"!'\"", u"!)", u"!),", u"!).", u"!):", u"!**",
    u"!,", u"!.", u"!...\"", u"!:", u"!?", u"!?».", u"!~", u"!»", u"!».", u"!»?", u"\"", u"\"!", u"\"'", u"\"(", u"\")",
    u"\"))", u"\"),", u"\").", u"\"):", u"\");", u"\")}", u"\",", u"\"-", u"\"-,", u"\".", u"\"...", u"\":", u"\";",
    u"\"?", u"\"?'", u"\"|).", u"\"»", u"\"»,", u"%", u"%)", u"&", u"'", u"'!\"", u"'\"?", u"'''.", u"'',", u"')",
    u"').\"", u"',", u"',\"", u"',/,'", u"'.", u"':", u"'?", u"'?\"", u"'«", u"(", u"(%)", u"('", u"()", u"())",
    u"());", u"();", u"(*)", u"(/'", u"(///'", u"(?)", u"(?),", u"(?).", u"(?)]", u")", u")!", u")!!!", u")\"", u")\",",
    u"))", u")))", u")),", u")).", u"));", u")*", u")**", u")+,", u"),", u"),\"", u").", u").\"", u").*", u").-",
    u")...", u")._", u")/", u"):", u");", u");\\", u")?", u")]", u")]*", u")].", u")}", u")°,", u")»", u")».", u"*",
    u"*\"", u"*);", u"**", u"***", u"**,", u"**.", u"*,", u"*.", u"*/", u"*:", u"*?", u"+", u"+)", u"++", u"++!",
    u"++)", u"++),", u"+++", u"++,", u"++.", u"++:", u"++;", u"+,", u"+.", u",", u",\"", u",\");", u",'", u",'\"",
    u",*", u",-", u",.", u",...)", u",...),", u",/", u",:", u",»", u"-", u"-%", u"-)", u"-,", u"--", u"--;", u"-.",
    u"-.|", u".", u".\"", u".\"'", u".\"'\"", u".\"(", u".\")", u".\").", u".\",", u".\"...", u".%", u".%)", u".'",
    u".'\"", u".'\").", u".)", u".)).", u".),", u".).", u".):", u".);", u".*", u".**", u".***", u".,", u".,\"", u".-",
    u".--", u".-~", u"..", u"...", u"...!", u"...\"", u"...\").", u"...\".", u"...)", u"...),", u"...).", u"...*",
    u"...,", u"...,\"", u"...-.", u"....", u"....\"", u".../...", u"...?", u"...?\"", u"...«", u"...»", u"...»,",
    u"...».", u"..<", u"..?", u"./", u".:", u".;", u".<", u".=", u".>", u".?", u".]", u".]:", u"._", u".«", u".®",
    u".°", u".»", u".™", u"/", u"/.", u":", u":\"", u":\"...", u":),", u":).", u":*", u":**", u":,", u":-", u":.",
    u"://", u"::", u":::", u":\\", u":\\>", u":~", u":~~~", u":«", u":»", u";", u"<", u"<>\"", u"=", u"==';')", u">",
    u">)", u">,", u">.", u">/:", u">:", u">«,", u"?", u"?!", u"?\"", u"?\"'", u"?\",", u"?\".", u"?'", u"?'\"", u"?)",
    u"?),", u"?).", u"?*", u"?,", u"?.", u"?...", u"?:", u"??", u"???", u"?»", u"?»,", u"?».", u"@", u"[];", u"\\",
    u"\\--", u"\\>>", u"\\>>.", u"]", u"])", u"],", u"],\"", u"].", u"].\"", u"].)", u"]...]", u"]:", u"];", u"]?\"",
    u"]]", u"^", u"^.", u"^^", u"_", u"__", u"`", u"`,", u"{", u"|", u"|.", u"}", u"},", u"}...", u"}}).", u"}}.", u"§",
    u"«", u"«)", u"«).", u"«,", u"«.", u"«?", u"®", u"®!", u"®,", u"®.", u"°", u"°,", u"°.", u"»", u"»!", u"»)", u"»),",
    u"»).", u"»,", u"».", u"».)", u"».-~", u"»:", u"»;", u"»?", u"‚", u"•", u"™",
};

constexpr const WCHAR* kBeforeNumber[] = {
    u"!@", u"\"", u"\"(", u"\"=\")+", u"%%", u"'", u"'&", u"(", u"(\"", u"(+", u"(-", u"(.", u"(<", u"(>", u"([", u"(~",
    u")", u"*", u"**-", u"+", u"++", u"+++", u"+.", u"-", u"-(", u"-.", u".", u"/", u":", u";", u"<", u"<-", u"=", u">",
    u"[", u"\\+-", u"\\-", u"\\--", u"^", u"_", u"{", u"~", u"~(", u"~-", u"~.", u"~=", u"©", u"«", u"»", u"•", u"•=",
};

constexpr const WCHAR* kBetweenDigits[] = {
    u"%", u"'", u"(", u"(.", u")", u")&", u")(", u"))+", u")**", u")**(", u")+", u"),(", u")-", u")-(", u").", u")/",
    u")=", u")=-", u")=.", u")~(", u"*(", u"**,", u"+", u"+,", u"+-", u"+:", u",", u",-", u",...,", u"-", u"-'", u"-.",
    u".", u".'", u".-", u"..", u"...", u"...+", u"./", u"/", u"/%", u"/(", u"/-", u"/.", u":", u";", u"=", u"=-", u"?-",
    u"E", u"E+", u"E-", u"[", u"\\", u"],[", u"]-", u"_", u"{", u"};(", u"~", u"°", u"°,", u"½/",
};

constexpr const WCHAR* kAfterNumber[] = {
    u"!", u"!)", u"\"", u"\")", u"\"),", u"\").", u"\",", u"\".", u"\"/", u"\";", u"\"»", u"%", u"%!", u"%)", u"%),",
    u"%).", u"%*", u"%**", u"%,", u"%.", u"%.\"", u"%.*", u"%;", u"'", u"')", u"').", u"',", u"'.", u"';", u"(", u"(?)",
    u")", u")\",", u")\".", u")%", u"))", u")))", u")),", u")).", u"));", u")*", u")**", u"),", u"),*", u")-", u").",
    u").\"", u").]", u")/", u"):", u")::", u");", u");}", u")]", u")].", u"*", u"**", u"***", u"*,", u"*.", u"+", u"+%",
    u"+)", u"++", u"++++", u"+,", u"+.", u"+;", u",", u",\"", u",',", u",,", u",-", u",-)", u",-).", u",-*", u",-*,",
    u",-+", u",-,", u",--", u",--)", u",--.", u",-.", u",-;", u"-", u"-)", u"-*", u"-**", u"-,", u"--", u"->", u".",
    u".!", u".\"", u".)", u".),", u".).", u".);", u".*", u".,", u".-", u".--", u"..", u"...", u"...).", u"....", u"./",
    u".:", u".;", u".=", u".]", u"._", u".}", u".~", u".«", u".°", u".°)", u"/", u"/,", u"/.", u":", u":-", u":-.",
    u"::", u";", u"=", u">", u">\"", u">+", u"?", u"?\",", u"?)", u"?),", u"?).", u"?».", u"\\", u"]", u"]).", u"]*.",
    u"],", u"].", u"];", u"];*", u"^", u"^,", u"^.", u"^^", u"_", u"_,", u"}", u"~", u"¢", u"«", u"«,", u"®", u"°",
    u"°'", u"°)", u"°,", u"°-", u"°.", u"°_,", u"»", u"».", u"¼", u"½", u"½;", u"†",
};

constexpr const WCHAR* kNumberPrefixes[] = {
    u"#", u"#:", u"$", u"$$", u"$(", u"$)", u"A", u"A#", u"A$", u"A(", u"ABA", u"AC", u"ACM", u"AE", u"AH", u"AR(",
    u"AS", u"ASSP-", u"ATS", u"AUG", u"AZ", u"Apr", u"Art", u"B", u"BJ", u"BK", u"C", u"CA", u"CH", u"CO", u"CO/$",
    u"CP", u"CR", u"CW", u"CeBIT'", u"D", u"DB", u"DC", u"DE", u"DP", u"DX", u"Dec", u"EPD", u"EPU", u"EQ", u"ER",
    u"ERROR", u"ETOM", u"EV", u"Eu", u"Euro", u"F", u"FEB", u"FF", u"FIG", u"FM", u"FR", u"FY", u"Feb", u"G", u"GA",
    u"GB", u"GBP", u"GT", u"H", u"HCO", u"HM", u"HP", u"HST", u"IA", u"IC", u"ICDAR'", u"ID:", u"INIT", u"J", u"JAN",
    u"JUN", u"Julio", u"July", u"July'", u"Jun", u"K", u"L", u"L$", u"LA", u"LC", u"LQ", u"LS", u"LT", u"M", u"MA",
    u"MC", u"MD", u"MI", u"MO", u"MR", u"MS", u"MX", u"MAY", u"May", u"Máj.", u"N", u"NE", u"NH", u"NO", u"NO.", u"NOV",
    u"NTS", u"NV", u"No", u"NO.", u"No.:", u"Nov", u"Nr.", u"Ny", u"N°", u"OB", u"OEM", u"OFR", u"OG", u"OS", u"OW",
    u"P", u"PC", u"PC#", u"PCL", u"PG", u"PH", u"PO", u"PS", u"PU", u"Q", u"QMP", u"R", u"RA", u"READ", u"REAL*", u"RG",
    u"RNM", u"RS", u"RU", u"RW", u"S", u"SA", u"SAND", u"SC", u"SCSI", u"SO", u"SSR", u"ST", u"STAGS", u"SW", u"Spc",
    u"T", u"TEI", u"TF", u"TH", u"TIFF", u"TP", u"TSw", u"TU", u"TcO", u"Tel.:", u"Th", u"Thu", u"U", u"UCRL", u"UE",
    u"UO", u"US$", u"USGS", u"USW-G", u"USW-GU", u"UW", u"V", u"VE", u"VH", u"VR", u"VR-", u"VS", u"VT", u"W", u"W-",
    u"WM", u"WRITE", u"WT", u"X", u"XJ", u"Y", u"YMT", u"Z", u"a#", u"g/m", u"jun", u"km", u"log", u"m", u"mid-", u"mm",
    u"mm(", u"mole-", u"n", u"n.°", u"nov", u"n°", u"nº", u"p#", u"p.", u"p.A", u"pos", u"pre-", u"pv", u"v", u"x",
    u"y", u"€", u"£", u"£'", u"£(", u"£/$", u"£bn", u"£l", u"£m", u"¥", u"º(",
};

constexpr const WCHAR* kNumberUnits[] = {
    u"#", u"##", u"#$", u"$", u"A", u"AB", u"ACR", u"AD", u"AF", u"AG", u"AI", u"AL", u"AM", u"ANS", u"AP", u"API",
    u"AR", u"AS", u"AT", u"AV", u"AX", u"AZ", u"Am", u"B", u"BD", u"BH", u"BI", u"BIT", u"BL", u"BM", u"BR", u"BU",
    u"BaseT", u"Bit", u"Budapest", u"C", u"C/km", u"CA", u"CD", u"CDP", u"CDT", u"CDs", u"CE", u"CFR", u"CH", u"CM",
    u"CP", u"CSD", u"CTRL", u"CW", u"D", u"DES", u"DH", u"DM", u"DR", u"DRR", u"DV", u"DX", u"Dezember", u"Di",
    u"Décembre", u"E", u"ED", u"EG", u"EL", u"ELLIS", u"EN", u"EO", u"ER", u"ERN", u"ES", u"EXE", u"El", u"En", u"Es",
    u"Eu", u"F", u"FEBRUAR", u"FG", u"FGe", u"FL", u"FM", u"FR", u"FX", u"Feb", u"Februar", u"February", u"Fr", u"Fri",
    u"Front", u"Ft", u"Ft-tal", u"G", u"GB", u"GDY", u"GL", u"GLs", u"GO", u"GS", u"GUS", u"H", u"HBR", u"HD", u"HE",
    u"HEAR", u"HELP", u"HG", u"HO", u"HOUR", u"HW", u"Hk", u"Hour", u"Hr", u"Hz", u"IAFP", u"IDEA", u"ISBN", u"ISCAN",
    u"ISTRS", u"IZG", u"Iva", u"J", u"JAN", u"JANUAR", u"JB", u"JF", u"JUN", u"JY", u"Jan", u"Januar", u"Jazz", u"Jc",
    u"July", u"July/August", u"Juni", u"K", u"KAP", u"KB", u"KByte", u"KByteGrenze", u"KKG", u"KM", u"KP", u"KPC",
    u"Kbit/s", u"Kbps", u"Kbyte", u"Kbytes", u"Kcapable", u"Kcharacters", u"Kit", u"Kr", u"Kseg", u"Kx", u"LBR", u"LE",
    u"LN", u"LO", u"LP", u"LS", u"LT", u"LUVUN", u"LX", u"Litre", u"Ln", u"Lnc", u"Lnp", u"Lp", u"M", u"M's", u"MA",
    u"MAF", u"MARK", u"MAX", u"MB", u"MBps", u"MByte", u"MBytes", u"MHz", u"MINUTE", u"MM", u"MP", u"MR", u"MS", u"MT",
    u"March", u"May", u"Mb", u"Mbit/second", u"Mbps", u"Mbyte", u"Mbyte/second", u"Mhz", u"Mo", u"März", u"N", u"NA",
    u"NC", u"ND", u"NET", u"NMINS", u"NQ", u"NR", u"NRS", u"NT", u"NX", u"NY", u"Na", u"NaCl", u"NaOH", u"Ni", u"Ni-Ti",
    u"November", u"Np", u"Nya", u"OG", u"OLP", u"OP", u"Oct", u"On", u"P", u"P.M", u"PB", u"PC", u"PC's", u"PD", u"PDA",
    u"PG", u"PM", u"PN", u"PP", u"PQ", u"PR", u"PS", u"Pa", u"Pb", u"Pd", u"Po", u"Pu", u"Q", u"Q/K", u"QC", u"QIII",
    u"QQ", u"QT", u"QU", u"QX", u"R", u"RA", u"RD", u"RIP", u"RJ", u"RK", u"RLO", u"RM", u"RO", u"RP", u"RWL", u"RX",
    u"Ra", u"Rn", u"Ru", u"S", u"S.D", u"SAT", u"SC", u"SE", u"SFR", u"SG", u"SL", u"SLC-CPU", u"SLX", u"SM", u"SO",
    u"SOR", u"SP", u"ST", u"SW", u"SX", u"SY", u"SYK", u"Sb", u"Se", u"September", u"Si", u"Sn", u"So", u"Sr", u"T",
    u"TC", u"TE", u"TH", u"TM", u"TO", u"TP", u"TR", u"TUE", u"TV", u"TW-SC", u"TX", u"T]p", u"Tb", u"Tbk", u"Tbm",
    u"Tc", u"Tel", u"Th", u"Thu", u"Thursday", u"Typ", u"U", u"UB", u"UL", u"UP", u"V", u"VA", u"VAC", u"VDC", u"VJG",
    u"VMM", u"Vdc", u"W", u"WD", u"We", u"X", u"XAS", u"XE", u"XF", u"XL", u"XX", u"XXXX", u"Y", u"YMa", u"YMb", u"YR",
    u"Year", u"Yr", u"Z", u"ZZ", u"Zr", u"a", u"a-day", u"a-month", u"a-week", u"am", u"aq", u"as", u"bl", u"bn",
    u"bn(a", u"c", u"cent", u"cl", u"cm", u"cm-dia", u"cm-diam", u"cm-diameter", u"cm-long", u"count", u"cup",
    u"cupfuls", u"d", u"dB", u"dB/octave", u"day", u"days", u"db", u"dd", u"de", u"dg", u"dgC", u"dgF", u"dimensional",
    u"door", u"dpi", u"dr", u"dt", u"dørs", u"e", u"eleven", u"er", u"es", u"ex", u"f", u"feet", u"ff", u"fmk", u"foot",
    u"foot-high", u"foot-thick", u"ft", u"g", u"ga", u"gal", u"gram", u"gs", u"h", u"horsepower", u"hour",
    u"hour-per-day", u"hp", u"hr", u"i", u"in", u"in.-deep", u"in.-high", u"in.-round", u"in.-thick", u"in.diameter",
    u"inch", u"inch-deep", u"inch-round", u"j", u"jährig", u"jährige", u"jährigen", u"jähriger", u"jét?l", u"július",
    u"június", u"k", u"k/month", u"kb", u"km", u"km-deep", u"kt", u"köpfigen", u"lb", u"linjoja", u"liter", u"litre",
    u"ljg", u"llä", u"ln", u"m", u"m-thick", u"m-wide", u"m.y", u"mA", u"mM", u"mPa", u"mW/m", u"mb", u"meg",
    u"megabyte", u"megawatt", u"metric-ton", u"mgal", u"mhz", u"mi", u"micrometer", u"micron", u"mila", u"mile",
    u"mile-an-hour", u"mill", u"millimeter", u"million", u"million-a-year", u"million-barrel-a-day",
    u"million-year-old", u"min", u"mindkét", u"minute", u"minutes", u"ml", u"mm", u"mm-es", u"mm/sec", u"mm/yr", u"mnd",
    u"mo", u"moms", u"monatlich", u"month", u"month-old", u"monthold", u"mpg", u"mph", u"mq", u"ms", u"n", u"nd",
    u"nel", u"nm", u"november", u"ns", u"numeronäppäin", u"nál", u"o", u"okt", u"október", u"one", u"os", u"ot",
    u"ounce", u"ounces", u"ov", u"oz", u"p", u"p.m", u"pH", u"page", u"par", u"passenger", u"pda", u"percent", u"phi",
    u"piece", u"pin", u"plus", u"ply", u"pm", u"poin.pda", u"point", u"pol", u"pound", u"pp", u"pr", u"prd", u"proof",
    u"qm", u"qt", u"quart", u"quinolyle", u"r", u"ra", u"race", u"rd", u"rdays", u"re", u"rib", u"ring", u"rings",
    u"room", u"round", u"rue", u"s", u"sec", u"second", u"seitige", u"seitigen", u"seqcopy", u"shooter", u"speed",
    u"sq-mi", u"square-foot", u"square-mile", u"squarefoot", u"st", u"sta", u"starred", u"state", u"step", u"story",
    u"szept", u"szer", u"szor", u"színes", u"ször", u"sönd", u"th", u"th-century", u"th-floor", u"th-hour", u"ton",
    u"track", u"tracks", u"tól", u"t?l", u"u", u"unit", u"v", u"valve", u"volt", u"w", u"watt", u"wpm", u"x", u"y",
    u"yard", u"yd", u"year", u"year-old", u"year-olds", u"yearold", u"yr", u"z", u"£", u"¥", u"ª", u"º", u"án", u"én",
    u"ø", u"øø",
};

constexpr const WCHAR* kAfterPrefix[] = {
    u" ", u"(", u"*", u"-", u"-(", u".", u".\"", u".(", u".)", u"..", u"...", u".{", u".~", u"/", u"/-", u":", u";(",
    u"=", u"=\"", u"[", u"][", u"{", u"{.", u"®",
};

constexpr const WCHAR* kBeforeUnit[] = {
    u" ", u"\"", u"\"-", u"\"/", u"%", u"%-", u"%/", u"'", u"(", u")", u")(", u")+", u"),", u")-", u").", u").-", u")/",
    u")=", u"*", u"**", u"*-", u"+", u"+-", u",", u",-", u",-(", u"-", u"-(", u"->", u".", u".)", u".-", u".-+", u".--",
    u".-/", u"...", u".<", u".°", u"/", u"/(", u":", u":+", u";", u"<", u"=", u"==", u">", u"@", u"[", u"\\", u"],",
    u"},", u"~", u"~(", u"°", u"°)",
};
// clang-format on

constexpr std::span<const WCHAR* const> kLists[PUNC_TYPE_COUNT] = {
    kBeforeWord,  kJoiners,        kAfterWord,   kBeforeNumber, kBetweenDigits,
    kAfterNumber, kNumberPrefixes, kNumberUnits, kAfterPrefix,  kBeforeUnit,
};

void CopyWords(const TRIE_NODE& node, std::u16string& prefix, TRIE& target) {
    if (node.flag(TN_END_OF_WORD)) target.add_word_to_trie(target.get_head(), prefix.c_str());
    for (const TRIE_NODE* child : node.children) {
        prefix.push_back(child->character);
        CopyWords(*child, prefix, target);
        prefix.pop_back();
    }
}

}  // namespace

PUNC_DICT& PUNC_DICT::operator=(const PUNC_DICT& other) {
    if (this == &other) return *this;
    std::u16string prefix;
    for (int type = 0; type < PUNC_TYPE_COUNT; ++type) {
        tries_[type].clear();
        CopyWords(*other.tries_[type].get_head(), prefix, tries_[type]);
    }
    return *this;
}

void PUNC_DICT::init() {
    if (IsFilled()) return;
    for (int type = 0; type < PUNC_TYPE_COUNT; ++type) {
        for (const WCHAR* entry : kLists[type]) tries_[type].add_word(entry);
    }
}

void PUNC_DICT::clear() {
    if (!IsFilled()) return;
    for (TRIE& trie : tries_) trie.clear();
}
