// The DHCP Server page: whether the device's DHCP server runs, its dynamic pool (kept as one entry
// line in the hidden EdDynaPool, bound to "dhcps_dynamic_entry") and its static pool (one row per
// client MAC address, the entry line in the hidden Value column). The pool rule is DhcpPool's: a
// pool from host S of R addresses holds S to S + R - 1, for every check on this page.
#include <memory>

#include "CmdQueue.h"
#include "ConfigText.h"
#include "DhcpControls.h"
#include "DhcpPool.h"
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "KsNet.h"
#include "StaticPool.h"
#include "V240State.h"
#include "VNX_7350V240.h"

namespace {

const int MinRange = 1;
const int MaxRange = 255;

// The checks that Add and Edit share before their own: the mask and the domain name.
bool MaskAndDomainAccepted(const TStaticPoolForm& dialog) {
    if (!IsValidNetmask(dialog.SubMask->Caption())) {
        ShowMessage("Mask is invalid. Please try again!");
        return false;
    }
    if (!IsAscii(dialog.DomainName->Text())) {
        ShowMessage("Invalid value in Domain Name.");
        return false;
    }
    return true;
}

}  // namespace

// ---- Static pool ----

void TVNX_7350V240::BtnStaticPoolAddClick(TObject*) {
    const std::unique_ptr<TStaticPoolForm> dialog = AskForStaticAssignment(this, "", State.UseAsciiCodes);
    if (!dialog || !MaskAndDomainAccepted(*dialog)) return;
    const std::string ip = dialog->IP->Caption();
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

void TVNX_7350V240::BtnStaticPoolEditClick(TObject*) {
    TListItem* row = LVStaticPool->Selected();
    if (!row) return;
    const std::string oldIp = StaticRowField(row, 0);
    const std::unique_ptr<TStaticPoolForm> dialog =
        AskForStaticAssignment(this, StaticRowField(row, 2), State.UseAsciiCodes);
    if (!dialog || !MaskAndDomainAccepted(*dialog)) return;
    const std::string ip = dialog->IP->Caption();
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
    // An address kept as it was is not asked about again.
    if (ip != oldIp && PingWithReply(ip)) {
        ShowMessage("This IP Address exist, please choose another!");
        return;
    }
    std::string entry;
    if (!TakeStaticEntry(*dialog, ChkDynaPool->Checked(), DynaIP->Caption(), EdDynaRange->Text(), entry)) return;
    ShowStaticAssignment(row, *dialog, entry);
}

void TVNX_7350V240::BtnStaticPoolDelClick(TObject*) {
    TListItem* row = LVStaticPool->Selected();
    if (row) LVStaticPool->Items()->Delete(LVStaticPool->Items()->IndexOf(row));
}

// ---- Dynamic pool ----

void TVNX_7350V240::RebuildDynamicPoolLine() {
    const DynamicPoolControls pool{DynaIP,      DynaSubMask, DynaGateway,      DynaDNS,       DynaWins,
                                   EdDynaRange, EdLeaseTime, EdDynaDomainName, CBoxDynaStatus};
    EdDynaPool->SetText(pool.Line(State.UseAsciiCodes));
}

void TVNX_7350V240::DynaPollExit(TObject* Sender) {
    RebuildDynamicPoolLine();
    // A refused field is reset and the hidden line follows it at once, so the line never holds the
    // refused value; the key line keeps the value accepted last.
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
    }
    if (Sender == EdDynaDomainName && !IsAscii(EdDynaDomainName->Text()))
        return refuse("Invalid value in Domain Name.", EdDynaDomainName, "");
    if (Sender == EdDynaRange || Sender == DynaIP) {
        // A new start or size must leave out the device and the static entries.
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

void TVNX_7350V240::EdDynaRangeEnter(TObject*) {
    if (PoolNumber(EdDynaRange->Text()) == 0) EdDynaRange->SetText("1");
}

void TVNX_7350V240::EdLeaseTimeEnter(TObject*) {
    if (PoolNumber(EdLeaseTime->Text()) == 0) EdLeaseTime->SetText("60");
}

// The server off shuts both pools; on opens them.
void TVNX_7350V240::CBoxDHCPSvrControlChange(TObject*) {
    const bool on = CBoxDHCPSvrControl->Text() != "Disable";
    for (TCheckBox* box : {ChkDynaPool, ChkStaticPool}) {
        if (on) box->SetEnabled(true);
        box->SetChecked(on);
        if (!on) box->SetEnabled(false);
    }
}
