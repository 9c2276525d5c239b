// Rules of the Wireless page that both editors apply to their controls of the same names, and that
// the AP Mode page applies too.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ChannelLists.h"

class TEditorFormBase;

class TConfig_Form;
class TComboBox;
class TObject;

// SSID broadcast by the 802.11g AP mode: the repeater and client modes fix it at "Enable" unless
// the device can hide its SSID; other modes free it while the AP mode can be chosen.
void ApplySsidBroadcastRule(TComboBox* apMode, TComboBox* broadcast, bool canHide);
// The 802.11g channel and the automatic channel scan by the AP mode.
void ApplyChannelRule(TComboBox* apMode, TComboBox* autoScan, TComboBox* channel);

// A channel combo takes the items of the list and keeps the channel it showed; a combo that
// showed none (its items did not hold the channel read) keeps the channel of its key line.
// fallbackFirst: a channel not among the items selects the first item.
void RefillChannels(TConfig_Form& form, TComboBox* combo, const std::string& listText, bool fallbackFirst);

// The 802.11a Super A choice: XR stays only without Super A; the turbo modes take their own
// channel list (the plain one when the device has none) with the rate fixed at "Auto"; otherwise
// the plain channel list and a free rate.
void ApplySuperAChoice(TConfig_Form& form, TComboBox* superA, TComboBox* xr, TComboBox* channel, TComboBox* rate,
                       const ChannelLists& lists);

// The twelve 802.11g rate combos in rate order: 1, 2, 5.5, 11, 6, 9, 12, 18, 24, 36, 48, 54 Mb/s.
std::vector<TComboBox*> DataRateCombos(const TEditorFormBase& f);
// The 1, 2, 5.5 and 11 Mb/s combos: the basic rates of firmware below 2.50 (and of the newer
// firmware's mixed band).
std::vector<TComboBox*> AlwaysBasicRates(const TEditorFormBase& f);
// The 802.11g data rates each show a state: one that shows none (its state was missing from the
// configuration, or is no item of its list) shows the state Reset gives it, "Basic" for those of
// `basic` whose list has that item, else "Enable". The rate status line is written from what the
// rates show: so it is written whole. The view of every load ends with it.
void ShowEveryRateState(const TEditorFormBase& f, const std::vector<TComboBox*>& basic);

// A numeric edit being left (the sender): a blank text keeps the focus (and is emptied when
// emptyBlankText); a text that check accepts is stored in the key table; any other text has been
// reported by check, is emptied and keeps the focus, and its key line keeps its value.
void ExitNumericEdit(TConfig_Form& form, TObject* sender, bool emptyBlankText,
                     const std::function<bool(const std::string&)>& check);

// The 802.11g SSID being left: an accepted SSID is the master SSID too and reaches the key map.
void MasterSsidExit(TEditorFormBase& f);

// 802.11a XR on: Super A off and the AP mode back to its first item; the AP-mode rules follow
// without switching XR off again (XrGuard).
void XrChange11a(TEditorFormBase& f);

// The turbo Super G choices run on channel 6 only: another 802.11g channel takes Super G without
// turbo.
void Channel11gChange(TEditorFormBase& f);
