#include "VNX_7350V240.h"

#include "V240State.h"

// Filters page: not built yet; the stubs keep the form linkable.

void TVNX_7350V240::Btn11aAclMacAddClick(TObject*) { }
void TVNX_7350V240::Btn11aAclMacDelClick(TObject*) { }
void TVNX_7350V240::Btn11bAclMacAddClick(TObject*) { }
void TVNX_7350V240::Btn11bAclMacDelClick(TObject*) { }
void TVNX_7350V240::CBox11aAclModeChange(TObject*) { }
void TVNX_7350V240::CBox11bAclModeChange(TObject*) { }
void TVNX_7350V240::Ed11aAclMacChange(TObject*) { }
void TVNX_7350V240::Ed11bAclMacChange(TObject*) { }
void TVNX_7350V240::LB11aAclMacClick(TObject*) { }
void TVNX_7350V240::LB11bAclMacClick(TObject*) { }
