// Windows of the debug display, a separate program (see <tav/display_protocol.hpp>) that is started on first use. It is
// not shipped; without it no window can be created, so always test for null.
//
// Drawing is queued until `update`. A drawing call returns its index among the window's operations, for `clear_from`.
// Once the display has closed a window, or is lost, calls on it do nothing.
#pragma once

#include <tav/export.h>
#include <tav/coordinates.hpp>

#include <cstdarg>
#include <cstdint>

class MANWIN;
class PIXELS;

namespace tav::display {
class Record;
class WindowList;
enum class Operation : uint32_t;
}  // namespace tav::display

/// The display's colour codes. It may know more: write them as MW_COLOR{n}.
enum MW_COLOR : uint8_t {
    MW_RED = 3,
    MW_BLUE = 7,
    MW_LILAC = 19,
    MW_NO_FILL = 21,
    MW_UNCHANGED = 22,  ///< For `mark`: the present colours.
};

enum MW_MARK_FLAG {
    MW_MARK_PIXEL_CENTRE = 0x01,  ///< Half a unit further right and down.
    MW_MARK_ROUND = 0x02,
    MW_MARK_HOLLOW = 0x04,
    MW_MARK_SMALL = 0x08,
    MW_MARK_LARGE = 0x10,
};

enum MW_EVENT_TYPE : int {
    MW_NO_EVENT = 0,
    MW_CLICK = 1,
    MW_SELECTION = 2,
    MW_KEY = 4,
    MW_MOTION = 8,
    MW_DESTROYED = 16,
    MW_DISPLAY_ENDING = 32,
    MW_DOUBLE_CLICK = 64,
};

struct MW_EVENT {
    MANWIN* window;  ///< For a clone, its source.
    MW_EVENT_TYPE type;
    int32_t data[5];  ///< Their meaning is the display's.
};

class TAV_API MANWIN {
public:
    /// Handlers run on the library's event thread.
    using Handler = void (*)(const MW_EVENT* event);
    using DoubleClickHandler = void (*)(const MW_EVENT* event, const char* clipboardText, int length);

    // ---- Life ----

    /// A window that shows the given range of coordinates. The placement and the flags are passed to the display.
    static MANWIN* create_window(const char* title, int left, int top, int width, int height, float xMin, float yMin,
                                 float xMax, float yMax, int flags);
    static MANWIN* create_text_window(const char* title, int left, int top, int width, int height);
    /// A second window that shows this one.
    MANWIN* clone_window(const char* title);
    /// The object must not be used afterwards, except by a wait that is under way.
    void destroy();

    // ---- Drawing ----

    int pen_color(MW_COLOR color);
    int pen_color(uint8_t red, uint8_t green, uint8_t blue);
    int brush_color(MW_COLOR color);
    int brush_color(uint8_t red, uint8_t green, uint8_t blue);
    int text_color(MW_COLOR color);
    int text_color(uint8_t red, uint8_t green, uint8_t blue);
    int text_size(float size);
    int text_font(const char* name, bool bold = false, bool italic = false, bool underlined = false);

    int move(float x, float y);
    int draw(float x, float y);
    /// Any two opposite corners.
    int rectangle(float x1, float y1, float x2, float y2);
    int ellipse(float x1, float y1, float x2, float y2);
    int polygon(int count, const F4COORD* points);
    /// A small marker; `flags` are MW_MARK_FLAG values.
    int mark(float x, float y, MW_COLOR color, int flags = 0);

    // Without a position, text continues at the current place. Formatted text is cut at 1023 characters. In a 16-bit
    // format, %s and %c take 16-bit arguments and %hs an 8-bit text.
    int text(float x, float y, const char* text);
    int text(const char* text) { return this->text(0, 0, text); }
    int textf(float x, float y, const char* format, ...) __attribute__((format(printf, 4, 5)));
    int textf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    int vtextf(float x, float y, const char* format, va_list arguments);
    int wtextf(float x, float y, const char16_t* format, ...);
    int wtextf(const char16_t* format, ...);
    int vwtextf(float x, float y, const char16_t* format, va_list arguments);

    int image(float x, float y, const PIXELS* pixels, float scale = 1);
    int image(float x, float y, int width, int height, int bytesPerLine, int bitsPerPixel, const uint8_t* buffer,
              bool zeroIsBlack, float scale = 1);

    // ---- Control ----

    void clear();
    /// Takes back the operations from this index on.
    void clear_from(int index);
    void enable_display(bool enabled);
    /// Lowers the operation index by 1.
    void animate(int32_t number);
    void update();
    static void update_all_windows();
    /// These do nothing unless flashing is built in.
    void flash(bool on);
    static void flash_all(bool on);
    /// These three wait until the display has obeyed.
    void zoom_rectangle(float x1, float y1, float x2, float y2);
    void set_scroll_pos(float x, float y, int flag);
    void fade(float amount);
    void sychronize(const MANWIN* other);

    // ---- Events ----

    void set_click_handler(Handler handler) { SetHandler(&Listening::onClick, handler); }
    void set_selection_handler(Handler handler) { SetHandler(&Listening::onSelection, handler); }
    void set_key_handler(Handler handler) { SetHandler(&Listening::onKey, handler); }
    void set_motion_handler(Handler handler) { SetHandler(&Listening::onMotion, handler); }
    void set_destroy_handler(Handler handler) { SetHandler(&Listening::onDestroy, handler); }
    void set_doubleclick_handler(DoubleClickHandler handler);

    /// Waits for an event of one of the types in `mask`, or for the end of the window or the display. The end deletes
    /// the object, and throws through `global_log` unless `mask` or a destroy handler expects it.
    MW_EVENT_TYPE await_event(int mask, MW_EVENT* event);
    /// The same for all windows.
    static MW_EVENT_TYPE await_event_any(int mask, MW_EVENT* event);

private:
    friend class tav::display::WindowList;

    /// What the event thread shares, under the lock of the window list.
    struct Listening {
        uint32_t displayId = 0;  ///< 0 once the window is gone.
        bool awaited = false;
        MW_EVENT lastEvent{};
        Handler onClick = nullptr, onSelection = nullptr, onKey = nullptr, onMotion = nullptr, onDestroy = nullptr;
        DoubleClickHandler onDoubleClick = nullptr;
    };

    MANWIN(uint32_t clientId, bool outlivesDestroy) : clientId_(clientId), outlivesDestroy_(outlivesDestroy) {}
    MANWIN(const MANWIN&) = delete;

    void SetHandler(Handler Listening::*slot, Handler handler);
    void Append(const tav::display::Record& record) const;
    int Draw(const tav::display::Record& record);
    void Send(const tav::display::Record& record) const;
    void SendAndWait(const tav::display::Record& record) const;

    const uint32_t clientId_;
    const bool outlivesDestroy_;  ///< It stays until the display reports its end.
    int operationIndex_ = 0;
    Listening listening_;
};
