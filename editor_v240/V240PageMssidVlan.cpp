#include "VNX_7350V240.h"

#include "V240State.h"

// Multi-SSID with VLAN page, entry security and save rules: not built yet; the stubs keep the form linkable.

void TVNX_7350V240::BtnAddMSSIDClick(TObject*) { }
void TVNX_7350V240::BtnDeleteMSSIDClick(TObject*) { }
void TVNX_7350V240::CBoxKeySizeChange(TObject*) { }
void TVNX_7350V240::CBoxKeyTypeChange(TObject*) { }
void TVNX_7350V240::CBoxMIndexChange(TObject*) { }
void TVNX_7350V240::CBoxMSecruChange(TObject*) { }
void TVNX_7350V240::ChkMultiSSIDverClick(TObject*) { }
void TVNX_7350V240::ChkVLANStateClick(TObject*) { }
void TVNX_7350V240::Ed11gMGrpKeyUpdIntevalExit(TObject*) { }
void TVNX_7350V240::Ed11gMRadiusPortExit(TObject*) { }
void TVNX_7350V240::EdGroupIDExit(TObject*) { }
void TVNX_7350V240::EdSSIDExit(TObject*) { }
void TVNX_7350V240::EdWepKeyChange(TObject*) { }
void TVNX_7350V240::EdWepKeyExit(TObject*) { }
void TVNX_7350V240::EdWepKeytoUserExit(TObject*) { }
void TVNX_7350V240::EdWepKeytoUserKeyPress(TObject*, char&) { }
void TVNX_7350V240::RefreshMssidVlanColumn() { }
void TVNX_7350V240::CopyMssidRows() { }
