// The General page's rules, the same in both editors: the DHCP client against the fixed address,
// load balancing against the user limit, the user limit's range, SNMP against its community
// strings, notification and traps, traps against their server, and the console against its
// time-out. Each takes the editor form (either editor's class: the controls have one name in both).
#pragma once

#include <string>

#include "ComCtrls.h"
#include "Dialogs.h"
#include "Graphics.h"
#include "IntCheck.h"
#include "StdCtrls.h"
#include "SysUtils.h"

namespace general_page {

// The DHCP client on: the fixed address is unchecked (its group shuts the address fields) and
// cannot be checked. Off: it can be checked again, except in the multiple-device mode, which
// never opens the address fields (one address would put every device on it). True while on.
template <class Form>
bool DhcpClientChange(Form& f, bool multipleDeviceMode) {
    const bool on = f.CBoxDhcpCliStatus->Text() == "Enable";
    if (on) f.ChkIP->SetChecked(false);
    f.LabelGateway->SetEnabled(!on);
    f.ChkIP->SetEnabled(!on && !multipleDeviceMode);
    f.LabelIPMask->SetEnabled(!on && !multipleDeviceMode);
    return on;
}

// Without load balancing the user limit is shown read-only; its enabled state is its group's.
template <class Form>
void LoadBalanceChange(Form& f) {
    const bool off = f.CBoxLoadBalance->Text() == "Disable";
    f.EdUserLimit->SetReadOnly(off);
    f.EdUserLimit->SetColor(off ? clBtnFace : clWindow);
}

// A user limit is a decimal number from 0 to 64.
inline bool UserLimitFits(const std::string& text) {
    int limit = -1;
    return DecimalToInt(text, limit) && limit >= 0 && limit <= 64;
}

// A user limit outside 0 to 64 (or no number) is refused and the focus goes back to it.
template <class Form>
void UserLimitExit(Form& f) {
    if (UserLimitFits(f.EdUserLimit->Text())) return;
    ShowMessage("The range of 'User Limit' is from 0 to 64.");
    f.EdUserLimit->SetFocus();
}

// Apply writes the user limit while its field is open and holds a value: a value its check
// refuses (left there when the focus went elsewhere) is refused again, with the field's message,
// on the General page. False then. (An empty field writes no line.)
template <class Form>
bool UserLimitOnApply(Form& f) {
    const std::string text = f.EdUserLimit->Text();
    if (!f.EdUserLimit->Enabled() || Trim(text).empty() || UserLimitFits(text)) return true;
    f.PageConfig->SetActivePage(f.TabShtComm);
    UserLimitExit(f);
    return false;
}

// SNMP off: the user-status notification and the traps (where the device has them) are
// unchecked and shut, and so are the community strings; on, they open again (the strings only
// while the SNMP list itself is enabled).
template <class Form>
void SnmpStatusChange(Form& f, bool lbsSupported, bool trapSupported) {
    const bool on = f.CBoxSNMPStatus->Text() == "Enable";
    if (lbsSupported) {
        f.ChkLBS->SetEnabled(on);
        if (!on) f.ChkLBS->SetChecked(false);
    }
    if (trapSupported) {
        f.ChkTrapstatus->SetEnabled(on);
        if (!on) f.ChkTrapstatus->SetChecked(false);
    }
    const bool strings = f.CBoxSNMPStatus->Enabled() && on;
    f.EdPublicstream->SetEnabled(strings);
    f.EdPivatestream->SetEnabled(strings);
}

template <class Form>
void TrapStatusClick(Form& f) {
    const bool on = f.ChkTrapstatus->Checked();
    f.PanelTrapIP->SetEnabled(on);
    f.ChkTrapSystem->SetEnabled(on);
    f.ChkTrapWireless->SetEnabled(on);
}

// No console protocol: no telnet time-out.
template <class Form>
void ConsoleProtocolChange(Form& f) {
    f.CBoxTelnetTimeout->SetEnabled(f.CBoxConsoleProtocol->Text() != "None");
}

}  // namespace general_page
