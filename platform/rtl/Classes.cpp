/*
 * Keeps an ordered list of texts, each with an untyped object pointer, and reads and writes it as
 * name=value pairs, as lines and as comma-separated text. Lookups are linear and return the first
 * match by SameText. Sorted affects only the methods that add through AddObject; the others put
 * items where they are told. Removing an item drops its object pointer without freeing what it
 * points to. Reading from text replaces all items and leaves their objects null.
 */
#include "Classes.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "SysUtils.h"

// Runs before the casts to size_t, where a negative index would turn into a huge one.
void TStringList::CheckIndex(int index) const {
    if (index < 0 || index >= Count()) {
        throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
    }
}

// The reference points into the list and holds only until items are added, moved or removed.
const std::string& TStringList::Strings(int index) const {
    CheckIndex(index);
    return Items[static_cast<size_t>(index)].Text;
}

void TStringList::SetString(int index, const std::string& s) {
    CheckIndex(index);
    Items[static_cast<size_t>(index)].Text = s;
}

void* TStringList::Objects(int index) const {
    CheckIndex(index);
    return Items[static_cast<size_t>(index)].Object;
}

void TStringList::SetObject(int index, void* object) {
    CheckIndex(index);
    Items[static_cast<size_t>(index)].Object = object;
}

int TStringList::Add(const std::string& s) { return AddObject(s, nullptr); }

int TStringList::AddObject(const std::string& s, void* object) {
    if (Sorted) {
        // The binary search relies on the items already being in CompareText order. Equal texts
        // are kept, the new one after the old: adding "b" to a, b, c returns 2.
        const auto at = std::upper_bound(Items.begin(), Items.end(), s, [](const std::string& v, const Item& it) {
            return CompareText(v, it.Text) < 0;
        });
        const auto index = at - Items.begin();
        Items.insert(at, Item{s, object});
        return static_cast<int>(index);
    }
    Items.push_back(Item{s, object});
    return Count() - 1;
}

void TStringList::Insert(int index, const std::string& s) {
    // Unlike CheckIndex this allows index == Count(), which appends.
    if (index < 0 || index > Count()) {
        throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
    }
    Items.insert(Items.begin() + index, Item{s, nullptr});
}

void TStringList::Delete(int index) {
    CheckIndex(index);
    Items.erase(Items.begin() + index);
}

void TStringList::Clear() { Items.clear(); }

void TStringList::Exchange(int a, int b) {
    CheckIndex(a);
    CheckIndex(b);
    std::swap(Items[static_cast<size_t>(a)], Items[static_cast<size_t>(b)]);
}

void TStringList::AddStrings(const TStringList& other) {
    // Loops over a copy, since adding a list to itself would otherwise grow the vector being
    // walked.
    for (const Item& it : std::vector<Item>(other.Items)) AddObject(it.Text, it.Object);
}

void TStringList::Assign(const TStringList& other) {
    if (&other == this) return;
    // Takes the other list's order as it is; the Sorted setting is not copied.
    Items = other.Items;
}

int TStringList::IndexOf(const std::string& s) const {
    for (size_t i = 0; i < Items.size(); ++i) {
        if (SameText(Items[i].Text, s)) return static_cast<int>(i);
    }
    return -1;
}

int TStringList::IndexOfObject(const void* object) const {
    for (size_t i = 0; i < Items.size(); ++i) {
        if (Items[i].Object == object) return static_cast<int>(i);
    }
    return -1;
}

std::string TStringList::Names(int index) const {
    const std::string& s = Strings(index);
    // Only the first '=' divides: "a=b=c" has the name "a" and the value "b=c".
    const size_t eq = s.find('=');
    return eq == std::string::npos ? std::string() : s.substr(0, eq);
}

std::string TStringList::ValueFromIndex(int index) const {
    const std::string& s = Strings(index);
    const size_t eq = s.find('=');
    return eq == std::string::npos ? std::string() : s.substr(eq + 1);
}

int TStringList::IndexOfName(const std::string& name) const {
    for (size_t i = 0; i < Items.size(); ++i) {
        const std::string& s = Items[i].Text;
        const size_t eq = s.find('=');
        // Items without '=' are passed over, so an empty name finds "=x" but not "x".
        if (eq != std::string::npos && SameText(s.substr(0, eq), name)) return static_cast<int>(i);
    }
    return -1;
}

// A missing name and a name with nothing after its '=' both give an empty string; IndexOfName
// tells them apart.
std::string TStringList::Values(const std::string& name) const {
    const int i = IndexOfName(name);
    return i < 0 ? std::string() : ValueFromIndex(i);
}

void TStringList::SetValue(const std::string& name, const std::string& value) {
    const int i = IndexOfName(name);
    // An empty value means removal, so "name=" is never stored from here. Replacing a value keeps
    // the item's place and object but takes the name as spelled in this call.
    if (value.empty()) {
        if (i >= 0) Delete(i);
    } else if (i >= 0) {
        Items[static_cast<size_t>(i)].Text = name + "=" + value;
    } else {
        Add(name + "=" + value);
    }
}

void TStringList::Sort() {
    // Equal texts keep their order among themselves. Sorting once does not turn Sorted on.
    std::stable_sort(Items.begin(), Items.end(),
                     [](const Item& a, const Item& b) { return CompareText(a.Text, b.Text) < 0; });
}

std::string TStringList::Text() const {
    std::string out;
    for (const Item& it : Items) {
        out += it.Text;
        out += "\r\n";
    }
    return out;
}

// CR LF, a single CR and a single LF each end a line, so "a\r\n\r\nb" gives "a", "" and "b". A
// break at the very end adds no empty item, which makes the output of Text read back with the same
// number of lines.
void TStringList::SetText(const std::string& text) {
    Items.clear();
    size_t start = 0;
    const size_t n = text.size();
    while (start < n) {
        size_t i = start;
        while (i < n && text[i] != '\r' && text[i] != '\n') ++i;
        Items.push_back(Item{text.substr(start, i - start), nullptr});
        if (i < n && text[i] == '\r' && i + 1 < n && text[i + 1] == '\n')
            i += 2;
        else if (i < n)
            ++i;
        start = i;
    }
}

std::string TStringList::CommaText() const {
    std::string out;
    for (size_t i = 0; i < Items.size(); ++i) {
        if (i) out += ',';
        const std::string& s = Items[i].Text;
        // An empty item is written as a pair of quotes, without which a list of one empty item
        // would read back as no items.
        const bool quote = s.empty() || s.find_first_of(" ,\"") != std::string::npos ||
                           std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 32; });
        if (!quote) {
            out += s;
            continue;
        }
        out += '"';
        for (char c : s) {
            // Quotes inside are doubled: say "hi" becomes "say ""hi""".
            if (c == '"') out += '"';
            out += c;
        }
        out += '"';
    }
    return out;
}

void TStringList::SetCommaText(const std::string& text) {
    Items.clear();
    // Outside quotes a space divides items just as a comma does: "a b,c" gives three. The unsigned
    // cast keeps bytes from 128 up as text, where a signed char would count as below 32.
    auto isSep = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    size_t i = 0;
    const size_t n = text.size();
    while (i < n && isSep(text[i])) ++i;
    while (i < n) {
        std::string item;
        if (text[i] == '"') {
            ++i;
            // A quoted item without its closing quote runs to the end of the text.
            while (i < n) {
                if (text[i] == '"') {
                    if (i + 1 < n && text[i + 1] == '"') {
                        item += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i++];
            }
            // Anything glued to the closing quote belongs to the same item.
            while (i < n && !isSep(text[i]) && text[i] != ',') item += text[i++];
        } else {
            while (i < n && !isSep(text[i]) && text[i] != ',') item += text[i++];
        }
        Items.push_back(Item{item, nullptr});
        while (i < n && isSep(text[i])) ++i;
        // One comma is used up per item, so "x,,y" gives an empty item in the middle.
        if (i < n && text[i] == ',') {
            ++i;
            while (i < n && isSep(text[i])) ++i;
            if (i >= n) Items.push_back(Item{"", nullptr});  // a trailing comma ends with an empty item
        }
    }
}

void TStringList::LoadFromFile(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in) throw EInOutError("Cannot open file \"" + fileName + "\".");
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The content counts only up to the first zero byte. The list is first changed by SetText, so
    // a file that cannot be opened leaves it as it was.
    const size_t zero = data.find('\0');
    if (zero != std::string::npos) data.resize(zero);
    SetText(data);
}

void TStringList::SaveToFile(const std::string& fileName) const {
    // Binary mode keeps the CR LF from Text as it is; text mode on Windows would write an extra
    // CR. The old content is gone once the file is opened, even if writing then fails.
    std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
    if (!out) throw EInOutError("Cannot create file \"" + fileName + "\".");
    const std::string t = Text();
    out.write(t.data(), static_cast<std::streamsize>(t.size()));
    // Pushes buffered data out now, so that a full disk shows in the check below and not unnoticed
    // in the destructor.
    out.flush();
    if (!out) throw EInOutError("Cannot write file \"" + fileName + "\".");
}
