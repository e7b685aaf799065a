// "Z4Z11T.DLN": plain text, Unicode text, RTF and HTML, straight from the text model.
#include <memory>

#include "document/entries.h"
#include "readers/text_model_reader.h"
#include "textout/stream/text_failure.h"
#include "writers/html_writer.h"
#include "writers/plain_text_writer.h"
#include "writers/rtf_writer.h"

using namespace tav;

namespace {

constexpr ConverterEntry kText{"Standard Text converter", "16", "txt"};
constexpr ConverterEntry kUnicode{"Standard Unicode Text Converter", "26", "txt"};
constexpr ConverterEntry kRtf{"RTF Word 97 converter", "11", "rtf"};
constexpr ConverterEntry kHtml{"HTML 4.0 converter", "3", "html"};
// The position here is the entry number that ZFZGetInfo is asked for, so a new order would
// renumber the entries.
constexpr ConverterEntry kEntries[] = {kText, kUnicode, kRtf, kHtml};

// The ids are compared with those of the entries above, so what is offered and what is accepted
// stay the same. Only the RTF writer depends on the table method.
std::unique_ptr<DocumentWriter> WriterFor(std::string_view id, OutputFile& out, const OUTDOCUMENT& document) {
    if (id == kText.id) return std::make_unique<PlainTextWriter>(out, TextEncoding::ExportCodePage);
    if (id == kUnicode.id) return std::make_unique<PlainTextWriter>(out, TextEncoding::Utf8);
    if (id == kRtf.id) return std::make_unique<RtfWriter>(out, document.TableMethod);
    if (id == kHtml.id) return std::make_unique<HtmlWriter>(out);
    // The output file is already open at this point, so an unknown id fails after the file has
    // been opened for writing.
    FailText(TAV_ERR_TXT_ARGUMENT, std::string(id));
}

}  // namespace

extern "C" {
TAV_API CONVERTER_GET_INFO ZFZGetInfo;
TAV_API CONVERTER_FROM_TEXT_MODEL Z4ZT;
}

int ZFZGetInfo(int request, int entry, char* buffer) { return DescribeEntries(kEntries, request, entry, buffer); }

tagTAVERR Z4ZT(const char* textModelPath, const char* documentPath, const char* id, CONVERTER_PROGRESS progress,
               const TXTCONVERT*, const OUTDOCUMENT* document, const OUTPARAGRAPH* paragraph,
               const OUTCHARACTER* character, const OUTMARK*) {
    return TextResultOf([&] {
        OutputFile out(documentPath);
        // The writer is a temporary that lives until the end of this statement, and so through the
        // whole reading. The document, paragraph and character pointers must not be null.
        ReadTextModel(textModelPath, {*document, *paragraph, *character}, progress, *WriterFor(id, out, *document));
        out.Close();
    });
}
