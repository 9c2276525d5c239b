// The static DHCP entries of both editors as a device holds them: each entry read is shown with
// its own MAC address and state and written back as the device held it, a double quote or a tab
// in its domain name included; an entry no line can carry stops Apply with a message that names
// it, and the writer fails rather than leave it out.
#include "BothEditors.h"
#include "StaticPool.h"

using namespace vantrel::test;

namespace {

template <class Editor>
class StaticPoolEntriesTest : public Editor {
protected:
    std::vector<std::string> StaticLines(const std::vector<std::string>& lines) const {
        std::vector<std::string> found;
        for (const std::string& line : lines) {
            if (line.rfind("dhcps_static_entry", 0) == 0) found.push_back(line);
        }
        return found;
    }
    // The static pool's rows as "MAC IP status".
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        TListItems* items = this->F()->LVStaticPool->Items();
        for (int i = 0; i < items->Count(); ++i) {
            TListItem* r = items->Item(i);
            rows.push_back(r->Caption() + " " + r->SubItems()->Strings(0) + " " + r->SubItems()->Strings(1));
        }
        return rows;
    }
};

using Editors = ::testing::Types<NewerEditor, OlderEditor>;
TYPED_TEST_SUITE(StaticPoolEntriesTest, Editors);

TYPED_TEST(StaticPoolEntriesTest, EveryEntryReadIsShownAndWrittenBackAsTheDeviceHeldIt) {
    const std::vector<std::string> entries = {
        "192.168.1.50 255.255.255.0 192.168.1.1 192.168.1.1 0.0.0.0 \"lan\" 00:A0:C5:00:00:50 enable",
        "192.168.1.51 255.255.255.0 192.168.1.1 192.168.1.1 0.0.0.0 \"l\"an\" 00:A0:C5:00:00:51 enable",
        "192.168.1.52 255.255.255.0 192.168.1.1 0.0.0.0 0.0.0.0 \"corp\tlan\" 00:A0:C5:00:00:52 disable",
        "192.168.1.53 255.255.255.0 192.168.1.1 0.0.0.0 0.0.0.0 \"\"x\" y\"\" 00:A0:C5:00:00:53 enable",
    };
    std::vector<std::string> lines = {"dhcps_status=enable"};
    for (const std::string& entry : entries) lines.push_back("dhcps_static_entry=" + entry);
    ASSERT_EQ(this->Load(lines), 0);
    EXPECT_EQ(this->Rows(),
              (std::vector<std::string>{"00:A0:C5:00:00:50 192.168.1.50 ON", "00:A0:C5:00:00:51 192.168.1.51 ON",
                                        "00:A0:C5:00:00:52 192.168.1.52 OFF", "00:A0:C5:00:00:53 192.168.1.53 ON"}));
    this->F()->ChkStaticPool->SetChecked(true);
    std::vector<std::string> expected = {"dhcps_static_entry =clear 0 0 0 0 0 0 0"};
    for (const std::string& entry : entries) expected.push_back("dhcps_static_entry =" + entry);
    EXPECT_EQ(this->StaticLines(this->Save(this->DeviceRow)), expected);

    // Each entry opens in the dialog with its own name, address and state.
    TStaticPoolForm dialog(nullptr, entries[1], false);
    EXPECT_EQ(dialog.DomainName->Text(), "l\"an");
    EXPECT_EQ(dialog.EdMac->RawText(), "00:A0:C5:00:00:51");
    EXPECT_EQ(dialog.GetEntry(), entries[1]);
}

// A row no line can carry (one a list was given past the dialog and the reader): Apply's check of
// the page names it and refuses, and the writer fails instead of leaving it out.
TYPED_TEST(StaticPoolEntriesTest, AnEntryNoLineCanCarryStopsApplyAndFailsTheWriter) {
    auto* f = this->F();
    ASSERT_EQ(this->Load({"dhcps_status=enable",
                          "dhcps_static_entry=192.168.1.50 255.255.255.0 192.168.1.1 "
                          "0.0.0.0 0.0.0.0 \"lan\" 00:A0:C5:00:00:50 enable"}),
              0);
    f->ChkStaticPool->SetChecked(true);
    f->ChkDynaPool->SetChecked(false);
    TListItem* row = f->LVStaticPool->Items()->Add();
    row->SetCaption("00:A0:C5:00:00:51");
    for (const std::string& sub :
         {std::string("192.168.1.51"), std::string("ON"),
          std::string("192.168.1.51 255.255.255.0 192.168.1.1 0.0.0.0 0.0.0.0 \"corp\r\nip=10.0.0.1\" "
                      "00:A0:C5:00:00:51 enable")})
        row->SubItems()->Add(sub);
    this->Shown();
    EXPECT_FALSE(f->ApplyDhcpServerChecks());
    EXPECT_EQ(this->Shown(), (std::vector<std::string>{"The static entry of 00:A0:C5:00:00:51 cannot be written: a "
                                                       "line break or a zero byte is in it."}));
    EXPECT_EQ(f->PageConfig->ActivePage(), f->TabShtDHCP);
    EXPECT_EQ(f->LVStaticPool->Selected(), row);
    EXPECT_EQ(f->SaveConfigFile(this->DeviceRow, this->Dir.File("device.WR")), -1);
    EXPECT_FALSE(FileExists(this->Dir.File("device.WR")));

    f->LVStaticPool->Items()->Delete(f->LVStaticPool->Items()->IndexOf(row));
    EXPECT_TRUE(f->ApplyDhcpServerChecks());
}

}  // namespace
