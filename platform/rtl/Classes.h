// TStringList: an ordered list of byte strings, each with an optional object pointer.
#pragma once

#include <string>
#include <vector>

class TStringList {
public:
    TStringList() = default;
    virtual ~TStringList() = default;
    TStringList(const TStringList&) = default;
    TStringList& operator=(const TStringList&) = default;

    int Count() const { return static_cast<int>(Items.size()); }
    // Reads and writes throw EStringListError ("List index out of bounds (n)") outside 0..Count-1.
    const std::string& Strings(int index) const;
    void SetString(int index, const std::string& s);
    const std::string& operator[](int index) const { return Strings(index); }
    void* Objects(int index) const;
    void SetObject(int index, void* object);

    int Add(const std::string& s);
    int AddObject(const std::string& s, void* object);
    void Insert(int index, const std::string& s);
    void Delete(int index);
    void Clear();
    void Exchange(int a, int b);
    void AddStrings(const TStringList& other);
    void Assign(const TStringList& other);

    int IndexOf(const std::string& s) const;         // ignores case
    int IndexOfObject(const void* object) const;     // the first item holding object, or -1
    int IndexOfName(const std::string& name) const;  // the name part before "=", ignoring case
    std::string Names(int index) const;
    std::string ValueFromIndex(int index) const;
    std::string Values(const std::string& name) const;
    void SetValue(const std::string& name, const std::string& value);  // "" removes the line

    bool Sorted = false;  // when set, Add keeps the list in case-insensitive order
    void Sort();

    // Every line followed by CR LF; setting splits at CR LF, LF or CR.
    std::string Text() const;
    void SetText(const std::string& text);
    // Items separated by commas; items with blanks, commas or quotes are quoted.
    std::string CommaText() const;
    // Splits at commas and at blanks (and control characters); double quotes group, "" inside is one quote.
    void SetCommaText(const std::string& text);

    // Reads the file's bytes up to the first zero byte and splits them as SetText does; throws
    // EInOutError when the file cannot be opened.
    void LoadFromFile(const std::string& fileName);
    // Writes Text(); throws EInOutError when the file cannot be written.
    void SaveToFile(const std::string& fileName) const;

private:
    struct Item {
        std::string Text;
        void* Object = nullptr;
    };
    void CheckIndex(int index) const;
    std::vector<Item> Items;
};
