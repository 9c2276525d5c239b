// The guest SSIDs of the first multi-SSID generation: three secondary SSIDs of the 802.11g radio
// beside the master SSID, each with its name, security, WEP key and key slot and VLAN group id.
// The rows share their handlers; each control carries its row number (1 to 3) in its Tag.
#include "ConfigState.h"
#include "Config_VNX_7350.h"
#include "Dialogs.h"
#include "GuestSsidRules.h"
#include "KsEditConstraintExt.h"
#include "PageControls.h"
#include "SysUtils.h"
#include "WepKeyEntry.h"

using namespace pages;

namespace {

struct GuestRow {
    TCheckBox* Status;
    TEdit* Ssid;
    TComboBox* Security;
    TComboBox* KeyType;
    TComboBox* KeySize;
    TMaskEdit* Key;
    TComboBox* KeyIndex;
};

GuestRow Row(TConfig_VNX_7350& f, int n) {
    const GuestRow rows[] = {{f.Chk11gSSIDStatus1, f.Ed11gSSID1, f.CBox11gSecurity1, f.CBox11gKeyType1,
                              f.CBox11gKeySize1, f.MEd11gKeyValue1, f.CBox11gKeyIndex1},
                             {f.Chk11gSSIDStatus2, f.Ed11gSSID2, f.CBox11gSecurity2, f.CBox11gKeyType2,
                              f.CBox11gKeySize2, f.MEd11gKeyValue2, f.CBox11gKeyIndex2},
                             {f.Chk11gSSIDStatus3, f.Ed11gSSID3, f.CBox11gSecurity3, f.CBox11gKeyType3,
                              f.CBox11gKeySize3, f.MEd11gKeyValue3, f.CBox11gKeyIndex3}};
    return rows[n - 1];
}

// The row of a sender (its Tag); a form whose rows are tagged otherwise is broken.
int RowOfSender(TObject* sender) {
    auto* component = dynamic_cast<TComponent*>(sender);
    const long tag = component ? component->Tag() : 0;
    if (tag < 1 || tag > 3) throw Exception("Wrong mapping of CBox11gWepKeyLen!");
    return static_cast<int>(tag);
}

// The row's key edit masked for its size in its own entry mode (emptied); no size, no input.
void MaskKey(TConfig_VNX_7350& f, const GuestRow& row) {
    f.Constraints->SetKeyMask(row.Key, ' ', WepKeyGroupsOfSize(row.KeySize->Text()));
}

}  // namespace

void TConfig_VNX_7350::ChkMultiSSIDClick(TObject*) {
    TCheckBox* boxes[] = {Chk11gVLanStatus, Chk11gSSIDStatus1, Chk11gSSIDStatus2, Chk11gSSIDStatus3};
    const bool on = ChkMultiSSID->Checked();
    for (TCheckBox* box : boxes) box->SetChecked(on);
    for (TCheckBox* box : {Chk11gSSIDStatus3, Chk11gSSIDStatus2, Chk11gSSIDStatus1, Chk11gVLanStatus})
        box->SetEnabled(on);
    if (!on) return;
    for (TComboBox* security : {CBox11gSecurity1, CBox11gSecurity2, CBox11gSecurity3}) CBox11gSecurity1Change(security);
}

void TConfig_VNX_7350::Chk11gSSIDStatus1Click(TObject* Sender) {
    const GuestRow row = Row(*this, RowOfSender(Sender));
    if (!row.Status->Checked()) {
        EnableControls({row.Ssid, row.Security, row.KeyIndex, row.KeySize, row.KeyType, row.Key}, false);
        return;
    }
    EnableControls({row.Ssid, row.Security}, true);
    CBox11gSecurity1Change(row.Security);
    // Under a master SSID with WEP beyond "Open" and "Shared" the guest cannot choose.
    if (!OneOf(CBox11gAuthType->Text(), {"Open", "Shared"}) && CBox11gWepStatus->Text() == "Enable") {
        row.Security->SetEnabled(false);
    }
    CBox11gSuperG->SetItemIndex(0);
}

void TConfig_VNX_7350::CBox11gSecurity1Change(TObject* Sender) {
    const GuestRow row = Row(*this, RowOfSender(Sender));
    if (!row.Security->Enabled()) return;
    if (row.Security->Text() == "None") {
        EnableControls({row.KeyIndex, row.KeySize, row.KeyType, row.Key}, false);
    } else if (ChkMultiSSID->Checked()) {
        EnableControls({row.KeyIndex, row.KeySize, row.KeyType, row.Key}, true);
    }
}

void TConfig_VNX_7350::CBox11gKeyType1Change(TObject* Sender) {
    const GuestRow row = Row(*this, RowOfSender(Sender));
    const std::string type = row.KeyType->Text();
    if (type != "HEX" && type != "ASCII") return;
    Constraints->SetHexMode(type == "HEX");
    MaskKey(*this, row);
}

void TConfig_VNX_7350::CBox11gKeySize1Change(TObject* Sender) {
    const GuestRow row = Row(*this, RowOfSender(Sender));
    // The row's own entry mode, whatever key was masked last.
    const std::string type = row.KeyType->Text();
    if (type == "HEX" || type == "ASCII") Constraints->SetHexMode(type == "HEX");
    row.KeyType->SetEnabled(true);
    MaskKey(*this, row);
}

void TConfig_VNX_7350::CBox11gKeyIndex1Change(TObject* Sender) {
    const int n = RowOfSender(Sender);
    const std::string index = Row(*this, n).KeyIndex->Text();
    if (index == CBox11gKeyIdx->Text() && CBox11gKeyIdx->Enabled()) {
        ShowMessage("The 11g Guest SSID's keyindex is same as Master SSID");
        return;
    }
    for (int m = 1; m <= 3; ++m) {
        if (m == n) continue;
        const TComboBox* other = Row(*this, m).KeyIndex;
        if (index == other->Text() && other->Enabled()) {
            // Reported, and kept: Apply refuses the write.
            ShowMessage("The 11g Guest SSID's keyindex is same as Master SSID " + IntToStr(m));
            return;
        }
    }
}

void TConfig_VNX_7350::Ed11gSSID1Exit(TObject* Sender) {
    TEdit* ssid = Row(*this, RowOfSender(Sender)).Ssid;
    const std::string text = ssid->Text();
    if (text.empty()) {
        ShowMessage("Please input SSID");
        ssid->SetFocus();
        return;
    }
    if (text[0] == ' ') {
        ShowMessage("The first character can't be blank");
        ssid->SetFocus();
        return;
    }
    ExitControl(ssid);
}

bool TConfig_VNX_7350::ApplyGuestSsidChecks() { return ApplyGuestSsidRules(*this); }
