#include "reader/recogniser.h"

#include <leptonica/allheaders.h>
#include <omp.h>
#include <sched.h>
#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>
#include <tesseract/unichar.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <list>
#include <mutex>
#include <thread>

namespace tav::engine {

/// The recogniser's log file is one setting for the whole process, as is where its image library writes its complaints,
/// which would reach the client's standard error; each engine has a copy of this code. The loader makes one variable
/// of all visible inline ones. No std::call_once: the first setting makes the recogniser's
/// tables, where a fault for want of memory unwinds, and unwinding through the C library's once needs a further load
/// of the unwinder, which fails without memory and aborts the process.
struct RecogniserSilence {
    std::mutex mutex;
    bool done = false;
};
__attribute__((visibility("default"))) inline RecogniserSilence recogniserSilence;

void Silence(tesseract::TessBaseAPI& api) {
    const std::lock_guard lock(recogniserSilence.mutex);
    if (recogniserSilence.done) return;
    leptSetStderrHandler([](const char*) {});
    api.SetVariable("debug_file", "/dev/null");
    recogniserSilence.done = true;
}

struct IdleRecogniser {
    std::unique_ptr<Recogniser> recogniser;
    std::thread::id lastReader;
};

/// A recogniser that is lent, or being loaded for the thread that waits for it.
struct Loan {
    std::thread::id reader;
    std::chrono::steady_clock::time_point since;
    bool loads;      ///< the recogniser did not exist when the loan began
    double columns;  ///< how wide the pictures of its line are; none for a load ahead of the lines
};

/// The recognisers of one list of models.
struct RecogniserStock {
    std::vector<Model> models;
    std::vector<IdleRecogniser> idle;
    /// Those that are lent, one entry for each. A thread that is written off has none.
    std::vector<Loan> loans;
    /// What its recognisers have cost in processor time: loading the last one, and reading the lines so far, whose
    /// pictures were `columnsRead` wide.
    double loadSeconds = 0;
    double readSeconds = 0;
    double columnsRead = 0;
};

/// The stocks of the process. A list, since a borrower holds on to its stock while it waits.
struct RecogniserStocks {
    std::mutex mutex;
    std::condition_variable returned;
    std::list<RecogniserStock> stocks;
    std::once_flag releasedAtExit;
};

/// One for all engines, by the same rule as the log file: whichever engine borrows a recogniser finds those that the
/// others have returned. Never destroyed, since an abandoned worker may still be reading at the end of the process.
__attribute__((visibility("default"))) inline RecogniserStocks& TheStocks() {
    static RecogniserStocks* const stocks = new RecogniserStocks;
    return *stocks;
}

namespace {

using tesseract::RIL_SYMBOL;
using tesseract::RIL_WORD;

constexpr int kPictureDpi = 300;
/// The recogniser spreads the confidences of words this much wider than those of characters.
constexpr double kWordConfidenceSpread = 7;
constexpr std::size_t kMostReadingThreads = 16;

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9;
}

/// Moves the idle recognisers of a stock to `freed`. What the lines of a stock cost is forgotten with the last of them.
void TakeIdle(RecogniserStock& stock, std::vector<IdleRecogniser>& freed) {
    std::ranges::move(stock.idle, std::back_inserter(freed));
    stock.idle.clear();
    if (!stock.loans.empty()) return;
    stock.readSeconds = 0;
    stock.columnsRead = 0;
}

std::size_t Loaded(const RecogniserStock& stock) { return stock.idle.size() + stock.loans.size(); }

/// The processor time that the recognisers of a stock that are lent still owe to the lines that they have taken: what
/// is left of each line, and of each load that is under way. A thread that runs takes about as much of its processor as
/// passes on the clock, so the time since the loan began stands for what it has done.
double OwedSeconds(const RecogniserStock& stock, double secondsPerColumn) {
    const auto now = std::chrono::steady_clock::now();
    double owed = 0;
    for (const Loan& loan : stock.loans) {
        const double done = std::chrono::duration<double>(now - loan.since).count();
        const double line = loan.columns * secondsPerColumn;
        owed += std::max(0.0, (loan.loads ? stock.loadSeconds : 0) + line - done);
    }
    return owed;
}

/// Whether the lines of a stock that wait pay for loading a further recogniser: whether it saves at least as much of
/// their time as its load takes. With k recognisers, lines that take w of a processor's time, together with what the k
/// still owe to the lines and loads that they have begun, end after w / k. One more, loaded in l while the others read
/// on, ends them after l + (w - k l) / (k + 1), which saves (w - k l) / (k (k + 1)): at least l when w >= l k (k + 2).
/// A page of a few lines thus keeps one recogniser, whose lines stay on one thread, and the lines of a long page call
/// for several.
///
/// The time of a line grows with the width of its pictures, by nearly the same seconds for each column on any line
/// (a line of a few letters takes up to half as much again for each), so the first line that comes back tells the time
/// of all. The first line of a fresh recogniser takes up to twice as much for each, so that a judgement by it leans
/// towards one recogniser more, until the next lines come back. The mean time of the lines read so far was too low for as long as short ones led, such as a page number or
/// a running head, and by the time it was right too few lines were left to pay for a further recogniser.
bool PaysForAnother(const RecogniserStock& stock, double columnsWaiting) {
    const auto loaded = static_cast<double>(Loaded(stock));
    if (loaded == 0) return true;
    // Until a line has come back, what a column costs is unknown.
    if (stock.columnsRead == 0) return false;
    const double secondsPerColumn = stock.readSeconds / stock.columnsRead;
    const double work = columnsWaiting * secondsPerColumn + OwedSeconds(stock, secondsPerColumn);
    return work >= stock.loadSeconds * loaded * (loaded + 2);
}

/// Drops one loan of the calling thread, and tells whether it had one.
bool EndLoan(RecogniserStock& stock) {
    const auto loan = std::ranges::find(stock.loans, std::this_thread::get_id(), &Loan::reader);
    if (loan == stock.loans.end()) return false;
    stock.loans.erase(loan);
    return true;
}

/// A recogniser of a thread that has been written off is freed, after the lock, and so is one that is spoilt: the stock
/// then counts one fewer, and the next line gets another, or waits for one, as if it had never been loaded.
void ReturnToStock(Recogniser* recogniser) {
    std::unique_ptr<Recogniser> returned(recogniser);
    RecogniserStocks& all = TheStocks();
    {
        const std::lock_guard lock(all.mutex);
        RecogniserStock& stock = *std::ranges::find(all.stocks, recogniser->Models(), &RecogniserStock::models);
        if (!EndLoan(stock)) return;
        if (!recogniser->Spoilt()) {
            const Recogniser::Reading reading = recogniser->TakeReading();
            stock.readSeconds += reading.seconds;
            stock.columnsRead += reading.columns;
            stock.idle.push_back({std::move(returned), std::this_thread::get_id()});
        }
    }
    all.returned.notify_all();
}

/// Gives back the count of one that could not be made.
struct LoanOnTrust {
    RecogniserStock* stock;
    ~LoanOnTrust() {
        if (!stock) return;
        RecogniserStocks& all = TheStocks();
        {
            const std::lock_guard lock(all.mutex);
            EndLoan(*stock);
        }
        all.returned.notify_all();
    }
};

/// The stock of these models, made if there is none, after the idle recognisers of others have moved to `stale`.
RecogniserStock& StockOf(RecogniserStocks& all, const std::vector<Model>& models, std::vector<IdleRecogniser>& stale) {
    for (RecogniserStock& other : all.stocks) {
        if (!std::ranges::is_permutation(other.models, models)) TakeIdle(other, stale);
    }
    auto stock = std::ranges::find(all.stocks, models, &RecogniserStock::models);
    if (stock == all.stocks.end()) stock = all.stocks.insert(stock, {.models = models, .idle = {}, .loans = {}});
    return *stock;
}

/// Lends the calling thread a new recogniser of the stock's models for a line whose pictures are `columns` wide, loaded
/// outside the lock, or throws MissingModel.
BorrowedRecogniser LoadFor(RecogniserStock& stock, std::unique_lock<std::mutex>& lock, double columns) {
    stock.loans.push_back({std::this_thread::get_id(), std::chrono::steady_clock::now(), true, columns});
    lock.unlock();
    LoanOnTrust loan{&stock};
    BorrowedRecogniser made(new Recogniser(stock.models), ReturnToStock);
    loan.stock = nullptr;
    lock.lock();
    stock.loadSeconds = made->LoadSeconds();
    return made;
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
    const double start = ThreadSeconds();
    Silence(*api_);

    std::string names;
    for (const Model& model : models_) names.append(names.empty() ? "" : "+").append(model.name);
    std::vector<std::string> loaded;
    if (api_->Init(nullptr, names.c_str(), tesseract::OEM_LSTM_ONLY) == 0) api_->GetLoadedLanguagesAsVector(&loaded);
    std::vector<Model> missing;
    std::ranges::copy_if(models_, std::back_inserter(missing),
                         [&](const Model& model) { return !std::ranges::count(loaded, model.name); });
    if (!missing.empty()) throw MissingModel(MissingModelsText(missing));
    api_->SetPageSegMode(tesseract::PSM_RAW_LINE);
    api_->SetVariable("tessedit_do_invert", "0");
    loadSeconds_ = ThreadSeconds() - start;

    // The recogniser's cache of word lists, which exists by now, must outlive the stock of a client that never quits.
    std::call_once(TheStocks().releasedAtExit, [] { std::atexit(ReleaseRecognisers); });
}

Recogniser::~Recogniser() = default;

std::vector<Symbol> Recogniser::Read(const LinePicture& picture, const std::string& alphabet) {
    spoilt_ = true;
    std::vector<Symbol> symbols = ReadLine(picture, alphabet);
    spoilt_ = false;
    return symbols;
}

std::vector<Symbol> Recogniser::ReadLine(const LinePicture& picture, const std::string& alphabet) {
    const struct TimeRead {
        double start;
        double columns;
        Reading& total;
        ~TimeRead() {
            total.seconds += ThreadSeconds() - start;
            total.columns += columns;
        }
    } timeRead{ThreadSeconds(), static_cast<double>(picture.width), read_};
    // For this thread. The recogniser's own threads would spin on the cores of ours. Even without them the OpenMP run
    // time makes a team of one for each parallel region, some 3000 for a line, and a futex call that wakes nobody at
    // its end: about 2 % of the time. No setting of the run time spares them.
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

std::size_t ReadingThreads() {
    cpu_set_t allowed;
    const std::size_t processors = sched_getaffinity(0, sizeof allowed, &allowed) == 0 ? CPU_COUNT(&allowed) : 1;
    return std::min(processors, kMostReadingThreads);
}

std::vector<std::string> InstalledModelNames() {
    tesseract::TessBaseAPI api;
    Silence(api);
    // Even an initialisation that fails finds the folder of the models.
    api.Init(nullptr, "eng", tesseract::OEM_LSTM_ONLY);
    std::vector<std::string> names;
    api.GetAvailableLanguagesAsVector(&names);
    return names;
}

std::size_t ReadersFor(const std::vector<Model>& models, std::size_t most, double columnsWaiting) {
    RecogniserStocks& all = TheStocks();
    const std::lock_guard lock(all.mutex);
    const auto stock = std::ranges::find(all.stocks, models, &RecogniserStock::models);
    if (stock == all.stocks.end()) return 1;
    const std::size_t readers = Loaded(*stock) + (PaysForAnother(*stock, columnsWaiting) ? 1 : 0);
    return std::clamp<std::size_t>(readers, 1, std::max<std::size_t>(most, 1));
}

BorrowedRecogniser BorrowRecogniser(const std::vector<Model>& models, std::size_t most, double columns) {
    RecogniserStocks& all = TheStocks();
    std::vector<IdleRecogniser> stale;  // freed once the stocks are open again
    std::unique_lock lock(all.mutex);
    RecogniserStock& stock = StockOf(all, models, stale);
    all.returned.wait(lock, [&] { return !stock.idle.empty() || Loaded(stock) < most; });
    // A thread gets the recogniser back that it read with last, or else the one that has been idle longest, whose
    // reader has gone on to other work. A new one is loaded when none is idle: the reading threads ask for no more
    // recognisers than ReadersFor gives.
    auto idle = std::ranges::find(stock.idle, std::this_thread::get_id(), &IdleRecogniser::lastReader);
    if (idle == stock.idle.end()) idle = stock.idle.begin();
    if (idle == stock.idle.end()) return LoadFor(stock, lock, columns);
    stock.loans.push_back({std::this_thread::get_id(), std::chrono::steady_clock::now(), false, columns});
    BorrowedRecogniser borrowed(idle->recogniser.release(), ReturnToStock);
    stock.idle.erase(idle);
    return borrowed;
}

bool HoldsRecogniser(const std::vector<Model>& models) {
    RecogniserStocks& all = TheStocks();
    const std::lock_guard lock(all.mutex);
    const auto stock = std::ranges::find(all.stocks, models, &RecogniserStock::models);
    return stock != all.stocks.end() && Loaded(*stock) > 0;
}

void LoadFirstRecogniser(const std::vector<Model>& models) try {
    RecogniserStocks& all = TheStocks();
    std::vector<IdleRecogniser> stale;
    std::unique_lock lock(all.mutex);
    RecogniserStock& stock = StockOf(all, models, stale);
    if (Loaded(stock) > 0) return;
    std::unique_ptr<Recogniser> made(LoadFor(stock, lock, 0).release());
    // Idle for this thread, which read no line with it. One whose thread was written off meanwhile is freed.
    if (EndLoan(stock)) stock.idle.push_back({std::move(made), std::this_thread::get_id()});
    lock.unlock();
    all.returned.notify_all();
} catch (const MissingModel&) {
    // The reading that follows loads again, and says which model is missing.
} catch (const std::bad_alloc&) {
}

void WriteOffRecognisersOf(std::thread::id reader) {
    RecogniserStocks& all = TheStocks();
    {
        const std::lock_guard lock(all.mutex);
        for (RecogniserStock& stock : all.stocks) {
            std::erase_if(stock.loans, [&](const Loan& loan) { return loan.reader == reader; });
        }
    }
    all.returned.notify_all();
}

void ReleaseRecognisers() {
    RecogniserStocks& all = TheStocks();
    std::vector<IdleRecogniser> idle;
    const std::lock_guard lock(all.mutex);
    for (RecogniserStock& stock : all.stocks) TakeIdle(stock, idle);
}

}  // namespace tav::engine
