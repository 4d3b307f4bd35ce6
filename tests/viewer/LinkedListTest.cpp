/*
 * Tests the counted block allocator and a linked list of opaque element pointers: creating the
 * list, pushing at either end, walking it with an iterator, removing elements and destroying the
 * list. A fixture records g_nLiveBlocks in SetUp and checks it again in TearDown, so any block a
 * test leaves behind fails that test. Elements are small integers turned into pointers by Tag and
 * are not read, except in the threaded test. RecordFree is given as the free callback so the tests
 * can see which elements the list released, and in what order.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "viewer/CountedAlloc.h"
#include "viewer/LinkedList.h"

namespace {

// RecordFree fills this, and SetUp and each push case clear it, so its order is the order in which
// the list freed elements.
std::vector<void*> g_freed;
void RecordFree(void* element) { g_freed.push_back(element); }

// Collects whatever ListFirst and ListNext yield until one returns null, so a null element ends
// the walk early; the null-push case relies on that.
std::vector<intptr_t> Walk(LinkedList* list) {
    std::vector<intptr_t> out;
    ListIterator it;
    for (void* e = ListFirst(list, &it); e; e = ListNext(&it)) out.push_back(reinterpret_cast<intptr_t>(e));
    return out;
}

void* Tag(intptr_t v) { return reinterpret_cast<void*>(v); }

class LinkedListTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_freed.clear();
        m_before = g_nLiveBlocks.load();
    }
    void TearDown() override { EXPECT_EQ(g_nLiveBlocks.load(), m_before); }
    int m_before = 0;
};

// The allocator returns zeroed memory and raises the live count by one, and CountedFree returns
// null and lowers it. A negative size and a null free are both expected to leave the count
// unchanged.
TEST_F(LinkedListTest, CountedAllocZeroFillsAndCounts) {
    const int before = g_nLiveBlocks.load();
    auto* block = static_cast<unsigned char*>(CountedAlloc(64));
    ASSERT_NE(block, nullptr);
    for (int i = 0; i < 64; ++i) ASSERT_EQ(block[i], 0);
    EXPECT_EQ(g_nLiveBlocks.load(), before + 1);
    EXPECT_EQ(CountedFree(block), nullptr);
    EXPECT_EQ(g_nLiveBlocks.load(), before);
    EXPECT_EQ(CountedAlloc(-1), nullptr);
    EXPECT_EQ(CountedFree(nullptr), nullptr);
    EXPECT_EQ(g_nLiveBlocks.load(), before);
}

TEST_F(LinkedListTest, EmptyListWalksNothing) {
    LinkedList* list = ListCreate(nullptr);
    ASSERT_NE(list, nullptr);
    // A null free callback makes the list fall back to FreeBlock.
    EXPECT_EQ(list->pfnFree, &FreeBlock);
    ListIterator it;
    EXPECT_EQ(ListFirst(list, &it), nullptr);
    // On an empty list the iterator stays on the head node, which ListRemove refuses as a
    // sentinel, and ListNext from there yields null.
    EXPECT_EQ(it.pCur, list->pHead);
    EXPECT_EQ(ListNext(&it), nullptr);
    EXPECT_EQ(ListDestroy(list), nullptr);
}

TEST_F(LinkedListTest, PushesKeepTheirOrderAndNullHidesTheRest) {
    struct Case {
        int (*push)(LinkedList*, void*, char);
        std::vector<intptr_t> walk;
    };
    // PushBack keeps the insertion order 1,2,3, and PushFront reverses it to 3,2,1; each case
    // checks the walk, the count and the order of freeing against that expected walk.
    const Case cases[] = {{ListPushBack, {1, 2, 3}}, {ListPushFront, {3, 2, 1}}};
    for (const Case& c : cases) {
        LinkedList* list = ListCreate(RecordFree);
        for (intptr_t v : {1, 2, 3}) ASSERT_EQ(c.push(list, Tag(v), 1), 0);
        EXPECT_EQ(Walk(list), c.walk);
        EXPECT_EQ(list->nCount.load(), 3);
        ListIterator it;
        ListFirst(list, &it);
        // Runs the iterator to its end; a further ListNext must still give null rather than wrap
        // around to the head.
        while (ListNext(&it)) {
        }
        EXPECT_EQ(ListNext(&it), nullptr) << "stays at the end";
        ListDestroy(list);
        ASSERT_EQ(g_freed.size(), 3u);
        // Destroy hands elements to the callback from front to back, so the freed order equals the
        // case's walk order.
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(reinterpret_cast<intptr_t>(g_freed[i]), c.walk[i]) << "front to back";
        g_freed.clear();
    }
    LinkedList* list = ListCreate(RecordFree);
    ListPushBack(list, Tag(1), 0);
    // The null element still counts toward nCount (3), but the walk stops after element 1 because
    // Walk ends at the first null.
    ListPushBack(list, nullptr, 0);
    ListPushBack(list, Tag(3), 0);
    EXPECT_EQ(Walk(list), (std::vector<intptr_t>{1}));
    EXPECT_EQ(list->nCount.load(), 3);
    ListDestroy(list);
}

TEST_F(LinkedListTest, RemoveFreesOrHandsBackAndRefusesSentinels) {
    LinkedList* list = ListCreate(RecordFree);
    for (intptr_t v : {1, 2, 3}) ListPushBack(list, Tag(v), 1);
    ListIterator it;
    ListFirst(list, &it);
    // kListTakeElement unlinks the node and returns the element without calling the free callback.
    // kListFreeElement frees the element through the callback and returns the list.
    EXPECT_EQ(ListRemove(list, it.pCur, kListTakeElement), Tag(1));
    EXPECT_TRUE(g_freed.empty());
    ListFirst(list, &it);
    EXPECT_EQ(ListRemove(list, it.pCur, kListFreeElement), list);
    EXPECT_EQ(g_freed, (std::vector<void*>{Tag(2)}));
    // A null list, a null node, and the head and tail sentinels are each refused with null, which
    // leaves element 3 as the only one in the list.
    EXPECT_EQ(ListRemove(nullptr, it.pCur, 1), nullptr);
    EXPECT_EQ(ListRemove(list, nullptr, 1), nullptr);
    EXPECT_EQ(ListRemove(list, list->pHead, 1), nullptr);
    EXPECT_EQ(ListRemove(list, list->pTail, 1), nullptr);
    EXPECT_EQ(Walk(list), (std::vector<intptr_t>{3}));
    EXPECT_EQ(list->nCount.load(), 1);
    ListDestroy(list);
}

TEST_F(LinkedListTest, DestroyReleasesItsOwnSixBlocksForThreeElements) {
    LinkedList* list = ListCreate(RecordFree);
    for (intptr_t v : {1, 2, 3}) ListPushBack(list, Tag(v), 1);
    const int before = g_nLiveBlocks.load();
    ListDestroy(list);
    // The drop of six counts only the list's own blocks, because the elements are tags and
    // RecordFree releases nothing.
    EXPECT_EQ(before - g_nLiveBlocks.load(), 6);
}

// One appender and several walkers at once: every walk sees a prefix of the
// appended elements, in order, each element complete.
TEST_F(LinkedListTest, WalkersSeeAPrefixWhileOneThreadAppends) {
    // With the default FreeBlock, ListDestroy frees the 2000 CountedAlloc'd values, which keeps
    // the fixture's block count balanced. Each walker expects element k to hold k, so an element
    // seen out of order or before its value is written counts as a bad walk.
    LinkedList* list = ListCreate(nullptr);
    constexpr int kElements = 2000;
    std::atomic<bool> done{false};
    std::atomic<int> badWalks{0};
    std::vector<std::thread> walkers;
    for (int w = 0; w < 3; ++w)
        walkers.emplace_back([&] {
            while (!done.load()) {
                int expected = 1;
                ListIterator it;
                for (void* e = ListFirst(list, &it); e; e = ListNext(&it))
                    if (*static_cast<int*>(e) != expected++) badWalks++;
            }
        });
    for (int i = 1; i <= kElements; ++i) {
        auto* value = static_cast<int*>(CountedAlloc(sizeof(int)));
        *value = i;
        ListPushBack(list, value, 1);
    }
    // The walkers are joined before any check, so no walker is still reading the list when
    // ListDestroy runs.
    done = true;
    for (auto& t : walkers) t.join();
    EXPECT_EQ(badWalks.load(), 0);
    EXPECT_EQ(list->nCount.load(), kElements);
    ListDestroy(list);
}

}  // namespace
