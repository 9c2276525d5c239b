// The DHCP Server page: whether the device's DHCP server runs, its dynamic pool (kept as one entry
// line in the hidden EdDynaPool) and its static pool (one row per client MAC address, the entry
// line in the hidden Value column); and the DHCP-client choice of the General page, which governs
// the device's own address fields. Apply's DHCP checks live here too.
#include <memory>

#include "CmdQueue.h"
#include "ConfigState.h"
#include "ConfigText.h"
#include "Config_VNX_7350.h"
#include "DhcpPool.h"
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "GeneralPage.h"
#include "KsEditConstraintExt.h"
#include "KsNet.h"
#include "MainFormBase.h"
#include "StaticPool.h"

namespace {

const int MinRange = 1;
const int MaxRange = 255;

// The address of the device row selected in the main window; false when no row is selected (the
// comparisons with the device's own address are then skipped).
bool SelectedDeviceAddress(std::string& address) {
    TListItem* row = MainForm && MainForm->DeviceListView ? MainForm->DeviceListView->Selected() : nullptr;
    if (!row) return false;
    address = GetDeviceField(row, "IP Address");
    return true;
}

std::string SubItem(TListItem* row, int index) {
    TStrings* sub = row->SubItems();
    return index < sub->Count() ? sub->Strings(index) : std::string();
}

// The static-pool row of the list with that IP address or that MAC address (the caption), other
// than the row skipped; nullptr when there is none.
TListItem* RowWithAddress(TListView* list, const std::string& ip, const TListItem* skipped = nullptr) {
    for (int i = 0; i < list->Items()->Count(); ++i) {
        TListItem* row = list->Items()->Item(i);
        if (row != skipped && SubItem(row, 0) == ip) return row;
    }
    return nullptr;
}

TListItem* RowWithMac(TListView* list, const std::string& mac, const TListItem* skipped = nullptr) {
    for (int i = 0; i < list->Items()->Count(); ++i) {
        TListItem* row = list->Items()->Item(i);
        if (row != skipped && row->Caption() == mac) return row;
    }
    return nullptr;
}

void SetSubItem(TListItem* row, int index, const std::string& text) {
    TStrings* sub = row->SubItems();
    while (sub->Count() <= index) sub->Add("");
    sub->SetString(index, text);
}

// The row shows the dialog's assignment: MAC address, IP address, status and the entry line.
void ShowAssignment(TListItem* row, const TStaticPoolForm& dialog, const std::string& entry) {
    row->SetCaption(dialog.EdMac->RawText());
    SetSubItem(row, 0, dialog.IP->Caption());
    SetSubItem(row, 1, dialog.CBoxStatus->Text());
    SetSubItem(row, 2, entry);
}

// The dialog for one entry ("" for a new one), shown modally; nullptr unless it ended with OK.
std::unique_ptr<TStaticPoolForm> AskForAssignment(TComponent* owner, const std::string& entry) {
    auto dialog = std::make_unique<TStaticPoolForm>(owner, entry);
    StaticPoolForm = dialog.get();
    if (dialog->ShowModal() != mrOk) return nullptr;
    return dialog;
}

}  // namespace

// ---- Static pool ----

bool TConfig_VNX_7350::StaticEntryInDynamicPool(const std::string& ip) {
    return ChkDynaPool->Checked() && InDynamicPool(DynaIP->Caption(), PoolNumber(EdDynaRange->Text()), ip);
}

// The last checks of an entry, for Add and Edit alike: outside the dynamic pool, and a MAC
// address; then the entry line.
bool TConfig_VNX_7350::TakeStaticEntry(const std::string& ip, const TStaticPoolForm& dialog, std::string& entry) {
    if (StaticEntryInDynamicPool(ip)) {
        ShowMessage("Static IP should be out of the Dynamic IP range  !");
        return false;
    }
    entry = dialog.GetEntry();
    if (entry.empty()) {
        ShowMessage("Mac Address should not be 00:00:00:00:00:00!");
        return false;
    }
    return true;
}

void TConfig_VNX_7350::BtnStaticPoolAddClick(TObject*) {
    const std::unique_ptr<TStaticPoolForm> dialog = AskForAssignment(this, "");
    if (!dialog) return;
    const std::string ip = dialog->IP->Caption();
    const std::string gateway = dialog->Gateway->Caption();
    if (!IsValidNetmask(dialog->SubMask->Caption())) {
        ShowMessage("Mask is invalid. Please try again!");
        return;
    }
    if (gateway.empty() || gateway == "0.0.0.0") {
        ShowMessage("Invalid Gateway!Please input again!");
        return;
    }
    if (!IsAscii(dialog->DomainName->Text())) {
        ShowMessage("Invalid value in Domain Name.");
        return;
    }
    if (RowWithAddress(LVStaticPool, ip)) {
        ShowMessage("This IP Address exist in Static IP Table. Please choose another!");
        return;
    }
    // The device's own address needs no echo; any other that answers one is in use.
    std::string device;
    const bool own = SelectedDeviceAddress(device) && ip == device;
    if (own || PingWithReply(ip)) {
        ShowMessage("This IP address exist. Please choose another!");
        return;
    }
    std::string entry;
    if (!TakeStaticEntry(ip, *dialog, entry)) return;
    TListItem* row = RowWithMac(LVStaticPool, dialog->EdMac->RawText());
    if (!row) row = LVStaticPool->Items()->Add();
    ShowAssignment(row, *dialog, entry);
}

void TConfig_VNX_7350::BtnStaticPoolEditClick(TObject*) {
    TListItem* row = LVStaticPool->Selected();
    if (!row) return;
    const std::unique_ptr<TStaticPoolForm> dialog = AskForAssignment(this, SubItem(row, 2));
    if (!dialog) return;
    const std::string ip = dialog->IP->Caption();
    if (!IsValidNetmask(dialog->SubMask->Caption())) {
        ShowMessage("Mask is invalid. Please try again!");
        return;
    }
    if (!IsAscii(dialog->DomainName->Text())) {
        ShowMessage("Invalid value in Domain Name.");
        return;
    }
    for (const TPanel* panel : {dialog->Wins, dialog->DNS, dialog->Gateway}) {
        if (panel->Caption() == "255.255.255.255") {
            ShowMessage("Wrong Format!! Currect input like:xxx.xxx.xxx.xxx(xxx=0~255)");
            return;
        }
    }
    if (RowWithAddress(LVStaticPool, ip, row)) {
        ShowMessage("This IP Address exist in Static IP Table, please choose another!");
        return;
    }
    if (RowWithMac(LVStaticPool, dialog->EdMac->RawText(), row)) {
        ShowMessage("This MAC Address exist in Static IP Table, please choose another!");
        return;
    }
    std::string entry;
    if (!TakeStaticEntry(ip, *dialog, entry)) return;
    ShowAssignment(row, *dialog, entry);
}

void TConfig_VNX_7350::BtnStaticPoolDelClick(TObject*) {
    TListItem* row = LVStaticPool->Selected();
    if (row) LVStaticPool->Items()->Delete(LVStaticPool->Items()->IndexOf(row));
}

// ---- Dynamic pool ----

void TConfig_VNX_7350::RebuildDynamicPoolLine() {
    for (TPanel* panel : {DynaSubMask, DynaGateway, DynaDNS, DynaWins}) {
        if (panel->Caption().empty()) KsEditConstraintExt::SetPanelText(panel, "0.0.0.0");
    }
    DynamicPoolValues v;
    v.Address = DynaIP->Caption();
    v.Mask = DynaSubMask->Caption();
    v.Gateway = DynaGateway->Caption();
    v.Range = EdDynaRange->Text();
    v.Lease = EdLeaseTime->Text();
    v.Dns = DynaDNS->Caption();
    v.Wins = DynaWins->Caption();
    v.DomainName = EdDynaDomainName->Text();
    v.On = CBoxDynaStatus->Text() == "ON";
    EdDynaPool->SetText(DynamicPoolLine(v, UseAsciiCodes));
}

void TConfig_VNX_7350::DynaPollExit(TObject* Sender) {
    RebuildDynamicPoolLine();
    // A refused field is reset, and the hidden line follows it, so it never holds the refused
    // value; the key map keeps the line accepted last.
    const auto refuse = [this](const std::string& message, TEdit* edit, const std::string& reset) {
        ShowMessage(message);
        edit->SetText(reset);
        RebuildDynamicPoolLine();
    };
    if (Sender == EdDynaRange) {
        const int range = PoolNumber(EdDynaRange->Text());
        if (range < MinRange || range > MaxRange) return refuse("Valid value: 1 ~ 255", EdDynaRange, "1");
    } else if (Sender == EdLeaseTime) {
        const std::string problem = LeaseTimeProblem(EdLeaseTime->Text());
        if (!problem.empty()) return refuse(problem, EdLeaseTime, "60");
    } else if (Sender == EdDynaDomainName) {
        if (!IsAscii(EdDynaDomainName->Text())) return refuse("Invalid value in Domain Name.", EdDynaDomainName, "");
    }
    if (Sender == EdDynaRange || Sender == DynaIP) {
        // A new start or size of the pool must leave out the device and the static entries.
        const std::string start = DynaIP->Caption();
        const int range = PoolNumber(EdDynaRange->Text());
        if (ChkDynaPool->Checked() && !start.empty()) {
            if (range == 0) return;
            std::string device;
            if (SelectedDeviceAddress(device) && InDynamicPool(start, range, device)) {
                ShowMessage("The range of Dynamic IP Address included AP's IP. Please input afresh!");
                return;
            }
        }
        for (int i = 0; i < LVStaticPool->Items()->Count(); ++i) {
            if (InDynamicPool(start, range, SubItem(LVStaticPool->Items()->Item(i), 0))) {
                ShowMessage("The range of Dynamic IP Address shoulen't included Static IP Address");
                return;
            }
        }
    }
    ExitControl(EdDynaPool);
}

void TConfig_VNX_7350::EdDynaRangeEnter(TObject*) {
    if (PoolNumber(EdDynaRange->Text()) == 0) EdDynaRange->SetText("1");
}

void TConfig_VNX_7350::EdLeaseTimeEnter(TObject*) {
    if (PoolNumber(EdLeaseTime->Text()) == 0) EdLeaseTime->SetText("60");
}

void TConfig_VNX_7350::CBoxDHCPSvrControlChange(TObject*) {
    const bool on = CBoxDHCPSvrControl->Text() != "Disable";
    for (TCheckBox* box : {ChkDynaPool, ChkStaticPool}) {
        if (on) box->SetEnabled(true);
        box->SetChecked(on);
        if (!on) box->SetEnabled(false);
    }
}

// ---- The DHCP client of the General page ----

void TConfig_VNX_7350::CBoxDhcpCliStatusChange(TObject*) {
    DhcpClientEnabled = general_page::DhcpClientChange(*this, MultipleDeviceMode);
}

// ---- Apply ----

bool TConfig_VNX_7350::ApplyDhcpServerChecks() {
    const auto stopOnPage = [this](const std::string& message) {
        ShowMessage(message);
        PageConfig->SetActivePage(TabShtDHCP);
        return false;
    };
    const bool serverOn = CBoxDHCPSvrControl->Text() == "Enable";
    const bool poolOn = ChkDynaPool->Checked();
    if (serverOn && poolOn && DynaIP->Caption() == "0.0.0.0")
        return stopOnPage("DHCP Dynamic IP can't be 0.0.0.0 . Please input IP value! ");
    if (serverOn && poolOn && !IsValidNetmask(DynaSubMask->Caption()))
        return stopOnPage("DHCP Dynamic Mask is invalid. Please try to input again! ");
    if (!poolOn) return true;
    if (DynaGateway->Enabled() && DynaGateway->Caption() == "0.0.0.0") {
        ShowMessage("Invalid Gateway!");
        return false;
    }
    const std::string leaseProblem = LeaseTimeProblem(EdLeaseTime->Text());
    if (!leaseProblem.empty()) {
        EdLeaseTime->SetText("60");
        stopOnPage(leaseProblem);
        EdLeaseTime->SetFocus();
        return false;
    }
    const std::string start = DynaIP->Caption();
    const int range = PoolNumber(EdDynaRange->Text());
    std::string device;
    if (SelectedDeviceAddress(device) && InDynamicPool(start, range, device)) {
        stopOnPage("The range of Dynamic IP Address cover AP's IP");
        DynaIP->SetFocus();
        return false;
    }
    for (int i = 0; i < LVStaticPool->Items()->Count(); ++i) {
        if (InDynamicPool(start, range, SubItem(LVStaticPool->Items()->Item(i), 0))) {
            ShowMessage("The range of Dynamic IP Address shoulen't included Static IP Address!");
            return false;
        }
    }
    return true;
}
