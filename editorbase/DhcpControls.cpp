/*
 * Carries pool data between the dialog, the static table's rows and the text lines that describe
 * an assignment. The table itself is the store: an assignment is its row's caption and three
 * sub-items, searched from the top and written by one routine.
 */
#include "DhcpControls.h"

#include "CmdQueue.h"
#include "ComCtrls.h"
#include "DhcpPool.h"
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "KsEditConstraintExt.h"
#include "MainFormBase.h"
#include "Mask.h"
#include "StaticPool.h"
#include "StdCtrls.h"

// Without a selected row the caller's address is left untouched; a main window or device list that
// doesn't exist counts as no selection.
bool SelectedDeviceAddress(std::string& address) {
    TListItem* row = MainForm && MainForm->DeviceListView ? MainForm->DeviceListView->Selected() : nullptr;
    if (!row) return false;
    address = GetDeviceField(row, "IP Address");
    return true;
}

std::string StaticRowField(TListItem* row, int index) {
    TStrings* sub = row->SubItems();
    return index < sub->Count() ? sub->Strings(index) : std::string();
}

TListItem* StaticRowWithAddress(TListView* table, const std::string& ip, const TListItem* skipped) {
    for (int i = 0; i < table->Items()->Count(); ++i) {
        TListItem* row = table->Items()->Item(i);
        if (row != skipped && StaticRowField(row, 0) == ip) return row;
    }
    return nullptr;
}

TListItem* StaticRowWithMac(TListView* table, const std::string& mac, const TListItem* skipped) {
    for (int i = 0; i < table->Items()->Count(); ++i) {
        TListItem* row = table->Items()->Item(i);
        if (row != skipped && row->Caption() == mac) return row;
    }
    return nullptr;
}

namespace {

// Pads the row first: index 2 on a row without sub-items adds three, then sets the last.
void SetSubItem(TListItem* row, int index, const std::string& text) {
    TStrings* sub = row->SubItems();
    while (sub->Count() <= index) sub->Add("");
    sub->SetString(index, text);
}

}  // namespace

// The positions are a contract with the readers: StaticRowField takes the address from 0 and the
// entry line from 2.
void ShowStaticAssignment(TListItem* row, const TStaticPoolForm& dialog, const std::string& entry) {
    row->SetCaption(dialog.EdMac->RawText());
    SetSubItem(row, 0, dialog.IP->Caption());
    SetSubItem(row, 1, dialog.CBoxStatus->Text());
    SetSubItem(row, 2, entry);
}

// The caller owns the returned dialog and can still read its fields after it closes.
std::unique_ptr<TStaticPoolForm> AskForStaticAssignment(TComponent* owner, const std::string& entry, bool asciiCodes) {
    auto dialog = std::make_unique<TStaticPoolForm>(owner, entry, asciiCodes);
    StaticPoolForm = dialog.get();
    if (dialog->ShowModal() != mrOk) return nullptr;
    return dialog;
}

// Though const, this changes the form: empty panels are filled on screen before they are read. An
// empty start address stays empty.
std::string DynamicPoolControls::Line(bool useAscii) const {
    for (TPanel* panel : {Mask, Gateway, Dns, Wins}) {
        if (panel->Caption().empty()) KsEditConstraintExt::SetPanelText(panel, "0.0.0.0");
    }
    DynamicPoolValues v;
    v.Address = Address->Caption();
    v.Mask = Mask->Caption();
    v.Gateway = Gateway->Caption();
    v.Range = Range->Text();
    v.Lease = Lease->Text();
    v.Dns = Dns->Caption();
    v.Wins = Wins->Caption();
    v.DomainName = DomainName->Text();
    v.On = Status->Text() == "ON";
    return DynamicPoolLine(v, useAscii);
}

// Use the entry only after true: the zero-MAC refusal has already emptied it, while the pool
// refusal leaves it as it was.
bool TakeStaticEntry(const TStaticPoolForm& dialog, bool poolOn, const std::string& poolStart,
                     const std::string& poolRange, std::string& entry) {
    if (poolOn && InDynamicPool(poolStart, PoolNumber(poolRange), dialog.IP->Caption())) {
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
