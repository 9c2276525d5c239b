/*
 * Runs the DHCP Server page: adding, editing and deleting static assignments, keeping the dynamic
 * pool's fields and its hidden line in step, and the final checks before Apply. Static changes go
 * from the modal dialog through a chain of checks and reach the table only at the end, so a
 * refusal or Cancel leaves it as it was. Leaving a dynamic field rebuilds the line first and hands
 * it to the form only once the checks pass. Apply reads the controls afresh, because a message
 * shown on leaving a field doesn't always reset it.
 */
#include "DhcpPage.h"

#include <memory>
#include <string>

#include "ComCtrls.h"
#include "ConfigText.h"
#include "DhcpControls.h"
#include "DhcpPool.h"
#include "Dialogs.h"
#include "EditorFormBase.h"
#include "ExtCtrls.h"
#include "KsEditConstraintExt.h"
#include "KsMessages.h"
#include "KsNet.h"
#include "KsText.h"
#include "Mask.h"
#include "StaticPool.h"
#include "StdCtrls.h"
#include "SysUtils.h"

// Checks run from the dialog's own fields to the table and then the network, so no ping is sent
// for an assignment already refused. The first failure shows its message and drops what was typed.
void DhcpPage::StaticPoolAdd(bool gatewayRequired) {
    const std::unique_ptr<TStaticPoolForm> dialog = AskForStaticAssignment(&f, "", ascii);
    if (!dialog || !MaskAccepted(*dialog)) return;
    const std::string ip = dialog->IP->Caption();
    const std::string gateway = dialog->Gateway->Caption();
    if (gatewayRequired && (gateway.empty() || gateway == "0.0.0.0")) {
        ShowMessage("Invalid Gateway!Please input again!");
        return;
    }
    if (!DomainAccepted(*dialog)) return;
    if (StaticRowWithAddress(f.LVStaticPool, ip)) {
        ShowMessage("This IP Address exist in Static IP Table. Please choose another!");
        return;
    }
    // The device's own address needs no echo; any other that answers one is in use.
    std::string device;
    // With no device selected this is false and the address is pinged like any other.
    const bool own = SelectedDeviceAddress(device) && ip == device;
    if (own || PingWithReply(ip)) {
        ShowMessage("This IP address exist. Please choose another!");
        return;
    }
    std::string entry;
    if (!TakeEntry(*dialog, entry)) return;
    // A MAC address already in the table has its row overwritten, which keeps one row for each
    // client. StaticPoolEdit refuses such a duplicate instead, since there it would belong to a
    // different row.
    TListItem* row = StaticRowWithMac(f.LVStaticPool, dialog->EdMac->RawText());
    if (!row) row = f.LVStaticPool->Items()->Add();
    ShowStaticAssignment(row, *dialog, entry);
}

void DhcpPage::StaticPoolEdit(bool pingChangedAddress) {
    TListItem* row = f.LVStaticPool->Selected();
    if (!row) return;
    // Taken before the dialog opens, to tell later whether the address was changed.
    const std::string oldIp = StaticRowField(row, 0);
    const std::unique_ptr<TStaticPoolForm> dialog = AskForStaticAssignment(&f, StaticRowField(row, 2), ascii);
    if (!dialog || !MaskAccepted(*dialog) || !DomainAccepted(*dialog)) return;
    const std::string ip = dialog->IP->Caption();
    for (const TPanel* panel : {dialog->Wins, dialog->DNS, dialog->Gateway}) {
        if (panel->Caption() == "255.255.255.255") {
            ShowMessage("Wrong Format!! Currect input like:xxx.xxx.xxx.xxx(xxx=0~255)");
            return;
        }
    }
    // The edited row is skipped here and in the MAC search below; otherwise an assignment whose
    // address or MAC is unchanged would collide with itself.
    if (StaticRowWithAddress(f.LVStaticPool, ip, row)) {
        ShowMessage("This IP Address exist in Static IP Table, please choose another!");
        return;
    }
    if (StaticRowWithMac(f.LVStaticPool, dialog->EdMac->RawText(), row)) {
        ShowMessage("This MAC Address exist in Static IP Table, please choose another!");
        return;
    }
    // An unchanged address isn't pinged: the client it is assigned to may well be the one
    // answering.
    if (pingChangedAddress && ip != oldIp && PingWithReply(ip)) {
        ShowMessage("This IP Address exist, please choose another!");
        return;
    }
    std::string entry;
    if (!TakeEntry(*dialog, entry)) return;
    ShowStaticAssignment(row, *dialog, entry);
}

void DhcpPage::StaticPoolDelete() {
    TListItem* row = f.LVStaticPool->Selected();
    if (row) f.LVStaticPool->Items()->Delete(f.LVStaticPool->Items()->IndexOf(row));
}

void DhcpPage::RebuildDynamicPoolLine() {
    // Filled by position, so the order must follow the members of DynamicPoolControls. The first
    // five are all panels, and swapping two would still compile.
    const DynamicPoolControls pool{f.DynaIP,      f.DynaSubMask, f.DynaGateway,      f.DynaDNS,       f.DynaWins,
                                   f.EdDynaRange, f.EdLeaseTime, f.EdDynaDomainName, f.CBoxDynaStatus};
    f.EdDynaPool->SetText(pool.Line(ascii));
}

// Handles leaving any of the pool's fields, with the sender deciding which checks apply. A return
// before the last line means the form isn't given the new pool line.
void DhcpPage::DynamicPoolExit(TObject* sender) {
    RebuildDynamicPoolLine();
    // A refused field is reset and the hidden line follows it at once, so the line never holds
    // the refused value; the key map keeps the line accepted last.
    const auto refuse = [this](const std::string& message, TEdit* edit, const std::string& reset) {
        ShowMessage(message);
        edit->SetText(reset);
        RebuildDynamicPoolLine();
    };
    if (sender == f.EdDynaRange) {
        const int range = PoolNumber(f.EdDynaRange->Text());
        // The lambda returns nothing, so this return also ends the handler: a range of 256 shows
        // the message, becomes "1" and goes no further.
        if (range < MinRange || range > MaxRange) return refuse("Valid value: 1 ~ 255", f.EdDynaRange, "1");
    } else if (sender == f.EdLeaseTime) {
        const std::string problem = LeaseTimeProblem(f.EdLeaseTime->Text());
        if (!problem.empty()) return refuse(problem, f.EdLeaseTime, "60");
    } else if (sender == f.EdDynaDomainName) {
        if (!IsAscii(f.EdDynaDomainName->Text()) || !PoolDomainCarried(f.EdDynaDomainName->Text(), ascii))
            return refuse("Invalid value in Domain Name.", f.EdDynaDomainName, "");
    }
    // Only the start address and the range move the pool's bounds, so other fields skip the
    // overlap checks.
    if (sender == f.EdDynaRange || sender == f.DynaIP) {
        const std::string start = f.DynaIP->Caption();
        const int range = PoolNumber(f.EdDynaRange->Text());
        if (f.ChkDynaPool->Checked() && !start.empty()) {
            // Leaving the address field bypasses the range check above, so a 0 can still arrive
            // here; it ends the handler without a message.
            if (range == 0) return;
            std::string device;
            if (SelectedDeviceAddress(device) && InDynamicPool(start, range, device)) {
                ShowMessage("The range of Dynamic IP Address included AP's IP. Please input afresh!");
                return;
            }
        }
        // Runs even while the dynamic pool is unchecked, unlike the test against the device's
        // address.
        for (int i = 0; i < f.LVStaticPool->Items()->Count(); ++i) {
            if (InDynamicPool(start, range, StaticRowField(f.LVStaticPool->Items()->Item(i), 0))) {
                ShowMessage("The range of Dynamic IP Address shoulen't included Static IP Address");
                return;
            }
        }
    }
    // The hidden line is passed instead of the sender, because the pool's fields are kept together
    // as one line.
    f.ExitControl(f.EdDynaPool);
}

// Replaces a range that reads 0 as the user enters the field, with the same "1" that a refused
// range is reset to.
void DhcpPage::RangeEnter() {
    if (PoolNumber(f.EdDynaRange->Text()) == 0) f.EdDynaRange->SetText("1");
}

void DhcpPage::LeaseTimeEnter() {
    if (PoolNumber(f.EdLeaseTime->Text()) == 0) f.EdLeaseTime->SetText("60");
}

void DhcpPage::ServerControlChange() {
    // Any text but "Disable" counts as on, even an empty one.
    const bool on = f.CBoxDHCPSvrControl->Text() != "Disable";
    for (TCheckBox* box : {f.ChkDynaPool, f.ChkStaticPool}) {
        // The box is enabled before it is checked and disabled only after it is unchecked, so its
        // state changes while it is enabled.
        if (on) box->SetEnabled(true);
        box->SetChecked(on);
        if (!on) box->SetEnabled(false);
    }
}

namespace {

// The text before the first "." reads 0: 0.0.0.0, 0.168.1.1, .168.1.1.
bool FirstOctetIsZero(const std::string& address) { return StrToIntDef(address.substr(0, address.find('.')), 0) == 0; }

// Finds the edit box with tag 0 in an address panel, or gives the panel itself so that the caller
// still has something to focus.
TWinControl* FirstOctet(TPanel* panel) {
    for (int i = 0; i < panel->ControlCount(); ++i) {
        auto* octet = dynamic_cast<TEdit*>(panel->Controls(i));
        if (octet && octet->Tag() == 0) return octet;
    }
    return panel;
}

}  // namespace

// Returns true when the page may be written and stops at the first refusal. Static entries come
// first because they are judged even with the dynamic pool off; everything after that concerns the
// dynamic pool alone.
bool DhcpPage::ApplyChecks() {
    const auto refuseOnPage = [this](const std::string& message, TWinControl* focus) {
        ShowMessage(message);
        f.PageConfig->SetActivePage(f.TabShtDHCP);
        if (focus) focus->SetFocus();
        return false;
    };
    // Every static entry the writer sends goes whole, or nothing is written.
    TListItems* rows = f.LVStaticPool->Items();
    for (int i = 0; f.LVStaticPool->Enabled() && i < rows->Count(); ++i) {
        TListItem* row = rows->Item(i);
        if (StaticPoolEntryCarried(StaticRowField(row, 2))) continue;
        // Selecting the row shows the user which entry the message is about.
        f.LVStaticPool->SetSelected(row);
        return refuseOnPage(
            "The static entry of " + row->Caption() + " cannot be written: a line break or a zero byte is in it.",
            nullptr);
    }
    if (!f.ChkDynaPool->Checked()) return true;
    // Only the start address and mask checks depend on this text; those further down run whenever
    // the dynamic pool is checked.
    if (f.CBoxDHCPSvrControl->Text() == "Enable") {
        if (f.DynaIP->Caption() == "0.0.0.0")
            return refuseOnPage("DHCP Dynamic IP can't be 0.0.0.0 . Please input IP value! ", nullptr);
        // Any other start its panel refuses (an octet out of its range, a first octet 0) is
        // refused as leaving that octet refuses it.
        if (f.Constraints->RefusedOctet(f.DynaIP, 3)) {
            f.PageConfig->SetActivePage(f.TabShtDHCP);
            f.Constraints->CheckPanel(f.DynaIP);
            return false;
        }
        if (!IsValidNetmask(f.DynaSubMask->Caption()))
            return refuseOnPage("DHCP Dynamic Mask is invalid. Please try to input again! ", nullptr);
    }
    const std::string gateway = f.DynaGateway->Caption();
    if (f.DynaGateway->Enabled() && !gateway.empty() && FirstOctetIsZero(gateway)) {
        ShowMessage("Invalid Gateway!");
        return false;
    }
    // The pool's name servers are none (0.0.0.0) or addresses, never an address in network 0.
    for (TPanel* server : {f.DynaDNS, f.DynaWins}) {
        const std::string address = server->Caption();
        if (!server->Enabled() || address.empty() || address == "0.0.0.0" || !FirstOctetIsZero(address)) continue;
        const std::string rule = ReplaceAll(GetCommonMessage(-8), "[MIN]", "1");
        return refuseOnPage(ReplaceAll(rule, "[MAX]", "223"), FirstOctet(server));
    }
    const std::string leaseProblem = LeaseTimeProblem(f.EdLeaseTime->Text());
    if (!leaseProblem.empty()) {
        f.EdLeaseTime->SetText("60");
        return refuseOnPage(leaseProblem, f.EdLeaseTime);
    }
    // DynamicPoolExit leaves an overlapping start or range in its fields after the message, so
    // both overlaps are tested again here, where they stop the write.
    const std::string start = f.DynaIP->Caption();
    const int range = PoolNumber(f.EdDynaRange->Text());
    std::string device;
    if (SelectedDeviceAddress(device) && InDynamicPool(start, range, device))
        return refuseOnPage("The range of Dynamic IP Address cover AP's IP", f.DynaIP);
    for (int i = 0; i < f.LVStaticPool->Items()->Count(); ++i) {
        if (InDynamicPool(start, range, StaticRowField(f.LVStaticPool->Items()->Item(i), 0))) {
            ShowMessage("The range of Dynamic IP Address shoulen't included Static IP Address!");
            return false;
        }
    }
    return true;
}

bool DhcpPage::MaskAccepted(const TStaticPoolForm& dialog) {
    if (IsValidNetmask(dialog.SubMask->Caption())) return true;
    ShowMessage("Mask is invalid. Please try again!");
    return false;
}

bool DhcpPage::DomainAccepted(const TStaticPoolForm& dialog) {
    if (IsAscii(dialog.DomainName->Text())) return true;
    ShowMessage("Invalid value in Domain Name.");
    return false;
}

// Reads the pool's fields at the moment of the call, so the entry is judged against what the page
// shows now, even if that pool line was never accepted.
bool DhcpPage::TakeEntry(const TStaticPoolForm& dialog, std::string& entry) const {
    return TakeStaticEntry(dialog, f.ChkDynaPool->Checked(), f.DynaIP->Caption(), f.EdDynaRange->Text(), entry);
}
