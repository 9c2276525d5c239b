#include "VNX_7350V240.h"

#include "V240State.h"

// Security: WEP keys: not built yet; the stubs keep the form linkable.

void TVNX_7350V240::CBox11aWepKeyAH1Change(TObject*) { }
void TVNX_7350V240::CBox11aWepKeyLenChange(TObject*) { }
void TVNX_7350V240::CBox11gKeyIdxChange(TObject*) { }
void TVNX_7350V240::CBox11gWepKeyAH1Change(TObject*) { }
void TVNX_7350V240::CBox11gWepKeyLenChange(TObject*) { }
void TVNX_7350V240::CBox11gWepStatusChange(TObject*) { }
void TVNX_7350V240::Ed11aWepKey1Exit(TObject*) { }
void TVNX_7350V240::Ed11gWepKey1Change(TObject*) { }
void TVNX_7350V240::Ed11gWepKey1toUserExit(TObject*) { }
void TVNX_7350V240::Ed11gWepKey1toUserKeyPress(TObject*, char&) { }
