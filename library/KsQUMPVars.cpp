/*
 * Turns static definition tables into live variable lists and copies those lists. Append counts a
 * table's rows up to the one without a name and adds an item for each, while Assign replaces the
 * whole content by copies of another list's items. Names, values and sub-lists are copied in
 * depth, but option lists are passed on as bare pointers, so their owner must keep them as long as
 * any list that refers to them. The file also creates and frees the two global lists of type and
 * access names.
 */
#include "KsQUMPVars.h"

#include "KsOptionList.h"

namespace {

// Works for any row type with a Name pointer. Rows "a", "b" and a null name count as 2, and a null
// table as 0; a table without the closing row would be read past its end.
template <class Row>
int CountRows(const Row* table) {
    int n = 0;
    if (table) {
        while (table[n].Name) ++n;
    }
    return n;
}

// A std::string must not be built from a null pointer, and a row's default value may be null.
std::string TextOrEmpty(const char* text) { return text ? text : ""; }

}  // namespace

int CountQUMPVars(const _QUMPVar* table) { return CountRows(table); }
int CountQUMPVarsEx(const _QUMPVarEx* table) { return CountRows(table); }
int CountQUMPResponseVars(const _QUMPResponseVar* table) { return CountRows(table); }

// ---- Items ----

KsQUMPVar::KsQUMPVar(const KsQUMPVar& other)
    : Id(other.Id),
      Name(other.Name),
      Type(other.Type),
      Access(other.Access),
      Options(other.Options),
      SubList(other.SubList ? std::make_unique<KsQUMPResponseVarList>(*other.SubList) : nullptr),
      Value(other.Value) {}

KsQUMPVar& KsQUMPVar::operator=(const KsQUMPVar& other) {
    if (this != &other) {
        // The copy is made before any member changes, so if copying throws, this variable keeps
        // its old content. The moves afterwards free the old sub-list.
        KsQUMPVar copy(other);
        Id = copy.Id;
        Name = std::move(copy.Name);
        Type = copy.Type;
        Access = copy.Access;
        Options = copy.Options;
        SubList = std::move(copy.SubList);
        Value = std::move(copy.Value);
    }
    return *this;
}

// Defined here because the header only declares the sub-list's class ahead of KsQUMPVar, and
// unique_ptr needs the complete type to delete it.
KsQUMPVar::~KsQUMPVar() = default;

// Copies the sub-list with all its items, so the two variables can be changed apart; Options still
// points to the same list in both.
KsQUMPVarEx::KsQUMPVarEx(const KsQUMPVarEx& other)
    : Group(other.Group),
      Id16(other.Id16),
      Name(other.Name),
      Type(other.Type),
      Access(other.Access),
      Options(other.Options),
      SubList(other.SubList ? std::make_unique<KsQUMPResponseVarListEx>(*other.SubList) : nullptr),
      Value(other.Value) {}

KsQUMPVarEx& KsQUMPVarEx::operator=(const KsQUMPVarEx& other) {
    if (this != &other) {
        KsQUMPVarEx copy(other);
        Group = copy.Group;
        Id16 = copy.Id16;
        Name = std::move(copy.Name);
        Type = copy.Type;
        Access = copy.Access;
        Options = copy.Options;
        SubList = std::move(copy.SubList);
        Value = std::move(copy.Value);
    }
    return *this;
}

KsQUMPVarEx::~KsQUMPVarEx() = default;

// ---- Sub-lists ----

KsQUMPResponseVarList& KsQUMPResponseVarList::operator=(const KsQUMPResponseVarList& other) {
    // Only the items are taken over; OwnedOptions of either list stays as it is.
    Assign(other);
    return *this;
}

KsQUMPResponseVarList::~KsQUMPResponseVarList() = default;

// Adds behind the items already there; call Clear first to start afresh. A null table adds
// nothing.
void KsQUMPResponseVarList::Append(const _QUMPResponseVar* subTable) {
    const int n = CountQUMPResponseVars(subTable);
    FItems.reserve(FItems.size() + static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const _QUMPResponseVar& row = subTable[i];
        auto item = std::make_unique<KsQUMPResponseVar>();
        // Keeps the low byte only: 0x0102 becomes 2.
        item->Id = static_cast<uint8_t>(row.Id);
        item->Name = row.Name;
        item->Type = static_cast<uint8_t>(row.Type);
        item->Options = row.Options;
        item->Value = TextOrEmpty(row.Value);
        FItems.push_back(std::move(item));
    }
}

void KsQUMPResponseVarList::Assign(const KsQUMPResponseVarList& other) {
    if (this == &other) return;
    std::vector<std::unique_ptr<KsQUMPResponseVar>> items;
    items.reserve(other.FItems.size());
    for (const auto& item : other.FItems) items.push_back(std::make_unique<KsQUMPResponseVar>(*item));
    // The new items are complete before the old ones are freed here. Pointers obtained earlier
    // from Item are invalid from this point on.
    FItems = std::move(items);
}

KsQUMPResponseVarListEx& KsQUMPResponseVarListEx::operator=(const KsQUMPResponseVarListEx& other) {
    Assign(other);
    return *this;
}

KsQUMPResponseVarListEx::~KsQUMPResponseVarListEx() = default;

void KsQUMPResponseVarListEx::Assign(const KsQUMPResponseVarListEx& other) {
    if (this == &other) return;
    std::vector<std::unique_ptr<KsQUMPResponseVarEx>> items;
    items.reserve(other.FItems.size());
    for (const auto& item : other.FItems) items.push_back(std::make_unique<KsQUMPResponseVarEx>(*item));
    FItems = std::move(items);
}

// ---- Lists ----

KsQUMPVarList& KsQUMPVarList::operator=(const KsQUMPVarList& other) {
    Assign(other);
    return *this;
}

KsQUMPVarList::~KsQUMPVarList() = default;

void KsQUMPVarList::Append(const _QUMPVar* table) {
    const int n = CountQUMPVars(table);
    FVars.reserve(FVars.size() + static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const _QUMPVar& row = table[i];
        auto var = std::make_unique<KsQUMPVar>();
        var->Id = static_cast<uint8_t>(row.Id);
        var->Name = row.Name;
        var->Type = static_cast<uint8_t>(row.Type);
        var->Access = row.Access;
        var->Options = row.Options;
        // The live variable gets its own copy, so values written into it do not change the
        // sub-list the table points to, and the same table can be used again.
        if (row.SubList) var->SubList = std::make_unique<KsQUMPResponseVarList>(*row.SubList);
        var->Value = TextOrEmpty(row.Value);
        FVars.push_back(std::move(var));
    }
}

void KsQUMPVarList::Assign(const KsQUMPVarList& other) {
    // Assigning a list to itself leaves items and pointers untouched; without this test every item
    // would be replaced by a new copy.
    if (this == &other) return;
    std::vector<std::unique_ptr<KsQUMPVar>> vars;
    vars.reserve(other.FVars.size());
    for (const auto& var : other.FVars) vars.push_back(std::make_unique<KsQUMPVar>(*var));
    FVars = std::move(vars);
}

int KsQUMPVarList::ReadableCount() const {
    int n = 0;
    for (const auto& var : FVars) {
        // A sub-list of 5 items, a readwrite and a writeonly variable give 6. An empty sub-list
        // adds 0 even when its variable is readable.
        if (var->SubList) n += var->SubList->GetCount();
        else if (var->Access & QUMP_READONLY) ++n;
    }
    return n;
}

KsQUMPVarListEx& KsQUMPVarListEx::operator=(const KsQUMPVarListEx& other) {
    Assign(other);
    return *this;
}

KsQUMPVarListEx::~KsQUMPVarListEx() = default;

void KsQUMPVarListEx::Append(const _QUMPVarEx* table) {
    const int n = CountQUMPVarsEx(table);
    FVars.reserve(FVars.size() + static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const _QUMPVarEx& row = table[i];
        auto var = std::make_unique<KsQUMPVarEx>();
        // Undoes QUMPExId: 0x00120003 gives group 3 and identifier 0x12 (18). Bits 8 to 15 are
        // ignored.
        var->Group = static_cast<uint8_t>(row.Id & 0xFF);
        var->Id16 = static_cast<uint16_t>(row.Id >> 16);
        var->Name = row.Name;
        var->Type = static_cast<uint8_t>(row.Type);
        var->Access = row.Access;
        var->Options = row.Options;
        if (row.SubList) var->SubList = std::make_unique<KsQUMPResponseVarListEx>(*row.SubList);
        var->Value = TextOrEmpty(row.Value);
        FVars.push_back(std::move(var));
    }
}

void KsQUMPVarListEx::Assign(const KsQUMPVarListEx& other) {
    if (this == &other) return;
    std::vector<std::unique_ptr<KsQUMPVarEx>> vars;
    vars.reserve(other.FVars.size());
    for (const auto& var : other.FVars) vars.push_back(std::make_unique<KsQUMPVarEx>(*var));
    FVars = std::move(vars);
}

// ---- Vocabulary ----

KsOptionList* QUMPTypeNames = nullptr;
// Both pointers are null before the first InitQUMPTypeNames and after FinalizeQUMPTypeNames, so
// users must not count on them outside that span.
KsOptionList* QUMPAccessNames = nullptr;

void InitQUMPTypeNames() {
    // QUMP_RECORD (18) has no entry, so the list offers no name for it. The row with the null name
    // closes the table.
    static const _OptionItem typeNames[] = {
        {QUMP_BOOL8, "bool8"},         {QUMP_INT8, "int8"},       {QUMP_UINT8, "uint8"},
        {QUMP_BOOL16, "bool16"},       {QUMP_INT16, "int16"},     {QUMP_UINT16, "uint16"},
        {QUMP_BOOL32, "bool32"},       {QUMP_INT32, "int32"},     {QUMP_UINT32, "uint32"},
        {QUMP_DOUBLE, "double"},       {QUMP_TIMETICKS, "timeticks"}, {QUMP_DATETIME, "datetime"},
        {QUMP_IPADDRESS, "ipaddress"}, {QUMP_MACADDRESS, "macaddress"}, {QUMP_BITSTR, "bitstr"},
        {QUMP_OCTETSTR, "octetstr"},   {QUMP_DISPLAYSTR, "displaystr"}, {0, nullptr},
    };
    static const _OptionItem accessNames[] = {
        {QUMP_READONLY, "readonly"}, {QUMP_WRITEONLY, "writeonly"}, {QUMP_READWRITE, "readwrite"}, {0, nullptr}};
    // A second call frees the earlier lists instead of leaking them; pointers to those lists that
    // were kept elsewhere then dangle.
    FinalizeQUMPTypeNames();
    QUMPTypeNames = new KsOptionList(typeNames, KsOptionList::Numeric, false);
    QUMPAccessNames = new KsOptionList(accessNames, KsOptionList::Numeric, false);
}

void FinalizeQUMPTypeNames() {
    delete QUMPTypeNames;
    delete QUMPAccessNames;
    // Deleting null does nothing, so with the pointers cleared this may be called twice, or before
    // the lists were ever made, as the first InitQUMPTypeNames does.
    QUMPTypeNames = nullptr;
    QUMPAccessNames = nullptr;
}
