// The remote AP lists and the 802.11a mode of the AP Mode page, on the controls both editors
// have. Internal to the editors.
#pragma once

#include <string>

class TLabel;
class TListBox;
class TMaskEdit;
class TPanel;

// Add: the edit's address is appended and selected, unless it is the zero address, already listed
// (in any letter case) or refused (refusal, when not empty, is shown and nothing is added).
void AddRemoteAp(TMaskEdit* edit, TListBox* list, const std::string& refusal);
// Del: the entry equal to the edit's address goes and the edit is emptied; none equal, nothing.
void DeleteRemoteAp(TMaskEdit* edit, TListBox* list);
// The entry equal to the edit's address becomes selected, or none.
void SelectRemoteAp(TMaskEdit* edit, TListBox* list);
// The selected entry, if any, into the edit.
void TakeRemoteAp(TMaskEdit* edit, TListBox* list);
// A point-to-point bridge keeps only its first remote AP.
void KeepFirstRemoteAp(TListBox* list);

// The 802.11a mode: the bridge modes show the remote AP list, the repeater and client modes the
// root AP field, other modes neither.
void ApplyApMode11a(const std::string& mode, TLabel* label, TPanel* remotePanel, TListBox* remoteList,
                    TMaskEdit* rootMac);
