/*
 * Checks the helpers that keep a device's state in a list row, plus two small conversions. The row
 * tests build rows through the fixture's form, change them with the setters and read them back by
 * getter, by field name or straight from SubItems. The Action, Status and Retry columns appear
 * only on the first status or action write, so a test has to make one before reading them. The
 * NetworkAddress and HexCharToValue tests need no form and run from tables.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"

namespace {

using vantrel::test::EngineFixture;
using DeviceRow = EngineFixture;

// Sub-items 0 to 5 are filled by AddRow, so whatever starts at 6 was added by a status or action
// write.
std::vector<std::string> Progress(TListItem* row) {
    std::vector<std::string> texts;
    for (int i = 6; i < row->SubItems()->Count(); ++i) texts.push_back(row->SubItems()->Strings(i));
    return texts;
}

TEST_F(DeviceRow, FirstWriteAddsTheThreeProgressColumns) {
    TListItem* status = Form->AddRow("001122334455");
    SetDeviceStatus(status, "timeout!");
    EXPECT_EQ(Progress(status), (std::vector<std::string>{"", "No Response!", "0"}));
    // "timeout!" is matched without regard to case, but the exclamation mark counts: plain
    // "Timeout" is stored unchanged.
    SetDeviceStatus(status, "TIMEOUT!");
    EXPECT_EQ(GetDeviceStatus(status), "No Response!");
    SetDeviceStatus(status, "Timeout");
    EXPECT_EQ(GetDeviceStatus(status), "Timeout");
    // Six sub-items from AddRow plus three progress columns; the later writes replaced text in
    // place.
    EXPECT_EQ(status->SubItems()->Count(), 9);

    TListItem* action = Form->AddRow("001122334466");
    SetDeviceAction(action, "Set IP");
    EXPECT_EQ(Progress(action), (std::vector<std::string>{"Set IP", "", "0"}));
    SetDeviceAction(action, "Reset");
    EXPECT_EQ(GetDeviceAction(action), "Reset");

    // A row that never had a step has no Status to read.
    EXPECT_THROW(GetDeviceStatus(Form->AddRow("001122334477")), Exception);
}

TEST_F(DeviceRow, FieldsByName) {
    TListItem* row = Form->AddRow("001122334455", "10.1.2.3", "255.255.0.0");
    // Creates the progress columns, so that the table can read Action, Status and Retry.
    SetDeviceStatus(row, ".....");
    const struct {
        const char* field;
        const char* value;
    } fields[] = {
        {"Product Code", "29520"},
        {"Model Name", "VNX-7350AP"},
        {"Mac Address", "001122334455"},
        {"IP Address", "10.1.2.3"},
        {"Netmask", "255.255.0.0"},
        {"F/W Version", "2.50"},
        {"Device Name", "AP 4455"},
        {"Action", ""},
        {"Status", "....."},
        {"Retry", "0"},
        {"Exist", "Unknown Field!"},
        {"status", "Unknown Field!"},
    };
    // Names are case-sensitive: "status" gives the "Unknown Field!" text rather than an exception.
    for (const auto& f : fields) EXPECT_EQ(GetDeviceField(row, f.field), f.value) << f.field;

    // Product Code lives in the row's caption, not in a sub-item.
    EXPECT_EQ(SetDeviceField(row, "Product Code", "1"), 0);
    EXPECT_EQ(row->Caption(), "1");
    EXPECT_EQ(SetDeviceField(row, "Retry", "x"), 0);  // written as it comes
    EXPECT_EQ(GetDeviceField(row, "Retry"), "x");
    EXPECT_EQ(SetDeviceField(row, "Exist", "1"), -1);
}

TEST_F(DeviceRow, FindSelectedDeviceMatchesExactlyAmongTheSelectedRows) {
    TListItem* unselected = Form->AddRow("00AABBCCDDEE", "127.0.0.2", "255.0.0.0", false);
    TListItem* first = Form->AddRow("00AABBCCDDFF");
    // A duplicate address: the search returns the earlier row.
    Form->AddRow("00AABBCCDDFF");
    EXPECT_EQ(FindSelectedDevice("00AABBCCDDFF"), first);
    EXPECT_EQ(FindSelectedDevice("00aabbccddff"), nullptr);
    EXPECT_EQ(FindSelectedDevice("00AABBCCDDEE"), nullptr);
    unselected->SetSelected(true);
    EXPECT_EQ(FindSelectedDevice("00AABBCCDDEE"), unselected);
}

// An octet over 255 loses its high bits (300 & 255 = 44), and one that is missing or not a number
// counts as 0.
TEST(NetworkAddress, OctetsAreMaskedOneByOne) {
    const struct {
        const char* address;
        const char* mask;
        const char* network;
    } cases[] = {
        {"10.1.2.3", "255.255.255.252", "10.1.2.0"},
        {"10.1.2.3", "255.0.0.0", "10.0.0.0"},
        {"192.168.0.50", "255.255.255.0", "192.168.0.0"},
        {"10.300.2.3", "255.255.0.0", "10.44.0.0"},
        {"10.x.2.3", "255.255.0.0", "10.0.0.0"},
        {"10.1", "255.255.255.255", "10.1.0.0"},
        {"", "", "0.0.0.0"},
    };
    for (const auto& c : cases) EXPECT_EQ(NetworkAddress(c.address, c.mask), c.network) << c.address;
}

// 'g' and 'G' give 16, one past the largest digit, so callers must check the range.
TEST(HexCharToValue, DigitsAndLetters) {
    const std::pair<char, int> cases[] = {{'0', 0},  {'7', 7},  {'9', 9},  {'a', 10}, {'b', 11}, {'f', 15},
                                          {'A', 10}, {'B', 11}, {'F', 15}, {'g', 16}, {'G', 16}};
    for (const auto& [c, v] : cases) EXPECT_EQ(HexCharToValue(c), v) << c;
}

}  // namespace
