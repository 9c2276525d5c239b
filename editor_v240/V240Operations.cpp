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

// The upload, a pause, the load.
void TVNX_7350V240::QueueRead(TListItem* row, const std::string& file) {
    CommandQueue1->AddCommand(CmdReadConfig, row, UploadTicks(), MainForm->AccessPassword, file);
    CommandQueue1->AddCommand(CmdDelay, nullptr, 100);
    CommandQueue1->AddCommand(CmdLoadConfig, row, 0, file);
}

void TVNX_7350V240::CopyConfiguration(TListItem* source, TListItem* target) {
    // A missing row leaves the copy mode and the controls as they were.
    if (!CopyRowsGiven(source, target)) return;
    CopyMode = false;
    if (!MainForm || !CommandQueue1) return;
    const DeviceWork busy(*this);
    QueueCopy(source, target);
}
