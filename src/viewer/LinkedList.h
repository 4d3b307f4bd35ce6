#pragma once
// Doubly linked list of untyped elements between a head and a tail sentinel.
// One thread may append while others walk: links are published with release
// stores and read with acquire loads, in the order that keeps a walk valid.
// Removal during a walk, or two insertions at once, need the owner's lock.

#include <atomic>

#include "viewer/CountedAlloc.h"

struct ListNode {
    std::atomic<void*> pData;
    std::atomic<ListNode*> pNext;
    std::atomic<ListNode*> pPrev;
};

using ListFreeFn = void (*)(void*);

struct LinkedList {
    std::atomic<int> nCount;
    ListNode* pHead;
    ListNode* pTail;
    ListFreeFn pfnFree;
};

struct ListIterator {
    LinkedList* pList;
    ListNode* pCur;
};

// Removal modes: the list frees the element, or hands it back.
constexpr char kListFreeElement = 1;
constexpr char kListTakeElement = 2;

LinkedList* ListCreate(ListFreeFn freeFn);
LinkedList* ListDestroy(LinkedList* list);
int ListPushFront(LinkedList* list, void* element, char owned);
int ListPushBack(LinkedList* list, void* element, char owned);
int ListInsertBefore(LinkedList* list, ListNode* node, void* element, char owned);
void* ListRemove(LinkedList* list, ListNode* node, char mode);
void* ListFirst(LinkedList* list, ListIterator* it);
void* ListNext(ListIterator* it);
