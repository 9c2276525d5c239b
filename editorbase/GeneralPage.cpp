/*
 * Derives which controls of the form can be used from the values they show, and checks the user
 * limit. The functions keep no state of their own: each reads the form's controls afresh, so one
 * must run again whenever a value it reads changes.
 */
#include "GeneralPage.h"

#include <string>

#include "ComCtrls.h"
#include "Dialogs.h"
#include "EditorFormBase.h"
#include "Graphics.h"
#include "StdCtrls.h"
#include "SysUtils.h"

bool general_page::DhcpClientChange(TEditorFormBase& f, bool multipleDeviceMode) {
    const bool on = f.CBoxDhcpCliStatus->Text() == "Enable";
    // Unticked before it is disabled, so no tick stays behind that the user cannot remove;
    // switching the client off does not restore it.
    if (on) f.ChkIP->SetChecked(false);
    f.LabelGateway->SetEnabled(!on);
    f.ChkIP->SetEnabled(!on && !multipleDeviceMode);
    f.LabelIPMask->SetEnabled(!on && !multipleDeviceMode);
    return on;
}

void general_page::LoadBalanceChange(TEditorFormBase& f) {
    const bool off = f.CBoxLoadBalance->Text() == "Disable";
    // Read-only, not disabled: UserLimitOnApply skips a disabled edit, so a limit left here is
    // still checked.
    f.EdUserLimit->SetReadOnly(off);
    f.EdUserLimit->SetColor(off ? clBtnFace : clWindow);
}

void general_page::UserLimitExit(TEditorFormBase& f) {
    if (UserLimitFits(f.EdUserLimit->Text())) return;
    ShowMessage("The range of 'User Limit' is from 0 to 64.");
    f.EdUserLimit->SetFocus();
}

bool general_page::UserLimitOnApply(TEditorFormBase& f) {
    const std::string text = f.EdUserLimit->Text();
    if (!f.EdUserLimit->Enabled() || Trim(text).empty() || UserLimitFits(text)) return true;
    // The page comes first because UserLimitExit sets the focus, which a control on a hidden page
    // cannot take.
    f.PageConfig->SetActivePage(f.TabShtComm);
    UserLimitExit(f);
    return false;
}

void general_page::SnmpStatusChange(TEditorFormBase& f) {
    const bool on = f.CBoxSNMPStatus->Text() == "Enable";
    const DeviceCapabilitySet& capabilities = f.State.DeviceCapabilities;
    if (capabilities[Capability::SnmpLbsSupported]) {
        f.ChkLBS->SetEnabled(on);
        if (!on) f.ChkLBS->SetChecked(false);
    }
    if (capabilities[Capability::TrapStatusSupport]) {
        f.ChkTrapstatus->SetEnabled(on);
        if (!on) f.ChkTrapstatus->SetChecked(false);
    }
    // Unlike the two boxes above, these edits also need the status combo itself enabled.
    const bool strings = f.CBoxSNMPStatus->Enabled() && on;
    f.EdPublicstream->SetEnabled(strings);
    f.EdPivatestream->SetEnabled(strings);
}

void general_page::TrapStatusClick(TEditorFormBase& f) {
    const bool on = f.ChkTrapstatus->Checked();
    f.PanelTrapIP->SetEnabled(on);
    f.ChkTrapSystem->SetEnabled(on);
    f.ChkTrapWireless->SetEnabled(on);
}

void general_page::ConsoleProtocolChange(TEditorFormBase& f) {
    f.CBoxTelnetTimeout->SetEnabled(f.CBoxConsoleProtocol->Text() != "None");
}
