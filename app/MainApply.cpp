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

// One apply: the rows to write, in order, and the form that writes their files.
struct ApplyBatch {
    std::vector<TListItem*> Rows;
    bool Wizard = false;
    bool Copy = false;
    TWizardForm7350* WizardForm = nullptr;  // the writer of a wizard's apply
    TConfig_Form* Writer = nullptr;         // the form whose configuration list holds the lines it wrote last

    // A single device (not a copy) first takes the address its new configuration carries.
    bool SingleDevice() const { return !Copy && Rows.size() == 1; }
};

// The address a single device's new configuration carries (empty when it carries none).
struct CarriedAddress {
    std::string Ip;
    std::string Mask;
};

// The rows to write: a copy writes the target first (even when it is the source), then the
// selected rows after it but the source; any other apply the selected rows.
std::vector<TListItem*> ChooseRows(const TMainForm& m, bool copy) {
    if (!copy) return SelectedRows(m.DeviceListView);
    std::vector<TListItem*> rows;
    TListItems* listed = m.DeviceListView->Items();
    const int target = m.TargetItem ? listed->IndexOf(m.TargetItem) : -1;
    if (target < 0) return rows;
    rows.push_back(m.TargetItem);
    for (TListItem* row : SelectedRows(m.DeviceListView)) {
        if (listed->IndexOf(row) > target && row != m.SourceItem) rows.push_back(row);
    }
    return rows;
}

// Makes one row's file afresh: a row whose writer fails (or throws) is marked and sends nothing
// (the gate skips its steps), so neither a stale file nor a failed row can end "OK", and the
// batch is never left half built in the queue; the log says why (a file that could not be
// written: its name and the system's reason). True when the file was written.
bool WriteRowFile(TMainForm& m, const ApplyBatch& batch, TListItem* row, const std::string& file) {
    SetDeviceStatus(row, ".....");
    DeleteFile(file);
    int result = -1;
    if (batch.Writer) batch.Writer->ConfigWriteFailure.clear();
    try {
        if (batch.Wizard) {
            if (batch.WizardForm) result = batch.WizardForm->SaveWizardConfigFile(row, file);
        } else if (batch.Writer) {
            result = batch.Writer->SaveConfigFile(row, file);
        }
    } catch (const std::exception&) {
        result = -1;
    }
    if (result == 0) return true;
    SetDeviceStatus(row, "Unsuccess!");
    const std::string why = batch.Writer ? batch.Writer->ConfigWriteFailure : std::string();
    m.AddActionMessage(GetDeviceField(row, "Mac Address") + " Config failed: " +
                       (why.empty() ? "the configuration for \"" + file + "\" could not be made." : why));
    return false;
}

// What writing the rows' files gave: how many were written, and the address a single device's
// file carries.
struct WrittenFiles {
    size_t Count = 0;
    CarriedAddress Address;
};

// Writes every row's file, each while the writer knows how many devices it writes for (it leaves
// out what no two devices may share). The address is read from the lines the writer built in
// memory.
WrittenFiles WriteFiles(TMainForm& m, const ApplyBatch& batch) {
    ConfigWriteDeviceCount = static_cast<int>(batch.Rows.size());
    const ScopeExit done([] { ConfigWriteDeviceCount = 0; });
    WrittenFiles written;
    bool lastWritten = false;
    for (TListItem* row : batch.Rows) {
        lastWritten = WriteRowFile(m, batch, row, DeviceFile(m.AppDir, row, ".WR"));
        written.Count += lastWritten;
    }
    if (!batch.SingleDevice() || !lastWritten || !batch.Writer || !batch.Writer->ConfigListBox) return written;
    const TStringList& lines = batch.Writer->ConfigListBox->Items()->List();
    written.Address = {TConfig_Form::GetLinesValue(lines, "ip"), TConfig_Form::GetLinesValue(lines, "mask")};
    return written;
}

// Queues the batch: per device the write and the flash update behind one barrier, with
// ApplyReset the re-save and the reset (under resetPassword, the devices' from their restart on)
// and the reboot wait when any device restarts, then each row's last step.
void QueueWrites(const TMainForm& m, const ApplyBatch& batch, const CarriedAddress& address,
                 const std::string& resetPassword) {
    CommandQueue& queue = *CommandQueue1;
    const std::string& password = m.AccessPassword;
    const int writeTicks = SettingTicks(m.ConfigDownloadTime, m.TimingTolerance);
    for (TListItem* row : batch.Rows) {
        if (batch.SingleDevice()) {
            // The writer leaves the address out while the user has not asked to set it.
            if (UsableAddress(address.Ip) && UsableAddress(address.Mask)) {
                queue.AddCommand(CmdSetRetry, row, 0, "0");
                queue.AddCommand(CmdSetIP, row, 0, password, address.Ip, address.Mask);
            }
            queue.AddCommand(CmdWaitAll, nullptr, SettingTicks(m.QumpSetTimeout, m.TimingTolerance), "..");
            queue.AddCommand(CmdDelay, nullptr, 500);
        }
        queue.AddCommand(CmdWriteConfig, row, writeTicks, password, DeviceFile(m.AppDir, row, ".WR"));
        queue.AddCommand(CmdFlashConfig, row, 0, password);
    }
    queue.AddCommand(CmdWaitAll, nullptr, SettingTicks(m.ConfigFlashUpdateTime, m.TimingTolerance), "..");

    if (m.ApplyReset) {
        queue.AddCommand(CmdResetCount, nullptr, 0);
        for (TListItem* row : batch.Rows) {
            if (!batch.Copy) queue.AddCommand(CmdStoreConfigFile, row, 0, DeviceFile(m.AppDir, row, ".WR"));
            queue.AddCommand(CmdSetRetry, row, 0, "1");
            queue.AddCommand(CmdReset, row, 0, resetPassword);
        }
        // No device restarts (every one failed before): the run ends here, without the reboot wait.
        queue.AddCommand(CmdClearIfCount, nullptr, 0, "0");
        queue.AddCommand(CmdDelay, nullptr, SettingTicks(m.RebootTime));
    }
    for (TListItem* row : batch.Rows) {
        queue.AddCommand(CmdReplaceStatus, row, 0, "..", ".....");
        queue.AddCommand(CmdConfigDone, row, 0, DeviceFile(m.AppDir, row, ".WR"), DeviceFile(m.AppDir, row, ".RD"));
    }
}

}  // namespace

void TMainForm::ApplyConfiguration(const std::string& mode) {
    CommandQueue1->CheckIdle();
    ApplyBatch batch;
    batch.Wizard = mode == "wizard";
    batch.Copy = !batch.Wizard && mode != "upconfig";
    batch.Rows = ChooseRows(*this, batch.Copy);
    // Nothing to write: no barrier, no reboot wait, no progress window.
    if (batch.Rows.empty()) return;

    batch.WizardForm = batch.Wizard ? WizardForm7350 : nullptr;
    batch.Writer = batch.Wizard ? batch.WizardForm : CurrentEditor;
    const std::string newPassword = batch.WizardForm ? batch.WizardForm->EdPassword->Text() : AccessPassword;
    if (batch.Wizard && newPassword != AccessPassword) {
        MessageBox(this, "After AP reboot, please input new password in system setting!", "warning", MB_OK);
    }

    const WrittenFiles written = WriteFiles(*this, batch);
    // Every row failed before anything was sent (each has said why): nothing is left to wait for.
    if (written.Count == 0) return;
    QueueWrites(*this, batch, written.Address, newPassword);

    // The wizard's password is the devices' from their restart on; the one in use comes back
    // when the queue has run, whatever way it ended.
    const ScopeExit restore([this, wizard = batch.Wizard, kept = AccessPassword] {
        if (wizard) AccessPassword = kept;
    });
    if (batch.Wizard) AccessPassword = newPassword;
    RunQueueWithProgress(this, "Devices configure", "Setting configurations to devices...");
}
