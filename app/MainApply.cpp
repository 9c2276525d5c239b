// The main window's apply operation: the calling form writes each device's configuration file,
// and the queue makes the devices fetch it, write it to flash and (with ApplyReset) restart.
#include <algorithm>
#include <exception>
#include <vector>

#include "CmdQueue.h"
#include "ComCtrls.h"
#include "ConfigForm.h"
#include "DeviceSelection.h"
#include "Dialogs.h"
#include "EditorForms.h"
#include "EditorLinks.h"
#include "Main.h"
#include "Progress.h"
#include "ScopeExit.h"
#include "StdCtrls.h"
#include "SysUtils.h"

namespace {

// An address or mask that a device cannot be given.
bool UsableAddress(const std::string& text) { return !text.empty() && text != "0.0.0.0" && text != "255.255.255.255"; }

}  // namespace

void TMainForm::ApplyConfiguration(const std::string& mode) {
    CommandQueue1->CheckIdle();
    const bool wizard = mode == "wizard";
    const bool copy = !wizard && mode != "upconfig";
    TListItems* listed = DeviceListView->Items();

    // The rows to write, in order.
    std::vector<TListItem*> rows;
    if (copy) {
        // The target first (even when it is the source), then the selected rows after it.
        const int target = TargetItem ? listed->IndexOf(TargetItem) : -1;
        if (target >= 0) {
            rows.push_back(TargetItem);
            for (TListItem* row : SelectedRows(DeviceListView)) {
                if (listed->IndexOf(row) > target && row != SourceItem) rows.push_back(row);
            }
        }
    } else {
        rows = SelectedRows(DeviceListView);
    }

    // Nothing to write: no barrier, no reboot wait, no progress window.
    if (rows.empty()) return;

    TWizardForm7350* wizardForm = wizard ? WizardForm7350 : nullptr;
    const std::string newPassword = wizardForm ? wizardForm->EdPassword->Text() : AccessPassword;
    if (wizard && newPassword != AccessPassword) {
        MessageBox(this, "After AP reboot, please input new password in system setting!", "warning", MB_OK);
    }

    // The form that writes; its configuration list holds the lines it wrote last.
    TConfig_Form* writer = wizard ? wizardForm : CurrentEditor;
    // Each row's file is made afresh: a row whose writer fails (or throws) is marked and sends
    // nothing (the gate skips its steps), so neither a stale file nor a failed row can end "OK",
    // and the batch is never left half built in the queue.
    auto writeFile = [&](TListItem* row, const std::string& file) {
        SetDeviceStatus(row, ".....");
        DeleteFile(file);
        int result = -1;
        try {
            if (wizard) {
                if (wizardForm) result = wizardForm->SaveWizardConfigFile(row, file);
            } else if (CurrentEditor) {
                result = CurrentEditor->SaveConfigFile(row, file);
            }
        } catch (const std::exception&) {
            result = -1;
        }
        if (result != 0) SetDeviceStatus(row, "Unsuccess!");
        return result == 0;
    };
    // A value of the text just written for a device, as the writer built it.
    auto writtenValue = [&](const std::string& key) {
        return writer && writer->ConfigListBox ? TConfig_Form::GetLinesValue(writer->ConfigListBox->Items()->List(), key)
                                               : std::string();
    };

    ConfigWriteDeviceCount = static_cast<int>(rows.size());
    const ScopeExit written([] { ConfigWriteDeviceCount = 0; });
    CommandQueue& queue = *CommandQueue1;
    const int writeTicks = SettingTicks(ConfigDownloadTime, TimingTolerance);
    for (TListItem* row : rows) {
        const std::string file = DeviceFile(AppDir, row, ".WR");
        const bool written = writeFile(row, file);
        if (!copy && rows.size() == 1) {
            // A single device first takes the address its new configuration carries (a writer
            // leaves the address out while the user has not asked to set it).
            const std::string ip = written ? writtenValue("ip") : std::string();
            const std::string mask = written ? writtenValue("mask") : std::string();
            if (UsableAddress(ip) && UsableAddress(mask)) {
                queue.AddCommand(CmdSetRetry, row, 0, "0");
                queue.AddCommand(CmdSetIP, row, 0, AccessPassword, ip, mask);
            }
            queue.AddCommand(CmdWaitAll, nullptr, SettingTicks(QumpSetTimeout, TimingTolerance), "..");
            queue.AddCommand(CmdDelay, nullptr, 500);
        }
        queue.AddCommand(CmdWriteConfig, row, writeTicks, AccessPassword, file);
        queue.AddCommand(CmdFlashConfig, row, 0, AccessPassword);
    }
    queue.AddCommand(CmdWaitAll, nullptr, SettingTicks(ConfigFlashUpdateTime, TimingTolerance), "..");

    // The wizard's password is the devices' from their restart on; the one in use comes back
    // when the queue has run, whatever way it ended.
    const ScopeExit restore([this, wizard, kept = AccessPassword] {
        if (wizard) AccessPassword = kept;
    });
    if (wizard) AccessPassword = newPassword;

    if (ApplyReset) {
        for (TListItem* row : rows) {
            if (!copy) queue.AddCommand(CmdStoreConfigFile, row, 0, DeviceFile(AppDir, row, ".WR"));
            queue.AddCommand(CmdSetRetry, row, 0, "1");
            queue.AddCommand(CmdReset, row, 0, AccessPassword);
        }
        queue.AddCommand(CmdDelay, nullptr, SettingTicks(RebootTime));
    }
    for (TListItem* row : rows) {
        const std::string file = DeviceFile(AppDir, row, ".WR");
        queue.AddCommand(CmdReplaceStatus, row, 0, "..", ".....");
        queue.AddCommand(CmdConfigDone, row, 0, file, DeviceFile(AppDir, row, ".RD"));
    }

    RunQueueWithProgress(this, "Devices configure", "Setting configurations to devices...");
}
