// The Wireless page: channel lists by country and by the device's own list, Super A and Super G
// turbo, the band mode and the 802.11g data rates, and the range checks of the numeric fields.
#include "PageFixture.h"

using vantrel::test::PageTest;

namespace {

using WirelessTest = PageTest;
using Texts = std::vector<std::string>;

// Drives the form's controls as a person would and reads back their items, text and enabled state.
// Most tests walk a table: a row sets up the page, a choice or a leave handler runs, and the
// results are compared with the row. Where a test needs a device it names the device first and
// then loads lines of its configuration, and only then touches the controls. Some tables reset the
// page for each row, while others let a row start from what the row before it left, so their order
// matters.
const Texts Channels1To13 = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13"};

// The two "fr" rows differ only in the device's list: with an empty one the 802.11g box offers 10
// to 13, with "1 2 3" it offers just those three.
TEST_F(WirelessTest, ChannelListsComeFromTheCountryUnlessTheDeviceGaveItsOwn) {
    struct Case {
        const char* Country;
        const char* DeviceList;
        Texts Items11a;
        Texts Items11g;
    };
    const Case cases[] = {
        {"cz",
         "",
         {"36", "40", "44", "48", "52", "56", "60", "64", "149", "153", "157", "161", "165", "169"},
         Channels1To13},
        {"fr", "", {"36", "40", "44", "48", "52", "56", "60", "64"}, {"10", "11", "12", "13"}},
        // The device's own list wins for 802.11g; the 802.11a list is the country's from before.
        {"fr", "1 2 3", {}, {"1", "2", "3"}},
    };
    for (const Case& c : cases) {
        ResetPageState();
        CountryId = c.Country;
        // The device's list is one string with blanks between the channels. It is put straight
        // into the form's state here, without a load.
        Form->State.ChannelList11g = c.DeviceList;
        Form->CBox11aSuperA->SetItemIndex(0);
        // The handlers are called directly, and each refills its own radio's list: the Super A
        // handler the 802.11a channels, the Super G handler the 802.11g ones.
        Form->CBox11aSuperAChange(Form->CBox11aSuperA);
        Form->CBox11gSuperGChange(Form->CBox11gSuperG);
        EXPECT_EQ(Items(Form->CBox11aChannel), c.Items11a) << c.Country << " " << c.DeviceList;
        // The 802.11g channels are held by the box named CBox11bChannel, so this is the one
        // compared with Items11g.
        EXPECT_EQ(Items(Form->CBox11bChannel), c.Items11g) << c.Country << " " << c.DeviceList;
    }
}

TEST_F(WirelessTest, ALoadedChannelStaysShownWhenTheListsAreFilled) {
    Device("V2.50eu");
    // A failed load would leave the form in an unknown state, so the test stops here unless the
    // result is 0.
    ASSERT_EQ(Load({"80211g_channel=6", "80211a_channel=100", "80211a_supera=disable", "80211g_superg=Disable"}), 0);
    EXPECT_EQ(Items(Form->CBox11bChannel), Channels1To13);
    EXPECT_EQ(Form->CBox11bChannel->Text(), "6");
    EXPECT_EQ(Form->CBox11aChannel->Text(), "100");

    // The device's list wins over the country's; a channel it lacks gives its first channel.
    ASSERT_EQ(Load({"80211g_channellist=1 2 3", "80211g_channel=6"}), 0);
    EXPECT_EQ(Items(Form->CBox11bChannel), (Texts{"1", "2", "3"}));
    EXPECT_EQ(Form->CBox11bChannel->Text(), "1");
}

TEST_F(WirelessTest, SuperATurboModesUseTheirChannelsAndFixTheRate) {
    struct Case {
        const char* Country;
        const char* SuperA;
        Texts Channels;
        // True when the rate box stays enabled. The loop also uses it to tell the "disable" row
        // from the turbo rows, so it decides the expected XR text too. The Australian row has the
        // plain channel list but still counts as turbo: its rate is locked and XR goes off.
        bool RateFree;
    };
    // The plain list for "us" ends with 165, where the Australian one below stops at 161.
    const Texts us = {"36", "40", "44", "48", "52", "56", "60", "64", "149", "153", "157", "161", "165"};
    const Case cases[] = {
        {"us", "super A with static turbo", {"42", "50", "58", "152", "160"}, false},
        {"us", "super A with dynamic turbo", {"40", "48", "56", "153", "161"}, false},
        // No static list in Australia: the plain list.
        {"au",
         "super A with static turbo",
         {"36", "40", "44", "48", "52", "56", "60", "64", "149", "153", "157", "161"},
         false},
        {"us", "disable", us, true},
    };
    for (const Case& c : cases) {
        ResetPageState();
        // The country has to be set before Super A is chosen, because the choice is what fills the
        // channel list from it.
        CountryId = c.Country;
        // Index 0 is "enable". XR has to start on, or a turbo mode that failed to turn it off
        // would go unnoticed.
        Form->CBox11aXR->SetItemIndex(0);
        Choose(Form->CBox11aSuperA, c.SuperA);
        EXPECT_EQ(Items(Form->CBox11aChannel), c.Channels) << c.SuperA;
        EXPECT_EQ(Form->CBox11aRate->Enabled(), c.RateFree) << c.SuperA;
        if (!c.RateFree) {
            EXPECT_EQ(Form->CBox11aRate->Text(), "auto") << c.SuperA;
        }
        // Turbo modes turn XR off; "disable" leaves it.
        EXPECT_EQ(Form->CBox11aXR->Text(), c.RateFree ? "enable" : "disable") << c.SuperA;
    }
}

TEST_F(WirelessTest, SuperGTurboKeepsChannelSixOnly) {
    CountryId = "us";
    Choose(Form->CBox11gSuperG, "Super G with Static Turbo");
    EXPECT_EQ(Form->CBox11bChannel->Text(), "6");
    // Choosing 6 again runs the channel's change with the value that turbo needs, and the mode
    // must survive it. Choosing 11 afterwards drops the mode to the one without turbo, not to
    // "Disable".
    Choose(Form->CBox11bChannel, "6");
    EXPECT_EQ(Form->CBox11gSuperG->Text(), "Super G with Static Turbo");
    Choose(Form->CBox11bChannel, "11");
    EXPECT_EQ(Form->CBox11gSuperG->Text(), "Super G without Turbo");
}

// The rows run on one form without a reset. The loaded 54 Mb stays in 11g_only, falls to Auto in
// 11b_only, and is still Auto in Mixed, since going back does not restore the earlier rate.
// Reordering the rows would change the expected rates.
TEST_F(WirelessTest, BandModesOfferTheirRates) {
    Device("V2.50us");
    ASSERT_EQ(Load({"80211g_ap_mode=normal", "80211g_superg=disable", "80211g_bg_mode=Mixed", "80211g_rate=54",
                    "80211g_data_control_status=disable"}),
              0);
    struct Case {
        const char* Band;
        Texts Rates;
        const char* Rate;
        // The button's expected Top: it moves up to 61 when the 802.11g rate boxes are hidden, and
        // back to 157 when they return.
        int ResetTop;
        // True when the band includes 802.11g. The 54 Mb/s box, Label130 and the short preamble
        // setting all follow it.
        bool OfG;
    };
    const Texts all = {"Auto",  "1 Mb",  "2 Mb",  "5.5 Mb", "6 Mb",  "9 Mb", "11 Mb",
                       "12 Mb", "18 Mb", "24 Mb", "36 Mb",  "48 Mb", "54 Mb"};
    const Case cases[] = {
        {"11g_only", all, "54 Mb", 157, true},
        // 54 Mb is no 802.11b rate.
        {"11b_only", {"Auto", "1 Mb", "2 Mb", "5.5 Mb", "11 Mb"}, "Auto", 61, false},
        {"Mixed", all, "Auto", 157, true},
    };
    for (const Case& c : cases) {
        Choose(Form->CBox11gOnly, c.Band);
        EXPECT_EQ(Items(Form->CBox11gRate), c.Rates) << c.Band;
        EXPECT_EQ(Form->CBox11gRate->Text(), c.Rate) << c.Band;
        EXPECT_EQ(Form->BtnResetRate->Top(), c.ResetTop) << c.Band;
        EXPECT_EQ(Form->CBox11gRate54M->Visible(), c.OfG) << c.Band;
        EXPECT_EQ(Form->Label130->Visible(), c.OfG) << c.Band;
        EXPECT_EQ(Form->CBox11gshortpreamble->Enabled(), c.OfG) << c.Band;
    }
    // A rate among the 802.11b rates survives the switch to 802.11b only.
    Choose(Form->CBox11gRate, "5.5 Mb");
    Choose(Form->CBox11gOnly, "11b_only");
    EXPECT_EQ(Form->CBox11gRate->Text(), "5.5 Mb");
    // With 802.11b only, the preamble box is not just disabled: its text is set as well.
    EXPECT_EQ(Form->CBox11gshortpreamble->Text(), "Long Only");
}

TEST_F(WirelessTest, DataRateControlLeavesTheBandsRatesToThePerson) {
    Device("V2.50us");
    // The twelve status words follow the order of the boxes in the array below: the seventh,
    // "disable", is 12 Mb/s and the twelfth is 54 Mb/s. The fifth, "basic" for 6 Mb/s, shows as
    // Enable in Mixed but as Basic in 11g_only.
    ASSERT_EQ(Load({"80211g_ap_mode=normal", "80211g_superg=disable", "80211g_bg_mode=Mixed",
                    "80211g_data_control_supported=enable",
                    "80211g_data_status=basic basic enable enable basic enable disable enable enable enable enable "
                    "disable"}),
              0);
    // The 802.11b rates come first, then the 802.11g ones, so 11 Mb/s stands before 6 Mb/s, unlike
    // in the rate list. Both columns of the table are indexed by this order.
    TComboBox* rates[] = {Form->CBox11gRate1M,  Form->CBox11gRate2M,  Form->CBox11gRate5M,  Form->CBox11gRate11M,
                          Form->CBox11gRate6M,  Form->CBox11gRate9M,  Form->CBox11gRate12M, Form->CBox11gRate18M,
                          Form->CBox11gRate24M, Form->CBox11gRate36M, Form->CBox11gRate48M, Form->CBox11gRate54M};
    struct Case {
        const char* Band;
        const char* Enabled;  // one letter per rate in rate order: e enabled, d disabled, - not looked at
        Texts Shown;          // per rate
    };
    const Case cases[] = {
        // The band read: its fixed rates show what the device holds (5.5 and 11 Mb/s enabled).
        {"Mixed",
         "ddddeeeeeeee",
         {"Basic", "Basic", "Enable", "Enable", "Enable", "Enable", "Disable", "Enable", "Enable", "Enable", "Enable",
          "Disable"}},
        // Another band: its fixed rates are basic.
        {"11g_only",
         "dddddededeee",
         {"Basic", "Basic", "Basic", "Basic", "Basic", "Enable", "Basic", "Enable", "Basic", "Enable", "Enable",
          "Disable"}},
        {"11b_only", "ddee--------", {"Basic", "Basic", "Enable", "Enable"}},
    };
    for (const Case& c : cases) {
        Choose(Form->CBox11gOnly, c.Band);
        Choose(Form->CBox11gRateControl, "Enable");
        // Rate control swaps what can be edited: the single rate box locks while the reset button
        // opens. The end of the test checks the reverse.
        EXPECT_FALSE(Form->CBox11gRate->Enabled()) << c.Band;
        EXPECT_TRUE(Form->BtnResetRate->Enabled()) << c.Band;
        // The row's own length sets the range, so 11b_only checks the first four rates and leaves
        // the eight 802.11g boxes alone.
        for (size_t i = 0; i < c.Shown.size(); ++i) {
            if (c.Enabled[i] != '-') {
                EXPECT_EQ(rates[i]->Enabled(), c.Enabled[i] == 'e') << c.Band << " rate " << i;
            }
            EXPECT_EQ(rates[i]->Text(), c.Shown[i]) << c.Band << " rate " << i;
        }
    }
    // Without rate control the rates are fixed and the rate is free.
    Choose(Form->CBox11gOnly, "Mixed");
    Choose(Form->CBox11gRateControl, "Disable");
    EXPECT_TRUE(Form->CBox11gRate->Enabled());
    for (TComboBox* rate : rates) EXPECT_FALSE(rate->Enabled()) << rate->Name();
    EXPECT_FALSE(Form->BtnResetRate->Enabled());
}

TEST_F(WirelessTest, ResetDataRateAsksFirst) {
    Device("V2.50us");
    ASSERT_EQ(
        Load({"80211g_ap_mode=normal", "80211g_superg=disable", "80211g_bg_mode=Mixed",
              "80211g_data_control_supported=enable", "80211g_data_status=basic basic enable enable disable disable"}),
        0);
    Choose(Form->CBox11gRateControl, "Enable");
    // Gives the reset something to undo, so that a cancelled reset and a confirmed one can be told
    // apart.
    Choose(Form->CBox11gRate6M, "Disable");
    ScriptedDialogs().Reset();
    ScriptedDialogs().QueueReply(IDCANCEL);
    Form->BtnResetRate->Click();
    EXPECT_EQ(Shown(), (Texts{"It will Reset Date Rate Settings to Default Status! Continue?"}));
    EXPECT_EQ(Form->CBox11gRate6M->Text(), "Disable");
    // After OK, 6 Mb/s becomes Enable although the device served "disable" for it as the fifth
    // word: the reset goes to the defaults, not back to the values read.
    ScriptedDialogs().QueueReply(IDOK);
    Form->BtnResetRate->Click();
    EXPECT_EQ(Form->CBox11gRate6M->Text(), "Enable");
    EXPECT_EQ(Form->CBox11gRate1M->Text(), "Basic");
}

TEST_F(WirelessTest, NumericFieldsAreCheckedWhenLeft) {
    struct Case {
        TEdit* Edit;
        const char* Typed;
        const char* Left;  // the text afterwards
        // Whether the typed text reaches the configuration key. Refused text leaves the key as it
        // was.
        bool Committed;
        const char* Message;
    };
    // The rows sit on the edges of the ranges: 19 is refused, 20 and 1000 pass. Blanks bring no
    // message in either field, but the beacon interval is cleared while the DTIM field keeps them.
    const Case cases[] = {
        {Form->Ed11bBconInterval, "19", "", false, "Error: Available value is 20~1000"},
        {Form->Ed11bBconInterval, "20", "20", true, nullptr},
        {Form->Ed11bBconInterval, "1000", "1000", true, nullptr},
        {Form->Ed11bBconInterval, "  ", "", false, nullptr},
        {Form->Ed11aDtim, "  ", "  ", false, nullptr},
        {Form->Ed11aDtim, "256", "", false, "Error: Available value is 1~255"},
        {Form->Ed11bFragThreshold, "2346", "2346", true, nullptr},
        {Form->Ed11aRtsThreshold, "x", "", false, "'x' is not a valid integer value"},
    };
    for (const Case& c : cases) {
        const std::string name = Form->KeyTable->Names(Form->IndexOfControl(c.Edit));
        // Seeds the key with a value no row types, so that an uncommitted edit shows as "old".
        SetKey(name, "old");
        c.Edit->SetText(c.Typed);
        c.Edit->OnExit(c.Edit);
        EXPECT_EQ(c.Edit->Text(), c.Left) << name << " " << c.Typed;
        EXPECT_EQ(Key(name), name + "=" + (c.Committed ? c.Typed : "old")) << c.Typed;
        // Each row expects only its own message, so those of earlier rows must be gone by now.
        EXPECT_EQ(Shown(), c.Message ? Texts{c.Message} : Texts{}) << name << " " << c.Typed;
    }
}

TEST_F(WirelessTest, The11gSsidNeedsAFirstCharacterAndReachesTheGuestPage) {
    struct Case {
        const char* Ssid;
        const char* Message;
    };
    // The valid name comes last because the checks after the loop look at what it left behind. Its
    // inner blank is allowed; only a leading one is refused.
    for (const Case& c : {Case{"", "Please input SSID"}, Case{" net", "The first character can't be blank"},
                          Case{"net one", nullptr}}) {
        Form->Ed11bSSid->SetText(c.Ssid);
        Form->Ed11bSSid->OnExit(Form->Ed11bSSid);
        EXPECT_EQ(Shown(), c.Message ? Texts{c.Message} : Texts{}) << c.Ssid;
    }
    EXPECT_EQ(Form->EdMasterSSID->Text(), "net one");
    EXPECT_EQ(Key("80211g_ssid"), "80211g_ssid=net one");
}

TEST_F(WirelessTest, XrTakesTheRadioOutOfTurboAndAccessPointModes) {
    Device("V2.50us");
    // Turbo on, XR off and a mode set: each of the three has something to change when XR is
    // enabled.
    ASSERT_EQ(Load({"80211g_xr=disable", "80211g_superg=Super G with Static Turbo", "80211g_ap_mode=normal"}), 0);
    Choose(Form->CBox11gXR, "enable");
    EXPECT_EQ(Form->CBox11gSuperG->Text(), "Disable");
    EXPECT_EQ(Form->CBox11gAPMode->Text(), "");
    // The AP-mode change that XR runs leaves XR on.
    EXPECT_EQ(Form->CBox11gXR->Text(), "enable");
    // The guard must be down again by now, or the choice of WDS below could pass for XR's own mode
    // change and leave XR on.
    EXPECT_FALSE(Form->XrGuard);
    // A person's mode change turns it off.
    Choose(Form->CBox11gAPMode, "WDS");
    EXPECT_EQ(Form->CBox11gXR->Text(), "disable");
}

TEST_F(WirelessTest, LoadBalanceOffMakesTheUserLimitReadOnly) {
    Device("V2.50us");
    ASSERT_EQ(Load({"80211g_ap_mode=normal", "grouping_supported=enable"}), 0);
    Choose(Form->CBoxLoadBalance, "Disable");
    EXPECT_TRUE(Form->EdUserLimit->ReadOnly());
    // The colour goes with the read-only state: button face while locked, window colour while it
    // can be edited.
    EXPECT_EQ(Form->EdUserLimit->Color(), clBtnFace);
    Choose(Form->CBoxLoadBalance, "Enable");
    EXPECT_FALSE(Form->EdUserLimit->ReadOnly());
    EXPECT_EQ(Form->EdUserLimit->Color(), clWindow);
}

}  // namespace
