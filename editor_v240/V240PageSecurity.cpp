#include "VNX_7350V240.h"

#include "V240State.h"

// Security: authentication and WPA: not built yet; the stubs keep the form linkable.

void TVNX_7350V240::CBox11aAuthTypeChange(TObject*) { }
void TVNX_7350V240::CBox11gAuthTypeChange(TObject*) { }
void TVNX_7350V240::CBox11gAuthTypeExit(TObject*) { }
void TVNX_7350V240::Chk11gAuthTypeToUserClick(TObject*) { }
void TVNX_7350V240::Ed11gRadiusSecretExit(TObject*) { }
void TVNX_7350V240::EdGrpKeyUpdIntevalExit(TObject*) { }
void TVNX_7350V240::EdPassPhraseExit(TObject*) { }
void TVNX_7350V240::EdRadiusPortExit(TObject*) { }
