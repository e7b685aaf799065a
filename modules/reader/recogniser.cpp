#include "reader/recogniser.h"

#include <omp.h>
#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>
#include <tesseract/unichar.h>

#include <cmath>
#include <cstdlib>
#include <mutex>

namespace tav::engine {

/// The recogniser's log file is one setting for the whole process, while each engine has a copy of this code. The
/// loader makes one variable of all visible inline ones.
__attribute__((visibility("default"))) inline std::once_flag recogniserSilenced;

namespace {

using tesseract::RIL_SYMBOL;
using tesseract::RIL_WORD;

constexpr int kPictureDpi = 300;
/// The recogniser spreads the confidences of words this much wider than those of characters.
constexpr double kWordConfidenceSpread = 7;

struct Stock {
    std::mutex mutex;
    std::vector<std::unique_ptr<Recogniser>> idle;
};

/// Never destroyed, since an abandoned worker may still be reading at the end of the process.
Stock& TheStock() {
    static Stock* const stock = new Stock;
    return *stock;
}

void ReturnToStock(Recogniser* recogniser) {
    std::unique_ptr<Recogniser> returned(recogniser);
    const std::lock_guard lock(TheStock().mutex);
    TheStock().idle.push_back(std::move(returned));
}

int Percent(double value) { return std::clamp(static_cast<int>(std::lround(value)), 0, 100); }

tagLANGUAGES LanguageOfWord(const tesseract::ResultIterator& word, const std::vector<Model>& models) {
    const char* const name = word.WordRecognitionLanguage();
    if (!name || !word.WordIsFromDictionary()) return LANG_NONE;
    const auto model = std::ranges::find(models, name, &Model::name);
    return model != models.end() ? model->language : LANG_NONE;
}

}  // namespace

Recogniser::Recogniser(std::vector<Model> models)
    : models_(std::move(models)), api_(std::make_unique<tesseract::TessBaseAPI>()) {
    std::call_once(recogniserSilenced, [&] { api_->SetVariable("debug_file", "/dev/null"); });

    std::string names;
    for (const Model& model : models_) names.append(names.empty() ? "" : "+").append(model.name);
    std::vector<std::string> loaded;
    if (api_->Init(nullptr, names.c_str(), tesseract::OEM_LSTM_ONLY) == 0) api_->GetLoadedLanguagesAsVector(&loaded);
    for (const Model& model : models_) {
        if (std::ranges::count(loaded, model.name)) continue;
        std::string package = "tesseract-ocr-" + std::string(model.name);
        std::ranges::replace(package, '_', '-');
        throw MissingModel("install the package " + package);
    }
    api_->SetPageSegMode(tesseract::PSM_RAW_LINE);
    api_->SetVariable("tessedit_do_invert", "0");

    // The recogniser's cache of word lists, which exists by now, must outlive the stock of a client that never quits.
    static std::once_flag registered;
    std::call_once(registered, [] { std::atexit(ReleaseRecognisers); });
}

Recogniser::~Recogniser() = default;

std::vector<Symbol> Recogniser::Read(const LinePicture& picture, const std::string& alphabet) {
    // For this thread. The recogniser's own threads would spin on the cores of ours. Even without them the OpenMP run
    // time makes a futex call for each parallel region, which wakes nobody and costs about 1 % of the time.
    omp_set_max_active_levels(0);
    api_->SetVariable("tessedit_char_whitelist", alphabet.c_str());
    api_->SetImage(picture.gray.data(), picture.width, picture.height, 1, picture.width);
    api_->SetSourceResolution(kPictureDpi);

    std::vector<Symbol> symbols;
    if (api_->Recognize(nullptr) != 0) return symbols;
    const std::unique_ptr<tesseract::ResultIterator> result(api_->GetIterator());
    if (!result) return symbols;
    do {
        if (result->Empty(RIL_SYMBOL)) continue;
        const std::unique_ptr<char[]> text(result->GetUTF8Text(RIL_SYMBOL));
        Box box;
        if (!text || !result->BoundingBox(RIL_SYMBOL, &box.left, &box.top, &box.right, &box.bottom)) continue;
        Symbol symbol = {
            .unicode = 0,
            .box = {static_cast<int>(picture.PageX(box.left)), 0, static_cast<int>(picture.PageX(box.right)), 0},
            .startsWord = result->IsAtBeginningOf(RIL_WORD),
            .confidence = Percent(100 - kWordConfidenceSpread * (100 - result->Confidence(RIL_SYMBOL))),
            .wordConfidence = Percent(result->Confidence(RIL_WORD)),
            .language = LanguageOfWord(*result, models_)};
        for (const char32_t unicode : tesseract::UNICHAR::UTF8ToUTF32(text.get())) {
            if (unicode == ' ') continue;
            symbol.unicode = static_cast<WCHAR>(std::min<char32_t>(unicode, CHR_UNICODE_REJECTED));
            symbols.push_back(symbol);
            symbol.startsWord = false;
        }
    } while (result->Next(RIL_SYMBOL));
    return symbols;
}

BorrowedRecogniser BorrowRecogniser(const std::vector<Model>& models) {
    {
        Stock& stock = TheStock();
        const std::lock_guard lock(stock.mutex);
        std::erase_if(stock.idle, [&](const auto& idle) { return idle->Models() != models; });
        if (!stock.idle.empty()) {
            BorrowedRecogniser borrowed(stock.idle.back().release(), ReturnToStock);
            stock.idle.pop_back();
            return borrowed;
        }
    }
    return {new Recogniser(models), ReturnToStock};
}

void ReleaseRecognisers() {
    const std::lock_guard lock(TheStock().mutex);
    TheStock().idle.clear();
}

}  // namespace tav::engine
