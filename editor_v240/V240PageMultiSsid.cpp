#include "VNX_7350V240.h"

#include "V240State.h"

// Multi-SSID page: not built yet; the stubs keep the form linkable.

void TVNX_7350V240::CBox11gKeyIndex1Change(TObject*) { }
void TVNX_7350V240::CBox11gKeySize1Change(TObject*) { }
void TVNX_7350V240::CBox11gKeyType1Change(TObject*) { }
void TVNX_7350V240::CBox11gSecurity1Change(TObject*) { }
void TVNX_7350V240::Chk11gSSIDStatus1Click(TObject*) { }
void TVNX_7350V240::ChkMultiSSIDClick(TObject*) { }
void TVNX_7350V240::Ed11gSSID1Exit(TObject*) { }
