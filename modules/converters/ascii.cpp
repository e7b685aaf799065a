// "W4W01T.DLN": plain text in the export code page, from the intermediate document.
#include "document/entries.h"
#include "readers/intermediate_reader.h"
#include "textout/stream/text_failure.h"
#include "writers/plain_text_writer.h"

using namespace tav;

extern "C" {
TAV_API CONVERTER_GET_INFO WFWGetInfo;
TAV_API CONVERTER_FROM_INTERMEDIATE WFWto;
}

int WFWGetInfo(int request, int entry, char* buffer) {
    constexpr ConverterEntry kEntries[] = {{"ASCII (Standard), PC", "0", "TXT"}};
    return DescribeEntries(kEntries, request, entry, buffer);
}

int WFWto(const char* intermediatePath, const char* documentPath, const char*, const char* const*,
          CONVERTER_PROGRESS progress) {
    // A failure is translated twice: TextResultOf gives the library's error code, and
    // IntermediateResult reduces that to the few results of this route.
    return IntermediateResult(TextResultOf([&] {
        OutputFile out(documentPath);
        PlainTextWriter writer(out, TextEncoding::ExportCodePage);
        ReadIntermediate(intermediatePath, progress, writer);
        // This is reached only when the whole document was read. Otherwise the destructor closes
        // the file without writing what is still buffered.
        out.Close();
    }));
}
