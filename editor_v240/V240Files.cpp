#include "VNX_7350V240.h"

#include "V240State.h"

// Configuration files: Open and Save: not built yet; the stubs keep the form linkable.

void TVNX_7350V240::ConfigButtonsBtnOpenConfigClick(TObject*) { }
void TVNX_7350V240::ConfigButtonsBtnSaveConfigClick(TObject*) { }
