// Reading a device's configuration into the editor, and copying one device's configuration for
// another, through the command queue. Both reset the form first, so the form holds either the
// configuration that arrived or nothing that Apply would write (LoadedContent).
#include <string>

#include "CmdQueue.h"
#include "ComCtrls.h"
#include "Dialogs.h"
#include "MainFormBase.h"
#include "V240State.h"
#include "VNX_7350V240.h"

namespace {

// The upload's time-out: the upload time and the tolerance, in ticks.
int UploadTicks() { return SettingTicks(MainForm->ConfigUploadTime, MainForm->TimingTolerance); }

// The page control, Refresh and Apply while a read or a copy runs; enabled again however it ends.
class DeviceWork {
public:
    explicit DeviceWork(TVNX_7350V240& form) : F(form) { Enable(false); }
    ~DeviceWork() { Enable(true); }
    DeviceWork(const DeviceWork&) = delete;
    DeviceWork& operator=(const DeviceWork&) = delete;

private:
    void Enable(bool enabled) {
        F.PageConfig->SetEnabled(enabled);
        F.BtnReadConfig->SetEnabled(enabled);
        F.BtnWriteConfig->SetEnabled(enabled);
    }
    TVNX_7350V240& F;
};

}  // namespace

void TVNX_7350V240::ReadConfiguration() {
    // A read replaces whatever a copy brought: what follows is no copy.
    CopyMode = false;
    TListItem* row = MainForm && MainForm->DeviceListView ? MainForm->DeviceListView->Selected() : nullptr;
    if (!row || !CommandQueue1) return;
    const DeviceWork busy(*this);
    SetDeviceStatus(row, ".....");
    LoadConfigFile("");
    const std::string file = DeviceFile(MainForm->AppDir, row, ".RD");
    CommandQueue1->AddCommand(CmdReadConfig, row, UploadTicks(), MainForm->AccessPassword, file);
    CommandQueue1->AddCommand(CmdDelay, nullptr, 100);
    CommandQueue1->AddCommand(CmdLoadConfig, row, 0, file);
    CommandQueue1->Run();
}

void TVNX_7350V240::CopyConfiguration(TListItem* source, TListItem* target) {
    if (!source) {
        ShowMessage("source is NULL,Please choose again");
        return;
    }
    if (!target) {
        ShowMessage("target is NULL,Please choose again");
        return;
    }
    CopyMode = false;
    if (!MainForm || !CommandQueue1) return;
    const DeviceWork busy(*this);
    SetDeviceStatus(source, ".....");
    LoadConfigFile("");
    // The source's file, loaded on behalf of the target: the target row takes the load's status.
    const std::string file = DeviceFile(MainForm->AppDir, source, ".RD");
    CommandQueue1->AddCommand(CmdReadConfig, source, UploadTicks(), MainForm->AccessPassword, file);
    SetDeviceStatus(target, ".....");
    CommandQueue1->AddCommand(CmdLoadConfig, target, 0, file);
    CommandQueue1->Run();
    // Only a copy that loaded is applied as a copy.
    CopyMode = LoadedContent;
}
