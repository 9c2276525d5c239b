// The General page's rules, the same in both editors: the DHCP client against the fixed address,
// load balancing against the user limit, the user limit's range, SNMP against its community
// strings, notification and traps, traps against their server, and the console against its
// time-out, on the editors' base form.
#pragma once

#include <string>

#include "ConfigText.h"

class TEditorFormBase;

namespace general_page {

// The DHCP client on: the fixed address is unchecked (its group shuts the address fields) and
// cannot be checked. Off: it can be checked again, except in the multiple-device mode, which
// never opens the address fields (one address would put every device on it). True while on.
bool DhcpClientChange(TEditorFormBase& f, bool multipleDeviceMode);

// Without load balancing the user limit is shown read-only; its enabled state is its group's.
void LoadBalanceChange(TEditorFormBase& f);

// A user limit is a decimal number from 0 to 64.
inline bool UserLimitFits(const std::string& text) {
    int limit = -1;
    return DecimalToInt(text, limit) && limit >= 0 && limit <= 64;
}

// A user limit outside 0 to 64 (or no number) is refused and the focus goes back to it.
void UserLimitExit(TEditorFormBase& f);

// Apply writes the user limit while its field is open and holds a value: a value its check
// refuses (left there when the focus went elsewhere) is refused again, with the field's message,
// on the General page. False then. (An empty field writes no line.)
bool UserLimitOnApply(TEditorFormBase& f);

// SNMP off: the user-status notification and the traps (where the device has them) are
// unchecked and shut, and so are the community strings; on, they open again (the strings only
// while the SNMP list itself is enabled).
void SnmpStatusChange(TEditorFormBase& f);

void TrapStatusClick(TEditorFormBase& f);

// No console protocol: no telnet time-out.
void ConsoleProtocolChange(TEditorFormBase& f);

}  // namespace general_page
