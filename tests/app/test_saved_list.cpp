// The device list kept across runs in Deviceinfo.xml, and the presence check of the loaded rows.
#include <pugixml.hpp>

#include "AppTestSupport.h"
#include "CmdQueue.h"
#include "ORDEL.h"

using namespace vantrel::test;

namespace {

using SavedListTest = AppTest;

std::vector<std::vector<std::string>> Rows(TListView* list) {
    std::vector<std::vector<std::string>> rows;
    for (int i = 0; i < list->Items()->Count(); ++i) {
        TListItem* row = list->Items()->Item(i);
        std::vector<std::string> cells = {row->Caption(), IntToStr(row->ImageIndex())};
        for (int k = 0; k < row->SubItems()->Count(); ++k) cells.push_back(row->SubItems()->Strings(k));
        rows.push_back(cells);
    }
    return rows;
}

// First in this file: the store keeps the count of its last reading for the rest of the process,
// and an unreadable file leaves that count as it was.
TEST_F(SavedListTest, AnUnreadableFileGivesAnEmptyListAndNoSavedListStartsEmpty) {
    Dir.Write("Deviceinfo.xml", "<Root><device>");
    Start();
    EXPECT_EQ(Main->DeviceListView->Items()->Count(), 0);
    EXPECT_TRUE(Main->DeviceListLoaded());
    Stop();
    EXPECT_FALSE(FileExists(Dir.File("Deviceinfo.xml")));

    Start();
    EXPECT_EQ(Main->DeviceListView->Items()->Count(), 0);
    EXPECT_TRUE(Pinged.empty());
}

TEST_F(SavedListTest, TheListOutlivesTheProgramAndAnEmptyListRemovesTheFile) {
    Start();
    TListItem* lobby = AddRow("VNX-7350AP", "020000000001", "127.0.0.21", "Lobby");
    lobby->SetCaption("29520");
    AddRow("VNX-7350AP", "020000000002", "127.0.0.22", "Hall \xE9t\xE9");  // Latin-1 text
    SetDeviceStatus(lobby, "OK");                                          // progress columns are not saved
    Stop();

    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(Dir.File("Deviceinfo.xml").c_str()));
    const pugi::xml_node root = doc.child("Root");
    ASSERT_TRUE(root);
    std::vector<std::string> fields;
    int devices = 0;
    for (const pugi::xml_node device : root.children()) {
        EXPECT_STREQ(device.name(), "device");
        ++devices;
        for (const pugi::xml_node field : device.children()) {
            EXPECT_FALSE(field.first_child());
            fields.push_back(std::string(field.name()) + "=" + field.attribute("Value").value());
        }
    }
    EXPECT_EQ(devices, 2);
    ASSERT_EQ(fields.size(), 12u);
    EXPECT_EQ(std::vector<std::string>(fields.begin(), fields.begin() + 6),
              (std::vector<std::string>{"ModeName=VNX-7350AP", "MacAddress=020000000001", "IPAddress=127.0.0.21",
                                        "NetMask=255.255.255.0", "fwVersion=2.50", "DeviceName=Lobby"}));

    // The next start shows both rows again, each with its presence check and probe.
    Present = {"127.0.0.21"};
    Start();
    EXPECT_EQ(Rows(Main->DeviceListView),
              (std::vector<std::vector<std::string>>{
                  {"", "0", "VNX-7350AP", "020000000001", "127.0.0.21", "255.255.255.0", "2.50", "Lobby"},
                  {"", "1", "VNX-7350AP", "020000000002", "127.0.0.22", "255.255.255.0", "2.50", "Hall \xE9t\xE9"}}));
    EXPECT_EQ(Pinged, (std::vector<std::string>{"127.0.0.21", "127.0.0.22"}));

    // Closing with no row deletes the saved list.
    Main->DeviceListView->Items()->Clear();
    Stop();
    EXPECT_FALSE(FileExists(Dir.File("Deviceinfo.xml")));
}

TEST_F(SavedListTest, EachEntryFillsOnlyItsOwnFields) {
    Dir.Write("Deviceinfo.xml",
              "<Root><device><ModeName Value=\"VNX-7350AP\"/><MacAddress Value=\"020000000001\"/>"
              "<IPAddress Value=\"127.0.0.31\"/><DeviceName Value=\"Named\"/></device>"
              "<device><MacAddress Value=\"020000000002\"/><IPAddress Value=\"127.0.0.32\"/></device></Root>");
    Start();
    EXPECT_EQ(Rows(Main->DeviceListView), (std::vector<std::vector<std::string>>{
                                              {"", "1", "VNX-7350AP", "020000000001", "127.0.0.31", "", "", "Named"},
                                              {"", "1", "", "020000000002", "127.0.0.32", "", "", ""}}));
}

}  // namespace
