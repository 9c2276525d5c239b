#include "VNX_7350V240.h"

#include "V240State.h"

// Wireless page and data rates: not built yet; the stubs keep the form linkable.

void TVNX_7350V240::CBox11aChannelChange(TObject*) { }
void TVNX_7350V240::CBox11aSuperAChange(TObject*) { }
void TVNX_7350V240::CBox11aXRChange(TObject*) { }
void TVNX_7350V240::CBox11bChannelChange(TObject*) { }
void TVNX_7350V240::CBox11gRateControlChange(TObject*) { }
void TVNX_7350V240::CBox11gSuperGChange(TObject*) { }
void TVNX_7350V240::CBox11gXRChange(TObject*) { }
void TVNX_7350V240::CBoxAutoChannelScanChange(TObject*) { }
void TVNX_7350V240::Chk11aWirelessMouseUp(TObject*, TMouseButton, TShiftState, int, int) { }
void TVNX_7350V240::Chk11gWirelessClick(TObject*) { }
void TVNX_7350V240::Chk11gWirelessMouseUp(TObject*, TMouseButton, TShiftState, int, int) { }
void TVNX_7350V240::Ed11bSSidExit(TObject*) { }
void TVNX_7350V240::EdBconIntervalExit(TObject*) { }
void TVNX_7350V240::EdDtimExit(TObject*) { }
void TVNX_7350V240::EdThresholdExit(TObject*) { }
