#include "VNX_7350V240.h"

#include "V240State.h"

// Apply: not built yet; the stubs keep the form linkable.

void TVNX_7350V240::BtnWriteConfigClick(TObject*) { }
