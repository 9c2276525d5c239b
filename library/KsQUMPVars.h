// QUMP variable lists. Static definition tables (rows ended by a row whose Name is NULL) are
// turned into live lists before each request; a live list deep-copies names, values and
// sub-lists and frees them with itself, while option lists are shared with the tables.
//
// Plain lists address a variable by a one-byte identifier; extended lists by a group byte and a
// 16-bit identifier, where group 0 stands for a plain item whose identifier is the low byte.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "KsOptionList.h"

class KsQUMPResponseVarList;
class KsQUMPResponseVarListEx;

// Value types: the type byte of a variable.
enum : uint8_t {
    QUMP_BOOL8 = 1,
    QUMP_INT8 = 2,
    QUMP_UINT8 = 3,
    QUMP_BOOL16 = 4,
    QUMP_INT16 = 5,
    QUMP_UINT16 = 6,
    QUMP_BOOL32 = 7,
    QUMP_INT32 = 8,
    QUMP_UINT32 = 9,
    QUMP_DOUBLE = 10,
    QUMP_TIMETICKS = 11,
    QUMP_DATETIME = 12,
    QUMP_IPADDRESS = 13,
    QUMP_MACADDRESS = 14,
    QUMP_BITSTR = 15,
    QUMP_OCTETSTR = 16,
    QUMP_DISPLAYSTR = 17,
    QUMP_RECORD = 18,  // 58 bytes, in replies only
};

// Access bits.
enum : uint32_t { QUMP_READONLY = 1, QUMP_WRITEONLY = 2, QUMP_READWRITE = 3 };

// ---- Definition-table rows ----

struct _QUMPVar {
    uint32_t Id;  // wire identifier in the low byte
    const char* Name;
    uint32_t Type;  // in the low byte
    uint32_t Access;
    KsOptionList* Options;
    KsQUMPResponseVarList* SubList;
    const char* Value;  // default value text or NULL
};

// The first word of an extended row: the group in the lowest byte, the 16-bit identifier in the
// upper half.
constexpr uint32_t QUMPExId(uint8_t group, uint16_t id16) { return group | static_cast<uint32_t>(id16) << 16; }

struct _QUMPVarEx {
    uint32_t Id;  // QUMPExId(group, id16)
    const char* Name;
    uint32_t Type;
    uint32_t Access;
    KsOptionList* Options;
    KsQUMPResponseVarListEx* SubList;
    const char* Value;
};

struct _QUMPResponseVar {
    uint32_t Id;
    const char* Name;
    uint32_t Type;
    KsOptionList* Options;
    const char* Value;
};

struct _QUMPResponseVarEx {
    uint32_t Id;  // QUMPExId(group, id16)
    const char* Name;
    uint32_t Type;
    KsOptionList* Options;
    const char* Value;
};

int CountQUMPVars(const _QUMPVar* table);
int CountQUMPVarsEx(const _QUMPVarEx* table);
int CountQUMPResponseVars(const _QUMPResponseVar* table);

// ---- Live items ----

struct KsQUMPResponseVar {
    uint8_t Id = 0;
    std::string Name;
    uint8_t Type = 0;
    KsOptionList* Options = nullptr;  // shared, never freed by the list
    std::string Value;
};

struct KsQUMPResponseVarEx {
    uint8_t Group = 0;
    uint16_t Id16 = 0;
    std::string Name;
    uint8_t Type = 0;
    KsOptionList* Options = nullptr;
    std::string Value;
};

struct KsQUMPVar {
    KsQUMPVar() = default;
    KsQUMPVar(const KsQUMPVar& other);
    KsQUMPVar& operator=(const KsQUMPVar& other);
    ~KsQUMPVar();

    uint8_t Id = 0;
    std::string Name;
    uint8_t Type = 0;
    uint32_t Access = 0;
    KsOptionList* Options = nullptr;
    std::unique_ptr<KsQUMPResponseVarList> SubList;  // own copy, or none
    std::string Value;
};

struct KsQUMPVarEx {
    KsQUMPVarEx() = default;
    KsQUMPVarEx(const KsQUMPVarEx& other);
    KsQUMPVarEx& operator=(const KsQUMPVarEx& other);
    ~KsQUMPVarEx();

    uint8_t Group = 0;
    uint16_t Id16 = 0;
    std::string Name;
    uint8_t Type = 0;
    uint32_t Access = 0;
    KsOptionList* Options = nullptr;
    std::unique_ptr<KsQUMPResponseVarListEx> SubList;
    std::string Value;
};

// ---- Lists ----

class KsQUMPResponseVarList {
public:
    KsQUMPResponseVarList() = default;
    explicit KsQUMPResponseVarList(const _QUMPResponseVar* subTable) { Append(subTable); }
    KsQUMPResponseVarList(const KsQUMPResponseVarList& other) { Assign(other); }
    KsQUMPResponseVarList& operator=(const KsQUMPResponseVarList& other);
    ~KsQUMPResponseVarList();

    void Clear() { FItems.clear(); }
    void Append(const _QUMPResponseVar* subTable);
    void Assign(const KsQUMPResponseVarList& other);
    // No range check: 0 <= index < GetCount() is the caller's duty.
    KsQUMPResponseVar* Item(int index) const { return FItems[static_cast<size_t>(index)].get(); }
    int GetCount() const { return static_cast<int>(FItems.size()); }

    std::vector<std::unique_ptr<KsOptionList>> OwnedOptions;

private:
    std::vector<std::unique_ptr<KsQUMPResponseVar>> FItems;
};

class KsQUMPResponseVarListEx {
public:
    KsQUMPResponseVarListEx() = default;
    KsQUMPResponseVarListEx(const KsQUMPResponseVarListEx& other) { Assign(other); }
    KsQUMPResponseVarListEx& operator=(const KsQUMPResponseVarListEx& other);
    ~KsQUMPResponseVarListEx();

    void Clear() { FItems.clear(); }
    void Assign(const KsQUMPResponseVarListEx& other);
    KsQUMPResponseVarEx* Item(int index) const { return FItems[static_cast<size_t>(index)].get(); }
    int GetCount() const { return static_cast<int>(FItems.size()); }

    std::vector<std::unique_ptr<KsOptionList>> OwnedOptions;

private:
    std::vector<std::unique_ptr<KsQUMPResponseVarEx>> FItems;
};

class KsQUMPVarList {
public:
    KsQUMPVarList() = default;
    explicit KsQUMPVarList(const _QUMPVar* table) { Append(table); }
    // A copy takes the items only: the name and the owned collections start empty.
    KsQUMPVarList(const KsQUMPVarList& other) { Assign(other); }
    KsQUMPVarList& operator=(const KsQUMPVarList& other);
    ~KsQUMPVarList();

    // A label that owners set directly; shown in log lines. Copies do not carry it.
    std::string Name;

    void Clear() { FVars.clear(); }
    void Append(const _QUMPVar* table);
    // Replaces every item by a copy of other's; Name and the owned collections stay.
    void Assign(const KsQUMPVarList& other);
    // No range check: 0 <= index < GetCount() is the caller's duty.
    KsQUMPVar* Var(int index) const { return FVars[static_cast<size_t>(index)].get(); }
    int GetCount() const { return static_cast<int>(FVars.size()); }
    // The number of values a get or discover reply fills: a sub-list counts its items (whatever
    // the access bits of its variable), any other readable variable 1.
    int ReadableCount() const;

    std::vector<std::unique_ptr<KsOptionList>> OwnedOptions;
    std::vector<std::unique_ptr<KsQUMPResponseVarList>> OwnedSubLists;

private:
    std::vector<std::unique_ptr<KsQUMPVar>> FVars;
};

class KsQUMPVarListEx {
public:
    KsQUMPVarListEx() = default;
    explicit KsQUMPVarListEx(const _QUMPVarEx* table) { Append(table); }
    KsQUMPVarListEx(const KsQUMPVarListEx& other) { Assign(other); }
    KsQUMPVarListEx& operator=(const KsQUMPVarListEx& other);
    ~KsQUMPVarListEx();

    void Clear() { FVars.clear(); }
    void Append(const _QUMPVarEx* table);
    void Assign(const KsQUMPVarListEx& other);
    KsQUMPVarEx* Var(int index) const { return FVars[static_cast<size_t>(index)].get(); }
    int GetCount() const { return static_cast<int>(FVars.size()); }

    std::vector<std::unique_ptr<KsOptionList>> OwnedOptions;
    std::vector<std::unique_ptr<KsQUMPResponseVarListEx>> OwnedSubLists;

private:
    std::vector<std::unique_ptr<KsQUMPVarEx>> FVars;
};

// The vocabulary of the variable model: type names (1 to 17) and access names (1 to 3), two
// numeric option lists that ignore case. They exist between InitQUMPTypeNames and
// FinalizeQUMPTypeNames.
extern KsOptionList* QUMPTypeNames;
extern KsOptionList* QUMPAccessNames;
void InitQUMPTypeNames();
void FinalizeQUMPTypeNames();
