/*
 * Wraps a plain string list so that its owner hears of changes. Each mutator alters FList first
 * and then passes the kind of change and its index to Changed, which calls OnChange at once or,
 * inside an update, folds it into one pending record. The handler therefore sees the new items and
 * reads what happened from LastChange, LastIndex and PreviousCount.
 */
#include "Strings.h"

void TStrings::Changed(TStringsChange change, int index) {
    if (FUpdateCount > 0) {
        if (!FPending) {
            FLastChange = change;
            FLastIndex = index;
        } else if (change != FLastChange || change == TStringsChange::Deleted ||
                   (change == TStringsChange::Inserted && index < FLastIndex)) {
            // Appends after appends stay an insertion from the first; any other mix is a
            // replacement.
            FLastChange = TStringsChange::Replaced;
            FLastIndex = -1;
        }
        FPending = true;
        return;
    }
    FLastChange = change;
    FLastIndex = change == TStringsChange::Replaced || change == TStringsChange::Changed ? -1 : index;
    // FNotifiedCount is the count at the previous notification, so a batch is measured as a whole:
    // two Adds to 3 items in one update report Inserted, index 3, previous count 3, with 5 items
    // now.
    FPreviousCount = FNotifiedCount;
    FNotifiedCount = FList.Count();
    if (OnChange) OnChange();
}

void TStrings::EndUpdate() {
    // Only the outermost EndUpdate reports, and an unmatched one does nothing. The count is
    // already 0 here, so Changed notifies instead of recording again.
    if (FUpdateCount > 0 && --FUpdateCount == 0 && FPending) {
        FPending = false;
        Changed(FLastChange, FLastIndex);
    }
}

void TStrings::SetString(int index, const std::string& s) {
    // Storing an equal string notifies nobody.
    if (FList.Strings(index) == s) return;
    FList.SetString(index, s);
    Changed(TStringsChange::Changed);
}

int TStrings::Add(const std::string& s) {
    const int i = FList.Add(s);
    Changed(TStringsChange::Inserted, i);
    return i;
}

int TStrings::AddObject(const std::string& s, void* object) {
    const int i = FList.AddObject(s, object);
    Changed(TStringsChange::Inserted, i);
    return i;
}

void TStrings::Insert(int index, const std::string& s) {
    FList.Insert(index, s);
    Changed(TStringsChange::Inserted, index);
}

void TStrings::Delete(int index) {
    FList.Delete(index);
    Changed(TStringsChange::Deleted, index);
}

void TStrings::Clear() {
    if (FList.Count() == 0) return;
    FList.Clear();
    Changed(TStringsChange::Replaced);
}

void TStrings::Exchange(int a, int b) {
    FList.Exchange(a, b);
    Changed(TStringsChange::Changed);
}

void TStrings::Move(int from, int to) {
    if (from == to) {
        FList.Strings(from);  // range check
        return;
    }
    // A copy, because Delete destroys the stored string. The target index counts after the
    // removal: Move(0, 2) turns A, B, C into B, C, A.
    const std::string s = FList.Strings(from);
    void* object = FList.Objects(from);
    FList.Delete(from);
    FList.Insert(to, s);
    FList.SetObject(to, object);
    Changed(TStringsChange::Changed);
}

void TStrings::AddStrings(const TStringList& other) {
    const int first = FList.Count();
    if (other.Count() == 0) return;
    FList.AddStrings(other);
    Changed(TStringsChange::Inserted, first);
}

void TStrings::Assign(const TStringList& other) {
    FList.Assign(other);
    Changed(TStringsChange::Replaced);
}

void TStrings::SetValue(const std::string& name, const std::string& value) {
    const int count = FList.Count();
    // Looked up before the write, since a deleted name can no longer be found; the change in count
    // then tells which case occurred.
    const int at = FList.IndexOfName(name);
    FList.SetValue(name, value);
    if (FList.Count() > count)
        Changed(TStringsChange::Inserted, count);
    else if (FList.Count() < count)
        Changed(TStringsChange::Deleted, at);
    else
        Changed(TStringsChange::Changed);
}

void TStrings::SetText(const std::string& text) {
    FList.SetText(text);
    Changed(TStringsChange::Replaced);
}

void TStrings::SetCommaText(const std::string& text) {
    FList.SetCommaText(text);
    Changed(TStringsChange::Replaced);
}

void TStrings::LoadFromFile(const std::string& fileName) {
    // Loading into a temporary keeps the current items if reading throws.
    TStringList loaded;
    loaded.LoadFromFile(fileName);
    FList.Assign(loaded);
    Changed(TStringsChange::Replaced);
}
