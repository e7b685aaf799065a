/*
 * Strings the words of fixed sentences together into a text of an exact length, the same for the
 * same arguments.
 */
#include <iterator>
#include <sstream>

#include "support/test_page.h"

namespace tav::test {
namespace {

constexpr const char* kSentences[] = {
    "The harbour lay quiet under a thin morning fog, and the first boats were only just leaving.",
    "Nobody in the village could remember a winter that had begun so early or lasted so long.",
    "A narrow path led from the orchard down to the mill, where the river turned sharply east.",
    "Every quarter the committee publishes a short report on prices, wages and public works.",
    "She packed five dozen jars of plum jam into a wooden box and sent them off by train.",
    "When the bridge was opened in 1874, more than 2000 people walked across it in one day.",
    "Good bread needs little more than flour, water, salt and a great deal of patience.",
    "The library keeps its oldest maps in a cool room on the second floor of the west wing.",
    "After some discussion they agreed that the roof should be repaired before the autumn rains.",
    "Most visitors arrive by ferry, although a small airfield serves the island in summer.",
    "He explained the method twice, then asked each student to try it with different numbers.",
    "Along the northern coast the cliffs give way to dunes, marshes and wide empty beaches.",
    "It is often cheaper to mend an old machine than to wait several months for a new one.",
};

}  // namespace

// The seed picks the first sentence and the others follow in order, starting over after the last,
// so seeds that differ by the number of sentences give the same text. No words, or a negative
// number, give an empty string.
std::string Prose(int words, unsigned seed) {
    std::string prose;
    for (size_t sentence = seed; words > 0; ++sentence) {
        std::istringstream text(kSentences[sentence % std::size(kSentences)]);
        // Only a word that was read is counted, so a used-up sentence hands the rest to the next.
        // Prose(20, 0) takes the 17 words of the first sentence and ends with "Nobody in the".
        for (std::string word; words > 0 && text >> word; --words) prose += (prose.empty() ? "" : " ") + word;
    }
    return prose;
}

}  // namespace tav::test
