// TStrings: the string list a control shows (items of list and combo boxes, lines of a memo,
// sub-items of a list row). It has the interface of TStringList and tells its control about every
// change, so that the control can keep its state (an item index) and its renderer in step.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "Classes.h"

// What the last change of a TStrings did: the items were replaced as a whole (Clear, Assign,
// Text, CommaText, loading, or several changes inside one BeginUpdate/EndUpdate), items were
// inserted from an index on (Add, Insert, AddStrings), one was deleted, or items changed in
// place (a string or object set, items exchanged or moved).
enum class TStringsChange : uint8_t { Replaced, Inserted, Deleted, Changed };

class TStrings {
public:
    TStrings() = default;
    explicit TStrings(std::function<void()> onChange) : OnChange(std::move(onChange)) {}
    TStrings(const TStrings&) = delete;
    TStrings& operator=(const TStrings&) = delete;

    int Count() const { return FList.Count(); }
    // Reads and writes throw EStringListError outside 0..Count-1.
    const std::string& Strings(int index) const { return FList.Strings(index); }
    const std::string& operator[](int index) const { return FList.Strings(index); }
    void SetString(int index, const std::string& s);
    void* Objects(int index) const { return FList.Objects(index); }
    void SetObject(int index, void* object) { FList.SetObject(index, object); }
    int IndexOfObject(const void* object) const { return FList.IndexOfObject(object); }

    int Add(const std::string& s);
    int AddObject(const std::string& s, void* object);
    void Insert(int index, const std::string& s);
    void Delete(int index);
    void Clear();
    void Exchange(int a, int b);
    void Move(int from, int to);
    void AddStrings(const TStringList& other);
    void AddStrings(const TStrings& other) { AddStrings(other.FList); }
    void Assign(const TStringList& other);
    void Assign(const TStrings& other) { Assign(other.FList); }

    int IndexOf(const std::string& s) const { return FList.IndexOf(s); }  // ignores case
    int IndexOfName(const std::string& name) const { return FList.IndexOfName(name); }
    std::string Names(int index) const { return FList.Names(index); }
    std::string ValueFromIndex(int index) const { return FList.ValueFromIndex(index); }
    std::string Values(const std::string& name) const { return FList.Values(name); }
    void SetValue(const std::string& name, const std::string& value);

    std::string Text() const { return FList.Text(); }
    void SetText(const std::string& text);
    std::string CommaText() const { return FList.CommaText(); }
    void SetCommaText(const std::string& text);
    void LoadFromFile(const std::string& fileName);
    void SaveToFile(const std::string& fileName) const { FList.SaveToFile(fileName); }

    // Changes between BeginUpdate and the matching EndUpdate are reported once, at the end.
    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();

    // The plain list, for code that works on a TStringList.
    const TStringList& List() const { return FList; }

    // Called after every change (the owning control installs it); LastChange and LastIndex say
    // what the change was (the index: the first inserted item, the deleted item, -1 otherwise).
    std::function<void()> OnChange;
    TStringsChange LastChange() const { return FLastChange; }
    int LastIndex() const { return FLastIndex; }
    // The number of items before the last change.
    int PreviousCount() const { return FPreviousCount; }

private:
    void Changed(TStringsChange change, int index = -1);
    TStringList FList;
    int FUpdateCount = 0;
    bool FPending = false;
    TStringsChange FLastChange = TStringsChange::Replaced;
    int FLastIndex = -1;
    int FPreviousCount = 0;
    int FNotifiedCount = 0;
};
