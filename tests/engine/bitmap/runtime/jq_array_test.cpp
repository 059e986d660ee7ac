/*
 * Checks the growable array and the string type by comparing exact capacities, counts and contents
 * after an operation. Capacities are part of what is tested, so a changed growth formula fails
 * here even when the contents stay right. Several tests build their input with make, which adds
 * one element at a time, and read it back through items, which copies the array into a vector that
 * gtest can compare.
 */
#include "engine/bitmap/runtime/jq_array.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/bitmap/runtime/jq_string.h"

namespace {

using JQ::Array;

template <typename T>
std::vector<T> items(const Array<T>& a) {
    return std::vector<T>(a.begin(), a.end());
}

Array<int32_t> make(std::initializer_list<int32_t> v) {
    Array<int32_t> a;
    for (int32_t x : v) a.add(x);
    return a;
}

TEST(JQArray, ConstructionAndGrowth) {
    // A negative growth step is replaced by 16, and a capacity of 0 allocates no block until the
    // first add.
    Array<int32_t> a(0, -5);
    EXPECT_EQ(a.growBy, 16);
    EXPECT_EQ(a.data, nullptr);
    EXPECT_EQ(a.add(7), 0);
    EXPECT_EQ(a.capacity, 17);  // count + growBy + 1
    for (int i = 1; i < 17; ++i) a.add(i);
    EXPECT_EQ(a.capacity, 17);
    // The 18th element finds 17 slots in use and forces the second growth.
    a.add(99);
    EXPECT_EQ(a.capacity, 17 + 16 + 1);

    Array<int32_t> b(5);
    EXPECT_EQ(b.capacity, 5);
    EXPECT_EQ(b.growBy, 16);
    EXPECT_NE(b.data, nullptr);
    // A step of 0 is kept, unlike a negative one, so the block grows to 0 + 0 + 1 = 1.
    Array<int32_t> c(0, 0);
    c.add(1);
    EXPECT_EQ(c.capacity, 1);
}

TEST(JQArray, ReserveLeavesCountToTheCaller) {
    Array<int32_t> a(12);
    for (int i = 0; i < 10; ++i) a.add(i);
    // Ten used plus three wanted exceed the 12 slots, so the block grows from the count, not from
    // the old capacity. The result is the index at which the caller may start writing.
    EXPECT_EQ(a.reserve(3), 10);
    EXPECT_EQ(a.count, 10);
    EXPECT_EQ(a.capacity, 10 + 3 + 16);
    EXPECT_EQ(a.reserve(2), 10);  // fits: unchanged
    EXPECT_EQ(a.capacity, 29);
}

TEST(JQArray, AppendAll) {
    Array<int32_t> a = make({1, 2});
    Array<int32_t> empty;
    const int32_t cap = a.capacity;
    EXPECT_EQ(a.appendAll(empty), 0);
    EXPECT_EQ(a.capacity, cap);
    EXPECT_EQ(a.appendAll(make({3, 4, 5})), 5);
    EXPECT_EQ(items(a), (std::vector<int32_t>{1, 2, 3, 4, 5}));
    // Appending sizes the block to the exact sum, without the growth step that add and reserve
    // include.
    EXPECT_EQ(a.capacity, a.count);
    EXPECT_EQ(a.appendAll(a), 10);  // itself
    EXPECT_EQ(items(a), (std::vector<int32_t>{1, 2, 3, 4, 5, 1, 2, 3, 4, 5}));
}

TEST(JQArray, AddUnique) {
    Array<int32_t> a = make({1, 2, 3, 4});
    EXPECT_EQ(a.addUnique(3, false), -1);
    EXPECT_EQ(items(a), (std::vector<int32_t>{1, 2, 3, 4}));
    // With true the call works as a toggle: a value already present is removed, an absent one is
    // appended and its index returned.
    EXPECT_EQ(a.addUnique(2, true), -1);
    EXPECT_EQ(items(a), (std::vector<int32_t>{1, 3, 4}));
    EXPECT_EQ(a.addUnique(9, true), 3);
    EXPECT_EQ(items(a), (std::vector<int32_t>{1, 3, 4, 9}));
}

struct RemoveCase {
    int32_t index, n;
    std::vector<int32_t> expected;
};

TEST(JQArray, RemoveRange) {
    // A negative n removes up to the end, an n that is too large is cut at the end, and an index
    // past the end removes nothing.
    const std::vector<RemoveCase> cases = {
        {1, 2, {1, 4, 5, 6}},
        {4, 5, {1, 2, 3, 4}},
        {2, -1, {1, 2}},
        {0, 6, {}},
        {5, 1, {1, 2, 3, 4, 5}},
        {0, 0, {1, 2, 3, 4, 5, 6}},
        {9, -1, {1, 2, 3, 4, 5, 6}},
    };
    for (const auto& c : cases) {
        Array<int32_t> a = make({1, 2, 3, 4, 5, 6});
        a.removeRange(c.index, c.n);
        EXPECT_EQ(items(a), c.expected) << c.index << "," << c.n;
    }
}

TEST(JQArray, CopyAndAssignment) {
    Array<int32_t> src(40, 7);
    src.add(1);
    src.add(2);
    Array<int32_t> copy(src);
    // A copy is trimmed to the 2 elements in use, not the 40 slots of the source, but it takes
    // over the growth step.
    EXPECT_EQ(copy.capacity, 2);
    EXPECT_EQ(copy.growBy, 7);
    EXPECT_EQ(items(copy), (std::vector<int32_t>{1, 2}));

    Array<int32_t> target = make({5, 6, 7});
    const int32_t* oldBlock = target.data;
    Array<int32_t> empty(0, 3);
    target = empty;
    EXPECT_EQ(target.count, 0);
    EXPECT_EQ(target.data, oldBlock);  // block kept
    EXPECT_EQ(target.growBy, 3);
    target = src;
    EXPECT_EQ(target.capacity, 2);
    EXPECT_EQ(items(target), (std::vector<int32_t>{1, 2}));
    const auto& same = target;
    target = same;  // self (through a reference so that compilers do not warn): unchanged
    EXPECT_EQ(items(target), (std::vector<int32_t>{1, 2}));
}

TEST(JQArray, ElementsWithOwnedResources) {
    Array<JQ::String> a;
    for (int i = 0; i < 40; ++i) a.add(JQ::String(std::to_string(i).c_str()));
    a.add(a[3]);  // from inside the array while it grows
    EXPECT_STREQ(a[40].text, "3");
    // The 41 strings lose "1" and "2", which leaves 39, with the appended "3" now in slot 38.
    a.removeRange(1, 2);
    EXPECT_STREQ(a[1].text, "3");
    Array<JQ::String> b(a);
    b = a;
    EXPECT_EQ(b.count, 39);
    EXPECT_STREQ(b[38].text, "3");
    b.clear();
    EXPECT_EQ(b.count, 0);
}

TEST(JQArray, Cursor) {
    Array<int32_t> a = make({10, 11, 12, 13, 14});
    // The cursor starts at 1 and steps by 2; next hands out the current element and then advances,
    // so two calls leave the index at 5, past the end.
    JQ::ArrayIterator<int32_t> c{&a, 1, 2};
    EXPECT_EQ(*c.next(), 11);
    EXPECT_EQ(*c.next(), 13);
    EXPECT_EQ(c.index, 5);
}

TEST(JQString, Basics) {
    JQ::String empty(nullptr);
    EXPECT_EQ(empty.text, nullptr);
    EXPECT_EQ(empty.length, 0);
    EXPECT_EQ(empty.capacity, 0);
    JQ::String s("abc");
    // The length counts the terminating zero, so "abc" gives 4 and "hello" gives 6, while a null
    // text gives 0 and holds no block.
    EXPECT_EQ(s.length, 4);
    EXPECT_EQ(s.capacity, 4);
    EXPECT_STREQ(s.text, "abc");
    JQ::String t(s);
    EXPECT_NE(t.text, s.text);
    EXPECT_EQ(t.set("hello"), 6);
    EXPECT_EQ(t.set(nullptr), 0);
    EXPECT_EQ(t.text, nullptr);
    EXPECT_EQ(t.capacity, 0);
    // The source lies inside the block being replaced, so its characters must be read before that
    // block is given up or overwritten.
    s.set(s.text + 1);  // from its own text
    EXPECT_STREQ(s.text, "bc");
    t = s;
    EXPECT_TRUE(t == s);
}

}  // namespace
