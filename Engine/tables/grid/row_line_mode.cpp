// The row-line mode is one value for the process. One page can be zoned while the tables of another are parsed, so a
// running stage reads a copy of its own.
#include <tav/table.hpp>

#include <atomic>

namespace {

std::atomic<bool> processMode{false};
thread_local CTable::RowLineStage* runningStage = nullptr;

}  // namespace

bool CTable::RowLineMode() { return runningStage ? runningStage->on_ : processMode.load(); }

void CTable::SetRowLineMode(bool on) {
    processMode = on;
    if (runningStage) runningStage->on_ = on;
}

CTable::RowLineStage::RowLineStage() : on_(RowLineMode()), outer_(runningStage) { runningStage = this; }

CTable::RowLineStage::RowLineStage(bool on) : RowLineStage() { SetRowLineMode(on); }

CTable::RowLineStage::~RowLineStage() {
    // On one thread the mode outlasts the stage that set it, as the process-wide value does.
    if (outer_) outer_->on_ = on_;
    runningStage = outer_;
}
