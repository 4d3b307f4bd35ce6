#pragma once
// A document directory's components in their order. The library hands out
// a copy of its whole list each time, so a copy of the document lists them a
// fixed number of times, never once per component: a bundle of thousands of
// pages would otherwise spend its time copying the list.

#include <DjVmDir.h>

DJVU::GPList<DJVU::DjVmDir::File> ComponentsInOrder(const DJVU::DjVmDir& dir);

// How many times this process has listed a directory's components.
unsigned long ComponentListingsMade();
