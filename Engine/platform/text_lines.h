// Lines of the text files that the library reads, each to its end however long it is.
//
// A line ends in a line feed, and a carriage return just before it belongs to the end; the last line may lack an end,
// and a carriage return that ends the text belongs to the end as well, as that of a line end cut short.
// Some files also end a line with a carriage return alone, as old editors wrote them.
// A reader keeps at most a given number of characters of a line and reads the rest to the end all the same, so that
// the rest never passes for the next line, a line too long to use can be refused by its number, and a huge line does
// not have to be held.
#pragma once

#include <tav/files.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tav {

/// A line keeps all of its characters.
constexpr size_t kWholeLines = std::numeric_limits<size_t>::max();

enum class LineEnds {
    kLineFeed,  ///< a line feed, or a carriage return and a line feed
    kAnyBreak,  ///< also a carriage return alone
};

template <class Character>
class BasicLineReader {
public:
    using Text = std::basic_string_view<Character>;
    /// Fills the buffer with as many characters as it can and answers their number: 0 at the end, -1 at an error.
    using Source = std::function<ptrdiff_t(std::span<Character>)>;

    explicit BasicLineReader(Source source, size_t longest = kWholeLines, LineEnds ends = LineEnds::kLineFeed)
        : source_(std::move(source)), longest_(longest), ends_(ends) {}
    /// Reads a text in memory, which must outlive the reader.
    explicit BasicLineReader(Text text, size_t longest = kWholeLines, LineEnds ends = LineEnds::kLineFeed)
        : BasicLineReader(FromMemory(text), longest, ends) {}

    /// Reads the next line: false after the last one, and at an error.
    bool Next() {
        if (failed_ || (atEnd_ && position_ == filled_)) return false;
        line_.clear();
        length_ = 0;
        holdsNul_ = false;
        bool sawAny = false;
        Character last{};
        for (;;) {
            if (position_ == filled_ && !Fill()) {
                if (failed_ || !sawAny) return false;
                break;  // the last line, without an end
            }
            // The line feed of a carriage return that ended the line before.
            if (std::exchange(feedMayFollow_, false) && buffer_[position_] == Character('\n')) {
                ++position_;
                continue;
            }
            sawAny = true;
            const Character* const begin = buffer_.data() + position_;
            const Character* const end = buffer_.data() + filled_;
            const Character* const feed = std::find_if(begin, end, [this](Character c) {
                return c == Character('\n') || (ends_ == LineEnds::kAnyBreak && c == Character('\r'));
            });
            Keep(begin, feed);
            if (feed != begin) last = feed[-1];
            position_ = feed - buffer_.data();
            if (feed != end) {
                feedMayFollow_ = *feed == Character('\r');
                ++position_;
                break;
            }
        }
        if (length_ > 0 && last == Character('\r')) {
            --length_;
            if (line_.size() > length_) line_.pop_back();
        }
        if (line_.size() > longest_) line_.resize(longest_);
        ++number_;
        return true;
    }

    /// The line without its end, and at most `longest` characters of it.
    Text Line() const { return line_; }
    /// Whether the line, without its end, has more characters than `longest`.
    bool IsTooLong() const { return length_ > longest_; }
    /// Whether the kept characters of the line hold a NUL, which no text does.
    bool HoldsNul() const { return holdsNul_; }
    /// The number of the line, from 1.
    int Number() const { return number_; }
    /// Whether the source failed before the text ended.
    bool Failed() const { return failed_; }
    /// The characters taken from the source up to the end of the line, where the next one begins. A line that ends in
    /// a carriage return alone ends before a line feed that may follow it.
    size_t Offset() const { return delivered_ - (filled_ - position_); }

private:
    static Source FromMemory(Text text) {
        return [text](std::span<Character> buffer) mutable {
            const size_t count = text.copy(buffer.data(), buffer.size());
            text.remove_prefix(count);
            return static_cast<ptrdiff_t>(count);
        };
    }

    bool Fill() {
        if (atEnd_) return false;
        const ptrdiff_t count = source_(buffer_);
        position_ = 0;
        filled_ = count > 0 ? static_cast<size_t>(count) : 0;
        delivered_ += filled_;
        if (count < 0) failed_ = true;
        if (count <= 0) atEnd_ = true;
        return count > 0;
    }

    /// One character more than the longest line, for a carriage return that may turn out to be part of the end.
    void Keep(const Character* begin, const Character* end) {
        const size_t room = longest_ == kWholeLines ? kWholeLines : longest_ + 1 - std::min(line_.size(), longest_ + 1);
        const Character* const kept = begin + std::min<size_t>(room, end - begin);
        line_.append(begin, kept);
        holdsNul_ = holdsNul_ || std::find(begin, kept, Character('\0')) != kept;
        length_ += end - begin;
    }

    Source source_;
    size_t longest_;
    LineEnds ends_;
    bool feedMayFollow_ = false;
    std::array<Character, 4096> buffer_{};
    size_t position_ = 0;
    size_t filled_ = 0;
    size_t delivered_ = 0;
    bool atEnd_ = false;
    bool failed_ = false;
    std::basic_string<Character> line_;
    size_t length_ = 0;
    bool holdsNul_ = false;
    int number_ = 0;
};

using LineReader = BasicLineReader<char>;

/// The lines of a file of the file layer, read from its position.
LineReader ReadLinesOf(HTAVFILE file, size_t longest = kWholeLines);

/// The text that refuses a line of more than `longest` characters: "FILE, line N is longer than L characters".
std::string LongLineText(std::string_view file, int number, size_t longest);

/// The text that refuses a line that holds a NUL: "FILE, line N is no text".
std::string NulLineText(std::string_view file, int number);

/// The lines of a text, whole.
std::vector<std::string> SplitLines(std::string_view text);

/// The mark that some editors, Notepad among them, put at the start of a UTF-8 text; it is no character of the text.
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

/// The UTF-8 mark at the start of the text, or nothing.
constexpr std::string_view Utf8MarkOf(std::string_view text) {
    return text.starts_with(kUtf8Mark) ? kUtf8Mark : std::string_view();
}

}  // namespace tav
