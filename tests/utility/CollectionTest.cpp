/*
 * Exercises the list, array, sequence, dictionary and comparison helpers on small literal
 * collections, checking both results and the exception type each misuse raises. Random helpers
 * draw from the shared generator behind Platform::Random, so tests that need exact picks reseed it
 * first and replay the same draws by hand. The other random tests assert only what should hold
 * whatever the generator's state, such as the set of values seen over many draws. Helpers that
 * edit a list in place are checked by looking at the same object afterwards.
 */
#include "platform/log/EngineLog.h"
#include "platform/math/Random.h"
#include "utility/ArrayExtensions.h"
#include "utility/DictionaryExtensions.h"
#include "utility/EnumerableExtensions.h"
#include "utility/GenericExtensions.h"
#include "utility/ListExtensions.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <thread>

using namespace Norvane::Systems::Utility;
using Platform::LogCapture;
using Platform::LogLevel;

namespace {

using Ints = std::vector<int>;

TEST(Lists, SwapOutsideTheListWarnsAndLeavesItAlone) {
    struct Case {
        long long x, y;
        const char* warning;
    };
    // With three elements the valid indexes are 0 to 2, so 5, 3 (equal to the count) and -1 each
    // fail. One bad index is enough to refuse the whole swap, and the warning shows both indexes
    // in argument order.
    const Case cases[] = {
        {1, 5, ": Could not swap indexes: [1, 5]. List count too low: [3]."},
        {3, 0, ": Could not swap indexes: [3, 0]. List count too low: [3]."},
        {-1, 2, ": Could not swap indexes: [-1, 2]. List count too low: [3]."},
    };
    for (const auto& c : cases) {
        // A new capture for each case keeps the count at one line per refused swap.
        LogCapture log;
        Ints list{1, 2, 3};
        // Comparing addresses proves the helper returns the caller's list and not a copy, even
        // when it refuses the swap.
        EXPECT_EQ(&SwapObjectsAtIndexes(list, c.x, c.y), &list);
        EXPECT_EQ(list, (Ints{1, 2, 3}));
        // This is an ASSERT because the next checks index Lines()[0], which needs an entry to
        // exist.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
        EXPECT_EQ(log.Lines()[0].text, c.warning);
    }
    LogCapture log;
    Ints list{1, 2, 3};
    SwapObjectsAtIndexes(list, 0, 2);
    EXPECT_EQ(list, (Ints{3, 2, 1}));
    std::array<int, 2> array{7, 8};
    SwapObjectsAtIndexes(array, 1, 0);
    EXPECT_EQ(array, (std::array<int, 2>{8, 7}));
    EXPECT_TRUE(log.Lines().empty());
}

TEST(Lists, MembershipAndEditing) {
    const Ints list{1, 2, 3};
    // An empty set of wanted items satisfies HasAll, as nothing is lacking, but not HasAny, as
    // nothing can match.
    EXPECT_TRUE(HasAll(list, Ints{}));
    EXPECT_FALSE(HasAny(list, Ints{}));
    EXPECT_TRUE(HasAll(list, {3, 1}));
    EXPECT_FALSE(HasAll(list, {3, 4}));
    EXPECT_TRUE(HasAny(list, {9, 2}));
    EXPECT_FALSE(HasAny(list, {9, 8}));
    EXPECT_TRUE(HasItems(list));
    EXPECT_FALSE(HasItems(Ints{}));
    // A null list counts as having no items and does not raise an error.
    EXPECT_FALSE(HasItems(static_cast<const Ints*>(nullptr)));

    Ints edited{1, 2, 1};
    // 2 is already there and is ignored, while 4 is appended. The second 1 stays, so AddUnique
    // does not clean up older duplicates.
    AddUnique(edited, 2);
    AddUnique(edited, 4);
    EXPECT_EQ(edited, (Ints{1, 2, 1, 4}));
    // Only the first match goes: {1, 2, 1, 4} becomes {2, 1, 4}.
    RemoveExisting(edited, 1);
    EXPECT_EQ(edited, (Ints{2, 1, 4}));
    // 9 is not in the list and is passed over; removing 4 and 2 still takes effect and leaves {1}.
    RemoveExistings(edited, {4, 9, 2});
    EXPECT_EQ(edited, (Ints{1}));
    EXPECT_EQ(&WithItems(edited, {5, 6}), &edited);
    EXPECT_EQ(edited, (Ints{1, 5, 6}));
}

TEST(Lists, GetAndRemoveFirstHandsEachElementToOneThread) {
    Ints list(20000);
    for (int i = 0; i < 20000; ++i)
        list[static_cast<size_t>(i)] = i;
    // All four result lists exist before any thread starts, because each thread keeps a reference
    // to its own element and growing the outer vector could move them.
    std::vector<Ints> received(4);
    std::vector<std::thread> threads;
    for (auto& mine : received)
        threads.emplace_back([&list, &mine] {
            // Four threads taking 5000 elements each use up the 20000 exactly, so no call in a
            // thread should meet an empty list.
            for (int k = 0; k < 5000; ++k)
                mine.push_back(GetAndRemoveFirst(list));
        });
    for (auto& t : threads)
        t.join();
    std::set<int> all;
    for (const auto& mine : received) {
        // The list starts in ascending order and is only taken from the front, so each thread must
        // see rising values, though with gaps.
        EXPECT_TRUE(std::ranges::is_sorted(mine));
        all.insert(mine.begin(), mine.end());
    }
    // 20000 calls that yield 20000 different values mean that no element was handed out twice or
    // lost.
    EXPECT_EQ(all.size(), 20000u);
    EXPECT_TRUE(list.empty());
    EXPECT_THROW(GetAndRemoveFirst(list), std::out_of_range);
}

TEST(Lists, RandomPicks) {
    const Ints list{1, 2, 3, 4, 5, 6};
    std::set<int> seen, evens;
    // With 300 even draws from six values, missing one is practically impossible, so the sets can
    // be compared exactly.
    for (int i = 0; i < 300; ++i) {
        seen.insert(Random(list));
        evens.insert(Random(list, [](int v) { return v % 2 == 0; }));
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(evens, (std::set<int>{2, 4, 6}));
    EXPECT_THROW(Random(Ints{}), std::out_of_range);
    // A filter that matches nothing fails in the same way as an empty list.
    EXPECT_THROW(Random(list, [](int v) { return v > 9; }), std::out_of_range);
}

TEST(Lists, DistinctSelection) {
    const Ints source{1, 1, 2, 3, 3, 3};
    for (int i = 0; i < 50; ++i) {
        // The source holds just three different values, so asking for three must give one of each
        // however often 1 and 3 repeat. The order is random, hence the sort before comparing.
        Ints picked = Random(source, 3);
        std::ranges::sort(picked);
        EXPECT_EQ(picked, (Ints{1, 2, 3}));
    }
    EXPECT_TRUE(Random(source, 0).empty());
    // Asking for more than the source can give is an invalid argument, whereas a single pick from
    // an empty list is out of range.
    EXPECT_THROW(Random(Ints{}, 1), std::invalid_argument);
    EXPECT_THROW(Random(Ints{1, 2}, 3), std::invalid_argument);
    // Enough elements but too few distinct ones: drawing again and again would never end.
    EXPECT_THROW(Random(Ints{4, 4, 4}, 2), std::invalid_argument);
}

TEST(Arrays, Operations) {
    const std::array<int, 4> array{4, 5, 6, 5};
    EXPECT_EQ(Find(array, 5), 5);
    EXPECT_EQ(Find(array, 9), std::nullopt);
    EXPECT_TRUE(Contains(array, 6));
    EXPECT_FALSE(Contains(array, 7));
    // RemoveAt takes a position, not a value, and returns the remainder as a vector: index 1 drops
    // the first 5 and keeps the last one.
    EXPECT_EQ(RemoveAt(array, 1), (Ints{4, 6, 5}));
    EXPECT_EQ(RemoveAt(array, 3), (Ints{4, 5, 6}));
    EXPECT_THROW(RemoveAt(array, 4), std::out_of_range);
    Ints visited;
    ForEach(array, [&](int v) { visited.push_back(v); });
    EXPECT_EQ(visited, (Ints{4, 5, 6, 5}));

    Array2D<int> grid(2, 3);
    // The value r * 10 + c differs for every cell, so the set below shows that all rows and
    // columns can be picked.
    for (size_t r = 0; r < 2; ++r)
        for (size_t c = 0; c < 3; ++c)
            grid(r, c) = static_cast<int>(r * 10 + c);
    std::set<int> cells;
    for (int i = 0; i < 300; ++i)
        cells.insert(Random(grid));
    EXPECT_EQ(cells, (std::set<int>{0, 1, 2, 10, 11, 12}));
    EXPECT_THROW(Random(Array2D<int>(0, 3)), std::out_of_range);
}

TEST(Sequences, ShuffleSortsByOneDrawnKeyPerElement) {
    const Ints in{10, 11, 12, 13, 14, 15, 16, 17};
    // Rebuilds the expected order by hand: one key is drawn per element, in input order, and the
    // elements are then sorted by key.
    Platform::Random::InitState(7);
    std::vector<std::pair<float, int>> keyed;
    for (int v : in)
        keyed.emplace_back(Platform::Random::value(), v);
    // A stable sort leaves elements with equal keys in input order, which fixes the result even if
    // two keys tie.
    std::ranges::stable_sort(keyed, {}, &std::pair<float, int>::first);
    Ints expected;
    for (const auto& [key, v] : keyed)
        expected.push_back(v);
    // Returning to the same seed makes Shuffle draw the same eight keys; without it the generator
    // would carry on from the ninth.
    Platform::Random::InitState(7);
    EXPECT_EQ(Shuffle(in), expected);
}

TEST(Lists, PicksFollowTheEngineSeed) {
    const Ints list{1, 2, 3, 4, 5, 6, 7, 8, 9};
    // Reseeding inside the lambda gives every call the same starting state, so two calls must
    // agree on the 20 single picks and the four distinct ones.
    auto picks = [&] {
        Platform::Random::InitState(3);
        Ints out;
        for (int i = 0; i < 20; ++i)
            out.push_back(Random(list));
        WithItems(out, Random(list, 4));
        return out;
    };
    const Ints first = picks();
    EXPECT_EQ(picks(), first);
    // Replays the seed to show that a single pick uses exactly one Range(0, 9) draw as its index.
    // An extra draw inside Random would shift every later pick.
    Platform::Random::InitState(3);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(first[static_cast<size_t>(i)], list[static_cast<size_t>(Platform::Random::Range(0, 9))]);
}

TEST(Sequences, ShuffleIsAPermutation) {
    Ints in(50);
    for (int i = 0; i < 50; ++i)
        in[static_cast<size_t>(i)] = i;
    // One shuffle may by chance return the input order, so only one of the five rounds has to
    // differ.
    bool moved = false;
    for (int round = 0; round < 5; ++round) {
        Ints out = Shuffle(in);
        moved = moved || out != in;
        std::ranges::sort(out);
        EXPECT_EQ(out, in);
    }
    EXPECT_TRUE(moved);
    EXPECT_TRUE(Shuffle(Ints{}).empty());
}

TEST(Dictionaries, TextForms) {
    const std::vector<std::pair<std::string, double>> ordered{{"b", 2.5}, {"a", 1}};
    // Entries keep the container's order, b before a. Each value stands in square brackets, and
    // entries are separated by a newline without a comma.
    EXPECT_EQ(Jsonize(ordered), "{\"b\": [2.5]\n\"a\": [1]}");
    EXPECT_EQ(Print(ordered), "b: 2.5\na: 1");
    const std::map<std::string, bool> flags{{"on", true}};
    EXPECT_EQ(Jsonize(flags), "{\"on\": [True]}");
    EXPECT_EQ(Jsonize(std::map<std::string, int>{}), "{}");
    EXPECT_EQ(Print(std::map<std::string, int>{}), "");
}

TEST(Dictionaries, AddRange) {
    Ints target{1};
    AddRange(target, Ints{2, 3});
    EXPECT_EQ(target, (Ints{1, 2, 3}));
    std::map<std::string, int> map{{"a", 1}};
    const std::vector<std::pair<std::string, int>> more{{"b", 2}, {"a", 9}};
    // Pairs go in one at a time, so "b" is already stored when the duplicate "a" throws. The map
    // keeps that partial result, and "a" keeps its old value 1.
    EXPECT_THROW(AddRange(map, more), std::invalid_argument);
    EXPECT_EQ(map, (std::map<std::string, int>{{"a", 1}, {"b", 2}}));
    try {
        // The pointer form rejects null, and the message must name the argument at fault.
        AddRange(static_cast<Ints*>(nullptr), &target);
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("target"), std::string::npos);
    }
    try {
        AddRange(&target, static_cast<const Ints*>(nullptr));
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("source"), std::string::npos);
    }
}

TEST(Generic, Comparisons) {
    struct Case {
        int actual, lower, upper;
        bool excludeMax, expected;
    };
    // Both bounds count as inside by default, and excludeMax drops only the upper one: 5 in 1..5
    // turns false while 1 stays true. Reversed bounds such as 5..1 are not swapped and contain
    // nothing.
    const Case cases[] = {{5, 1, 5, false, true},
                          {5, 1, 5, true, false},
                          {1, 1, 5, true, true},
                          {0, 1, 5, false, false},
                          {3, 5, 1, false, false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsBetween(c.actual, c.lower, c.upper, c.excludeMax), c.expected) << c.actual;
    EXPECT_TRUE(IsBetween(std::string("b"), std::string("a"), std::string("c")));
    EXPECT_TRUE(Has(3, 1, 2, 3));
    EXPECT_FALSE(Has(4, 1, 2, 3));
    // An empty optional as the value sought is an error, not merely a value that is not found.
    EXPECT_THROW(Has(std::optional<int>(), 1), std::invalid_argument);
    EXPECT_EQ(InList(7), (Ints{7}));
    EXPECT_EQ(InArray(7), (std::array<int, 1>{7}));
}

} // namespace
