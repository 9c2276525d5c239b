// Who may reach the device and how: the user limit, console and SNMP settings of the General
// page, the administrator address ranges (the Admin page's list, whose first range the General
// page also shows and edits) and the management VLAN of the Admin page.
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

// What makes two addresses no range, in the order the Add button checks (the list's own limits
// aside): not addresses, ends in other networks, or the ends reversed.
enum class RangeFault { None, NotAddresses, FirstOctets, Subnet, Reversed };

RangeFault RangeFaultOf(const std::string& from, const std::string& to) {
    if (!IsValidIPAddress(from) || !IsValidIPAddress(to)) return RangeFault::NotAddresses;
    const std::vector<std::string> a = Octets(from);
    const std::vector<std::string> b = Octets(to);
    if (a[0] != b[0]) return RangeFault::FirstOctets;
    if (a[1] != b[1] || a[2] != b[2]) return RangeFault::Subnet;
    if (AddressNumber(from) > AddressNumber(to)) return RangeFault::Reversed;
    return RangeFault::None;
}

const char* RangeFaultText(RangeFault fault) {
    switch (fault) {
        case RangeFault::NotAddresses:
            return "Please input valid IP address range!";
        case RangeFault::Subnet:
            return "The Two IP Address is not in the same subnet!\nPlease check...";
        default:
            return "The IP Range is not right!\nPlease check...";
    }
}

const TConfig_VNX_7350::AdminRange NoRange{"0.0.0.0", "0.0.0.0"};

// What the General page's two addresses ask of the first range.
enum class GeneralEdit { None, Remove, Set, NoRangeYet };

GeneralEdit GeneralEditOf(const TConfig_VNX_7350::AdminRange& shown, const TConfig_VNX_7350::AdminRange& first) {
    if (shown == first) return GeneralEdit::None;
    if (shown == NoRange) return GeneralEdit::Remove;
    return RangeFaultOf(shown.first, shown.second) == RangeFault::None ? GeneralEdit::Set : GeneralEdit::NoRangeYet;
}

std::vector<TConfig_VNX_7350::AdminRange> ListedRanges(TListView* list) {
    std::vector<TConfig_VNX_7350::AdminRange> ranges;
    TListItems* rows = list->Items();
    for (int i = 0; i < rows->Count() && i < MaxAdminRanges; ++i) {
        ranges.emplace_back(SubItemText(rows->Item(i), 0), SubItemText(rows->Item(i), 1));
    }
    return ranges;
}

void NumberRows(TListItems* rows) {
    for (int i = 0; i < rows->Count(); ++i) rows->Item(i)->SetCaption(IntToStr(i + 1));
}

}  // namespace

// ---- Admin and General: one set of administrator ranges ----

std::vector<TConfig_VNX_7350::AdminRange> TConfig_VNX_7350::AdminRanges() const {
    std::vector<AdminRange> ranges = ListedRanges(LVLimitAdminIP);
    const AdminRange shown{PanelAdminIP1->Caption(), PanelAdminIP2->Caption()};
    switch (GeneralEditOf(shown, ranges.empty() ? NoRange : ranges[0])) {
        case GeneralEdit::Remove:
            ranges.erase(ranges.begin());
            break;
        case GeneralEdit::Set:
            if (ranges.empty())
                ranges.push_back(shown);
            else
                ranges[0] = shown;
            break;
        default:
            break;
    }
    return ranges;
}

bool TConfig_VNX_7350::TakeGeneralAdminRange(bool refuse) {
    const std::vector<AdminRange> listed = ListedRanges(LVLimitAdminIP);
    const std::vector<AdminRange> ranges = AdminRanges();
    if (ranges == listed) {
        // Nothing edited, or an edit that is no range yet.
        const AdminRange shown{PanelAdminIP1->Caption(), PanelAdminIP2->Caption()};
        if (!refuse || GeneralEditOf(shown, listed.empty() ? NoRange : listed[0]) != GeneralEdit::NoRangeYet) {
            return true;
        }
        PageConfig->SetActivePage(TabShtComm);
        ShowMessage(RangeFaultText(RangeFaultOf(shown.first, shown.second)));
        return false;
    }
    TListItems* rows = LVLimitAdminIP->Items();
    if (ranges.size() < listed.size()) rows->Delete(0);  // the first range removed
    if (ranges.size() > listed.size()) rows->Add();      // a first range where there was none
    for (size_t i = 0; i < ranges.size(); ++i) {
        TListItem* row = rows->Item(static_cast<int>(i));
        row->SetCaption(IntToStr(static_cast<int>(i) + 1));
        row->SubItems()->Clear();
        row->SubItems()->Add(ranges[i].first);
        row->SubItems()->Add(ranges[i].second);
    }
    BtnLimitIpDel->SetEnabled(LVLimitAdminIP->Selected() != nullptr);
    ShowFirstAdminRange();
    return true;
}

void TConfig_VNX_7350::ShowFirstAdminRange() {
    const std::vector<AdminRange> listed = ListedRanges(LVLimitAdminIP);
    const AdminRange& first = listed.empty() ? NoRange : listed[0];
    KsEditConstraintExt::SetPanelText(PanelAdminIP1, first.first);
    KsEditConstraintExt::SetPanelText(PanelAdminIP2, first.second);
}

void TConfig_VNX_7350::PanelAdminIPExit(TObject*) { TakeGeneralAdminRange(false); }

// ---- General: user limit, console, SNMP ----

void TConfig_VNX_7350::CBoxSNMPStatusChange(TObject*) { general_page::SnmpStatusChange(*this); }

// ---- Admin: administrator address ranges ----

void TConfig_VNX_7350::BtnLimitIpAddClick(TObject*) {
    // The list as the General page left it.
    TakeGeneralAdminRange(false);
    const std::string from = PanelFromIp->Caption();
    const std::string to = PanelToIp->Caption();
    auto emptyPanels = [this](bool both) {
        KsEditConstraintExt::SetPanelText(PanelFromIp, "");
        if (both) KsEditConstraintExt::SetPanelText(PanelToIp, "");
    };
    const RangeFault fault = RangeFaultOf(from, to);
    if (fault == RangeFault::NotAddresses) {
        MessageBox(this, RangeFaultText(fault), "Warning", MB_OK);
        emptyPanels(true);
        return;
    }
    if (fault == RangeFault::FirstOctets || fault == RangeFault::Subnet) {
        ShowMessage(RangeFaultText(fault));
        return;
    }
    TListItems* rows = LVLimitAdminIP->Items();
    if (rows->Count() >= MaxAdminRanges) {
        MessageBox(this, "Maximum number of IP Range List is 4!", "Waring", MB_OK);
        emptyPanels(true);
        return;
    }
    if (fault == RangeFault::Reversed) {
        MessageBox(this, RangeFaultText(fault), "Warning", MB_OK);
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
    if (rows->Count() == 1) ShowFirstAdminRange();
}

void TConfig_VNX_7350::LVLimitAdminIPSelectItem(TObject*, TListItem*, bool Selected) {
    BtnLimitIpDel->SetEnabled(Selected);
}

void TConfig_VNX_7350::BtnLimitIpLimitIpDelClick(TObject*) {
    TakeGeneralAdminRange(false);
    TListItem* selected = LVLimitAdminIP->Selected();
    if (!selected) return;
    TListItems* rows = LVLimitAdminIP->Items();
    const int index = rows->IndexOf(selected);
    rows->Delete(index);
    NumberRows(rows);
    if (index == 0) ShowFirstAdminRange();
}

// ---- Admin: management VLAN ----

void TConfig_VNX_7350::ChkAdminVIDtoUserClick(TObject*) {
    ChkAdminVID->SetChecked(ChkAdminVIDtoUser->Checked());
    ShowAdminVlanSwitch();
}

void TConfig_VNX_7350::ShowAdminVlanSwitch() {
    // VLANs must be on to change the management VLAN: while they are off its switch greys, still
    // showing what the device holds (a device may hold it enabled with VLANs off).
    const bool changeable = ChkAdminVID->Checked() && ChkVLANState->Checked();
    CbxAdminVID->SetEnabled(changeable);
    EdVID->SetEnabled(changeable && CbxAdminVID->ItemIndex() == 0);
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
