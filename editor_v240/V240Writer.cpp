#include "VNX_7350V240.h"

#include "V240State.h"

// Writer: not built yet; the stubs keep the form linkable.

int TVNX_7350V240::SaveConfigFile(TListItem*, const std::string&) { return -1; }
