// Shared by the tests of the engine and of the program (header only: their test programs link the
// engine): short times, the PC's network interface on loopback, and a quick end.
#pragma once

#include "CmdQueue.h"
#include "MainFormBase.h"

namespace vantrel::test {

// Times short enough for simulated devices and for failures to end quickly, long enough for a
// loaded machine.
inline void SetShortTimes(TMainFormBase& form) {
    form.QumpSetTimeout = 50;
    form.ConfigUploadTime = 300;
    form.ConfigDownloadTime = 300;
    form.ConfigFlashUpdateTime = 300;
    form.FWDownloadTime = 300;
    form.FWFlashUpdateTime = 300;
    form.TimingTolerance = 50;
    form.RebootTime = 20;
}

// The PC has one network interface, 127.0.0.1 on the loopback network (so that the devices'
// file transfers find it), until ResetNetInterfaces.
inline void UseLoopbackInterface() {
    SetNetInterfaceSource([](KsNetInterface out[10]) {
        out[0].Address = "127.0.0.1";
        out[0].Netmask = "255.0.0.0";
        return 1;
    });
}
inline void ResetNetInterfaces() { SetNetInterfaceSource({}); }

// Forgets the requests still awaiting an answer: a silent device's would keep the end waiting for
// its time-out.
inline void DropPendingRequests() {
    if (CommandClient) {
        CommandClient->Pending.clear();
        CommandClient->PendingEx.clear();
    }
}

}  // namespace vantrel::test
