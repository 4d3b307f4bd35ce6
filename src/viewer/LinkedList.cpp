/*
 * Implements the list declared in LinkedList.h around two sentinel nodes owned by each list, so
 * inserting and unlinking never meet a null neighbour. An insertion links its new node fully
 * before making it reachable from its predecessor. Walks end at the tail because the sentinels
 * carry no element.
 */
#include "viewer/LinkedList.h"

namespace {

// Nodes are zero-filled counted blocks; the atomics in them start as null.
ListNode* NewNode() { return static_cast<ListNode*>(CountedAlloc(sizeof(ListNode))); }

bool IsSentinel(const LinkedList* list, const ListNode* node) { return node == list->pHead || node == list->pTail; }

}  // namespace

// Both sentinels are made before anything is linked, and a failed allocation releases what was
// made and yields null. The head's back link and the tail's forward link point at themselves.
LinkedList* ListCreate(ListFreeFn freeFn) {
    auto* list = static_cast<LinkedList*>(CountedAlloc(sizeof(LinkedList)));
    if (!list) return nullptr;
    list->pHead = NewNode();
    list->pTail = list->pHead ? NewNode() : nullptr;
    if (!list->pTail) {
        CountedFree(list->pHead);
        CountedFree(list);
        return nullptr;
    }
    list->pHead->pPrev.store(list->pHead);
    list->pHead->pNext.store(list->pTail);
    list->pTail->pPrev.store(list->pHead);
    list->pTail->pNext.store(list->pTail);
    list->pfnFree = freeFn ? freeFn : FreeBlock;
    list->nCount.store(0);
    return list;
}

// Removes every element in free mode, then releases the sentinels and the list; the null result
// lets a caller clear its pointer in the same statement.
LinkedList* ListDestroy(LinkedList* list) {
    if (!list) return nullptr;
    while (list->pHead->pNext.load() != list->pTail) ListRemove(list, list->pHead->pNext.load(), kListFreeElement);
    CountedFree(list->pHead);
    CountedFree(list->pTail);
    CountedFree(list);
    return nullptr;
}

int ListPushFront(LinkedList* list, void* element, char owned) {
    return ListInsertBefore(list, list->pHead->pNext.load(std::memory_order_acquire), element, owned);
}

int ListPushBack(LinkedList* list, void* element, char owned) {
    return ListInsertBefore(list, list->pTail, element, owned);
}

int ListInsertBefore(LinkedList* list, ListNode* node, void* element, char owned) {
    // Nothing may go before the head; pushing to the front inserts before the head's successor,
    // which is the tail when the list is empty.
    if (!list || !node || node == list->pHead) return -1;
    ListNode* fresh = NewNode();
    if (!fresh) {
        // When no node can be had, an element passed with `owned` 1 is freed here, so after a -1
        // the caller must not use it.
        if (owned == 1) list->pfnFree(element);
        return -1;
    }
    ListNode* before = node->pPrev.load(std::memory_order_acquire);
    // The element is set before the node is reachable, so a walker that
    // sees the node sees its element; its forward link is written last.
    fresh->pData.store(element, std::memory_order_relaxed);
    fresh->pPrev.store(before, std::memory_order_relaxed);
    fresh->pNext.store(node, std::memory_order_relaxed);
    before->pNext.store(fresh, std::memory_order_release);
    node->pPrev.store(fresh, std::memory_order_release);
    list->nCount.fetch_add(1);
    return 0;
}

void* ListRemove(LinkedList* list, ListNode* node, char mode) {
    if (!list || !node || IsSentinel(list, node)) return nullptr;
    ListNode* before = node->pPrev.load(std::memory_order_acquire);
    ListNode* after = node->pNext.load(std::memory_order_acquire);
    before->pNext.store(after, std::memory_order_release);
    after->pPrev.store(before, std::memory_order_release);
    void* element = node->pData.load(std::memory_order_relaxed);
    CountedFree(node);
    list->nCount.fetch_sub(1);
    // In free mode the result is the list itself rather than null, since the element is already
    // gone.
    if (mode == kListFreeElement) {
        list->pfnFree(element);
        return list;
    }
    return element;
}

void* ListFirst(LinkedList* list, ListIterator* it) {
    if (!list) return nullptr;
    it->pList = list;
    it->pCur = list->pHead;
    return ListNext(it);
}

void* ListNext(ListIterator* it) {
    // The tail's element is null, so a walk ends there and the iterator stays on the last element.
    if (!it->pCur) return nullptr;
    ListNode* next = it->pCur->pNext.load(std::memory_order_acquire);
    if (!next) return nullptr;
    void* element = next->pData.load(std::memory_order_relaxed);
    if (!element) return nullptr;
    it->pCur = next;
    return element;
}
