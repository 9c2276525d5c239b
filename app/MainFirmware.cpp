// The firmware upgrade of the selected devices: each device first uploads its configuration to
// the PC, then fetches the image from the PC's TFTP server and writes it to flash; when every
// flash write has been answered the devices restart, and after the reboot time their rows are
// marked.
#include <string>
#include <vector>

#include "CmdQueue.h"
#include "DeviceSelection.h"
#include "Dialogs.h"
#include "Main.h"
#include "Progress.h"
#include "SysUtils.h"

namespace {

const std::string ImageExtension = ".tfp";
// What the "F/W Version" column of a row starts with once a flash write has succeeded.
const std::string UpdatedMark = "Updated";

// A firmware image: the file's name ends in ".tfp" (exact case) and holds ".tfp" nowhere else.
// The folders of the path do not count.
bool IsFirmwareImageName(const std::string& path) {
    const std::string name = ExtractFileName(path);
    const size_t at = name.find(ImageExtension);
    return at != std::string::npos && at + ImageExtension.size() == name.size();
}

}  // namespace

void TMainForm::TB_FWUpdateClick(TObject*) {
    CommandQueue1->CheckIdle();
    if (!SelectionUsable(this, DeviceListView, "FWUpdate")) return;
    OpenDialog->SetInitialDir(AppDir + FirmwareFolder);
    if (!OpenDialog->Execute()) return;
    const std::string image = OpenDialog->FileName();
    if (!IsFirmwareImageName(image)) {
        ShowMessage("File format error! Please try again.");
        return;
    }
    if (MessageBox(this, "Start to upgrade firmware? Wireless AP's password will be reset to default value.",
                   "Upgrade firmware", MB_OKCANCEL) != IDOK) {
        return;
    }

    CommandQueue& queue = *CommandQueue1;
    const std::string& password = AccessPassword;
    // The rows that get the upgrade: the later steps are queued for exactly these, so that a row
    // whose presence changes meanwhile is never restarted or marked without its image.
    std::vector<TListItem*> rows;
    // The presence icons may have changed while the dialogs were open: each row is looked at again.
    for (TListItem* row : SelectedRows(DeviceListView)) {
        if (ShownAbsent(row)) {
            MessageBox(this, "Current APs isn't  exist", "Upgrade firmware", MB_OK);
            continue;
        }
        // The mark of an earlier upgrade does not hold for this one: the version the device runs
        // is unknown until the next discovery reads it.
        if (GetDeviceField(row, "F/W Version").compare(0, UpdatedMark.size(), UpdatedMark) == 0) {
            SetDeviceField(row, "F/W Version", "Unknown");
        }
        SetDeviceAction(row, "");
        SetDeviceStatus(row, ".....");
        const std::string saved = DeviceFile(AppDir, row, ".ORI");
        queue.AddCommand(CmdReadConfig, row, SettingTicks(ConfigUploadTime, TimingTolerance), password, saved);
        queue.AddCommand(CmdUpdateFirmware, row, SettingTicks(FWDownloadTime, TimingTolerance), password, image);
        queue.AddCommand(CmdFlashFirmware, row, 0, password);
        rows.push_back(row);
    }
    if (rows.empty()) return;

    // A flash whose answer never came keeps its row waiting while the device's version is read.
    queue.AddCommand(CmdWaitAll, nullptr, SettingTicks(FWFlashUpdateTime, TimingTolerance) + FlashEvidenceTicks, "..");
    queue.AddCommand(CmdResetCount, nullptr, 0);
    for (TListItem* row : rows) {
        queue.AddCommand(CmdSetRetry, row, 0, "1");
        queue.AddCommand(CmdReset, row, 0, password);
    }
    // No restart ran: every device failed before it, and the reboot wait is of no use.
    queue.AddCommand(CmdClearIfCount, nullptr, 0, "0");
    queue.AddCommand(CmdDelay, nullptr, SettingTicks(RebootTime));
    for (TListItem* row : rows) {
        queue.AddCommand(CmdReplaceStatus, row, 0, "..", ".....");
        queue.AddCommand(CmdFirmwareDone, row, 0, DeviceFile(AppDir, row, ".ORI"), DeviceFile(AppDir, row, ".RD"));
    }
    RunQueueWithProgress(this, "Upgrade Firmware", "Uploading firmware image and updating flash...");
}
