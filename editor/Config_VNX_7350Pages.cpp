// The page handlers of the configuration editor. Each is bound by the form resource or called by
// the reader's view sequence and by other pages; their behaviour comes page by page.
#include "Config_VNX_7350.h"

// ---- Operations the pages share ----
void TConfig_VNX_7350::CopyMssidRows() {}
// Overrides the virtual of TEditorFormBase, so a refresh asked for through the base form ends here
// and leaves the list's column as it stands.
void TConfig_VNX_7350::RefreshMssidVlanColumn() {}
void TConfig_VNX_7350::LoadMssidKeyFields() {}
// The empty braces value-initialise the result, so a caller gets an empty std::string.
std::string TConfig_VNX_7350::BuildMssidParaValue() { return {}; }

// ---- Apply's checks of the pages ----
bool TConfig_VNX_7350::ApplyGuestSsidChecks() { return true; }
// True is the passing answer: by the header's contract false means a check stopped Apply, so this
// step holds nothing back and shows no message.
bool TConfig_VNX_7350::ApplyMultiSsidRules() { return true; }

// ---- General ----
void TConfig_VNX_7350::EdUserLimitExit(TObject*) {}
void TConfig_VNX_7350::CBoxTelnetTimeoutChange(TObject*) {}
void TConfig_VNX_7350::ChkTelnetClick(TObject*) {}
void TConfig_VNX_7350::CBoxConsoleProtocolChange(TObject*) {}
// Replaces the base form's virtual handler without calling it, so a change of the box has no
// effect through this route.
void TConfig_VNX_7350::CBoxSNMPStatusChange(TObject*) {}
void TConfig_VNX_7350::ChkTrapstatusClick(TObject*) {}

// ---- Admin ----
void TConfig_VNX_7350::CbxAdminVIDChange(TObject*) {}
void TConfig_VNX_7350::ChkAdminVIDtoUserClick(TObject*) {}
void TConfig_VNX_7350::EdVIDExit(TObject*) {}
void TConfig_VNX_7350::BtnLimitIpAddClick(TObject*) {}
void TConfig_VNX_7350::BtnLimitIpLimitIpDelClick(TObject*) {}
// A list view also reports the row that loses its selection, with the bool false, so code that
// uses the item must test that flag first.
void TConfig_VNX_7350::LVLimitAdminIPSelectItem(TObject*, TListItem*, bool) {}

// ---- Filters ----
void TConfig_VNX_7350::CBox11aAclModeChange(TObject*) {}
// Despite the 11b in the name, the handler of this name in TEditorForm works on the 802.11g list,
// whose mode texts are capitalised, "Accept" and "Reject", unlike the 802.11a ones.
void TConfig_VNX_7350::CBox11bAclModeChange(TObject*) {}
void TConfig_VNX_7350::Ed11aAclMacChange(TObject*) {}
void TConfig_VNX_7350::Ed11bAclMacChange(TObject*) {}
void TConfig_VNX_7350::LB11aAclMacClick(TObject*) {}
void TConfig_VNX_7350::LB11bAclMacClick(TObject*) {}
void TConfig_VNX_7350::Btn11aAclMacAddClick(TObject*) {}
void TConfig_VNX_7350::Btn11aAclMacDelClick(TObject*) {}
void TConfig_VNX_7350::Btn11bAclMacAddClick(TObject*) {}
void TConfig_VNX_7350::Btn11bAclMacDelClick(TObject*) {}

// ---- Multi-SSID (guest SSIDs) ----
void TConfig_VNX_7350::ChkMultiSSIDClick(TObject*) {}
void TConfig_VNX_7350::Chk11gSSIDStatus1Click(TObject*) {}
void TConfig_VNX_7350::CBox11gSecurity1Change(TObject*) {}
void TConfig_VNX_7350::CBox11gKeyIndex1Change(TObject*) {}
void TConfig_VNX_7350::CBox11gKeySize1Change(TObject*) {}
void TConfig_VNX_7350::CBox11gKeyType1Change(TObject*) {}
void TConfig_VNX_7350::Ed11gSSID1Exit(TObject*) {}
void TConfig_VNX_7350::EdGroupIDExit(TObject*) {}

// ---- Multi-SSID with VLAN ----
void TConfig_VNX_7350::ChkMultiSSIDverClick(TObject*) {}
void TConfig_VNX_7350::ChkVLANStateClick(TObject*) {}
void TConfig_VNX_7350::BtnAddMSSIDClick(TObject*) {}
void TConfig_VNX_7350::BtnDeleteMSSIDClick(TObject*) {}
// This handler and the next two override base virtuals, so their signatures must stay in step with
// TEditorFormBase.
void TConfig_VNX_7350::CBoxMIndexChange(TObject*) {}
void TConfig_VNX_7350::CBoxMSecruChange(TObject*) {}
void TConfig_VNX_7350::CBoxKeySizeChange(TObject*) {}
void TConfig_VNX_7350::CBoxKeyTypeChange(TObject*) {}
void TConfig_VNX_7350::EdSSIDExit(TObject*) {}
void TConfig_VNX_7350::EdWepKeyChange(TObject*) {}
void TConfig_VNX_7350::EdWepKeyExit(TObject*) {}
void TConfig_VNX_7350::EdWepKeytoUserExit(TObject*) {}
// Key comes by reference, so a handler could alter the keystroke; left untouched here, the
// character reaches the edit as typed.
void TConfig_VNX_7350::EdWepKeytoUserKeyPress(TObject*, char&) {}
void TConfig_VNX_7350::Ed11gMGrpKeyUpdIntevalExit(TObject*) {}
void TConfig_VNX_7350::Ed11gMRadiusPortExit(TObject*) {}
