// Who may reach the device and how: the user limit, console and SNMP settings of the General
// page, and the administrator address ranges and management VLAN of the Admin page.
#include "ComCtrls.h"
#include "ConfigState.h"
#include "ConfigText.h"
#include "Config_VNX_7350.h"
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "GeneralPage.h"
#include "KsChkGroups.h"
#include "KsEditConstraintExt.h"
#include "PageControls.h"
#include "SysUtils.h"

using namespace pages;

namespace {

constexpr int MaxAdminRanges = 4;

// A decimal integer; not a number (also an empty text) counts as -1.
int NumberOrMinusOne(const std::string& text) {
    int n = -1;
    return DecimalToInt(text, n) ? n : -1;
}

// The dotted parts of an address (at most four are looked at).
std::vector<std::string> Octets(const std::string& address) {
    std::vector<std::string> parts(1);
    for (char c : address) {
        if (c == '.') {
            if (parts.size() == 4) break;
            parts.emplace_back();
        } else {
            parts.back() += c;
        }
    }
    parts.resize(4);
    return parts;
}

uint32_t AddressNumber(const std::string& address) { return static_cast<uint32_t>(IPToNumber(address)); }

}  // namespace

// ---- General: user limit, console, SNMP ----

void TConfig_VNX_7350::CBoxSNMPStatusChange(TObject*) { general_page::SnmpStatusChange(*this); }

// ---- Admin: administrator address ranges ----

void TConfig_VNX_7350::BtnLimitIpAddClick(TObject*) {
    const std::string from = PanelFromIp->Caption();
    const std::string to = PanelToIp->Caption();
    auto emptyPanels = [this](bool both) {
        KsEditConstraintExt::SetPanelText(PanelFromIp, "");
        if (both) KsEditConstraintExt::SetPanelText(PanelToIp, "");
    };
    if (!IsValidIPAddress(from) || !IsValidIPAddress(to)) {
        MessageBox(this, "Please input valid IP address range!", "Warning", MB_OK);
        emptyPanels(true);
        return;
    }
    const std::vector<std::string> a = Octets(from);
    const std::vector<std::string> b = Octets(to);
    if (a[0] != b[0]) {
        ShowMessage("The IP Range is not right!\nPlease check...");
        return;
    }
    if (a[1] != b[1] || a[2] != b[2]) {
        ShowMessage("The Two IP Address is not in the same subnet!\nPlease check...");
        return;
    }
    TListItems* rows = LVLimitAdminIP->Items();
    if (rows->Count() >= MaxAdminRanges) {
        MessageBox(this, "Maximum number of IP Range List is 4!", "Waring", MB_OK);
        emptyPanels(true);
        return;
    }
    if (AddressNumber(from) > AddressNumber(to)) {
        MessageBox(this, "The IP Range is not right!\nPlease check...", "Warning", MB_OK);
        emptyPanels(false);
        return;
    }
    for (int i = 0; i < rows->Count(); ++i) {
        const TListItem* row = rows->Item(i);
        if (AddressNumber(from) >= AddressNumber(SubItemText(row, 0)) &&
            AddressNumber(to) <= AddressNumber(SubItemText(row, 1))) {
            MessageBox(this, "This IP Address Range has been included!", "Warning", MB_OK);
            emptyPanels(false);
            return;
        }
    }
    TListItem* row = rows->Add();
    row->SetCaption(IntToStr(rows->Count()));
    row->SubItems()->Add(from);
    row->SubItems()->Add(to);
    emptyPanels(true);
}

void TConfig_VNX_7350::LVLimitAdminIPSelectItem(TObject*, TListItem*, bool Selected) {
    BtnLimitIpDel->SetEnabled(Selected);
}

void TConfig_VNX_7350::BtnLimitIpLimitIpDelClick(TObject*) {
    TListItem* selected = LVLimitAdminIP->Selected();
    if (!selected) return;
    TListItems* rows = LVLimitAdminIP->Items();
    rows->Delete(rows->IndexOf(selected));
    for (int i = 0; i < rows->Count(); ++i) rows->Item(i)->SetCaption(IntToStr(i + 1));
}

// ---- Admin: management VLAN ----

void TConfig_VNX_7350::ChkAdminVIDtoUserClick(TObject*) {
    ChkAdminVID->SetChecked(ChkAdminVIDtoUser->Checked());
    if (ChkAdminVIDtoUser->Checked()) CbxAdminVIDChange(CbxAdminVID);
}

void TConfig_VNX_7350::CbxAdminVIDChange(TObject*) {
    if (CbxAdminVID->ItemIndex() == 0 && CbxAdminVID->Enabled()) {
        if (ChkVLANState->Checked()) {
            EdVID->SetEnabled(true);
        } else {
            ShowMessage("Please enable Multi-SSID and VLAN first!");
            CbxAdminVID->SetItemIndex(1);
        }
        return;
    }
    EdVID->SetEnabled(false);
}

void TConfig_VNX_7350::EdVIDExit(TObject*) {
    const int id = NumberOrMinusOne(EdVID->Text());
    if (id >= 1 && id <= 4094) return;
    ShowMessage("The VLAN ID is invalid!The range of group id is 1 to 4094.");
    EdVID->SetFocus();
}
