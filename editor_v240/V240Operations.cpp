#include "VNX_7350V240.h"

#include "V240State.h"

// Device read and copy: not built yet; the stubs keep the form linkable.

void TVNX_7350V240::ReadConfiguration() { }
void TVNX_7350V240::CopyConfiguration(TListItem*, TListItem*) { }
