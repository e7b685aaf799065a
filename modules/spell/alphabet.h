// The engine's code page: the case and class of its bytes, and the bytes of the Unicode characters of a word graph.
#pragma once

#include <array>
#include <string_view>
#include <tav/dawg.hpp>

namespace spell {

inline constexpr char kPageName[] = "Windows ANSI";

inline constexpr char kSoftHyphen = '\xAD';
inline constexpr char kCurlyApostrophe = '\x92';

/// How a word is written.
enum class Case { kAsListed, kCapitalised, kAllCapitals };

class Alphabet {
public:
    /// The character model must be built.
    Alphabet();

    /// 0 when the page lacks the node's character.
    char ByteOf(const DAWG_NODE& node) const { return bytes_[node.node_char()]; }

    char Lower(char byte) const { return Of(byte).lower; }
    char Upper(char byte) const { return Of(byte).upper; }
    bool IsLetter(char byte) const { return Of(byte).isLetter; }
    bool IsCapital(char byte) const { return Lower(byte) != byte; }
    static constexpr bool IsDigit(char byte) { return byte >= '0' && byte <= '9'; }

    Case CaseOf(std::string_view word) const;
    /// The form that a listed byte takes in a word of that case.
    char Written(char listed, Case wordCase, bool isFirst) const {
        return wordCase == Case::kAllCapitals || (wordCase == Case::kCapitalised && isFirst) ? Upper(listed) : listed;
    }

private:
    struct Character {
        char lower, upper;
        bool isLetter;
    };

    const Character& Of(char byte) const { return characters_[static_cast<BYTE>(byte)]; }

    std::array<Character, 256> characters_{};
    std::array<char, DAWG_NODE::kCharacterLimit> bytes_{};
};

}  // namespace spell
