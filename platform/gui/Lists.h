// TList: the library's list of pointers (derived lists override Clear), and EListError, the error
// of every indexed list of the layer ("List index out of bounds (n)").
#pragma once

#include <string>
#include <vector>

#include "SysUtils.h"

class EListError : public Exception {
public:
    using Exception::Exception;
};

// Throws EListError for an index outside 0..count-1.
void CheckListIndex(int index, int count);

class TList {
public:
    TList() = default;
    // Calls Clear (a derived list's own Clear runs only when its destructor calls it).
    virtual ~TList();
    TList(const TList&) = delete;
    TList& operator=(const TList&) = delete;

    int Count() const { return static_cast<int>(FItems.size()); }
    // Reads and writes throw EListError outside 0..Count-1.
    void* Items(int index) const;
    void* operator[](int index) const { return Items(index); }
    void SetItem(int index, void* item);
    int Add(void* item);
    void Insert(int index, void* item);
    void Delete(int index);
    // Removes the first occurrence; returns its former index or -1.
    int Remove(void* item);
    void* Extract(void* item);
    int IndexOf(const void* item) const;
    void Exchange(int a, int b);
    void Move(int from, int to);
    void* First() const { return Items(0); }
    void* Last() const { return Items(Count() - 1); }
    virtual void Clear();
    // Removes every nullptr entry.
    void Pack();

private:
    std::vector<void*> FItems;
};
