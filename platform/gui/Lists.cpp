/*
 * Keeps raw pointers in a vector in list order; removing an entry drops only the pointer, never
 * the object behind it. Index arguments are checked before the vector is touched, so a bad index
 * throws and leaves the list unchanged.
 */
#include "Lists.h"

#include <algorithm>

void CheckListIndex(int index, int count) {
    if (index < 0 || index >= count) throw EListError(Format("List index out of bounds (%d)", index));
}

TList::~TList() { FItems.clear(); }

void* TList::Items(int index) const {
    CheckListIndex(index, Count());
    return FItems[static_cast<size_t>(index)];
}

void TList::SetItem(int index, void* item) {
    CheckListIndex(index, Count());
    FItems[static_cast<size_t>(index)] = item;
}

int TList::Add(void* item) {
    FItems.push_back(item);
    return Count() - 1;
}

void TList::Insert(int index, void* item) {
    // Index Count is allowed here and appends, so the stricter CheckListIndex does not fit.
    if (index < 0 || index > Count()) throw EListError(Format("List index out of bounds (%d)", index));
    FItems.insert(FItems.begin() + index, item);
}

void TList::Delete(int index) {
    CheckListIndex(index, Count());
    FItems.erase(FItems.begin() + index);
}

int TList::Remove(void* item) {
    const int i = IndexOf(item);
    if (i >= 0) Delete(i);
    return i;
}

void* TList::Extract(void* item) { return Remove(item) >= 0 ? item : nullptr; }

int TList::IndexOf(const void* item) const {
    const auto it = std::find(FItems.begin(), FItems.end(), item);
    return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

void TList::Exchange(int a, int b) {
    CheckListIndex(a, Count());
    CheckListIndex(b, Count());
    std::swap(FItems[static_cast<size_t>(a)], FItems[static_cast<size_t>(b)]);
}

void TList::Move(int from, int to) {
    CheckListIndex(from, Count());
    CheckListIndex(to, Count());
    void* item = FItems[static_cast<size_t>(from)];
    // The target counts positions after the removal: Move(0, 2) on A, B, C leaves B, C and then
    // inserts at the end, giving B, C, A.
    FItems.erase(FItems.begin() + from);
    FItems.insert(FItems.begin() + to, item);
}

void TList::Clear() { FItems.clear(); }

// Kept pointers shift forward in their order before the leftover tail is erased.
void TList::Pack() { FItems.erase(std::remove(FItems.begin(), FItems.end(), nullptr), FItems.end()); }
