// The precedence matrix of the section order: an order added to a closed relation leaves it closed, as closing the whole
// matrix again after the addition would.
#include <gtest/gtest.h>

#include <random>

#include "layout/pipeline/precedence.h"

namespace tav::test {
namespace {

using pipeline::Precedence;

bool SameRelation(const Precedence& a, const Precedence& b, int count) {
    for (int i = 0; i < count; ++i) {
        for (int j = 0; j < count; ++j) {
            if (a.Before(i, j) != b.Before(i, j)) return false;
        }
    }
    return true;
}

TEST(Precedence, AddingToAClosedRelationEqualsClosingItAgain) {
    std::minstd_rand random(35);
    int differing = 0;
    for (int trial = 0; trial < 600; ++trial) {
        const int count = 1 + trial % 12;
        Precedence incremental(count), reclosed(count);
        // Circles are allowed: the rules for pairs need not agree with each other.
        const unsigned density = trial % 4;  // in tenths
        for (int i = 0; i < count; ++i) {
            for (int j = 0; j < count; ++j) {
                if (i != j && random() % 10 < density) incremental.Set(i, j), reclosed.Set(i, j);
            }
        }
        incremental.Close();
        reclosed.Close();
        for (int added = 0; added < count; ++added) {
            const int a = static_cast<int>(random() % count), b = static_cast<int>(random() % count);
            // Also pairs that are already related, in one direction or both.
            incremental.SetAndClose(a, b);
            reclosed.Set(a, b);
            reclosed.Close();
            differing += !SameRelation(incremental, reclosed, count);
        }
    }
    EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace tav::test
