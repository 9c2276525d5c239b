#include "VNX_7350V240.h"

#include "V240State.h"

// DHCP Server page: not built yet; the stubs keep the form linkable.

void TVNX_7350V240::BtnStaticPoolAddClick(TObject*) { }
void TVNX_7350V240::BtnStaticPoolDelClick(TObject*) { }
void TVNX_7350V240::BtnStaticPoolEditClick(TObject*) { }
void TVNX_7350V240::CBoxDHCPSvrControlChange(TObject*) { }
void TVNX_7350V240::DynaPollExit(TObject*) { }
void TVNX_7350V240::EdDynaRangeEnter(TObject*) { }
void TVNX_7350V240::EdLeaseTimeEnter(TObject*) { }
