/*
 * Runs the linked lists beside standard containers that hold pointers to the same elements, and
 * compares the two as it goes. The elements belong to the tests, in arrays or in deques, which do
 * not move them when they grow at the end, so the links stay valid. Templates run one body over
 * several list types, with comparators that reach a value through the slot holding its link
 * pointer. Refused operations are checked by the text they throw or the entries they log.
 */
#include <gtest/gtest.h>
#include <tav/keylist.hpp>
#include <tav/lists.hpp>
#include <tav/memory.hpp>

#include <algorithm>
#include <deque>
#include <map>
#include <random>

#include "UTILS/log_capture.h"

namespace tav::test {
namespace {

template <class Link>
struct Item : Link {
    int value = 0;
};

// The comparator receives the address of a slot that holds a Link pointer, hence the two steps.
// The downcast is valid only because every element linked in these tests is an Item<Link>.
template <class Link>
int ValueOf(const void* slot) {
    return static_cast<const Item<Link>*>(*static_cast<Link* const*>(slot))->value;
}

// The subtraction cannot overflow with the values used here, which run from 0 to below 100
// million.
template <class Link>
int ByValue(const void* a, const void* b) {
    return ValueOf<Link>(a) - ValueOf<Link>(b);
}

/// Drives a list and a vector alike; `position` is the index of the current element.
template <class List, class Iterator, class Link>
void MatchesAVector() {
    std::mt19937 random(2);
    std::deque<Item<Link>> items;
    std::vector<Link*> model;
    size_t position = 0;
    List list;
    Iterator iterator(&list);
    const auto add = [&](size_t place) {
        // Adding the element count keeps the values distinct, as fewer than 100000 elements are
        // made. Without ties there is one sorted order, so the unstable sort of the model must
        // agree with the list.
        items.emplace_back().value = static_cast<int>(random() % 1000 * 100000 + items.size());
        return *model.insert(model.begin() + place, &items.back());
    };
    for (int step = 0; step < 20000; ++step) {
        // A position equal to the size stands for the sentinel, where the iterator is at the end
        // and has no current element.
        const bool atEnd = position == model.size();
        const size_t after = atEnd ? 0 : position + 1;  // The sentinel also stands before the first element.
        // The first 150 steps of each 400 draw only cases 0 to 8, so nothing is removed and the
        // list grows. The other 250 draw from 20, and 11 of those reach the default case, so
        // removals outweigh the five ways to add.
        switch (random() % (step % 400 < 150 ? 9 : 20)) {
            case 0:
                // The current element stays current but moves up one index, which the
                // post-increment records after giving the new element the old place.
                iterator.insert_before(add(position++));
                break;
            case 1:
                iterator.insert(add(position));
                break;
            case 2:
                // The current element does not change. At the sentinel the new element becomes the
                // first, so only there does the index of the current place grow by one.
                iterator.append_after(add(after)), position += atEnd;
                break;
            case 3:
                iterator.append(add(position = after));
                break;
            case 4:
                iterator.append_at_end(add(model.size())), position += atEnd;
                break;
            case 5:
                iterator.end(), position = model.size();
                break;
            case 6:
            case 7:
            case 8:
                iterator.next(), position = after;
                break;
            default:
                if (atEnd) {
                    iterator.begin(), position = 0;
                } else {
                    // Removal makes the successor current. It slides into the same index, so
                    // `position` stays as it is.
                    ASSERT_EQ(iterator.remove(), model[position]);
                    model.erase(model.begin() + position);
                }
        }
        if (step % 400 == 149) {
            list.sort(ByValue<Link>);
            std::ranges::sort(model, {}, [](Link* link) { return ValueOf<Link>(&link); });
            iterator.begin(), position = 0;
        }
        const auto expected = [&](int offset) {
            // The list is a ring of size + 1 places, with the sentinel last. With 3 elements,
            // position 0 and offset -1, the index is (0 + 4 - 1) % 4 = 3, the sentinel, which
            // reads as null.
            const size_t index = (position + model.size() + 1 + offset) % (model.size() + 1);
            return index < model.size() ? model[index] : nullptr;
        };
        for (int offset = -1; offset <= 2; ++offset) ASSERT_EQ(iterator[offset], expected(offset)) << step;
        ASSERT_EQ(list.size(), std::ssize(model));
        ASSERT_EQ(list.back(), model.empty() ? nullptr : model.back());
    }
    for (iterator.begin(); !iterator.at_end();) iterator.remove();
}

TEST(Lists, MatchAVectorUnderRandomOperations) {
    const int usedBefore = get_used_memory();
    MatchesAVector<SLIST, SLIST_ITERATOR, SLIST_PTR>();
    MatchesAVector<ISLIST, ISLIST_ITERATOR, SLIST_PTR>();
    MatchesAVector<DLIST, DLIST_ITERATOR, DLIST_PTR>();
    EXPECT_EQ(get_used_memory(), usedBefore);
}

template <class List, class Iterator, class Link>
void SplicesAndRefuses() {
    Item<Link> items[5];
    List list, other;
    Iterator iterator(&list), filler(&other);
    iterator.append(&items[2]);
    filler.append_at_end(&items[0]), filler.append_at_end(&items[1]);
    iterator.insert_list(&other);
    // Splicing emptied `other` behind the back of `filler`, so the iterator is set again before it
    // adds more.
    filler.begin();
    filler.append_at_end(&items[3]), filler.append_at_end(&items[4]);
    iterator.append_list(&other);
    EXPECT_TRUE(other.empty());
    EXPECT_EQ(list.front(), &items[0]);
    EXPECT_EQ(list.back(), &items[4]);
    for (int offset = -1; offset <= 2; ++offset) EXPECT_EQ(iterator[offset], &items[2 + offset]);

    // Even the last element has a next pointer that is not null while it is linked, so this check
    // catches it too.
    EXPECT_EQ(ThrownMessage([&] { iterator.insert(&items[4]); }), "List element next pointer not NULL");
    const LogCapture log;
    iterator.end();
    EXPECT_EQ(iterator.remove(), nullptr);
    EXPECT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(list.size(), 5);
}

TEST(Lists, SpliceWholeListsAndRefuseLinkedElements) {
    SplicesAndRefuses<SLIST, SLIST_ITERATOR, SLIST_PTR>();
    SplicesAndRefuses<DLIST, DLIST_ITERATOR, DLIST_PTR>();
}

TEST(Lists, TwoKeySortKeepsTiesInTheOrderOfTheFirstKey) {
    Item<DLIST_PTR> items[20];
    DLIST list;
    DLIST_ITERATOR iterator(&list);
    // As 7 and 20 share no factor, the values are 0 to 19, each once, in mixed order.
    for (int index = 0; index < 20; ++index) items[index].value = index * 7 % 20, iterator.append(&items[index]);
    list.sort(ByValue<DLIST_PTR>,
              [](const void* a, const void* b) { return ValueOf<DLIST_PTR>(a) % 2 - ValueOf<DLIST_PTR>(b) % 2; });
    iterator.begin();
    for (int index = 0; index < 20; ++index) {
        // The second comparator ranks first and the first one settles its ties: the even values
        // rise, then the odd ones. Index 12 holds 12 % 10 * 2 + 12 / 10 = 5.
        EXPECT_EQ(static_cast<Item<DLIST_PTR>*>(iterator[index])->value, index % 10 * 2 + index / 10);
    }
}

TEST(KeyList, MatchesAMultimap) {
    std::mt19937 random(3);
    std::deque<KEYLIST_PTR> items(3000);
    std::multimap<std::pair<int, int>, KEYLIST_PTR*> model;
    KEYLIST list;
    for (size_t added = 0; added < items.size() || !model.empty();) {
        for (int batch = 0; batch < 500 && added < items.size(); ++batch) {
            const int key = static_cast<int>(random() % 40) * 64 - 1001;
            list.add(key, &items[added]);
            // The list orders by the low byte of the key, then by the whole key: -1001 has low
            // byte 23 and so precedes -937 with 87. Equal keys keep their order of insertion, as
            // in a multimap.
            model.insert({{key & 0xFF, key}, &items[added++]});
        }
        KEYLIST_ITERATOR iterator(&list);
        for (auto entry = model.begin(); entry != model.end();) {
            ASSERT_EQ(*iterator, entry->second);
            if (random() % 2) {
                iterator.remove(), entry = model.erase(entry);
            } else {
                iterator.next(), ++entry;
            }
        }
        EXPECT_TRUE(iterator.at_end());
        if (model.empty()) continue;
        // With duplicates of the key present, the iterator must land on the first of them, which
        // is what lower_bound finds.
        iterator.set_at(model.rbegin()->first.second);
        EXPECT_EQ(*iterator, model.lower_bound(model.rbegin()->first)->second);
    }
    // Every element has been removed by now, so this size counts the additions and not what is
    // left.
    EXPECT_EQ(list.size(), 3000u);
    EXPECT_EQ(ThrownMessage([&] { KEYLIST().add(5, &items[0]); }), "Keylist not empty");

    // While another exception unwinds, a second would end the process: the complaint is only logged.
    const LogCapture log;
    ThrownMessage([&] {
        KEYLIST unwound;
        unwound.add(5, &items[0]);
        s_halt(1, "elsewhere");
    });
    // The halt is logged before it throws, and the destructor of `unwound` adds its entry
    // afterwards, during unwinding.
    EXPECT_EQ(log.entries, (std::vector<LogCapture::Entry>{{1, "s_halt(1) elsewhere"}, {901, "Keylist not empty"}}));
}

}  // namespace
}  // namespace tav::test
