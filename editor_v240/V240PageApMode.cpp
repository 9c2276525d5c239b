#include "VNX_7350V240.h"

#include "V240State.h"

// AP Mode page: not built yet; the stubs keep the form linkable.

void TVNX_7350V240::Btn11aRemoteAPMacAddClick(TObject*) { }
void TVNX_7350V240::Btn11aRemoteAPMacDelClick(TObject*) { }
void TVNX_7350V240::Btn11gRemoteAPMacAddClick(TObject*) { }
void TVNX_7350V240::Btn11gRemoteAPMacDelClick(TObject*) { }
void TVNX_7350V240::CBox11aAPModeChange(TObject*) { }
void TVNX_7350V240::CBox11gAPModeChange(TObject*) { }
void TVNX_7350V240::Ed11aRemoteAPMacChange(TObject*) { }
void TVNX_7350V240::Ed11gRemoteAPMacChange(TObject*) { }
void TVNX_7350V240::LB11aRemoteAPMacClick(TObject*) { }
void TVNX_7350V240::LB11gRemoteAPMacClick(TObject*) { }
