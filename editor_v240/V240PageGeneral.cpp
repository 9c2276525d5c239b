// The General page: the DHCP client against the fixed address, load balancing against the user
// limit and the limit's range, SNMP against its community strings, notification and traps, traps
// against their server, and the console protocol against the telnet time-out. The rules are the
// newer editor's (GeneralPage.h); the device's SNMP notification and trap support come from the
// last read.
#include "GeneralPage.h"
#include "V240State.h"
#include "VNX_7350V240.h"

void TVNX_7350V240::CBoxDhcpCliStatusChange(TObject*) {
    State.DhcpClientEnabled = general_page::DhcpClientChange(*this, MultipleDeviceMode);
}

void TVNX_7350V240::CBoxLoadBalanceChange(TObject*) { general_page::LoadBalanceChange(*this); }

void TVNX_7350V240::EdUserLimitExit(TObject*) { general_page::UserLimitExit(*this); }

void TVNX_7350V240::CBoxSNMPStatusChange(TObject*) {
    general_page::SnmpStatusChange(*this, State.LbsSupported, State.TrapSupported);
}

void TVNX_7350V240::ChkTrapstatusClick(TObject*) { general_page::TrapStatusClick(*this); }

void TVNX_7350V240::CBoxConsoleProtocolChange(TObject*) { general_page::ConsoleProtocolChange(*this); }

void TVNX_7350V240::CBoxTelnetTimeoutChange(TObject*) {}

void TVNX_7350V240::ChkTelnetClick(TObject*) {}
