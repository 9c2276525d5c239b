// Secondary SSIDs and who may reach the device, through the main window as a person does it,
// against a simulated device: read it, add two secondary SSIDs (one WPA2-PSK on a VLAN, one Open
// with a WEP key), an access-control entry and an administrator range, Apply; the device holds
// exactly the writer's text, and reading it again shows the same on the pages.
#include "ApConfig.h"
#include "Config_VNX_7350.h"
#include "KsEditConstraintExt.h"
#include "VNX_7350V240.h"
#include "WorkflowSupport.h"

using namespace vantrel::test;

namespace {

using Texts = std::vector<std::string>;

class AccessWorkflowTest : public WorkflowTest {
protected:
    void SetUp() override {
        WorkflowTest::SetUp();
        ShortTimes();
        NoAddressDelay();
    }

    void WholeDevice(int host) {
        apsim::DeviceSettings s;
        s.Mac = MacOf(host);
        s.Ip = "127.0.0." + std::to_string(host);
        s.Netmask = "255.0.0.0";
        s.Name = "AP " + std::to_string(host);
        s.Config = apsim::WholeConfiguration(s);
        Sim->AddDevice(s);
        TListItem* row = ListRow(s.Mac, s.Ip);
        SetDeviceField(row, "F/W Version", "V2.50");
    }

    static void Reveal(TControl* control) {
        for (TControl* c = control; c; c = c->Parent()) {
            if (auto* sheet = dynamic_cast<TTabSheet*>(c); sheet && sheet->PageControl()) {
                sheet->PageControl()->SetActivePage(sheet);
            }
        }
    }
    // A person types into an edit and moves on to the next control.
    static void Type(TEdit* edit, const std::string& text, TWinControl* next) {
        Reveal(edit);
        edit->SetFocus();
        edit->SelectAll();
        edit->UserType(text);
        next->SetFocus();
    }
    static void Choose(TComboBox* combo, const std::string& text) {
        Reveal(combo);
        combo->SetFocus();
        ASSERT_TRUE(combo->UserSelectText(text)) << combo->Name() << ": " << text;
    }
    static void Click(TControl* control) {
        Reveal(control);
        control->UserClick();
    }

    // The profile rows of the Multi-SSID page as caption, SSID, encryption, VLAN id, key slot.
    Texts Profiles() const {
        Texts rows;
        TListItems* items = Newer->LVMultiSSID->Items();
        for (int i = 0; i < items->Count(); ++i) {
            TListItem* row = items->Item(i);
            if (row->Caption() == "Primary") continue;
            const TStrings* c = row->SubItems();
            rows.push_back(row->Caption() + "|" + c->Strings(0) + "|" + c->Strings(2) + "|" + c->Strings(3) + "|" +
                           c->Strings(4));
        }
        return rows;
    }
};

TEST_F(AccessWorkflowTest, ProfilesAnAccessEntryAndAnAdminRangeReachTheDeviceAndComeBack) {
    WholeDevice(11);
    Main->AccessPassword = "";
    Texts before;
    ApplyWhenOpened([&] {
        TConfig_VNX_7350* f = Newer;
        before = Profiles();
        // VLAN ids on; a WPA2-PSK profile on VLAN 20.
        Click(f->ChkVLANState);
        Choose(f->CBoxMIndex, "MSSID2");
        Type(f->EdSSID, "visitors", f->EdGroupID);
        Choose(f->CBoxMSecru, "WPA2-PSK");
        Choose(f->CBox11gMCipherType, "AES");
        Type(f->Ed11gMPassPhrase, "visitor phrase", f->EdGroupID);
        Type(f->EdGroupID, "20", f->EdSSID);
        Click(f->BtnAddMSSID);
        // An Open profile on VLAN 30 with a WEP key on slot 4 (WPA holds 2 and 3).
        Choose(f->CBoxMIndex, "MSSID3");
        Type(f->EdSSID, "printers", f->EdGroupID);
        Choose(f->CBoxMSecru, "Open");
        Choose(f->CBoxKeyIndex, "4");
        Choose(f->CBoxKeySize, "64");
        Type(f->EdWepKeytoUser, "0a0b0c0d0e", f->EdGroupID);
        Type(f->EdGroupID, "30", f->EdSSID);
        Click(f->BtnAddMSSID);
        // An access-control entry of the 802.11g radio and an administrator range.
        Reveal(f->Ed11bAclMac);
        f->Ed11bAclMac->SetFocus();
        f->Ed11bAclMac->UserType("00A0C500000A");
        Click(f->Btn11bAclMacAdd);
        Click(f->ChkLimitIp);
        KsEditConstraintExt::SetPanelText(f->PanelFromIp, "192.168.5.30");
        KsEditConstraintExt::SetPanelText(f->PanelToIp, "192.168.5.40");
        Click(f->BtnLimitIpAdd);
    });
    Main->TB_ConfigUpdate->UserClick();
    EXPECT_EQ(before, Texts{"MSSID1|AP 11-staff|WPA2-PSK|OFF|0"});
    EXPECT_TRUE(Boxes().empty()) << Boxes()[0];

    // The device holds every line the writer wrote.
    const std::string written = WrittenText(11);
    EXPECT_TRUE(Holds(DeviceOf(11), written));
    TStringList lines;
    lines.SetText(written);
    auto has = [&](const std::string& line) { return lines.IndexOf(line) >= 0; };
    EXPECT_TRUE(has("80211g_mssid_secondary1_para=enable \"AP 11-staff\" wpa2-psk enable tkip \"staff-phrase\" 1"));
    EXPECT_TRUE(has("80211g_mssid_secondary2_para=enable \"visitors\" wpa2-psk enable aes \"visitor phrase\" 20"));
    EXPECT_TRUE(has("80211g_mssid_secondary3_para=enable \"printers\" open enable 4 64 0x0A 0x0B 0x0C 0x0D 0x0E 30"));
    EXPECT_TRUE(has("80211g_mssid_secondary4_para=disable"));
    EXPECT_TRUE(has("80211g_vlan_state =enable"));
    EXPECT_TRUE(has("80211g_acl_mac_add =00:A0:C5:00:00:0A"));
    EXPECT_TRUE(has("ip_filter_State = enable"));
    EXPECT_TRUE(
        has("ip_filter_admin_ip =127.0.0.1 127.0.0.9 192.168.5.30 192.168.5.40 0.0.0.0 0.0.0.0 0.0.0.0 0.0.0.0"));
    EXPECT_EQ(GetDeviceStatus(Main->DeviceListView->Items()->Item(0)), "OK");

    // Read again: the pages show what was written.
    Texts after;
    Texts acl;
    Texts ranges;
    std::string printersKey;
    ScriptedDialogs().QueueModal([&](TForm& form) {
        Application->ProcessMessages();
        TConfig_VNX_7350* f = Newer;
        after = Profiles();
        for (int i = 0; i < f->LB11bAclMac->Items()->Count(); ++i) acl.push_back(f->LB11bAclMac->Items()->Strings(i));
        for (int i = 0; i < f->LVLimitAdminIP->Items()->Count(); ++i) {
            TListItem* row = f->LVLimitAdminIP->Items()->Item(i);
            ranges.push_back(row->SubItems()->Strings(0) + "-" + row->SubItems()->Strings(1));
        }
        Choose(f->CBoxMIndex, "MSSID3");
        printersKey = f->EdWepKeytoUser->Text();
        form.SetModalResult(mrCancel);
    });
    Main->TB_ConfigUpdate->UserClick();
    EXPECT_EQ(after,
              (Texts{"MSSID1|AP 11-staff|WPA2-PSK|1|0", "MSSID2|visitors|WPA2-PSK|20|0", "MSSID3|printers|Open|30|4"}));
    EXPECT_EQ(acl, (Texts{"00:A0:C5:00:00:01", "00:A0:C5:00:00:02", "00:A0:C5:00:00:0A"}));
    EXPECT_EQ(ranges, (Texts{"127.0.0.1-127.0.0.9", "192.168.5.30-192.168.5.40"}));
    EXPECT_EQ(printersKey, "0A0B0C0D0E");
    EXPECT_TRUE(Boxes().empty()) << Boxes()[0];
}

// Either editor's 802.11a access control reaches the device in the device's words, as the 802.11g
// one does ("allow", "deny"), and the device's words show again as the list names the modes.
TEST_F(AccessWorkflowTest, AccessControlModesReachTheDeviceInItsWords) {
    const struct {
        const char* Shown;
        const char* Written;
    } modes[] = {{"accept", "allow"}, {"reject", "deny"}};
    int host = 40;
    for (const bool older : {false, true}) {
        for (const auto& m : modes) {
            SCOPED_TRACE(std::string(older ? "older editor, " : "newer editor, ") + m.Shown);
            ScriptedDialogs().Reset();
            Main->DeviceListView->ClearSelection();
            const int h = host++;
            TListItem* row = older ? OlderDevice(h) : WorkflowTest::WholeDevice(h);
            TEditorFormBase* editor = older ? static_cast<TEditorFormBase*>(Older) : Newer;
            ApplyWhenOpened(editor->BtnWriteConfig, [&] {
                Reveal(editor->Chk11aAclMode);
                if (!editor->Chk11aAclMode->Checked()) editor->Chk11aAclMode->UserClick();
                Choose(editor->CBox11aAclMode, m.Shown);
                editor->BtnWriteConfig->SetFocus();
            });
            Main->TB_ConfigUpdate->UserClick();
            EXPECT_TRUE(Boxes().empty()) << Boxes()[0];
            EXPECT_EQ(GetDeviceStatus(row), "OK");
            EXPECT_EQ(Trim(LineValue(DeviceOf(h).Settings().Config, "80211a_acl_mode")), m.Written);

            std::string shown = "<not opened>";
            ScriptedDialogs().QueueModal([&](TForm& form) {
                Application->ProcessMessages();
                shown = editor->CBox11aAclMode->Text();
                form.SetModalResult(mrCancel);
            });
            Main->TB_ConfigUpdate->UserClick();
            EXPECT_EQ(shown, m.Shown);
        }
    }
}

}  // namespace
