// Letter files. The letters that have been read go on through the text model to documents.
#include <tav/recognition.h>
#include <tav/text_model.h>

#include "support/sample_page.h"
#include "support/target.h"

namespace tav::fuzz {

void Consume(std::string_view input) {
    const test::ImagePtr page = SamplePage();
    const HIMG image = page->Handle();
    if (!Succeeds(OcrReadLcs(image, InputFile(input).c_str()))) return;

    tagLETTER* letters = nullptr;
    LONG count = 0;
    if (Succeeds(OcrGetLettersU(image, &letters, &count))) OcrFreeLettersU(image, letters);

    const std::string model = ScratchPath("model");
    Succeeds(AtmSort(image));
    if (Succeeds(AtmConvert(image, model.c_str(), 0))) WriteDocuments(model);
}

std::vector<std::string> MakeSeeds() {
    const std::string path = ScratchPath("seed");
    return {WrittenFile(OcrWriteLcs(SamplePage()->Handle(), path.c_str()), path)};
}

}  // namespace tav::fuzz
