// The General page: the DHCP client against the fixed address, load balancing against the user
// limit and the limit's range, SNMP against its community strings, notification and traps, traps
// against their server, and the console protocol against the telnet time-out. The rules are the
// newer editor's (GeneralPage.h); the device's SNMP notification and trap support come from the
// last read.
#include "GeneralPage.h"
#include "V240State.h"
#include "VNX_7350V240.h"

void TVNX_7350V240::CBoxSNMPStatusChange(TObject*) { general_page::SnmpStatusChange(*this); }
