// The main window's Set IP: one address for one device, or consecutive free host numbers for
// several, set by one QUMP request each.
#include <map>
#include <vector>

#include "CmdQueue.h"
#include "ComCtrls.h"
#include "ConfigText.h"
#include "DeviceSelection.h"
#include "Dialogs.h"
#include "Main.h"
#include "Progress.h"
#include "ScopeExit.h"
#include "SetIP.h"
#include "SysUtils.h"

namespace {

// Host numbers run upward and wrap from 254 to 1; every number of 1 to 254 is looked at once
// more than that means none is free.
constexpr int HostSearchLimit = 254;

std::string NextHost(const std::string& host) {
    const int number = StrToInt(host);
    return number >= 254 ? std::string("1") : IntToStr(number + 1);
}

}  // namespace

void TMainForm::TB_SetIPClick(TObject*) {
    if (CommandQueue1) CommandQueue1->CheckIdle();
    if (!SelectionUsable(this, DeviceListView, "SetIP")) return;
    std::vector<TListItem*> rows = SelectedRows(DeviceListView);

    delete SetIPForm;
    SetIPForm = MakeForm<TSetIPForm>(Application, nullptr);
    ScopeExit freeDialog([] { delete SetIPForm; });  // clears SetIPForm
    if (rows.size() == 1)
        SetIPForm->SetSingleMode();
    else
        SetIPForm->SetMultipleMode();
    SetIPForm->SetIP(GetDeviceField(rows.front(), "IP Address"));
    SetIPForm->SetMask(GetDeviceField(rows.front(), "Netmask"));
    if (SetIPForm->ShowModal() != mrOk) return;

    const std::string address = SetIPForm->PanelIPBegin->Caption();
    const std::string mask = SetIPForm->PanelMask->Caption();
    const size_t lastDot = address.rfind('.');
    const std::string prefix = address.substr(0, lastDot + 1);
    std::string host = address.substr(lastDot + 1);
    if (!IsValidNetmask(mask)) {
        ShowMessage("Invalid submask!");
        freeDialog.Release();  // kept until the next Set IP
        return;
    }

    // The rows as they are when the dialog has closed. Each takes the first candidate that no
    // other row shows (the first row showing an address is the one that counts), the rows served
    // before it showing their new addresses. The whole plan is made before any row changes.
    rows = SelectedRows(DeviceListView);
    TListItems* listed = DeviceListView->Items();
    std::map<TListItem*, std::string> planned;
    const auto firstRowShowing = [&](const std::string& ip) -> TListItem* {
        for (int i = 0; i < listed->Count(); ++i) {
            TListItem* row = listed->Item(i);
            const auto it = planned.find(row);
            if ((it != planned.end() ? it->second : GetDeviceField(row, "IP Address")) == ip) return row;
        }
        return nullptr;
    };
    for (TListItem* row : rows) {
        for (int tries = 0;; ++tries) {
            TListItem* holder = firstRowShowing(prefix + host);
            if (!holder || holder == row) break;
            if (tries == HostSearchLimit) {
                ShowMessage("No free IP address left in " + prefix + "1 to " + prefix + "254 for " +
                            GetDeviceField(row, "Mac Address") + "!");
                return;
            }
            host = NextHost(host);
        }
        planned[row] = prefix + host;
    }

    // A row shows its new address only once its device has acknowledged it (the acknowledgement
    // writes it): a device that refuses or never answers keeps the address it had.
    CommandQueue& queue = *CommandQueue1;
    for (TListItem* row : rows) {
        SetDeviceStatus(row, ".....");
        queue.AddCommand(CmdSetRetry, row, 0, "0");
        queue.AddCommand(CmdSetIP, row, 0, AccessPassword, planned[row], mask);
    }
    queue.AddCommand(CmdWaitAll, nullptr, SettingTicks(QumpSetTimeout, TimingTolerance), "..");
    queue.AddCommand(CmdWaitAll, nullptr, SettingTicks(ConfigFlashUpdateTime, TimingTolerance), "..");
    for (TListItem* row : rows) queue.AddCommand(CmdReplaceStatus, row, 0, ".....", "OK");

    RunQueueWithProgress(this, "Set IP", "Setting IP...");
}
