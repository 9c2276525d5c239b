// The AP Mode page of the editor for firmware below 2.50: the remote AP lists and their limits,
// the root AP fields of each mode, and what the 802.11g mode decides on the other pages.
#include "V240RadioFixture.h"

namespace {

using ApModeTest = V240RadioTest;
using Texts = std::vector<std::string>;

// Numbers below 10 get a leading zero: Mac(7) ends in ":07" and Mac(50) in ":50". The argument
// must stay within 0 to 99, as 100 would make the last group three digits long.
std::string Mac(int i) { return "00:11:22:33:44:" + std::string(i < 10 ? "0" : "") + std::to_string(i); }

// Fills a radio's list to a given length, presses Add once and checks that the address either went
// in silently or was refused with the mode's own message.
TEST_F(ApModeTest, RemoteApListsKeepToTheirModesLimits) {
    struct Case {
        bool Radio11g;
        const char* Mode;
        int Listed;
        const char* Message;  // nullptr: the address is added
    };
    // The rows sit on either side of each limit. With 7 listed, PtMP Bridge takes an eighth
    // address; with 8 it refuses the ninth. PtP Bridge takes its first address and refuses a
    // second. The 802.11a modes have lower-case names, and the message texts differ from mode to
    // mode.
    const Case cases[] = {
        {true, "PtP Bridge", 0, nullptr},
        {true, "PtP Bridge", 1, "Only one Remote AP MAC address is available in bridge mode!"},
        {true, "PtMP Bridge", 7, nullptr},
        {true, "PtMP Bridge", 8, "Only 8 Remote AP Mac addresses is available in mbridge mode!"},
        {true, "WDS with AP", 8, "Only 8 Remote AP Mac addresses is available in WDS with AP mode!"},
        {true, "WDS", 7, nullptr},
        {true, "WDS", 8, "Only 8 Remote AP Mac addresses is available in WDS mode!"},
        {false, "bridge", 1, "Only one Remote AP MAC address is available in bridge mode!"},
        {false, "mbridge", 7, nullptr},
        {false, "mbridge", 8, "Only 8 Remote AP Mac addresses is available in mbridge mode!"},
    };
    for (const Case& c : cases) {
        TComboBox* mode = c.Radio11g ? Form->CBox11gAPMode : Form->CBox11aAPMode;
        TListBox* list = c.Radio11g ? Form->LB11gRemoteAPMac : Form->LB11aRemoteAPMac;
        TMaskEdit* edit = c.Radio11g ? Form->Ed11gRemoteAPMac : Form->Ed11aRemoteAPMac;
        TButton* add = c.Radio11g ? Form->Btn11gRemoteAPMacAdd : Form->Btn11aRemoteAPMacAdd;
        // The combo is left with just the mode under test, so a case does not depend on which
        // modes the form offered when it was created.
        mode->Items()->Clear();
        mode->Items()->Add(c.Mode);
        mode->SetItemIndex(0);
        list->Items()->Clear();
        for (int i = 0; i < c.Listed; ++i) list->Items()->Add(Mac(i));
        // The list holds Mac(0) to at most Mac(7), so Mac(50) is never a duplicate and a refusal
        // can only come from the limit.
        edit->SetText(Mac(50));
        add->Click();
        SCOPED_TRACE(std::string(c.Mode) + " with " + std::to_string(c.Listed));
        EXPECT_EQ(Shown(), c.Message ? Texts{c.Message} : Texts{});
        // A refused address must leave the list at its old length, besides bringing the message.
        EXPECT_EQ(list->Items()->Count(), c.Message ? c.Listed : c.Listed + 1);
        if (!c.Message) {
            // The list had c.Listed entries, so the added one stands at that index, at the end,
            // and becomes the selected one.
            EXPECT_EQ(list->Items()->Strings(c.Listed), Mac(50));
            EXPECT_EQ(list->ItemIndex(), c.Listed);
        }
    }
}

// Follows one list through Add, typing, a click and Del. The steps build on each other: the two
// entries left by the adding loop are the ones later found and deleted.
TEST_F(ApModeTest, RemoteApEntriesAreAddedOnceFoundAndDeleted) {
    Form->CBox11gAPMode->SetItemIndex(Form->CBox11gAPMode->Items()->IndexOf("PtMP Bridge"));
    TMaskEdit* edit = Form->Ed11gRemoteAPMac;
    TListBox* list = Form->LB11gRemoteAPMac;
    // Of the four addresses two go in. The second is the first in lower case and counts as the
    // same address, and the all-zero one is not taken; neither brings a message.
    for (const char* mac : {"00:0A:0B:0C:0D:0E", "00:0a:0b:0c:0d:0e", "00:00:00:00:00:00", "00:0A:0B:0C:0D:0F"}) {
        edit->SetText(mac);
        Form->Btn11gRemoteAPMacAdd->Click();
    }
    EXPECT_EQ(Items(list), (Texts{"00:0A:0B:0C:0D:0E", "00:0A:0B:0C:0D:0F"}));
    EXPECT_EQ(Shown(), Texts{});

    // Typing an address selects its entry; a click on an entry puts it into the edit.
    edit->SetText("00:0a:0b:0c:0d:0e");
    // The typed address is in lower case and the entry in upper case, so the match ignores case.
    EXPECT_EQ(list->ItemIndex(), 0);
    edit->SetText("00:0A:0B:0C:0D:01");
    // An address that no entry equals clears the selection instead of leaving the last match
    // selected.
    EXPECT_EQ(list->ItemIndex(), -1);
    list->SetItemIndex(1);
    // The handler is called directly after the entry is selected from code. The edit still holds
    // the unlisted address ending in 01, so the entry's text can only have come from the handler.
    Form->LB11gRemoteAPMacClick(list);
    EXPECT_EQ(edit->RawText(), "00:0A:0B:0C:0D:0F");

    // Del takes the entry equal to the edit and empties the edit; an address not listed stays.
    edit->SetText("00:0A:0B:0C:0D:01");
    Form->Btn11gRemoteAPMacDel->Click();
    EXPECT_EQ(list->Items()->Count(), 2);
    // With nothing to delete, the edit keeps what was typed; it is emptied only when an entry
    // goes.
    EXPECT_EQ(edit->RawText(), "00:0A:0B:0C:0D:01");
    edit->SetText("00:0A:0B:0C:0D:0E");
    Form->Btn11gRemoteAPMacDel->Click();
    EXPECT_EQ(Items(list), (Texts{"00:0A:0B:0C:0D:0F"}));
    EXPECT_EQ(edit->Text(), "");
}

// Switching to a point-to-point mode cuts the remote AP list to its first entry on both radios.
// The 802.11a half goes on to the modes that use a root AP or neither.
TEST_F(ApModeTest, APointToPointBridgeKeepsItsFirstRemoteAp) {
    // The entries go straight into the list, past the Add button and its limit. Five is within the
    // limit of PtMP Bridge, so that mode leaves them all.
    for (int i = 0; i < 5; ++i) Form->LB11gRemoteAPMac->Items()->Add(Mac(i));
    Choose(Form->CBox11gAPMode, "PtMP Bridge");
    EXPECT_EQ(Form->LB11gRemoteAPMac->Items()->Count(), 5);
    EXPECT_TRUE(Form->LB11gRemoteAPMac->Enabled());
    Choose(Form->CBox11gAPMode, "PtP Bridge");
    // Only index 0 survives: Mac(0) stays, and Mac(1) to Mac(4) are gone.
    EXPECT_EQ(Items(Form->LB11gRemoteAPMac), (Texts{Mac(0)}));

    for (int i = 0; i < 3; ++i) Form->LB11aRemoteAPMac->Items()->Add(Mac(i));
    Choose(Form->CBox11aAPMode, "bridge");
    EXPECT_EQ(Items(Form->LB11aRemoteAPMac), (Texts{Mac(0)}));
    EXPECT_TRUE(Form->RemoteAPMacPanel11a->Visible());
    // One label serves the remote list and the root AP field, so its caption changes with the
    // mode. The comparison is exact, and this radio's caption has "Mac" where the 802.11g one has
    // "MAC".
    EXPECT_EQ(Form->Label11aAPModeMacAddress->Caption(), "Remote AP Mac Address");
    Choose(Form->CBox11aAPMode, "apclient");
    EXPECT_FALSE(Form->RemoteAPMacPanel11a->Visible());
    EXPECT_FALSE(Form->LB11aRemoteAPMac->Enabled());
    EXPECT_EQ(Form->Label11aAPModeMacAddress->Caption(), "Root AP SSID");
    // In apclient mode this edit is the field shown under the "Root AP SSID" caption, whatever its
    // name suggests.
    EXPECT_TRUE(Form->Ed11aRootMac->Visible());
    EXPECT_TRUE(Form->Ed11aRootMac->Enabled());
    Choose(Form->CBox11aAPMode, "normal");
    EXPECT_FALSE(Form->Label11aAPModeMacAddress->Visible());
    EXPECT_FALSE(Form->Ed11aRootMac->Visible());
}

// A table of modes and device properties against the fields that show and the authentications on
// offer. The firmware version, its major number and two capabilities are the inputs; the rest of
// each row is what the page must show.
TEST_F(ApModeTest, EachModeShowsItsRootApFieldsAndOffersItsAuthentications) {
    struct Case {
        const char* Mode;
        const char* Firmware;
        int Major;
        bool WdsForUs;
        bool RepeaterWpa;
        const char* Label;  // "" when hidden
        bool RemoteList, RootMac, RootSsid, Ssid;
        Texts AuthTypes;
    };
    // An Access Point on 2.00 has "Both" where 2.20 has "Open System/Shared Key", and it has none
    // of the WPA2 or WPA-Auto choices.
    const Texts apOld = {"Open", "Shared", "Both", "WPA-EAP", "WPA-PSK"};
    // Rows of one mode show what an input decides. AP Client with major 1 and no WdsForUs asks for
    // the root AP's MAC address; either major 2 or WdsForUs turns that into its SSID, and WdsForUs
    // also adds WPA2-PSK. AP Repeater offers two authentications without RepeaterWpa and five with
    // it.
    const Case cases[] = {
        {"Access Point", "2.00", 2, false, false, "", false, false, false, true, apOld},
        {"Access Point",
         "2.20",
         2,
         false,
         false,
         "",
         false,
         false,
         false,
         true,
         {"Open", "Shared", "Open System/Shared Key", "WPA-EAP", "WPA-PSK", "WPA2-EAP", "WPA2-PSK", "WPA-Auto-EAP",
          "WPA-Auto-PSK"}},
        {"PtP Bridge",
         "2.00",
         2,
         false,
         false,
         "Remote AP MAC Address",
         true,
         false,
         false,
         true,
         {"Open", "Shared", "Open System/Shared Key"}},
        {"PtMP Bridge",
         "2.00",
         2,
         true,
         false,
         "Remote AP MAC Address",
         true,
         false,
         false,
         true,
         {"Open", "Shared", "Open System/Shared Key", "WPA-PSK", "WPA2-PSK", "WPA-Auto-PSK"}},
        {"AP Repeater", "2.20", 2, false, false, "Root AP MAC Address", false, true, false, false, {"Open", "Shared"}},
        {"AP Repeater",
         "2.00",
         1,
         false,
         true,
         "Root AP MAC Address",
         false,
         true,
         false,
         false,
         {"Open", "Shared", "Open System/Shared Key", "WPA-PSK", "WPA2-PSK"}},
        {"AP Client",
         "1.30",
         1,
         false,
         false,
         "Root AP MAC Address",
         false,
         true,
         false,
         false,
         {"Open", "Shared", "WPA-PSK"}},
        {"AP Client",
         "2.00",
         2,
         false,
         false,
         "Root AP SSID",
         false,
         false,
         true,
         false,
         {"Open", "Shared", "WPA-PSK"}},
        {"AP Client",
         "1.30",
         1,
         true,
         false,
         "Root AP SSID",
         false,
         false,
         true,
         false,
         {"Open", "Shared", "WPA-PSK", "WPA2-PSK"}},
    };
    for (const Case& c : cases) {
        // All four inputs are set in every round and before the mode is chosen: the mode's handler
        // works from them, and a value left by the round before would otherwise carry over.
        Form->State.RowFirmware.FirmwareVersion = c.Firmware;
        Form->State.RowFirmware.FirmwareMajor = c.Major;
        Form->State.DeviceCapabilities.Set(Capability::WdsForUs, c.WdsForUs);
        Form->State.DeviceCapabilities.Set(Capability::RepeaterWpaAuthSupported, c.RepeaterWpa);
        Choose(Form->CBox11gAPMode, c.Mode);
        SCOPED_TRACE(std::string(c.Mode) + " on " + c.Firmware);
        EXPECT_EQ(Form->Label11gAPModeMacAddress->Visible(), *c.Label != '\0');
        // The caption is compared only where the label shows, as a hidden label's text does not
        // matter.
        if (*c.Label) {
            EXPECT_EQ(Form->Label11gAPModeMacAddress->Caption(), c.Label);
        }
        EXPECT_EQ(Form->RemoteAPMacPanel11g->Visible(), c.RemoteList);
        EXPECT_EQ(Form->LB11gRemoteAPMac->Enabled(), c.RemoteList);
        EXPECT_EQ(Form->Ed11gRootMac->Visible(), c.RootMac);
        EXPECT_EQ(Form->Ed11gRootMac->Enabled(), c.RootMac);
        EXPECT_EQ(Form->Ed11gRootSSID->Visible(), c.RootSsid);
        // A repeater or a client takes its root AP's SSID: the page's own SSID field goes.
        EXPECT_EQ(Form->Ed11bSSid->Visible(), c.Ssid);
        EXPECT_EQ(Form->Label11bssid->Visible(), c.Ssid);
        // The vectors are compared in order, so the sequence of the choices is checked as well as
        // their presence.
        EXPECT_EQ(Items(Form->CBox11gAuthType), c.AuthTypes);
    }
}

// The survey box needs both the capability and a mode with a root AP: AP Client has it with the
// capability and loses it without, while PtP Bridge and Access Point stay without it on a device
// that supports it.
TEST_F(ApModeTest, TheSiteSurveyShowsForRootApModesOfADeviceThatHasIt) {
    struct Case {
        const char* Mode;
        bool Supported;
        bool Shown;
    };
    for (const Case& c :
         {Case{"AP Client", true, true}, Case{"AP Repeater", true, true}, Case{"AP Client", false, false},
          Case{"PtP Bridge", true, false}, Case{"Access Point", true, false}}) {
        Form->State.DeviceCapabilities.Set(Capability::SiteSurveySupported, c.Supported);
        Choose(Form->CBox11gAPMode, c.Mode);
        EXPECT_EQ(Form->GBox11gSiteSurvey->Visible(), c.Shown) << c.Mode << " " << c.Supported;
    }
}

// A mode change refills the authentication list, and the old choice stays only if the new list has
// it too.
TEST_F(ApModeTest, AnAuthenticationTheModeLacksFallsBackToOpen) {
    // On 2.20 the Access Point list has both WPA-EAP and WPA2-PSK, the two choices this test
    // relies on; the 2.00 set by the fixture has no WPA2-PSK there.
    Form->State.RowFirmware.FirmwareVersion = "2.20";
    Choose(Form->CBox11gAPMode, "Access Point");
    Select(Form->CBox11gAuthType, "WPA-EAP");
    Choose(Form->CBox11gAPMode, "AP Client");
    EXPECT_EQ(Form->CBox11gAuthType->Text(), "Open");
    Select(Form->CBox11gAuthType, "WPA2-PSK");
    Choose(Form->CBox11gAPMode, "Access Point");
    // The counterpart of the fallback: WPA2-PSK is in the Access Point list too, so it outlives
    // the switch.
    EXPECT_EQ(Form->CBox11gAuthType->Text(), "WPA2-PSK");
}

// Everything is switched on first, so that finding it off after the change to AP Repeater shows
// the mode's effect and not a start value.
TEST_F(ApModeTest, LeavingAccessPointSwitchesOffWhatOnlyAnAccessPointHas) {
    Choose(Form->CBox11gAPMode, "Access Point");
    for (TCheckBox* box : {Form->ChkLoadBalance, Form->ChkLinkIntegrity, Form->ChkUserLimit, Form->Chk11gSSIDStatus1,
                           Form->Chk11gSSIDStatus2, Form->Chk11gSSIDStatus3})
        box->SetChecked(true);
    Select(Form->CBoxLoadBalance, "Enable");
    Select(Form->CBoxLinkIntegrity, "Enable");
    Select(Form->CBox11gXR, "enable");
    Select(Form->CBoxAutoChannelScan, "Enable");

    Choose(Form->CBox11gAPMode, "AP Repeater");
    // These three boxes must be both cleared and disabled, so that a person cannot tick them again
    // while the mode lasts.
    for (TCheckBox* box : {Form->ChkLoadBalance, Form->ChkLinkIntegrity, Form->ChkUserLimit}) {
        EXPECT_FALSE(box->Checked()) << box->Name();
        EXPECT_FALSE(box->Enabled()) << box->Name();
    }
    for (TCheckBox* box : {Form->Chk11gSSIDStatus1, Form->Chk11gSSIDStatus2, Form->Chk11gSSIDStatus3})
        EXPECT_FALSE(box->Checked()) << box->Name();
    // Load balance and link integrity have a combo besides their check box, and the two have to
    // agree after the change.
    EXPECT_EQ(Form->CBoxLoadBalance->Text(), "Disable");
    EXPECT_EQ(Form->CBoxLinkIntegrity->Text(), "Disable");
    EXPECT_EQ(Form->CBox11gXR->Text(), "disable");
    EXPECT_EQ(Form->CBoxAutoChannelScan->Text(), "Disable");
    EXPECT_FALSE(Form->CBoxAutoChannelScan->Enabled());
    EXPECT_FALSE(Form->CBox11bChannel->Enabled());
    EXPECT_EQ(Form->CBox11gRateControl->Text(), "Disable");
    EXPECT_FALSE(Form->CBox11gRateControl->Enabled());

    // Back to "Access Point": the boxes, the scan, the channel and the rate control may be used
    // again; the secondary SSIDs stay off.
    Choose(Form->CBox11gAPMode, "Access Point");
    // The list type is spelled out because check boxes and combos are different pointer types,
    // from which a plain braced list in a range for cannot deduce one.
    for (TControl* c :
         std::initializer_list<TControl*>{Form->ChkLoadBalance, Form->ChkLinkIntegrity, Form->ChkUserLimit,
                                          Form->CBoxAutoChannelScan, Form->CBox11bChannel, Form->CBox11gRateControl})
        EXPECT_TRUE(c->Enabled()) << c->Name();
    EXPECT_FALSE(Form->Chk11gSSIDStatus1->Checked());
}

// Checks when a mode change clears the multi-SSID tick with a message, depending on the mode, on
// the WDS capability and on whether a configuration is still being read.
TEST_F(ApModeTest, AModeWithoutMultiSsidWarnsAPersonOnce) {
    struct Case {
        bool MssidWds;
        const char* Mode;
        bool Loaded;
        bool Warned;
    };
    // With MssidWds the tick survives in "WDS with AP", but "WDS" and "AP Client" still clear it.
    // The two AP Repeater rows differ only in Loaded, which decides between a message with the
    // tick cleared and neither of the two.
    const Case cases[] = {
        {false, "AP Repeater", true, true}, {false, "AP Repeater", false, false},  // a read: no message, the boxes stay
        {false, "PtP Bridge", true, true},  {true, "WDS with AP", true, false},
        {true, "WDS", true, true},          {true, "AP Client", true, true},
    };
    for (const Case& c : cases) {
        Form->CBox11gAPMode->Items()->Clear();
        Form->CBox11gAPMode->Items()->Add("Access Point");
        Form->CBox11gAPMode->Items()->Add(c.Mode);
        Form->State.DeviceCapabilities.Set(Capability::MssidWdsSupported, c.MssidWds);
        Form->State.ConfigLoaded = c.Loaded;
        Form->ChkVLANState->SetChecked(false);
        // Ticked again in each round, because a case that warned has left it cleared.
        Form->ChkMultiSSIDver->SetChecked(true);
        // The result is dropped on purpose: a message brought up while the boxes were being set
        // must not count towards the mode change.
        Shown();
        Choose(Form->CBox11gAPMode, c.Mode);
        SCOPED_TRACE(std::string(c.Mode) + (c.MssidWds ? " with" : " without") + (c.Loaded ? "" : ", reading"));
        // The whole list is compared, so a second copy of the warning would fail the case too.
        EXPECT_EQ(Shown(), c.Warned ? Texts{"If you enable AP Mode,IEEE802.11g MSSID will be disabled!"} : Texts{});
        // The tick and the message go together: it is cleared exactly when the person was told.
        EXPECT_EQ(Form->ChkMultiSSIDver->Checked(), !c.Warned);
    }
}

// The modes are visited in a fixed order, each starting from the Super G list and choice that the
// one before left.
TEST_F(ApModeTest, SuperGChoicesFollowTheModeOnADeviceWithoutTurboForRepeaters) {
    Select(Form->CBox11gSuperG, "Super G with Static Turbo");
    // The fixture starts every test with this capability on, so it has to be taken away here
    // before the first mode is chosen.
    Form->State.DeviceCapabilities.Set(Capability::AprTurboSupported, false);
    Choose(Form->CBox11gAPMode, "Access Point");
    EXPECT_EQ(Items(Form->CBox11gSuperG), (Texts{"Disable", "Super G without Turbo", "Super G with Dynamic Turbo"}));
    // Static Turbo was selected but is not in the new list, so the choice falls back to "Disable".
    EXPECT_EQ(Form->CBox11gSuperG->Text(), "Disable");
    EXPECT_TRUE(Form->CBox11bRate->Enabled());

    Select(Form->CBox11gSuperG, "Super G with Dynamic Turbo");
    Choose(Form->CBox11gAPMode, "AP Repeater");
    EXPECT_EQ(Items(Form->CBox11gSuperG), (Texts{"Enable", "Disable"}));
    // The same fallback again: Dynamic Turbo is valid for an Access Point, but the repeater's list
    // has only "Enable" and "Disable".
    EXPECT_EQ(Form->CBox11gSuperG->Text(), "Disable");
    // The bridges keep the list.
    Choose(Form->CBox11gAPMode, "PtP Bridge");
    // This result depends on coming from AP Repeater. A bridge leaves the list it finds, so this
    // step cannot be moved ahead of the repeater's without changing what is expected.
    EXPECT_EQ(Items(Form->CBox11gSuperG), (Texts{"Enable", "Disable"}));

    // A client's data rate is the device's.
    Choose(Form->CBox11gAPMode, "AP Client");
    EXPECT_EQ(Form->CBox11bRate->Text(), "Auto");
    EXPECT_FALSE(Form->CBox11bRate->Enabled());
}

}  // namespace
