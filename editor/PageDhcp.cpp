// The DHCP Server page: whether the device's DHCP server runs, its dynamic pool (kept as one entry
// line in the hidden EdDynaPool) and its static pool (one row per client MAC address, the entry
// line in the hidden Value column); and the DHCP-client choice of the General page, which governs
// the device's own address fields. Apply's DHCP checks live here too.
#include <memory>

#include "CmdQueue.h"
#include "ConfigState.h"
#include "ConfigText.h"
#include "Config_VNX_7350.h"
#include "DhcpControls.h"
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

}  // namespace

// ---- Static pool ----

void TConfig_VNX_7350::BtnStaticPoolAddClick(TObject*) {
    const std::unique_ptr<TStaticPoolForm> dialog = AskForStaticAssignment(this, "", UseAsciiCodes);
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
    if (StaticRowWithAddress(LVStaticPool, ip)) {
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
    if (!TakeStaticEntry(*dialog, ChkDynaPool->Checked(), DynaIP->Caption(), EdDynaRange->Text(), entry)) return;
    TListItem* row = StaticRowWithMac(LVStaticPool, dialog->EdMac->RawText());
    if (!row) row = LVStaticPool->Items()->Add();
    ShowStaticAssignment(row, *dialog, entry);
}

void TConfig_VNX_7350::BtnStaticPoolEditClick(TObject*) {
    TListItem* row = LVStaticPool->Selected();
    if (!row) return;
    const std::unique_ptr<TStaticPoolForm> dialog = AskForStaticAssignment(this, StaticRowField(row, 2), UseAsciiCodes);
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
    if (StaticRowWithAddress(LVStaticPool, ip, row)) {
        ShowMessage("This IP Address exist in Static IP Table, please choose another!");
        return;
    }
    if (StaticRowWithMac(LVStaticPool, dialog->EdMac->RawText(), row)) {
        ShowMessage("This MAC Address exist in Static IP Table, please choose another!");
        return;
    }
    std::string entry;
    if (!TakeStaticEntry(*dialog, ChkDynaPool->Checked(), DynaIP->Caption(), EdDynaRange->Text(), entry)) return;
    ShowStaticAssignment(row, *dialog, entry);
}

void TConfig_VNX_7350::BtnStaticPoolDelClick(TObject*) {
    TListItem* row = LVStaticPool->Selected();
    if (row) LVStaticPool->Items()->Delete(LVStaticPool->Items()->IndexOf(row));
}

// ---- Dynamic pool ----

void TConfig_VNX_7350::RebuildDynamicPoolLine() {
    const DynamicPoolControls pool{DynaIP,      DynaSubMask, DynaGateway,      DynaDNS,       DynaWins,
                                   EdDynaRange, EdLeaseTime, EdDynaDomainName, CBoxDynaStatus};
    EdDynaPool->SetText(pool.Line(UseAsciiCodes));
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
            if (InDynamicPool(start, range, StaticRowField(LVStaticPool->Items()->Item(i), 0))) {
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
    State.DhcpClientEnabled = general_page::DhcpClientChange(*this, MultipleDeviceMode);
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
        if (InDynamicPool(start, range, StaticRowField(LVStaticPool->Items()->Item(i), 0))) {
            ShowMessage("The range of Dynamic IP Address shoulen't included Static IP Address!");
            return false;
        }
    }
    return true;
}
