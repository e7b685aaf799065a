// The line recogniser. This is the only place that knows libtesseract, which is given one levelled line at a time and
// analyses no layout.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "reader/line_picture.h"
#include "reader/models.h"

namespace tesseract {
class TessBaseAPI;
}

namespace tav::engine {

/// A character as it was read. Confidences run from 0 to 100, which is best.
struct Symbol {
    WCHAR unicode;
    Box box;  ///< from the recogniser only a guess at its columns on the page
    bool startsWord;
    int confidence;
    int wordConfidence;
    tagLANGUAGES language;  ///< whose word list holds the word, or LANG_NONE
};

struct MissingModel : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// For one thread at a time.
class Recogniser {
public:
    /// Loads the models, or throws MissingModel.
    explicit Recogniser(std::vector<Model> models);
    ~Recogniser();

    const std::vector<Model>& Models() const { return models_; }

    /// Reads only the characters of `alphabet`, which is UTF-8, unless that is empty.
    std::vector<Symbol> Read(const LinePicture& picture, const std::string& alphabet);

    /// Whether a reading ended in an exception, a fault or a failed allocation among them, which may have left the
    /// recogniser's state half-made: it reads no further line.
    bool Spoilt() const { return spoilt_; }

    /// The processor time of this thread that loading the models took.
    double LoadSeconds() const { return loadSeconds_; }

    /// What the readings since the last call have taken, in processor time, and how wide their pictures were.
    struct Reading {
        double seconds = 0;
        double columns = 0;
    };
    Reading TakeReading() { return std::exchange(read_, {}); }

private:
    std::vector<Symbol> ReadLine(const LinePicture& picture, const std::string& alphabet);

    std::vector<Model> models_;
    std::unique_ptr<tesseract::TessBaseAPI> api_;
    double loadSeconds_ = 0;
    Reading read_;
    bool spoilt_ = false;
};

/// How many lines a reading reads at once: one for each processor that the calling thread may use, up to 16.
std::size_t ReadingThreads();

/// A recogniser that returns to the stock when it is let go, since loading one takes longer than many lines. One that is
/// spoilt is freed instead.
using BorrowedRecogniser = std::unique_ptr<Recogniser, void (*)(Recogniser*)>;

/// Lends a recogniser of these models, in this order, for one line whose pictures are `columns` wide. The engines of a
/// process share one stock for each list of models, which holds at most `most` recognisers: a thread gets back the one
/// that it read with last, or else an idle one, and when none is idle a new one is loaded. Should the stock hold
/// `most`, this waits for one to come back. A thread that borrows more than one at a time must do so in the same order
/// as every other thread. Idle recognisers of other languages are freed.
BorrowedRecogniser BorrowRecogniser(const std::vector<Model>& models, std::size_t most, double columns);

/// Whether the stock of these models holds a recogniser, lent, idle or being loaded.
bool HoldsRecogniser(const std::vector<Model>& models);

/// Loads a recogniser of these models for the calling thread, unless the stock holds one: the first reading of a
/// process has it ready once its page is copied and its lines found. A model that is missing is left to the reading,
/// which says so.
void LoadFirstRecogniser(const std::vector<Model>& models);

/// How many threads may read with recognisers of these models at once while lines whose pictures are `columnsWaiting`
/// wide have not begun: one for each recogniser of the stock, and one more while those lines pay for loading it, since
/// loading one takes as long as a few lines: at least one and at most `most`.
std::size_t ReadersFor(const std::vector<Model>& models, std::size_t most, double columnsWaiting);

/// Stops counting the recognisers that `reader` has borrowed, which is stuck, so that the others may make new ones.
/// Each is freed when it comes back.
void WriteOffRecognisersOf(std::thread::id reader);

/// The names of the models that the recogniser finds.
std::vector<std::string> InstalledModelNames();

/// Frees the idle recognisers of every engine; those that are lent go back to the stock.
void ReleaseRecognisers();

}  // namespace tav::engine
