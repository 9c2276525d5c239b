/*
 * Checks how variable lists are built from static tables, copied, assigned and extended. A table
 * row becomes one variable, which points to the table's option list but gets its own copy of the
 * sub-list, so values written into one list do not show in another. The last test covers the
 * global vocabularies, which exist between their Init and Finalize calls.
 */
#include <gtest/gtest.h>

#include "KsOptionList.h"
#include "KsQUMPVars.h"

namespace {

// The null name ends a table, not the zero identifier: the "Discovery" row below has identifier 0
// and is still a real row.
const _QUMPResponseVar DiscoveryRows[] = {
    {235, "Product Code", QUMP_UINT16, nullptr, nullptr}, {1, "Model Name", QUMP_DISPLAYSTR, nullptr, nullptr},
    {2, "Mac Address", QUMP_MACADDRESS, nullptr, nullptr}, {3, "IP Address", QUMP_IPADDRESS, nullptr, nullptr},
    {4, "Netmask", QUMP_IPADDRESS, nullptr, nullptr},      {12, "F/W version", QUMP_DISPLAYSTR, nullptr, nullptr},
    {251, "Device Name", QUMP_DISPLAYSTR, nullptr, nullptr}, {0, nullptr, 0, nullptr, nullptr},
};
// A prototype whose values stay empty. Lists built from DiscoveryTable copy it, so one test cannot
// leave values behind for the next.
KsQUMPResponseVarList DiscoveryVarList(DiscoveryRows);
const _QUMPVar DiscoveryTable[] = {
    {0, "Discovery", 0, QUMP_READONLY, nullptr, &DiscoveryVarList, nullptr},
    {0, nullptr, 0, 0, nullptr, nullptr, nullptr},
};

const _OptionItem OnOff[] = {{0, "Off"}, {1, "On"}, {0, nullptr}};
KsOptionList OnOffNames(OnOff, KsOptionList::Numeric, false);

// Both the identifier and the type of "Mode" have a bit set above the low byte, to show that it is
// cut off: 0x1FF gives 0xFF, and the type comes out as plain QUMP_UINT8.
const _QUMPVar PlainTable[] = {
    {0x1FF, "Mode", QUMP_UINT8 | 0x100, QUMP_READWRITE, &OnOffNames, nullptr, "1"},
    {5, "Action", QUMP_INT8, QUMP_WRITEONLY, nullptr, nullptr, nullptr},
    {0, nullptr, 0, 0, nullptr, nullptr, nullptr},
};

TEST(QUMPVarList, BuildsItemsFromTheTable) {
    KsQUMPVarList list(PlainTable);
    ASSERT_EQ(list.GetCount(), 2);
    const KsQUMPVar* mode = list.Var(0);
    EXPECT_EQ(mode->Id, 0xFF);  // the low byte of the word
    EXPECT_EQ(mode->Type, QUMP_UINT8);
    EXPECT_EQ(mode->Access, QUMP_READWRITE);
    EXPECT_EQ(mode->Name, "Mode");
    // The variable holds the address of the option list, so that list must outlive each variable
    // built from the table.
    EXPECT_EQ(mode->Options, &OnOffNames);  // shared
    EXPECT_EQ(mode->Value, "1");
    EXPECT_EQ(list.Var(1)->Value, "");  // no default: empty
    // "Action" is write-only and is left out of this count, while GetCount includes it.
    EXPECT_EQ(list.ReadableCount(), 1);
    EXPECT_EQ(CountQUMPVars(PlainTable), 2);
    EXPECT_EQ(CountQUMPVars(nullptr), 0);
}

TEST(QUMPVarList, EmptyTableGivesEmptyList) {
    const _QUMPVar end[] = {{0, nullptr, 0, 0, nullptr, nullptr, nullptr}};
    KsQUMPVarList list(end);
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.ReadableCount(), 0);
}

TEST(QUMPVarList, SubListsAreCopiedAndCountedForDiscovery) {
    KsQUMPVarList list(DiscoveryTable);
    // The single discovery variable counts as its seven sub-list rows, not as one.
    EXPECT_EQ(list.ReadableCount(), 7);
    ASSERT_TRUE(list.Var(0)->SubList);
    EXPECT_NE(list.Var(0)->SubList.get(), &DiscoveryVarList);
    list.Var(0)->SubList->Item(1)->Value = "VNX-7350AP";
    EXPECT_EQ(DiscoveryVarList.Item(1)->Value, "");

    KsQUMPVarList copy(list);
    copy.Var(0)->SubList->Item(1)->Value = "changed";
    EXPECT_EQ(list.Var(0)->SubList->Item(1)->Value, "VNX-7350AP");
    // Item takes a position, not an identifier: position 6 holds the row with identifier 251.
    EXPECT_EQ(copy.Var(0)->SubList->Item(6)->Name, "Device Name");
}

TEST(QUMPVarList, AssignKeepsTheNameAndReplacesTheItems) {
    KsQUMPVarList a(DiscoveryTable);
    a.Name = "Discovery Table";
    KsQUMPVarList b(PlainTable);
    b.Name = "Mine";
    b = a;
    EXPECT_EQ(b.Name, "Mine");
    ASSERT_EQ(b.GetCount(), 1);
    EXPECT_EQ(b.Var(0)->Name, "Discovery");
    EXPECT_EQ(KsQUMPVarList(a).Name, "");  // a copy does not carry the name
    b.Append(PlainTable);
    // Append adds behind the existing items: one from the assignment and two from the table, so
    // "Action" lands at index 2.
    EXPECT_EQ(b.GetCount(), 3);
    EXPECT_EQ(b.Var(2)->Name, "Action");
}

TEST(QUMPVarList, ExtendedRowsSplitGroupAndIdentifier) {
    const _QUMPVarEx table[] = {
        {QUMPExId(1, 18), "Power", QUMP_UINT16, QUMP_READONLY, nullptr, nullptr, nullptr},
        {QUMPExId(0, 5), "Action", QUMP_INT8, QUMP_WRITEONLY, nullptr, nullptr, nullptr},
        {0, nullptr, 0, 0, nullptr, nullptr, nullptr},
    };
    // The group is the low word and the identifier the high word: 18 is 0x12, which gives 0x0012
    // followed by 0x0001.
    EXPECT_EQ(QUMPExId(1, 18), 0x00120001u);
    KsQUMPVarListEx list(table);
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.Var(0)->Group, 1);
    EXPECT_EQ(list.Var(0)->Id16, 18);
    EXPECT_EQ(list.Var(1)->Group, 0);
    EXPECT_EQ(list.Var(1)->Id16, 5);
    KsQUMPVarListEx copy;
    copy = list;
    EXPECT_EQ(copy.Var(0)->Name, "Power");
}

TEST(QUMPVarList, VocabularyNamesTypesAndAccess) {
    InitQUMPTypeNames();
    // Values are passed and returned as decimal text. The lookup by name ignores case, since
    // "DISPLAYSTR" is found although names such as "macaddress" are lower case.
    EXPECT_EQ(QUMPTypeNames->ValueToText("14"), "macaddress");
    EXPECT_EQ(QUMPTypeNames->TextToValue("DISPLAYSTR"), "17");
    EXPECT_EQ(QUMPTypeNames->GetCount(), 17);
    EXPECT_EQ(QUMPAccessNames->ValueToText("3"), "readwrite");
    FinalizeQUMPTypeNames();
    EXPECT_EQ(QUMPTypeNames, nullptr);
}

}  // namespace
