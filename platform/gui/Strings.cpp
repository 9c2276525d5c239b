#include "Strings.h"

void TStrings::Changed() {
    if (FUpdateCount > 0) {
        FPending = true;
        return;
    }
    if (OnChange) OnChange();
}

void TStrings::EndUpdate() {
    if (FUpdateCount > 0 && --FUpdateCount == 0 && FPending) {
        FPending = false;
        Changed();
    }
}

void TStrings::SetString(int index, const std::string& s) {
    if (FList.Strings(index) == s) return;
    FList.SetString(index, s);
    Changed();
}

int TStrings::Add(const std::string& s) {
    const int i = FList.Add(s);
    Changed();
    return i;
}

int TStrings::AddObject(const std::string& s, void* object) {
    const int i = FList.AddObject(s, object);
    Changed();
    return i;
}

void TStrings::Insert(int index, const std::string& s) {
    FList.Insert(index, s);
    Changed();
}

void TStrings::Delete(int index) {
    FList.Delete(index);
    Changed();
}

void TStrings::Clear() {
    if (FList.Count() == 0) return;
    FList.Clear();
    Changed();
}

void TStrings::Exchange(int a, int b) {
    FList.Exchange(a, b);
    Changed();
}

void TStrings::Move(int from, int to) {
    if (from == to) {
        FList.Strings(from);  // range check
        return;
    }
    const std::string s = FList.Strings(from);
    void* object = FList.Objects(from);
    FList.Delete(from);
    FList.Insert(to, s);
    FList.SetObject(to, object);
    Changed();
}

void TStrings::AddStrings(const TStringList& other) {
    FList.AddStrings(other);
    Changed();
}

void TStrings::Assign(const TStringList& other) {
    FList.Assign(other);
    Changed();
}

void TStrings::SetValue(const std::string& name, const std::string& value) {
    FList.SetValue(name, value);
    Changed();
}

void TStrings::SetText(const std::string& text) {
    FList.SetText(text);
    Changed();
}

void TStrings::SetCommaText(const std::string& text) {
    FList.SetCommaText(text);
    Changed();
}

void TStrings::LoadFromFile(const std::string& fileName) {
    TStringList loaded;
    loaded.LoadFromFile(fileName);
    FList.Assign(loaded);
    Changed();
}
