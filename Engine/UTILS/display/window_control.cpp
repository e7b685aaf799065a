// The life of a display window, its control and the waits for its events.
#include <tav/thresholds.hpp>

#include <chrono>
#include <thread>

#include "UTILS/display/connection.h"
#include "UTILS/display/window_list.h"
#include "UTILS/log/report.h"
#include "platform/text.h"

using namespace tav;
using namespace tav::display;

namespace {

constexpr int kAlwaysSetWindowFlag = 0x10;
constexpr size_t kCloneZeroBytes = 9 * sizeof(uint32_t);
constexpr std::chrono::milliseconds kAwaitPause{20};
// At 20 ms a check, the flash is renewed about every 160 ms.
constexpr unsigned kChecksPerFlash = 8;

INT_THRESHOLD flashing(nullptr, 0, "Whether a display window flashes while its events are awaited");

Connection& Display() { return Connection::Instance(); }
WindowList& Windows() { return WindowList::Instance(); }

// Keeps a coordinate range from being empty or reversed: for a minimum of 5, a maximum of 5 or 3
// becomes 6, while 7 stays.
float AboveMinimum(float maximum, float minimum) { return maximum > minimum ? maximum : minimum + 1; }

// Queues the record for each window first, then hands all of them over with a single Send.
void SendToAll(const Record& record) {
    for (const uint32_t window : Windows().DisplayIds()) Display().Append(window, record);
    Display().Send();
}

/// A null window stands for all of them.
MW_EVENT_TYPE Await(MANWIN* window, int mask, MW_EVENT* result, const char* complaint) {
    const auto flash = [=](bool on) { window ? window->flash(on) : MANWIN::flash_all(on); };
    Windows().BeginWait(window);
    MW_EVENT event{};
    for (unsigned checks = 1; !(event.type & (mask | MW_DESTROYED)); ++checks) {
        std::this_thread::sleep_for(kAwaitPause);
        // Read before the last event: the listening thread dispatches its events before it clears
        // the flag, so once the loss is seen here, LastEvent already reflects everything that was
        // dispatched. In the other order a final event could be missed.
        const bool displayIsLost = !Display().IsListening();
        event = Windows().LastEvent(window);
        // With the display lost no event will ever arrive, so a destruction is made up to end the
        // loop.
        if (displayIsLost && !(event.type & (mask | MW_DESTROYED))) event = {window, MW_DESTROYED, {}};
        if (checks % kChecksPerFlash == 0) flash(true);
    }
    if (result) *result = event;

    const bool wasHandled = Windows().EndWait(window, event);
    // A destroyed window gets no more records. Its destruction is fatal only if the caller did not
    // ask for that event and EndWait reports it as not handled.
    if (event.type != MW_DESTROYED) {
        flash(false);
    } else if (!wasHandled && !(mask & MW_DESTROYED)) {
        LogFatal(kLogHalt, "%s", complaint);
    }
    return event.type;
}

}  // namespace

// Until the display has answered a creation, the client's identifier stands in for the display's.

MANWIN* MANWIN::create_window(const char* title, int left, int top, int width, int height, float xMin, float yMin,
                              float xMax, float yMax, int flags) {
    // The identifier is needed before the creation, both as an operand of the record and as its
    // target; Append would refuse a target of 0.
    const uint32_t id = Windows().NewClientId();
    Record record = Record::Sized(Operation::CreateWindow, id, left, top, width, height);
    record.Add(xMin, yMin, AboveMinimum(xMax, xMin), AboveMinimum(yMax, yMin), flags | kAlwaysSetWindowFlag);
    // The title goes last because its length varies. When the creation fails, Add is given 0 as
    // the display's identifier.
    return Windows().Add(id, Display().Create(id, record.AddText(TextOrEmpty(title))), true);
}

// Takes the same path as create_window, but sends no coordinate ranges or flags.
MANWIN* MANWIN::create_text_window(const char* title, int left, int top, int width, int height) {
    const uint32_t id = Windows().NewClientId();
    Record record = Record::Sized(Operation::CreateTextWindow, id, left, top, width, height);
    return Windows().Add(id, Display().Create(id, record.AddText(TextOrEmpty(title))), false);
}

// The record goes to the window being cloned, under the identifier the display gave it, while the
// copy is listed under a new client identifier. 36 zero bytes stand between the operands and the
// title.
MANWIN* MANWIN::clone_window(const char* title) {
    Record record = Record::Sized(Operation::CloneWindow, clientId_);
    record.AddZeros(kCloneZeroBytes).AddText(TextOrEmpty(title));
    return Windows().Add(Windows().NewClientId(), Display().Create(Windows().DisplayIdOf(this), record), false);
}

// The window leaves the list only after the display has acknowledged the request or the wait for
// it has failed. The flag is read first because the object may be gone once the request is out.
void MANWIN::destroy() {
    const bool waitsForReport = outlivesDestroy_;  // A wait on another thread may delete such a window meanwhile.
    SendAndWait(Record(Operation::DestroyWindow));
    if (!waitsForReport) Windows().Destroy(this);
}

// Only queues: the record reaches the display with the next Send or when the batch is full. A
// refusal by Append is not reported to the caller.
void MANWIN::Append(const Record& record) const { Display().Append(Windows().DisplayIdOf(this), record); }

void MANWIN::Send(const Record& record) const {
    Append(record);
    Display().Send();
}

void MANWIN::SendAndWait(const Record& record) const {
    Append(record);
    Display().SendAndWait();
}

// Numbering starts again at 0, so indices handed out earlier no longer name the same operations.
void MANWIN::clear() {
    Append(Record(Operation::Clear));
    operationIndex_ = 0;
}

// After five operations, numbered 0 to 4, clear_from(2) keeps 0 and 1, and the next operation gets
// 2. An index of 5 or a negative one is ignored.
void MANWIN::clear_from(int index) {
    if (index < 0 || index >= operationIndex_) return;
    Append(Record(Operation::ClearFrom, index));
    operationIndex_ = index;
}

void MANWIN::animate(int32_t number) {
    Append(Record(Operation::Animate, number));
    --operationIndex_;
}

void MANWIN::enable_display(bool enabled) { Append(Record(Operation::EnableDisplay, enabled)); }
void MANWIN::update() { Send(Record(Operation::Update)); }
void MANWIN::update_all_windows() { SendToAll(Record(Operation::Update)); }

// Await calls this repeatedly, so the threshold is tested before anything is queued or sent.
void MANWIN::flash(bool on) {
    if (flashing) Send(Record(Operation::Flash, on));
}

void MANWIN::flash_all(bool on) {
    if (flashing) SendToAll(Record(Operation::Flash, on));
}

// Waits for the display, so the new view is in place on return unless the display failed. The
// corners may come in any order.
void MANWIN::zoom_rectangle(float x1, float y1, float x2, float y2) {
    SendAndWait(Record::Box(Operation::Zoom, x1, y1, x2, y2));
}

void MANWIN::set_scroll_pos(float x, float y, int flag) { SendAndWait(Record(Operation::Scroll, x, y, flag)); }
void MANWIN::fade(float amount) { SendAndWait(Record(Operation::Fade, amount)); }

// A null `other` is sent as 0 instead of a window's identifier.
void MANWIN::sychronize(const MANWIN* other) {
    Send(Record(Operation::Synchronise, other ? Windows().DisplayIdOf(other) : 0));
}

// The slot selects which member of listening_ is set. The assignment is left to the window list,
// through which events are also dispatched, rather than made here directly.
void MANWIN::SetHandler(Handler Listening::*slot, Handler handler) { Windows().SetHandler(listening_.*slot, handler); }

// Has a method of its own because its handler type differs from the one that the slots of
// SetHandler hold.
void MANWIN::set_doubleclick_handler(DoubleClickHandler handler) {
    Windows().SetHandler(listening_.onDoubleClick, handler);
}

MW_EVENT_TYPE MANWIN::await_event(int mask, MW_EVENT* event) {
    return Await(this, mask, event, "Window is destroyed\n");
}

// The null window makes Await look at the events of all windows and flash all of them.
MW_EVENT_TYPE MANWIN::await_event_any(int mask, MW_EVENT* event) {
    return Await(nullptr, mask, event, "Window is destroyed while awaiting, there is no handler for it\n");
}
