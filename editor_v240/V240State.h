// The editor for firmware below 2.50: the state its units share beyond the state both editors
// share (TEditorState), held by the form, written mainly by the reader and read by the writer,
// Apply and the pages. The form lives for the program's run, and so does its state. A pending
// paste is the main window's (PasteTarget in EditorLinks.h), shared with the newer editor.
#pragma once

#include <string>

#include "EditorLinks.h"
#include "EditorState.h"

struct TV240State : TEditorState {
    // This generation's start values of shared fields: multi-SSID off in its first version, the
    // standard RADIUS port; the data-rate control shown from the start (no load clears it), the
    // load-balance trap hidden until the first load.
    TV240State() {
        MssidSupported = "disable";
        MssidVersion = "1";
        RadiusPort11g = "1812";
        DeviceCapabilities.Set(Capability::DataControlSupported, true);
        DeviceCapabilities.Set(Capability::SnmpLbsSupported, false);
    }

    // ---- Reader ----
    // The 802.11g AP-mode names CBox11gAPMode offers, as a comma list.
    std::string ApModeList;
    // -- end of the reader's section --

    // ---- Filters, DHCP Server and monitor pages ----
    // The RogueAP list last left with a row selected, which Del acts on: 1 the rogue-AP list, 2
    // the AP list, 0 neither. Kept for the program's run.
    int LastRogueList = 0;
    // -- end of the filters, DHCP and monitor section --
};
