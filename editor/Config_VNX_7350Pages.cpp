// The page handlers of the configuration editor. Each is bound by the form resource or called by
// the reader's view sequence and by other pages; their behaviour comes page by page.
#include "Config_VNX_7350.h"

// ---- Apply's checks of the pages ----
bool TConfig_VNX_7350::ApplyDhcpServerChecks() { return true; }

// ---- General ----
void TConfig_VNX_7350::CBoxDhcpCliStatusChange(TObject*) {}

// ---- DHCP Server ----
void TConfig_VNX_7350::CBoxDHCPSvrControlChange(TObject*) {}
void TConfig_VNX_7350::DynaPollExit(TObject*) {}
void TConfig_VNX_7350::EdDynaRangeEnter(TObject*) {}
void TConfig_VNX_7350::EdLeaseTimeEnter(TObject*) {}
void TConfig_VNX_7350::BtnStaticPoolAddClick(TObject*) {}
void TConfig_VNX_7350::BtnStaticPoolEditClick(TObject*) {}
void TConfig_VNX_7350::BtnStaticPoolDelClick(TObject*) {}

// ---- Monitor pages: site survey, client information, log, rogue AP ----
void TConfig_VNX_7350::BT_SitSurveyClick(TObject*) {}
void TConfig_VNX_7350::LVSiteSurveySelectItem(TObject*, TListItem*, bool) {}
void TConfig_VNX_7350::BT_ClientClick(TObject*) {}
void TConfig_VNX_7350::BT_LogClick(TObject*) {}
void TConfig_VNX_7350::BT_LogClearClick(TObject*) {}
void TConfig_VNX_7350::BtnRogueAPDetectClick(TObject*) {}
void TConfig_VNX_7350::BtnRogueAPAddClick(TObject*) {}
void TConfig_VNX_7350::BtnRogueAPDelClick(TObject*) {}
void TConfig_VNX_7350::LVRogueAPListSelectItem(TObject*, TListItem*, bool) {}
void TConfig_VNX_7350::RBtnAPBssClick(TObject*) {}
void TConfig_VNX_7350::RBtnAPHocClick(TObject*) {}
void TConfig_VNX_7350::RBtnBothClick(TObject*) {}
