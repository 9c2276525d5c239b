#include "VNX_7350V240.h"

#include "V240State.h"

// Site survey, client information, rogue AP and log pages: not built yet; the stubs keep the form linkable.

int TVNX_7350V240::LoadSiteSurveyFile(const std::string&) { return -1; }
int TVNX_7350V240::LoadClientInfoFile(const std::string&) { return -1; }
int TVNX_7350V240::LoadLogFile(const std::string&) { return -1; }
void TVNX_7350V240::LVSiteSurveySelectItem(TObject*, TListItem*, bool) { }
void TVNX_7350V240::BT_SitSurveyClick(TObject*) { }
void TVNX_7350V240::BtnRogueAPAddClick(TObject*) { }
void TVNX_7350V240::BtnRogueAPDelClick(TObject*) { }
void TVNX_7350V240::BtnRogueAPDetectClick(TObject*) { }
void TVNX_7350V240::LVRogueAPListExit(TObject*) { }
void TVNX_7350V240::RBtnAPBssClick(TObject*) { }
void TVNX_7350V240::RBtnAPHocClick(TObject*) { }
void TVNX_7350V240::RBtnBothClick(TObject*) { }
void TVNX_7350V240::BT_LogClick(TObject*) { }
void TVNX_7350V240::BT_LogClearClick(TObject*) { }
void TVNX_7350V240::ApplyRogueApSettings() { }
