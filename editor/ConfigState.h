// The configuration editor's state: what its reader remembers beyond the state both editors share
// (TEditorState: the character-code flag, the WPA, multi-SSID, channel, data-rate and rogue-AP
// values) and what the writer, Apply and the pages read of it. The form holds one
// (TConfig_VNX_7350::State) and lives for the whole run, so each value keeps what the previous
// load left unless the reader's reset names it.
//
// What the editor shares with other units lives where those units see it: a pending paste in
// engine/EditorLinks.h (PasteTarget, both editors), CountryId in engine/CmdQueue.h,
// WrittenDeviceName in engine/EditorLinks.h.
#pragma once

#include <array>
#include <string>

#include "DeviceConfigText.h"
#include "EditorState.h"

struct TConfigState : TEditorState {
    // ---- Set by the reader; reset at the start of every load as noted ----
    // The second RADIUS server; kept.
    std::string SecondRadiusServer;
    std::string SecondRadiusPort;
    std::string SecondRadiusSecret;
    // The twelve 802.11g rate states of the last load that had them (DataRateTokens is emptied by
    // every load).
    std::array<std::string, 12> DataRateTokensRead;
    // The 802.11g band mode ("80211g_bg_mode" as shown) of the last load that had it: while the
    // band shown is this one, its basic rates show the states read.
    std::string DataRateBandRead;
};
