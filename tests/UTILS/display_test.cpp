#include <gmock/gmock.h>
#include <tav/manwin.hpp>
#include <tav/progress.hpp>

#include <atomic>
#include <chrono>
#include <thread>

#include "UTILS/log_capture.h"
#include "support/temp_folder.h"
#include "support/temp_home.h"

namespace tav::test {
namespace {

constexpr uint32_t kFirstWindow = 1000;

/// The fields of a record, one after the other.
template <class... Fields>
std::string Bytes(const Fields&... fields) {
    // Fields are copied as they lie in memory, so their types matter: 1 and 1.f have equal size
    // but different bytes, and "abc" adds 4 bytes with its NUL.
    return (std::string(reinterpret_cast<const char*>(&fields), sizeof fields) + ...);
}

void InstallDisplay() {
    InstallDouble("winman.exe");
    setenv("TAV_DISPLAY_RECORDS", HomePath("records").c_str(), 1);
}

MANWIN* NewWindow() { return MANWIN::create_window("abc", 1, 2, 3, 4, 5, 6, 5, 9, 3); }

TEST(Display, GivesNoWindowWithoutItsProgram) {
    if (!EnterTempHome()) return;
    const LogCapture log;
    EXPECT_EQ(NewWindow(), nullptr);
    InstallDisplay();
    // The first failure is remembered: installing the program afterwards does not help, and no
    // second log entry appears.
    EXPECT_EQ(NewWindow(), nullptr);
    EXPECT_EQ(log.entries.size(), 1u);
}

TEST(Display, ReceivesEveryRecordInOrder) {
    if (!EnterTempHome()) return;
    InstallDisplay();
    MANWIN* window = NewWindow();
    ASSERT_NE(window, nullptr);
    // The third field is the record's length: 13 fields of 4 bytes and 4 bytes of text make 56.
    // The range from 5 to 5 arrives as 5 to 6.
    std::string expected = Bytes(1, 0, 56, 1, 1, 2, 3, 4, 5.f, 6.f, 6.f, 9.f, 0x13, "abc");
    const auto expect = [&](auto&&... fields) { expected += Bytes(kFirstWindow, fields...); };

    for (int line = 0; line < 10000; ++line) {  // More than two batches.
        ASSERT_EQ(window->draw(line, 1), line);
        expect(19, static_cast<float>(line), 1.f);
    }
    // Items 0 to 9999 exist, so there is nothing to clear and no record is expected. Clearing from
    // 7 makes the numbering resume there.
    window->clear_from(10000);
    window->clear_from(7), expect(6, 7);
    EXPECT_EQ(window->polygon(9000, std::vector<F4COORD>(9000).data()), 7);  // Too large for a batch.
    // The colour parts sit above an empty lowest byte: 1 << 8 | 2 << 16 | 3 << 24.
    window->pen_color(1, 2, 3), expect(13, 0x03020100);
    window->rectangle(4, 1, 2, 3), expect(20, 2.f, 1.f, 4.f, 3.f);
    window->text_font("A", true, false, true), expect(17, 20, 0x010001, int{'A'});
    window->polygon(1, std::vector{F4COORD(1, 2)}.data()), expect(22, 32, 1, 1.f, 2.f, 0, 0);
    window->textf(1, 2, "%d", 1234), expect(23, 28, 1.f, 2.f, "1234\0\0\0");
    // The text has 10 UTF-16 units. With its NUL that is 22 bytes, padded to 24, and 20 bytes
    // before it make 44.
    window->wtextf(u"%-3s%hs%.1f%c%2d", u"€", "a", 2.5, u'ő', 7), expect(24, 44, 0, 0, u"€  a2.5ő 7\0");
    window->mark(0, 1, MW_UNCHANGED, MW_MARK_ROUND | MW_MARK_HOLLOW);
    // The mark reaches 0.2 to each side of (0, 1), but its left edge arrives as 0 instead of -0.2.
    expect(14, 21), expect(21, 0.f, 1 - 0.2f, 0.2f, 1 + 0.2f);
    const uint8_t bits[] = {0xF0, 0x80, 0, 0};
    // Nine pixels need 2 of the 4 bytes in the source row. They are sent inverted: F0 80 becomes
    // 0F 7F, which reads as 0x7F0F.
    window->image(1, 2, 9, 1, 4, 1, bits, false, 3);
    expect(25, 64, 1.f, 2.f, 3.f, 9 | 1 << 16, 2, 1, 300 | 300 << 16, 0, 0, 0, 0, 0, 0), expect(26, 20, 0, 0x7F0F);
    window->flash(true);
    window->fade(0.5f), expect(28, 0.5f);
    EXPECT_TRUE(ReadFileText(HomePath("records")) == expected);
}

TEST(Display, PassesEventsToHandlersAndWaits) {
    if (!EnterTempHome()) return;
    InstallDisplay();
    MANWIN* window = NewWindow();
    ASSERT_NE(window, nullptr);
    const auto inject = [&](int type) { window->animate(type), window->update(); };
    // Handlers are lambdas without captures, so what they change has to be static.
    static std::atomic<int> clicks;
    static std::string clipboard;
    window->set_click_handler([](const MW_EVENT* event) { clicks += event->data[0]; });
    window->set_doubleclick_handler(
        [](const MW_EVENT*, const char* text, int length) { clipboard.assign(text, length); });

    MW_EVENT event{};
    inject(MW_CLICK), inject(MW_DOUBLE_CLICK);
    EXPECT_EQ(MANWIN::await_event_any(MW_DOUBLE_CLICK, &event), MW_DOUBLE_CLICK);
    EXPECT_EQ(event.window, window);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(clipboard, "copied");

    inject(MW_DESTROYED);
    // Without a destroy handler, waiting for another event on a destroyed window throws; with one,
    // as below, it returns MW_DESTROYED.
    EXPECT_EQ(ThrownMessage([&] { window->await_event(MW_KEY, &event); }), "Window is destroyed");

    // Closed by the display, a window is not deleted under the client, which still holds it.
    window = NewWindow();
    static std::atomic<bool> closed;
    window->set_destroy_handler([](const MW_EVENT*) { closed = true; });
    inject(MW_DESTROYED);
    for (int polls = 0; polls < 500 && !closed; ++polls) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(closed);
    const int index = window->move(1, 2);
    EXPECT_EQ(window->move(3, 4), index + 1);
    EXPECT_EQ(window->await_event(MW_KEY, &event), MW_DESTROYED);

    window = NewWindow();
    inject(-1);  // The display dies.
    EXPECT_EQ(window->await_event(MW_KEY | MW_DESTROYED, &event), MW_DESTROYED);
    // A display that has died is not started again.
    EXPECT_EQ(NewWindow(), nullptr);
}

TEST(Progress, ShowsEveryStepInTheInteractiveModes) {
    if (!EnterTempHome()) return;
    InstallDisplay();
    PROGRESS("unseen", 1) = 5;
    global_log.set_mode(LOG_WARNING);
    {
        PROGRESS progress("pages", 10);
        // With a step of 10, the counts 5 to 24 show at 10 and 20.
        for (unsigned count = 5; count < 25; ++count) progress = count;
    }
    using testing::HasSubstr, testing::Not;
    EXPECT_THAT(ReadFileText(HomePath("records")),
                AllOf(HasSubstr("pages"), HasSubstr("#10"), HasSubstr("#20"), Not(HasSubstr("#5"))));
}

}  // namespace
}  // namespace tav::test
