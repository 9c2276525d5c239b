// The DHCP Server page through the main window against a simulated device on loopback: the pool
// changed and a static entry added (its address checked by an echo that a scripted socket answers),
// Apply, and the device's text; Apply stopped by the page's checks; and the device's own static
// entries read and written back by either editor.
#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "ApConfig.h"
#include "ComCtrls.h"
#include "DeviceConfigText.h"
#include "EditorFormBase.h"
#include "ExtCtrls.h"
#include "KsEditConstraintExt.h"
#include "KsText.h"
#include "StaticPool.h"
#include "WorkflowSupport.h"

using namespace vantrel::test;

namespace {

class DhcpApplyTest : public WorkflowTest {
protected:
    void SetUp() override {
        WorkflowTest::SetUp();
        ShortTimes();
        AddDevice(11);
        apsim::DeviceSettings s = DeviceOf(11).Settings();
        Ap().Settings().Config = apsim::WholeConfiguration(s);
    }
    apsim::Device& Ap() const { return DeviceOf(11); }

    // The static-pool dialog, when it comes up, takes the entry and is closed with OK.
    static void AnswerStaticPool(const std::string& entry) {
        ScriptedDialogs().QueueModal([entry](TForm& form) {
            auto& dialog = dynamic_cast<TStaticPoolForm&>(form);
            dialog.SetEntry(entry);
            dialog.BtnOK->UserClick();
        });
    }
    // The person's pool: the server on, the pool from start on for range addresses, each field left.
    void SetPool(const std::string& start, const std::string& range, const std::string& lease) const {
        TConfig_VNX_7350& e = *Newer;
        e.PageConfig->SetActivePage(e.TabShtDHCP);
        e.CBoxDHCPSvrControl->UserSelectText("Enable");
        KsEditConstraintExt::SetPanelText(e.DynaIP, start);
        e.DynaPollExit(e.DynaIP);
        e.EdDynaRange->SetText(range);
        e.DynaPollExit(e.EdDynaRange);
        e.EdLeaseTime->SetText(lease);
        e.DynaPollExit(e.EdLeaseTime);
    }
    static std::vector<std::string> LinesOf(const std::string& text, const std::string& prefix) {
        std::vector<std::string> found;
        TStringList lines;
        lines.SetText(text);
        for (int i = 0; i < lines.Count(); ++i) {
            if (lines[i].compare(0, prefix.size(), prefix) == 0) found.push_back(lines[i]);
        }
        return found;
    }
    std::vector<std::string> DeviceLines(const std::string& prefix) const {
        return LinesOf(Ap().Settings().Config, prefix);
    }
};

TEST_F(DhcpApplyTest, ThePoolAndAStaticEntryReachTheDevice) {
    const std::string entry = "127.0.0.150 255.0.0.0 127.0.0.1 127.0.0.1 0.0.0.0 \"lab\" 00:A0:C5:00:00:21 enable";
    ApplyWhenOpened([&] {
        SetPool("127.0.0.100", "20", "7200");
        AnswerStaticPool(entry);
        Newer->BtnStaticPoolAdd->UserClick();
    });
    Main->TB_ConfigUpdate->UserClick();

    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(GetDeviceStatus(Row(0)), "OK");
    EXPECT_EQ(DeviceLines("dhcps_status"), std::vector<std::string>{"dhcps_status =enable"});
    const std::vector<std::string> dynamic = DeviceLines("dhcps_dynamic_entry");
    ASSERT_EQ(dynamic.size(), 1u);
    TStringList fields;
    fields.SetCommaText(dynamic[0].substr(dynamic[0].find('=') + 1));
    ASSERT_GE(fields.Count(), 5);
    EXPECT_EQ(dynamic[0].substr(0, 21), "dhcps_dynamic_entry =");
    EXPECT_EQ((std::vector<std::string>{fields[0], fields[3], fields[4]}),
              (std::vector<std::string>{"127.0.0.100", "20", "7200"}));
    // The writer clears the device's static pool and adds its entries; the device keeps the entries.
    const std::vector<std::string> written = LinesOf(WrittenText(11), "dhcps_static_entry");
    ASSERT_GE(written.size(), 2u);
    EXPECT_EQ(written.front(), "dhcps_static_entry =clear 0 0 0 0 0 0 0");
    EXPECT_EQ(written.back(), "dhcps_static_entry =" + entry);
    const std::vector<std::string> statics = DeviceLines("dhcps_static_entry");
    EXPECT_EQ(statics, std::vector<std::string>(written.begin() + 1, written.end()));
    EXPECT_NE(std::find(Pinged.begin(), Pinged.end(), "127.0.0.150"), Pinged.end());
}

TEST_F(DhcpApplyTest, APoolThatCoversTheDeviceOrALeaseOutOfBoundsStopsApply) {
    struct Case {
        const char* Start;
        const char* Range;
        const char* Lease;
        const char* Message;
    };
    const Case cases[] = {
        {"127.0.0.100", "20", "59", "Valid value: 60 ~ 31536000"},
        {"127.0.0.1", "11", "7200", "The range of Dynamic IP Address cover AP's IP"},
    };
    for (const Case& c : cases) {
        ScriptedDialogs().Reset();
        const std::string before = Ap().Settings().Config;
        ApplyWhenOpened([&] {
            SetPool(c.Start, c.Range, "7200");
            Newer->EdLeaseTime->SetText(c.Lease);
            ScriptedDialogs().Reset();  // what leaving the fields said
        });
        Main->TB_ConfigUpdate->UserClick();
        EXPECT_EQ(Boxes(), std::vector<std::string>{Plain(c.Message)}) << c.Message;
        EXPECT_EQ(Newer->PageConfig->ActivePage(), Newer->TabShtDHCP) << c.Message;
        EXPECT_EQ(Ap().Settings().Config, before) << c.Message;
        if (std::string(c.Lease) == "59") {
            EXPECT_EQ(Newer->EdLeaseTime->Text(), "60");
        }
    }
}

// Static entries as a device may hold them (a double quote or a tab in the domain name, the name
// unquoted or left out, blanks doubled): read by either editor and applied with no edit, the device
// holds every entry as it did.
class StaticEntriesApplyTest : public WorkflowTest {
protected:
    void SetUp() override {
        WorkflowTest::SetUp();
        ShortTimes();
        Main->AccessPassword = "";
    }
    static std::vector<std::string> EntryValues(const std::string& text) {
        std::vector<std::string> values;
        TStringList lines;
        lines.SetText(text);
        for (int i = 0; i < lines.Count(); ++i) {
            const ConfigLine line = SplitConfigLine(lines[i]);
            if (line.Name == "dhcps_static_entry" && line.Value.rfind("clear", 0) != 0) values.push_back(line.Value);
        }
        return values;
    }
    void ReadAndApplyUnchanged(bool older) {
        if (older) {
            OlderDevice(11);
        } else {
            WholeDevice(11);
        }
        std::string& config = DeviceOf(11).Settings().Config;
        config = ReplaceAll(config, "dhcps_status=disable", "dhcps_status=enable");
        // Each entry and the row it shows: its MAC address and state.
        const std::pair<const char*, const char*> entries[] = {
            {"127.0.0.61 255.0.0.0 127.0.0.1 127.0.0.1 0.0.0.0 \"l\"an\" 00:A0:C5:00:00:61 enable",
             "00:A0:C5:00:00:61 ON"},
            {"127.0.0.62 255.0.0.0 127.0.0.1 0.0.0.0 0.0.0.0 \"corp\tlan\" 00:A0:C5:00:00:62 disable",
             "00:A0:C5:00:00:62 OFF"},
            {"127.0.0.63 255.0.0.0 127.0.0.1 127.0.0.1 0.0.0.0 lan 00:A0:C5:00:00:63 enable", "00:A0:C5:00:00:63 ON"},
            {"127.0.0.64 255.0.0.0 127.0.0.1 127.0.0.1 0.0.0.0 x 00:A0:C5:00:00:64 disable", "00:A0:C5:00:00:64 OFF"},
            {"127.0.0.65 255.0.0.0 127.0.0.1 127.0.0.1 0.0.0.0 00:A0:C5:00:00:65 enable", "00:A0:C5:00:00:65 ON"},
            {"127.0.0.66 255.0.0.0 127.0.0.1 127.0.0.1 0.0.0.0  \"\"  00:A0:C5:00:00:66 enable",
             "00:A0:C5:00:00:66 ON"},
            {"127.0.0.67 255.0.0.0 127.0.0.1 127.0.0.1 0.0.0.0 corp.lan 00:a0:c5:00:00:67 enable",
             "00:A0:C5:00:00:67 ON"},
        };
        std::vector<std::string> shownRows = {"00:A0:C5:00:00:50 ON"};
        for (const auto& [entry, row] : entries) {
            config += std::string("dhcps_static_entry=") + entry + "\r\n";
            shownRows.emplace_back(row);
        }
        const std::vector<std::string> held = EntryValues(config);
        ASSERT_EQ(held.size(), std::size(entries) + 1);
        TEditorFormBase* form = older ? static_cast<TEditorFormBase*>(Older) : Newer;
        std::vector<std::string> rows;
        ApplyWhenOpened(form->BtnWriteConfig, [&] {
            for (int i = 0; i < form->LVStaticPool->Items()->Count(); ++i) {
                TListItem* row = form->LVStaticPool->Items()->Item(i);
                rows.push_back(row->Caption() + " " + row->SubItems()->Strings(1));
            }
        });
        Main->TB_ConfigUpdate->UserClick();

        EXPECT_TRUE(Boxes().empty()) << Boxes()[0];
        EXPECT_EQ(GetDeviceStatus(Row(0)), "OK");
        EXPECT_EQ(rows, shownRows);
        EXPECT_EQ(EntryValues(WrittenText(11)), held);
        EXPECT_EQ(EntryValues(DeviceOf(11).Settings().Config), held);
    }
};

TEST_F(StaticEntriesApplyTest, TheEditorForNewerFirmwareWritesBackEveryEntryAsTheDeviceHeldIt) {
    ReadAndApplyUnchanged(false);
}

TEST_F(StaticEntriesApplyTest, TheEditorForOlderFirmwareWritesBackEveryEntryAsTheDeviceHeldIt) {
    ReadAndApplyUnchanged(true);
}

}  // namespace
