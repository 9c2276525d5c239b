#include "VNX_7350V240.h"

#include "V240State.h"

// General page: not built yet; the stubs keep the form linkable.

void TVNX_7350V240::CBoxConsoleProtocolChange(TObject*) { }
void TVNX_7350V240::CBoxDhcpCliStatusChange(TObject*) { }
void TVNX_7350V240::CBoxLoadBalanceChange(TObject*) { }
void TVNX_7350V240::CBoxSNMPStatusChange(TObject*) { }
void TVNX_7350V240::CBoxTelnetTimeoutChange(TObject*) { }
void TVNX_7350V240::ChkTelnetClick(TObject*) { }
void TVNX_7350V240::ChkTrapstatusClick(TObject*) { }
void TVNX_7350V240::EdUserLimitExit(TObject*) { }
