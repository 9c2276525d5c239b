// The Wireless page of the editor for firmware below 2.50: channel lists by country and by the
// device's own list, Super G and Super A with their channels, XR, the radio switch, the SSID and
// range checks of the edits, and the advance data rates.
#include "V240RadioFixture.h"

namespace {

using WirelessTest = V240RadioTest;
using Texts = std::vector<std::string>;

// The 802.11g list expected for "us"; it holds channel 6, so the channel shown before the refill
// survives it.
const Texts Channels1To11 = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"};

// Each case shows one channel in an otherwise unfilled combo and then runs the Super G handler,
// which rebuilds the list. The device's own list wins over the country's, and the handler has to
// carry the shown channel over into the new items.
TEST_F(WirelessTest, ChannelListsComeFromTheCountryUnlessTheDeviceGaveItsOwn) {
    struct Case {
        const char* Country;
        const char* DeviceList;
        const char* Channel;  // shown before the lists are filled
        Texts Items11g;
        const char* Shown11g;
    };
    // A shown channel that the new list also holds stays chosen, otherwise the first item takes
    // its place. Under "fr" the list is 10 to 13, so "6" becomes "10"; with the device list "1 2
    // 3" the same country keeps "2".
    const Case cases[] = {
        {"fr", "", "6", {"10", "11", "12", "13"}, "10"},
        {"us", "", "6", Channels1To11, "6"},
        {"fr", "1 2 3", "2", {"1", "2", "3"}, "2"},
        // An unknown country leaves the lists empty until a country or the device gives them.
        {"zz", "", "6", {}, ""},
    };
    for (const Case& c : cases) {
        ResetRadioState();
        CountryId = c.Country;
        Form->State.ChannelList11g = c.DeviceList;
        // A single item equal to the case's channel makes the combo show it although the real list
        // is not there yet; without an item to select, the combo would have no text to carry over.
        Form->CBox11bChannel->Items()->Clear();
        Form->CBox11bChannel->Items()->Add(c.Channel);
        Form->CBox11bChannel->SetItemIndex(0);
        // With Super G at "Disable" the plain channels are expected; a turbo mode would put its
        // own channel rule on top of the country's list.
        Select(Form->CBox11gSuperG, "Disable");
        Form->CBox11gSuperGChange(Form->CBox11gSuperG);
        EXPECT_EQ(Items(Form->CBox11bChannel), c.Items11g) << c.Country << " " << c.DeviceList;
        EXPECT_EQ(Form->CBox11bChannel->Text(), c.Shown11g) << c.Country << " " << c.DeviceList;
    }

    // 802.11a: "165,169" is two channels; the turbo modes take the country's turbo channels.
    struct Case11a {
        const char* Country;
        const char* SuperA;
        Texts Items;
        bool RateFree;
    };
    // The rate depends on the chosen mode and not on the list that results: "la" falls back to its
    // plain channels under static turbo, yet its rate is still locked at "auto". Only "disable"
    // leaves the rate free here.
    const Case11a cases11a[] = {
        {"cz",
         "disable",
         {"36", "40", "44", "48", "52", "56", "60", "64", "149", "153", "157", "161", "165", "169"},
         true},
        {"us", "super A with static turbo", {"42", "50", "58", "152", "160"}, false},
        {"us", "super A with dynamic turbo", {"40", "48", "56", "153", "161"}, false},
        // No turbo channels in the country: the plain ones.
        {"la", "super A with static turbo", {"149", "153", "157", "161"}, false},
    };
    for (const Case11a& c : cases11a) {
        ResetRadioState();
        CountryId = c.Country;
        // Choose is enough to have the Super A handler run, so no direct call follows, unlike the
        // 802.11g cases above.
        Choose(Form->CBox11aSuperA, c.SuperA);
        EXPECT_EQ(Items(Form->CBox11aChannel), c.Items) << c.Country << " " << c.SuperA;
        EXPECT_EQ(Form->CBox11aRate->Enabled(), c.RateFree) << c.SuperA;
        if (!c.RateFree) {
            EXPECT_EQ(Form->CBox11aRate->Text(), "auto");
        }
    }
}

// The reader puts the device's channel into the combo before the combo has its items: the channel
// of the key line is the one shown once the list is filled, not the list's first channel.
TEST_F(WirelessTest, AChannelReadBeforeTheListIsFilledStaysChosen) {
    // Both combos lose their items, so they show nothing and the key lines are the only place
    // where channel 11 remains.
    for (auto [combo, key] :
         {std::pair{Form->CBox11bChannel, "80211g_channel"}, std::pair{Form->CBox11aChannel, "80211a_channel"}}) {
        combo->Items()->Clear();
        Form->KeyTable->SetString(Form->IndexOfKey(key), std::string(key) + "=11");
    }
    // The handlers are called directly to fill the lists. Channel 11 is on the 802.11g list and
    // becomes the choice; the 802.11a list lacks it, and then nothing is chosen, not even the
    // first item.
    Form->CBox11gSuperGChange(Form->CBox11gSuperG);
    Form->CBox11aSuperAChange(Form->CBox11aSuperA);
    EXPECT_EQ(Form->CBox11bChannel->Text(), "11");
    EXPECT_EQ(Form->CBox11aChannel->Text(), "");  // not an 802.11a channel of the country
    Form->KeyTable->SetString(Form->IndexOfKey("80211a_channel"), "80211a_channel=149");
    // The list is already filled by now, so the selection is cleared to make sure that the 149
    // shown afterwards can come only from the key line.
    Form->CBox11aChannel->SetItemIndex(-1);
    Form->CBox11aSuperAChange(Form->CBox11aSuperA);
    EXPECT_EQ(Form->CBox11aChannel->Text(), "149");
}

// The two settings push each other: choosing a turbo mode moves the channel to 6, and choosing a
// different channel moves Super G to "Super G without Turbo", which keeps Super G on and drops
// only the turbo.
TEST_F(WirelessTest, TurboRunsOnChannelSixAndAnotherChannelEndsTheTurbo) {
    Choose(Form->CBox11gSuperG, "Super G with Static Turbo");
    EXPECT_EQ(Form->CBox11bChannel->Text(), "6");
    Choose(Form->CBox11bChannel, "11");
    EXPECT_EQ(Form->CBox11gSuperG->Text(), "Super G without Turbo");
    // Without turbo any channel stays.
    Choose(Form->CBox11bChannel, "3");
    EXPECT_EQ(Form->CBox11gSuperG->Text(), "Super G without Turbo");

    // A country without channel 6 in its list: the turbo leaves no channel chosen.
    ResetRadioState();
    CountryId = "fr";
    Choose(Form->CBox11gSuperG, "Super G with Dynamic Turbo");
    EXPECT_EQ(Items(Form->CBox11bChannel), (Texts{"10", "11", "12", "13"}));
    // In plain mode "fr" would fall back to its first channel, 10. Under turbo there is no such
    // fallback, because any channel but 6 would contradict the mode.
    EXPECT_EQ(Form->CBox11bChannel->ItemIndex(), -1);
}

// The same choice runs once as a person's action and once during a configuration read. The three
// guest SSIDs go off both times; the message and the clearing of the VLAN and multi-SSID boxes
// belong to the person's choice alone, so a read does not lose those two settings.
TEST_F(WirelessTest, SuperModeSwitchesTheSecondarySsidsOffAndWarnsOnlyAPerson) {
    struct Case {
        bool Loaded;  // no configuration read running
        Texts Messages;
        bool BoxesStayOn;
    };
    for (const Case& c :
         {Case{true, {"If you enable Super Mode,IEEE802.11g MSSID will be disabled!"}, false}, Case{false, {}, true}}) {
        Select(Form->CBox11gAPMode, "Access Point");
        Select(Form->CBox11gSuperG, "Disable");
        for (TCheckBox* box : {Form->Chk11gSSIDStatus1, Form->Chk11gSSIDStatus2, Form->Chk11gSSIDStatus3,
                               Form->ChkVLANState, Form->ChkMultiSSIDver})
            box->SetChecked(true);
        // Setting the boxes may itself raise messages. Taking them here leaves only those of the
        // Super G choice for the comparison below.
        Shown();
        Form->State.ConfigLoaded = c.Loaded;
        Choose(Form->CBox11gSuperG, "Super G without Turbo");
        EXPECT_EQ(Shown(), c.Messages) << c.Loaded;
        EXPECT_EQ(Form->ChkVLANState->Checked(), c.BoxesStayOn);
        EXPECT_EQ(Form->ChkMultiSSIDver->Checked(), c.BoxesStayOn);
        for (TCheckBox* box : {Form->Chk11gSSIDStatus1, Form->Chk11gSSIDStatus2, Form->Chk11gSSIDStatus3})
            EXPECT_FALSE(box->Checked()) << box->Name();
        // Super G takes the data rate and its control.
        EXPECT_EQ(Form->CBox11bRate->Text(), "Auto");
        EXPECT_FALSE(Form->CBox11bRate->Enabled());
        EXPECT_EQ(Form->CBox11gRateControl->Text(), "Disable");
        EXPECT_FALSE(Form->CBox11gRateControl->Enabled());
    }
}

// The scan switch follows the AP mode and Super G together, so each case sets the switch's text
// and its enabled state by hand first and then checks what the Super G choice made of both.
TEST_F(WirelessTest, DynamicTurboScansChannelsOfAnAccessPointOnly) {
    struct Case {
        const char* Mode;
        const char* SuperG;
        const char* ScanBefore;
        bool ScanEnabledBefore;
        const char* Scan;
        bool ScanEnabled;
    };
    // Dynamic turbo turns the scan on and locks it for "Access Point" and "PtP Bridge", but leaves
    // a client's switch as it was. Without turbo, "Access Point" gets the switch unlocked with its
    // "Enable" kept, while "PtMP Bridge" has it set to "Disable". The repeater's switch is not
    // touched when Super G is off.
    const Case cases[] = {
        {"Access Point", "Super G with Dynamic Turbo", "Disable", true, "Enable", false},
        {"AP Client", "Super G with Dynamic Turbo", "Disable", false, "Disable", false},
        {"PtP Bridge", "Super G with Dynamic Turbo", "Disable", true, "Enable", false},
        {"Access Point", "Super G without Turbo", "Enable", false, "Enable", true},
        {"PtMP Bridge", "Super G without Turbo", "Enable", true, "Disable", true},
        {"AP Repeater", "Disable", "Enable", false, "Enable", false},
    };
    for (const Case& c : cases) {
        Select(Form->CBox11gAPMode, c.Mode);
        Select(Form->CBoxAutoChannelScan, c.ScanBefore);
        Form->CBoxAutoChannelScan->SetEnabled(c.ScanEnabledBefore);
        Choose(Form->CBox11gSuperG, c.SuperG);
        EXPECT_EQ(Form->CBoxAutoChannelScan->Text(), c.Scan) << c.Mode << " " << c.SuperG;
        EXPECT_EQ(Form->CBoxAutoChannelScan->Enabled(), c.ScanEnabled) << c.Mode << " " << c.SuperG;
    }
    // The scan choice frees or locks the channel.
    Choose(Form->CBoxAutoChannelScan, "Enable");
    EXPECT_FALSE(Form->CBox11bChannel->Enabled());
    Choose(Form->CBoxAutoChannelScan, "Disable");
    EXPECT_TRUE(Form->CBox11bChannel->Enabled());
}

TEST_F(WirelessTest, DataRateControlFreesTheRatesAndFixesTheDataRate) {
    // The eight rates from 6M to 54M that rate control frees and locks as a group. The 1M, 2M, 5M
    // and 11M rates are not among them and stay locked even when the control is on.
    const std::vector<TComboBox*> chosen = {Form->CBox11gRate6M,  Form->CBox11gRate9M,  Form->CBox11gRate12M,
                                            Form->CBox11gRate18M, Form->CBox11gRate24M, Form->CBox11gRate36M,
                                            Form->CBox11gRate48M, Form->CBox11gRate54M};
    Select(Form->CBox11gAPMode, "Access Point");
    Choose(Form->CBox11gSuperG, "Disable");
    // Super G holds this control locked, so it must be off before the control can be used; without
    // that the rest of the test would prove nothing.
    ASSERT_TRUE(Form->CBox11gRateControl->Enabled());
    Choose(Form->CBox11bRate, "54 Mb");

    Choose(Form->CBox11gRateControl, "Enable");
    EXPECT_EQ(Form->CBox11bRate->Text(), "Auto");
    EXPECT_FALSE(Form->CBox11bRate->Enabled());
    for (TComboBox* rate : chosen) EXPECT_TRUE(rate->Enabled()) << rate->Name();
    EXPECT_TRUE(Form->BtnResetRate->Enabled());
    for (TComboBox* rate : {Form->CBox11gRate1M, Form->CBox11gRate2M, Form->CBox11gRate5M, Form->CBox11gRate11M})
        EXPECT_FALSE(rate->Enabled()) << rate->Name();

    // Back to "Disable": the data rate is free again but stays "Auto".
    Choose(Form->CBox11gRateControl, "Disable");
    // The "54 Mb" chosen at the start is not remembered: turning rate control on overwrote it.
    EXPECT_EQ(Form->CBox11bRate->Text(), "Auto");
    EXPECT_TRUE(Form->CBox11bRate->Enabled());
    for (TComboBox* rate : chosen) EXPECT_FALSE(rate->Enabled()) << rate->Name();
    EXPECT_FALSE(Form->BtnResetRate->Enabled());

    // A locked switch locks the rates and leaves the data rate alone.
    Choose(Form->CBox11gRateControl, "Enable");
    // Choosing "Enable" has just locked the data rate, so it is freed by hand. If it is still free
    // after the handler ran, the handler did not touch it.
    Form->CBox11bRate->SetEnabled(true);
    Form->CBox11gRateControl->SetEnabled(false);
    // The switch still reads "Enable" here. Being disabled outweighs its text, and the rates are
    // locked as if it were off.
    Form->CBox11gRateControlChange(Form->CBox11gRateControl);
    for (TComboBox* rate : chosen) EXPECT_FALSE(rate->Enabled()) << rate->Name();
    EXPECT_TRUE(Form->CBox11bRate->Enabled());
}

TEST_F(WirelessTest, ResetDataRateAsksFirst) {
    // Two rates from each group are moved off their defaults, so that a cancelled reset and a
    // confirmed one give different results.
    for (TComboBox* rate : {Form->CBox11gRate1M, Form->CBox11gRate11M, Form->CBox11gRate6M, Form->CBox11gRate54M})
        Select(rate, "Disable");
    // The reply has to be queued before the click, because the dialog is answered while the click
    // handler is still running.
    ScriptedDialogs().QueueReply(IDCANCEL);
    Form->BtnResetRateClick(Form->BtnResetRate);
    ASSERT_EQ(ScriptedDialogs().Messages().size(), 1u);
    // The caption is read before Shown, which takes the collected messages away.
    EXPECT_EQ(ScriptedDialogs().Messages()[0].Caption, "Warning");
    EXPECT_EQ(Shown(), (Texts{"It will Reset Date Rate Settings to Default Status! Continue?"}));
    EXPECT_EQ(Form->CBox11gRate6M->Text(), "Disable");

    ScriptedDialogs().QueueReply(IDOK);
    Form->BtnResetRateClick(Form->BtnResetRate);
    // The defaults differ by group: the four rates up to 11M return to "Basic", the eight from 6M
    // to 54M to "Enable".
    for (TComboBox* rate : {Form->CBox11gRate1M, Form->CBox11gRate2M, Form->CBox11gRate5M, Form->CBox11gRate11M})
        EXPECT_EQ(rate->Text(), "Basic") << rate->Name();
    for (TComboBox* rate : {Form->CBox11gRate6M, Form->CBox11gRate9M, Form->CBox11gRate12M, Form->CBox11gRate18M,
                            Form->CBox11gRate24M, Form->CBox11gRate36M, Form->CBox11gRate48M, Form->CBox11gRate54M})
        EXPECT_EQ(rate->Text(), "Enable") << rate->Name();
}

TEST_F(WirelessTest, XrLeavesSuperModesAndKeepsItselfOn) {
    // 802.11g: XR takes Super G off and the AP-mode rules run without switching XR off again.
    Select(Form->CBox11gAPMode, "AP Client");
    // The test starts in "AP Client" with a turbo mode on, so XR has a Super G to turn off and the
    // later mode change is one that ends XR.
    Select(Form->CBox11gSuperG, "Super G with Static Turbo");
    Choose(Form->CBox11gXR, "enable");
    EXPECT_EQ(Form->CBox11gSuperG->Text(), "Disable");
    EXPECT_EQ(Form->CBox11gXR->Text(), "enable");
    // The guard must be down once the choice has been handled, since the next mode change is
    // expected to switch XR off.
    EXPECT_FALSE(Form->XrGuard);
    // Any later mode change other than "Access Point" does.
    Form->CBox11gAPModeChange(Form->CBox11gAPMode);
    EXPECT_EQ(Form->CBox11gXR->Text(), "disable");

    // 802.11a: the same, and the mode becomes "normal".
    Select(Form->CBox11aAPMode, "bridge");
    // Starting from "bridge" makes the forced move to "normal" visible.
    Select(Form->CBox11aSuperA, "super A with static turbo");
    Choose(Form->CBox11aXR, "enable");
    EXPECT_EQ(Form->CBox11aSuperA->Text(), "disable");
    EXPECT_EQ(Form->CBox11aAPMode->Text(), "normal");
    EXPECT_EQ(Form->CBox11aXR->Text(), "enable");
    // Choosing Super A switches XR off.
    Choose(Form->CBox11aSuperA, "super A without turbo");
    // The exclusion works both ways: XR turns Super A off, and Super A turns XR off even without a
    // turbo.
    EXPECT_EQ(Form->CBox11aXR->Text(), "disable");
}

TEST_F(WirelessTest, TheRadioSwitchLocksItsSettingsAndFreesThemByTheApMode) {
    const std::vector<TControl*> settings = {
        Form->Ed11bSSid,         Form->CBox11bChannel,      Form->CBox11bRate,       Form->CBox11bTxPower,
        Form->Ed11bBconInterval, Form->Ed11bFragThreshold,  Form->Ed11bRtsThreshold, Form->CBox11gSSIDSuppress,
        Form->Ed11bDtim,         Form->CBox11gOnly,         Form->CBox11gSuperG,     Form->CBox11gRadioWave,
        Form->CBox11gWMM,        Form->CBox11gshortpreamble};
    // A check box reports only a change of its state, so it is checked first to make sure that
    // unchecking it runs the handler.
    Form->Chk11gWireless->SetChecked(true);
    Form->Chk11gWireless->SetChecked(false);
    for (TControl* c : settings) EXPECT_FALSE(c->Enabled()) << c->Name();

    struct Case {
        const char* Mode;
        bool CanHideSsid;
        const char* Broadcast;  // "Disable" before
        bool BroadcastEnabled;
        bool ChannelEnabled;
        bool ScanEnabled;
    };
    // "Access Point" keeps the broadcast choice and frees the channel and the scan. A repeater
    // that cannot hide its SSID is set to "Enable" and locked; one that can keeps "Disable" and
    // stays free. A client's broadcast is locked either way, and the capability decides only
    // whether its "Disable" survives.
    const Case cases[] = {
        {"Access Point", false, "Disable", true, true, true}, {"AP Repeater", false, "Enable", false, false, false},
        {"AP Repeater", true, "Disable", true, false, false}, {"AP Client", false, "Enable", false, false, false},
        {"AP Client", true, "Disable", false, false, false},
    };
    for (const Case& c : cases) {
        // The radio goes off before the case is set up, so that checking it at the end is a real
        // change and the handler sees the case's mode and capability.
        Form->Chk11gWireless->SetChecked(false);
        Form->State.DeviceCapabilities.Set(Capability::SsidBroadcastDisableSupported, c.CanHideSsid);
        Select(Form->CBox11gAPMode, c.Mode);
        Select(Form->CBox11gSuperG, "Disable");
        Select(Form->CBox11gSSIDSuppress, "Disable");
        Form->Chk11gWireless->SetChecked(true);
        SCOPED_TRACE(std::string(c.Mode) + (c.CanHideSsid ? " hides" : ""));
        EXPECT_TRUE(Form->Ed11bSSid->Enabled());
        EXPECT_EQ(Form->CBox11gSSIDSuppress->Enabled(), c.BroadcastEnabled);
        EXPECT_EQ(Form->CBox11gSSIDSuppress->Text(), c.Broadcast);
        EXPECT_EQ(Form->CBox11bChannel->Enabled(), c.ChannelEnabled);
        EXPECT_EQ(Form->CBoxAutoChannelScan->Enabled(), c.ScanEnabled);
    }
}

// A refused SSID goes nowhere: neither the master SSID on the multi-SSID page nor the key line
// takes it. An accepted one reaches both when the edit is left.
TEST_F(WirelessTest, The11gSsidNeedsAFirstCharacterAndReachesTheMultiSsidPage) {
    struct Case {
        const char* Ssid;
        const char* Message;
    };
    Form->EdMasterSSID->SetText("before");
    for (const Case& c : {Case{"", "Please input SSID"}, Case{" net", "The first character can't be blank"}}) {
        Form->Ed11bSSid->SetText(c.Ssid);
        Form->Ed11bSSid->OnExit(Form->Ed11bSSid);
        EXPECT_EQ(Shown(), (Texts{c.Message})) << c.Ssid;
        EXPECT_EQ(Form->EdMasterSSID->Text(), "before");
    }
    // Checked once after both refusals, so it would show either of them having been stored.
    EXPECT_EQ(Form->KeyTable->Strings(Form->IndexOfKey("80211g_ssid")), "80211g_ssid=");
    Form->Ed11bSSid->SetText("net one");
    Form->Ed11bSSid->OnExit(Form->Ed11bSSid);
    EXPECT_EQ(Shown(), Texts{});
    EXPECT_EQ(Form->EdMasterSSID->Text(), "net one");
    EXPECT_EQ(Form->KeyTable->Strings(Form->IndexOfKey("80211g_ssid")), "80211g_ssid=net one");
}

// Each edit is left with a text at or beyond a limit, blank, or not a number, and three things are
// compared: the text that remains, the key line, and the message.
TEST_F(WirelessTest, NumbersAreCheckedWhenLeftAndOnlyAnAcceptedOneIsStored) {
    struct Case {
        TEdit* Edit;
        const char* Typed;
        const char* Left;  // the text afterwards
        bool Stored;
        const char* Message;
    };
    // The limits themselves are accepted: 20 and 1000 pass for the beacon interval, 19 and 1001 do
    // not. A refused text is emptied. Blanks raise no message and are not stored, but the beacon
    // interval edit is emptied while the DTIM and RTS edits keep them. "12a" fails as a number
    // before any range applies, hence its different message.
    const Case cases[] = {
        {Form->Ed11bBconInterval, "19", "", false, "Error: Available value is 20~1000"},
        {Form->Ed11bBconInterval, "1001", "", false, "Error: Available value is 20~1000"},
        {Form->Ed11bBconInterval, "20", "20", true, nullptr},
        {Form->Ed11aBconInterval, "1000", "1000", true, nullptr},
        {Form->Ed11bBconInterval, "  ", "", false, nullptr},
        {Form->Ed11bDtim, "  ", "  ", false, nullptr},
        {Form->Ed11aDtim, "0", "", false, "Error: Available value is 1~255"},
        {Form->Ed11bDtim, "255", "255", true, nullptr},
        {Form->Ed11bFragThreshold, "2346", "2346", true, nullptr},
        {Form->Ed11aFragThreshold, "255", "", false, "Error: Available value is 256~2346"},
        {Form->Ed11bRtsThreshold, "12a", "", false, "'12a' is not a valid integer value"},
        {Form->Ed11aRtsThreshold, "  ", "  ", false, nullptr},
    };
    for (const Case& c : cases) {
        const int line = Form->IndexOfControl(c.Edit);
        // A control without a key line would give a negative index, which must not be used to read
        // or write the table below.
        ASSERT_GE(line, 0) << c.Edit->Name();
        const std::string key = Form->KeyTable->Names(line);
        // The marker "old" tells a refusal from a store: after a refused "19" the line must still
        // end in "=old", after an accepted "20" in "=20".
        Form->KeyTable->SetString(line, key + "=old");
        c.Edit->SetText(c.Typed);
        c.Edit->OnExit(c.Edit);
        SCOPED_TRACE(c.Edit->Name() + " " + c.Typed);
        EXPECT_EQ(c.Edit->Text(), c.Left);
        EXPECT_EQ(Form->KeyTable->Strings(line), key + "=" + (c.Stored ? c.Typed : "old"));
        EXPECT_EQ(Shown(), c.Message ? Texts{c.Message} : Texts{});
    }
}

}  // namespace
