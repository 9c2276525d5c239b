/*
 * Checks the guest SSID page against itself when Apply runs, by walking a table of control pairs
 * that must differ. The first enabled pair with equal texts ends the walk with its message, and
 * nothing on the form has been changed by then. Only a page without a clash goes on to set the AP
 * mode.
 */
#include "GuestSsidRules.h"

#include <string>

#include "ComCtrls.h"
#include "Dialogs.h"
#include "EditorFormBase.h"
#include "PageControls.h"
#include "StdCtrls.h"

bool ApplyGuestSsidRules(TEditorFormBase& f) {
    // A hidden page passes and leaves the AP mode alone.
    if (!f.TabShtMultiSSID->TabVisible()) return true;
    struct Comparison {
        TWinControl* First;
        TWinControl* Second;
        bool SecondCounts;
        const char* Message;
    };
    auto text = [](TWinControl* c) {
        if (auto* edit = dynamic_cast<TEdit*>(c)) return edit->Text();
        // The cast is unchecked: the table may hold only edits and combo boxes.
        return static_cast<TComboBox*>(c)->Text();
    };
    // The order decides which message appears when several pairs clash: names before key indexes.
    // With guests 1, 2 and 3 all named "cafe", and the master not, the pair 1 and 3 is reported.
    const Comparison comparisons[] = {
        {f.Ed11gSSID1, f.EdMasterSSID, false, "The 11g Guest SSID1's SSID is same as Master SSID"},
        {f.Ed11gSSID2, f.EdMasterSSID, false, "The 11g Guest SSID2's SSID is same as Master SSID"},
        {f.Ed11gSSID3, f.EdMasterSSID, false, "The 11g Guest SSID3's SSID is same as Master SSID"},
        {f.Ed11gSSID1, f.Ed11gSSID3, true, "The 11g Guest SSID1's SSID is same as Guest SSID3"},
        {f.Ed11gSSID1, f.Ed11gSSID2, true, "The 11g Guest SSID1's SSID is same as Guest SSID2"},
        {f.Ed11gSSID2, f.Ed11gSSID3, true, "The 11g Guest SSID2's SSID is same as Guest SSID3"},
        {f.CBox11gKeyIdx, f.CBox11gKeyIndex1, true, "The 11g Master SSID's keyindex is same as Guest SSID1"},
        {f.CBox11gKeyIdx, f.CBox11gKeyIndex2, true, "The 11g Master SSID's keyindex is same as Guest SSID2"},
        {f.CBox11gKeyIdx, f.CBox11gKeyIndex3, true, "The 11g Master SSID's keyindex is same as Guest SSID3"},
        {f.CBox11gKeyIndex1, f.CBox11gKeyIndex3, true, "The 11g Guest SSID3's keyindex is same as Guest SSID1"},
        {f.CBox11gKeyIndex2, f.CBox11gKeyIndex3, true, "The 11g Guest SSID2's keyindex is same as Guest SSID3"},
        {f.CBox11gKeyIndex1, f.CBox11gKeyIndex2, true, "The 11g Guest SSID2's keyindex is same as Guest SSID1"},
    };
    for (const Comparison& c : comparisons) {
        const bool enabled = c.First->Enabled() && (!c.SecondCounts || c.Second->Enabled());
        // Two empty texts are equal too, so two enabled guests without a name clash.
        if (enabled && text(c.First) == text(c.Second)) {
            ShowMessage(c.Message);
            return false;
        }
    }
    // The check marks count here, not whether the boxes are enabled.
    if (f.Chk11gSSIDStatus1->Checked() || f.Chk11gSSIDStatus2->Checked() || f.Chk11gSSIDStatus3->Checked()) {
        pages::SelectText(f.CBox11gAPMode, "Access Point");
        f.CBox11gAPModeChange(f.CBox11gAPMode);
    }
    return true;
}
