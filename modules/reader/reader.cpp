#include "reader/reader.h"

#include <malloc.h>
#include <tav/kernel.h>
#include <tav/recognition_settings.h>

#include <chrono>
#include <cmath>
#include <future>
#include <optional>
#include <tav/letter.hpp>

#include "reader/alphabet.h"
#include "reader/letter_boxes.h"
#include "reader/line_finder.h"
#include "reader/reading_threads.h"

namespace tav::engine {
namespace {

/// A further thread may have to load the models first, which pays only with some lines to read.
constexpr std::size_t kLinesPerThread = 4;

// Word confidences.
constexpr int kNoiseBelow = 35;
constexpr int kLoneSignNoiseBelow = 70;
constexpr int kSuspectBelow = 75;
constexpr int kSureFrom = 90;

/// The ascent of common type, in point sizes.
constexpr double kAscentPerPoint = 0.69;
constexpr int kPointsPerInch = 72;

struct LineJob {
    std::size_t zone;  ///< among those of the page's copy
    Line phrases;
    std::vector<tagLETTER> agreed{};  ///< from the hints; the line is then not read
};

/// How long a line may take before its thread is stuck: the engines' time-out, past which the reading is given up.
std::optional<std::chrono::milliseconds> LongestLine() {
    int milliseconds = -1;
    if (OcrGetRMTimeOut(&milliseconds) != TAV_OK || milliseconds < 0) return std::nullopt;
    return std::chrono::milliseconds(milliseconds);
}

/// The engines that read side by side share the recognisers of a list of models, and so the threads that they read
/// with.
std::string SupplyOf(const std::vector<Model>& models) {
    std::string supply;
    for (const Model& model : models) supply.append(model.name).push_back('+');
    return supply;
}

/// The symbols of each phrase of a line.
using LineReading = std::vector<std::vector<Symbol>>;

/// Dirt, or a piece of a picture that lies in the zone.
bool IsNoise(const std::vector<Symbol>& symbols) {
    const auto isSure = [](const Symbol& symbol) {
        return symbol.wordConfidence >= (ChrUIsAlNum(symbol.unicode) ? kNoiseBelow : kLoneSignNoiseBelow);
    };
    const bool readsAsWords = std::ranges::count_if(symbols, [](const Symbol& symbol) {
                                  return ChrUIsAlNum(symbol.unicode) && symbol.confidence >= kSuspectBelow;
                              }) >= std::max<std::ptrdiff_t>(3, std::ssize(symbols) / 2);
    return !readsAsWords && std::ranges::none_of(symbols, isSure);
}

class PageReader {
public:
    PageReader(const Page& page, const View& view) : page_(page), view_(view), models_(EnabledModels()) {
        for (const PageZone& zone : page.zones) {
            const bool dotted = view.dotted || zone.method == FM_DOT_MATRIX_9 || zone.method == FM_DOT_MATRIX_24;
            for (Line& line : FindLines(zone, page.dpi, dotted)) jobs_.push_back({alphabets_.size(), std::move(line)});
            alphabets_.emplace_back(zone.charSetMask, view.filter);
        }
        if (!view.hints) return;
        for (LineJob& job : jobs_) job.agreed = AgreedLetters(job);
    }

    tagTAVERR ReadInto(Delivery& delivery) {
        if (const tagTAVERR cancelled = delivery.Report(0, jobs_.size())) return cancelled;
        std::vector<std::future<LineReading>> readings = StartThreads();
        auto reading = readings.begin();
        for (std::size_t i = 0; i < jobs_.size(); ++i) {
            std::vector<tagLETTER> letters = jobs_[i].agreed;
            if (letters.empty()) letters = LettersOf(jobs_[i], work_->Await(*reading++));
            if (const tagTAVERR refusal = delivery.Line(letters)) return refusal;
            if (const tagTAVERR cancelled = delivery.Report(i + 1, jobs_.size())) return cancelled;
        }
        return TAV_OK;
    }

private:
    std::vector<tagLETTER> AgreedLetters(const LineJob& job) const {
        Box box;
        for (const Phrase& phrase : job.phrases) box.Include(phrase.box);
        const std::span<const tagLETTER> agreed = view_.hints->AgreedLine(page_.zones[job.zone].index, box);
        std::vector<tagLETTER> letters(agreed.begin(), agreed.end());
        for (tagLETTER& letter : letters) {
            SetEngine(letter, view_.engine);
            SetBits(letter.marks, TAV_MARK_ENGINE_HINT, view_.vouches);
        }
        return letters;
    }

    /// Gives the readings of the lines that are not agreed on, in order.
    std::vector<std::future<LineReading>> StartThreads() {
        std::vector<std::future<LineReading>> readings;
        std::vector<double> columns;
        for (const LineJob& job : jobs_) {
            if (!job.agreed.empty()) continue;
            double width = 0;
            for (const Phrase& phrase : job.phrases) width += PictureWidth(phrase, Stretch());
            columns.push_back(width);
            readings.push_back(tasks_.emplace_back([this, &job, width] { return Read(job, width); }).get_future());
        }
        const std::size_t wanted = (tasks_.size() + kLinesPerThread - 1) / kLinesPerThread;
        threads_ = std::min(wanted, ReadingThreads());
        work_.emplace(
            std::move(columns), threads_, LongestLine(), [this](std::size_t task) { tasks_[task](); },
            SupplyOf(models_), [this](double columnsWaiting) { return ReadersFor(models_, threads_, columnsWaiting); });
        return readings;
    }

    /// How much wider than the page a phrase is drawn.
    double Stretch() const {
        const double squarePixels = static_cast<double>(page_.dpi.cy) / page_.dpi.cx;
        return view_.stretch * squarePixels;
    }

    /// `columns` is the width of the line's pictures.
    LineReading Read(const LineJob& job, double columns) const {
        const BorrowedRecogniser recogniser = BorrowRecogniser(models_, threads_, columns);
        LineReading reading;
        for (const Phrase& phrase : job.phrases) {
            std::vector<Symbol> symbols =
                recogniser->Read(DrawPhrase(phrase, Stretch()), alphabets_[job.zone].Restriction());
            if (!view_.keepsNoise && IsNoise(symbols)) symbols.clear();
            SnapToInk(symbols, phrase);
            reading.push_back(std::move(symbols));
        }
        return reading;
    }

    std::vector<tagLETTER> LettersOf(const LineJob& job, const LineReading& reading) const {
        std::vector<tagLETTER> letters;
        for (std::size_t i = 0; i < reading.size(); ++i) {
            const std::size_t first = letters.size();
            for (const Symbol& symbol : reading[i]) letters.push_back(LetterOf(symbol, job.phrases[i], job.zone));
            if (first < letters.size()) letters[first].spaces = i > 0 && !job.phrases[i - 1].isInitial;
        }
        return letters;
    }

    tagLETTER LetterOf(const Symbol& symbol, const Phrase& phrase, std::size_t zone) const {
        tagLETTER letter =
            MakeLetter(alphabets_[zone].CodeOf(symbol.unicode), symbol.box, page_.zones[zone].index, page_);
        letter.baseline = static_cast<int16_t>(std::lround(phrase.BaselineAt(symbol.box.CenterX())) - letter.top);
        letter.spaces = symbol.startsWord;
        const long points = std::lround(phrase.ascent / kAscentPerPoint * kPointsPerInch / page_.dpi.cy);
        letter.pointSize = static_cast<BYTE>(std::clamp(points, 1L, 254L));
        letter.language = static_cast<int16_t>(symbol.language);
        SetEngine(letter, view_.engine);
        SetUncertainty(letter, IsRejected(letter) ? 100 : 100 - (symbol.confidence + symbol.wordConfidence) / 2);
        SetBits(letter.doubt, TAV_DOUBT_SUSPECT_WORD, symbol.wordConfidence < kSuspectBelow);
        SetBits(letter.marks, TAV_MARK_ENGINE_HINT, view_.vouches && symbol.wordConfidence >= kSureFrom);
        return letter;
    }

    const Page& page_;
    const View& view_;
    std::vector<Model> models_;
    std::vector<Alphabet> alphabets_;  ///< by zone
    std::vector<LineJob> jobs_;
    std::vector<std::packaged_task<LineReading()>> tasks_;
    std::size_t threads_ = 0;
    std::optional<SharedOutTasks> work_;  ///< last, so that it has ended before anything that it uses goes
};

/// The first reading of a process needs a recogniser before its first line, and loading one takes longer than copying
/// the page and finding its lines: a reading thread loads it meanwhile. Later readings find the recognisers of the
/// earlier ones.
class RecogniserAhead {
public:
    RecogniserAhead() : models_(EnabledModels()) {
        if (HoldsRecogniser(models_)) return;
        load_.emplace(
            std::vector<double>{0}, 1, LongestLine(), [this](std::size_t) { LoadFirstRecogniser(models_); },
            SupplyOf(models_), [](double) -> std::size_t { return 1; });
    }

private:
    std::vector<Model> models_;
    std::optional<SharedOutTasks> load_;
};

/// The answer of a reading that ended in an exception: a model that is missing is named.
tagTAVERR FailedReading() {
    try {
        throw;
    } catch (const MissingModel& missing) {
        return TavSetError(TAV_ERR_SPELL_LANGUAGE, 0, missing.what());
    } catch (const std::bad_alloc&) {
        return TavSetError(TAV_ERR_MEMORY, 0, "there is not enough memory to read the page");
    }
}

tagTAVERR ReadCopiedPage(const Page& page, const View& view, Delivery& delivery) {
    // The heap gives back what earlier readings have freed. It keeps it otherwise, in pieces that the next page's
    // transient data seldom fits, and a batch would grow from page to page.
    malloc_trim(0);
    return PageReader(page, view).ReadInto(delivery);
}

}  // namespace

tagTAVERR ReadPage(const Page& page, const View& view, Delivery& delivery) try {
    const RecogniserAhead ahead;
    return ReadCopiedPage(page, view, delivery);
} catch (...) {
    return FailedReading();
}

tagTAVERR ReadImage(HIMG image, const ZoneChoice& isChosen, const View& view, Delivery& delivery) try {
    const RecogniserAhead ahead;
    Page page;
    if (const tagTAVERR error = CopyPage(image, isChosen, page)) return error;
    return ReadCopiedPage(page, view, delivery);
} catch (...) {
    return FailedReading();
}

tagTAVERR QuitReader() {
    ReleaseRecognisers();
    return TAV_OK;
}

}  // namespace tav::engine
