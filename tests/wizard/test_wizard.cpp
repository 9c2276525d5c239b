// The setup wizard without devices: its pages and buttons, every check of its fields (on leaving
// them and again on Next and Finish), its security choices, what it reads of a device's
// configuration and the configuration text it writes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ComCtrls.h"
#include "ConfigEnvelope.h"
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "MainFormBase.h"
#include "StdCtrls.h"
#include "SysUtils.h"
#include "TestSupport.h"
#include "WizardForm7350.h"

using vantrel::test::TempDir;

namespace {

// The main window as far as the wizard's Finish reaches it: its write makes the wizard write the
// file of the selected row.
class MainStandIn : public TMainFormBase {
public:
    // Builds just the row that SaveWizardConfigFile is given and the list box that receives the
    // log lines of a refused configuration file.
    explicit MainStandIn(const std::string& file) : TMainFormBase(nullptr), File(file) {
        DeviceListView = new TListView(this);
        MO_ActionMessage = new TListBox(this);
        Row = DeviceListView->Items()->Add();
        Row->SetCaption("29520");
        Row->SubItems()->Add("VNX-7350AP");
        Row->SubItems()->Add("001122334455");
    }
    // Reached from the wizard's Finish. It notes whether the wizard is still visible before it
    // saves, and it saves through the global WizardForm7350, which SetUp must have set by then.
    void ApplyConfiguration(const std::string& mode) override {
        Modes.push_back(mode);
        WizardVisible = WizardForm7350->Visible();
        Result = WizardForm7350->SaveWizardConfigFile(Row, File);
    }
    std::string File;
    TListItem* Row = nullptr;
    std::vector<std::string> Modes;
    // This and Result start at the values a good run does not leave, true and 1, so finding false
    // and 0 proves that ApplyConfiguration ran.
    bool WizardVisible = true;
    int Result = 1;
};

// Gives each test a fresh main window, wizard and dialog script. Tests that walk a table of cases
// call TearDown and SetUp themselves where no value or message of one case may reach the next.
class Wizard : public ::testing::Test {
protected:
    void SetUp() override {
        ScriptedDialogs().Reset();
        Main = std::make_unique<MainStandIn>(Dir.File("out.WR"));
        W = MakeForm<TWizardForm7350>(nullptr);
        WizardForm7350 = W;
        // As the main window starts a run.
        W->WizardControl->SetActivePageIndex(0);
        W->btPrev->SetEnabled(false);
        W->btNext->SetCaption("&Next>");
        // SetChecked runs the click handler only when the state changes. Calling the handler as
        // well sets the dependent fields even if the button was already checked.
        W->RB_nosecurity->SetChecked(true);
        W->RB_nosecurityClick(W->RB_nosecurity);
        W->Show();
    }
    // The wizard goes first, while the main window it works with still exists. The dialog script
    // is emptied last, so that messages shown up to then are dropped too.
    void TearDown() override {
        delete W;
        Main.reset();
        ScriptedDialogs().Reset();
    }

    // The texts shown since the last Reset, in order. A test with several steps has to Reset in
    // between or expect the earlier texts as well.
    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        for (const auto& m : ScriptedDialogs().Messages()) texts.push_back(m.Text);
        return texts;
    }
    // Counts from 1, while ActivePageIndex counts from 0: index 4 is page 5, the last one.
    int Page() const { return W->WizardControl->ActivePageIndex() + 1; }
    // Moves forward only, by real clicks on Next, so the checks of each page passed on the way
    // apply. Any message stops it, even one left from an earlier step, so Reset first. FAIL leaves
    // this function but not the test that called it.
    void GoTo(int page) {
        while (Page() < page) {
            W->btNext->Click();
            if (!Messages().empty()) FAIL() << "stopped on page " << Page() << ": " << Messages()[0];
        }
    }
    // Finish from the last page; the lines of the written file.
    std::vector<std::string> Finish() {
        GoTo(5);
        W->btNext->Click();
        EXPECT_EQ(Main->Modes, std::vector<std::string>{"wizard"});
        EXPECT_EQ(Main->Result, 0);
        TStringList lines;
        lines.SetText(ReadConfigFileText(Main->File));  // on disk only enciphered
        std::vector<std::string> out;
        for (int i = 0; i < lines.Count(); ++i) out.push_back(lines.Strings(i));
        return out;
    }
    // Takes the text the way an upload arrives, through a file. The ASSERT returns from this
    // helper only; the calling test goes on after a failure.
    void Load(const std::string& text) {
        Dir.Write("in.RD", text);
        ASSERT_EQ(W->LoadWizardConfigFile(Dir.File("in.RD")), 0);
    }

    TempDir Dir;
    std::unique_ptr<MainStandIn> Main;
    // Created without an owner and deleted in TearDown, ahead of Main.
    TWizardForm7350* W = nullptr;
};

TEST_F(Wizard, TheButtonsPageThroughAndExitWritesNothing) {
    EXPECT_EQ(W->Caption(), "Wizard VNX-7350AP");
    // Sized to its pages and buttons, with the same margin all round.
    const int margin = W->WizardControl->Left();
    EXPECT_EQ(W->ClientWidth(), W->WizardControl->Left() + W->WizardControl->Width() + margin);
    EXPECT_EQ(W->ClientHeight(), W->btExit->Top() + W->btExit->Height() + margin);
    W->btNext->Click();
    EXPECT_EQ(Page(), 2);
    EXPECT_TRUE(W->btPrev->Enabled());
    W->btPrev->Click();
    EXPECT_EQ(Page(), 1);
    EXPECT_FALSE(W->btPrev->Enabled());
    // SetUp gave the button the caption "&Next>", as a run does; once the pages have been turned
    // it reads "&Next".
    EXPECT_EQ(W->btNext->Caption(), "&Next");
    GoTo(4);
    EXPECT_EQ(W->btNext->Caption(), "&Next");
    W->btNext->Click();
    EXPECT_EQ(Page(), 5);
    EXPECT_EQ(W->btNext->Caption(), "&Finish");
    W->btPrev->Click();
    EXPECT_EQ(Page(), 4);
    EXPECT_EQ(W->btNext->Caption(), "&Next");
    W->btExit->Click();
    EXPECT_FALSE(W->Visible());
    EXPECT_TRUE(Main->Modes.empty());
    EXPECT_FALSE(FileExists(Main->File));
}

// Without a mouse: the page keys leave the pages to the buttons (no tab is shown), Escape does what
// Exit does from any field, and writes nothing.
TEST_F(Wizard, PageKeysTurnNoPageAndEscapeExits) {
    GoTo(3);
    W->EdSSID->SetFocus();
    // With Ctrl these keys make a page control turn its own pages, which would pass by the checks
    // that Next makes. Page 3 lies in the middle, so a turn in either direction would show.
    for (uint16_t key : {VK_TAB, VK_NEXT, VK_PRIOR}) {
        W->EdSSID->UserKeyDown(key, ssCtrl);
        EXPECT_EQ(Page(), 3);
    }
    W->EdSSID->UserKeyDown(VK_ESCAPE);
    EXPECT_FALSE(W->Visible());
    EXPECT_TRUE(Main->Modes.empty());
    EXPECT_FALSE(FileExists(Main->File));
    EXPECT_TRUE(Messages().empty());
}

// Next (and Finish) checks every value of the page it leaves, whether or not its field was left.
TEST_F(Wizard, NextRefusesWhatTheFieldsRefuse) {
    // For each case the wizard is brought to the page, set fills the fields, and one click on Next
    // must leave the page where it was and show exactly these messages. Where after is given, it
    // also looks at what the refusal did to the fields.
    const struct {
        const char* what;
        int page;
        std::function<void(TWizardForm7350*)> set;
        std::vector<std::string> messages;
        std::function<bool(TWizardForm7350*)> after;  // true when the fields are as they should be
    } cases[] = {
        {"password of other characters",
         2,
         [](auto* w) {
             // Both fields get the same text, so the check for differing passwords cannot be the
             // one that speaks. The refusal empties both fields.
             w->EdPassword->SetText("p\xE4ss");
             w->EdVfPassword->SetText("p\xE4ss");
         },
         {"Invalid value in Password."},
         [](auto* w) { return w->EdPassword->Text().empty() && w->EdVfPassword->Text().empty(); }},
        {"passwords differ",
         2,
         [](auto* w) {
             w->EdPassword->SetText("one");
             w->EdVfPassword->SetText("two");
         },
         {"The two passwords don't match,please try again"},
         nullptr},
        {"equals sign",
         2,
         [](auto* w) {
             w->EdPassword->SetText("a=b");
             w->EdVfPassword->SetText("a=b");
         },
         {"Password don't support ' = ' or ' \" '."},
         nullptr},
        {"double quote",
         2,
         [](auto* w) {
             w->EdPassword->SetText("ab\"c");
             w->EdVfPassword->SetText("ab\"c");
         },
         {"Password don't support ' = ' or ' \" '."},
         nullptr},
        {"SSID of other characters",
         3,
         [](auto* w) { w->EdSSID->SetText("caf\xE9"); },
         {"Invalid value in 11g SSID."},
         [](auto* w) { return w->EdSSID->Text() == "kestrune"; }},
        {"no SSID", 3, [](auto* w) { w->EdSSID->SetText(""); }, {"Please input SSID"}, nullptr},
        {"SSID after a blank",
         3,
         [](auto* w) { w->EdSSID->SetText(" lab"); },
         {"The first character can't be blank"},
         nullptr},
        {"no pass phrase",
         4,
         [](auto* w) { w->RB_wpapsk->SetChecked(true); },
         {"The length of 11g'Passphrase' must be 8 to 63"},
         nullptr},
        {"short pass phrase",
         4,
         [](auto* w) {
             w->RB_wpapsk->SetChecked(true);
             // Seven characters, one too few. An empty pass phrase is refused with a slightly
             // different text, which the case before this one expects.
             w->EdPassPhrase->SetText("1234567");
         },
         {"The length of 'Passphrase' must be 8 to 63"},
         nullptr},
        {"pass phrase of other characters",
         4,
         [](auto* w) {
             w->RB_wpapsk->SetChecked(true);
             // Nine characters, so the length is within 8 to 63 and only the last character can be
             // the reason for the refusal.
             w->EdPassPhrase->SetText("12345678\xFF");
         },
         {"Invalid value in 11g 'Passphrase'."},
         nullptr},
        {"interval too small",
         4,
         [](auto* w) {
             w->RB_wpapsk->SetChecked(true);
             w->EdPassPhrase->SetText("12345678");
             // One below the lower limit. The pass phrase is valid here and in the next two cases,
             // so that the interval alone is at fault.
             w->Edupdateinterval->SetText("299");
         },
         {"Please input value between 300 and 9999999!"},
         nullptr},
        {"interval too large",
         4,
         [](auto* w) {
             w->RB_wpapsk->SetChecked(true);
             w->EdPassPhrase->SetText("12345678");
             // The largest value allowed. The length limit is then lifted, 0 meaning none, so that
             // the eight digits of 10000000 get into the field whole.
             w->Edupdateinterval->SetText("9999999");
             w->Edupdateinterval->SetMaxLength(0);
             w->Edupdateinterval->SetText("10000000");
         },
         {"Please input value between 300 and 9999999!"},
         nullptr},
        {"no interval",
         4,
         [](auto* w) {
             w->RB_wpapsk->SetChecked(true);
             w->EdPassPhrase->SetText("12345678");
             // Blanks count as no value and get a message of their own instead of the one about
             // the range.
             w->Edupdateinterval->SetText("   ");
         },
         {"Please input value "},
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture is rebuilt by hand because GoTo stops on any message and the field values of
        // one case would spoil the next. The last wizard is left to the test framework's own
        // TearDown.
        TearDown();
        SetUp();
        GoTo(c.page);
        c.set(W);
        W->btNext->Click();
        EXPECT_EQ(Page(), c.page);
        // The whole list is compared, so a second message for the same mistake fails as well.
        EXPECT_EQ(Messages(), c.messages);
        if (c.after) {
            EXPECT_TRUE(c.after(W));
        }
    }
}

TEST_F(Wizard, WhatTheChecksLetThrough) {
    // WEP or no security never look at the pass phrase or the interval; WPA-PSK takes 8 to 63
    // characters and 300 to 9999999.
    GoTo(4);
    W->EdPassPhrase->SetText("x");
    W->Edupdateinterval->SetText("1");
    W->RB_wep->SetChecked(true);
    W->btNext->Click();
    EXPECT_EQ(Page(), 5);
    W->btPrev->Click();
    W->RB_wpapsk->SetChecked(true);
    // The longest pass phrase and the smallest interval together; both limits are themselves
    // allowed.
    W->EdPassPhrase->SetText(std::string(63, 'p'));
    W->Edupdateinterval->SetText("300");
    W->btNext->Click();
    EXPECT_EQ(Page(), 5);
    // By the time page 5 shows, the phrase has been copied from its field to WizardPassPhrase,
    // which reading a new configuration file empties again.
    EXPECT_EQ(W->WizardPassPhrase, std::string(63, 'p'));
    EXPECT_TRUE(Messages().empty());
}

TEST_F(Wizard, LeavingAFieldChecksIt) {
    GoTo(2);
    W->EdPassword->SetFocus();
    W->EdPassword->UserType("a=b");
    // Moving the focus runs the exit check of the password field. The refusal shows its message
    // and puts the focus back where it was.
    W->EdVfPassword->SetFocus();
    EXPECT_EQ(Messages(), std::vector<std::string>{"Password don't support ' = ' or ' \" '."});
    EXPECT_EQ(W->ActiveControl(), W->EdPassword);
    // A click on Next that the exit refuses (a changed value is checked again) does not happen.
    W->EdPassword->SetText("c=d");
    // UserClick acts as a mouse does and moves the focus to the button first, so the exit check
    // runs before the click. Click, used by GoTo, goes straight to the button's handler.
    W->btNext->UserClick();
    EXPECT_EQ(Page(), 2);
    ScriptedDialogs().Reset();
    // Each text is valid by itself, so the exit lets the click through; it is the comparison of
    // the two that keeps the page, and it is told once.
    W->EdPassword->SetText("ab");
    W->EdVfPassword->SetText("ac");
    W->btNext->UserClick();  // leaves the page
    EXPECT_EQ(Messages(), std::vector<std::string>{"The two passwords don't match,please try again"});
    EXPECT_EQ(Page(), 2);

    // An interval out of range still reaches the key table when left; blanks do not.
    ScriptedDialogs().Reset();
    // Two empty passwords are equal and allowed, so GoTo can pass page 2 again.
    W->EdPassword->SetText("");
    W->EdVfPassword->SetText("");
    GoTo(4);
    W->RB_wpapsk->SetChecked(true);
    W->Edupdateinterval->SetFocus();
    W->Edupdateinterval->SetText("299");
    W->EdPassPhrase->SetFocus();
    // The key table holds lines of the form key=value. The refused 299 is in it although its
    // message was shown, so the table alone does not prove that a value is in range; Next and
    // Finish check again.
    const int line = W->IndexOfKey("80211g_group_key_update_interval");
    EXPECT_EQ(W->KeyTable->Strings(line), "80211g_group_key_update_interval=299");
    // The refused exit returned the focus to the interval, so leaving it a second time runs the
    // check again. This time the table keeps the 299.
    W->Edupdateinterval->SetText("  ");
    W->EdPassPhrase->SetFocus();
    EXPECT_EQ(W->KeyTable->Strings(line), "80211g_group_key_update_interval=299");
    EXPECT_EQ(Messages(),
              (std::vector<std::string>{"Please input value between 300 and 9999999!", "Please input value "}));
}

TEST_F(Wizard, SecurityChoicesEnableTheirFields) {
    const struct {
        // A pointer to member lets the table name a button without a form; it is applied to W in
        // the loop.
        TRadioButton* TWizardForm7350Components::*button;
        const char* wepStatus;
        bool wepFields;  // key type, size and key
        bool wpaFields;  // pass phrase and interval
    } cases[] = {
        {&TWizardForm7350Components::RB_wep, "Enable", true, false},
        {&TWizardForm7350Components::RB_wpapsk, "Enable", false, true},
        {&TWizardForm7350Components::RB_nosecurity, "Disable", false, false},
    };
    // The order of the cases matters. SetUp leaves no security checked, so starting with WEP makes
    // each SetChecked a real change that runs the handler.
    for (const auto& c : cases) {
        (W->*c.button)->SetChecked(true);
        SCOPED_TRACE((W->*c.button)->Caption());
        // The WEP status reads Enable for WPA-PSK too; only the choice of no security gives
        // Disable.
        EXPECT_EQ(W->CBoxWepStatus->Text(), c.wepStatus);
        for (TWinControl* f : std::initializer_list<TWinControl*>{W->ComBoxKeyType, W->CBoxKeySize, W->EdFirstKey})
            EXPECT_EQ(f->Enabled(), c.wepFields) << f->Name();
        for (TWinControl* f : std::initializer_list<TWinControl*>{W->EdPassPhrase, W->Edupdateinterval})
            EXPECT_EQ(f->Enabled(), c.wpaFields) << f->Name();
        // The cipher type stays disabled under all three choices, though a WPA-PSK configuration
        // is written with tkip.
        EXPECT_FALSE(W->CBciphertype->Enabled());
    }
    // The key's mask follows its size and type.
    GoTo(4);
    W->RB_wep->SetChecked(true);
    // The second size makes the mask 13 pairs of hex digits, the key that is written as
    // 80211g_wep128_key.
    W->CBoxKeySize->UserSelectItem(1);
    EXPECT_EQ(W->EdFirstKey->EditText(), "00 00 00 00 00 00 00 00 00 00 00 00 00");
    // The second key type takes characters in place of hex pairs. The mask puts a blank between
    // them, so typing xyz reads back as "x y z".
    W->ComBoxKeyType->UserSelectItem(1);
    W->EdFirstKey->SetFocus();
    W->EdFirstKey->UserType("xyz");
    EXPECT_EQ(W->EdFirstKey->Text(), "x y z");
}

// The written text, line by line; every line ends in CR LF. Only what the pages set is written:
// not the fields of the security choices not taken, nor a channel while the device scans for one
// or when none is selected; a channel goes with the scan's "disable" only when the device said so.
TEST_F(Wizard, TheConfigurationItWrites) {
    // The lines that close every WEP case. The key index appears with WEP only, and the blanks
    // around the equals signs are part of the expected text.
    const std::vector<std::string> wep = {"80211g_auth_type = open", "80211g_active_key_index = 1",
                                          "80211g_ap_mode =normal"};
    const struct {
        const char* what;
        // Its first line and a USEASCII line come back at the head of the written file, so each
        // case has to begin with the model name.
        const char* device;  // the device's configuration as read
        std::function<void(TWizardForm7350*)> set;
        std::vector<std::string> lines;
    } cases[] = {
        {"defaults",
         "VNX-7350AP\r\n80211g_channel_scan=disable\r\n",
         nullptr,
         {"VNX-7350AP", "80211g_channel =6", "80211g_channel_scan =disable", "80211g_ssid =\"kestrune\"",
          "80211g_wep_status =Disable", "password =\"\"", "80211g_auth_type = open", "80211g_ap_mode =normal"}},
        {"WPA-PSK",
         "VNX-7350AP\r\n",
         [](auto* w) {
             w->RB_wpapsk->SetChecked(true);
             // Eight characters, the shortest phrase allowed. The interval is not touched, so the
             // expected 1800 is what the field holds from the start.
             w->EdPassPhrase->SetText("abcdefgh");
             w->EdPassword->SetText("s3cret");
             w->EdVfPassword->SetText("s3cret");
         },
         {"VNX-7350AP", "80211g_channel =6", "80211g_ssid =\"kestrune\"", "80211g_wep_status =Enable",
          "password =\"s3cret\"", "80211g_passphrase =\"abcdefgh\"", "80211g_group_key_update_interval =1800",
          "80211g_auth_type = wpa-psk", "80211g_cipher_type = tkip", "80211g_ap_mode =normal"}},
        {"character codes and auto channel scan",
         "VNX-7350AP\r\nUSEASCII\r\n80211g_channel_scan = enable\r\n",
         [](auto* w) {
             // With USEASCII each character of a quoted value is written as three decimal digits
             // and a blank: A is 65 and P is 80, giving "065 080 ". The scan is on, so neither a
             // channel nor a scan line is expected.
             w->EdSSID->SetText("AP");
             w->EdPassword->SetText("pw");
             w->EdVfPassword->SetText("pw");
         },
         {"VNX-7350AP", "USEASCII", "80211g_ssid =\"065 080 \"", "80211g_wep_status =Disable", "password =\"112 119 \"",
          "80211g_auth_type = open", "80211g_ap_mode =normal"}},
        {"WEP key of 13 bytes",
         "VNX-7350AP\r\n",
         [](auto* w) {
             w->RB_wep->SetChecked(true);
             w->CBoxKeySize->UserSelectItem(1);
             w->EdFirstKey->SetFocus();
             // 26 digits make 13 bytes, each written with 0x and in capitals: 0a becomes 0x0A.
             w->EdFirstKey->UserType("0102030405060708090a0b0c0d");
         },
         {"VNX-7350AP", "80211g_channel =6", "80211g_ssid =\"kestrune\"", "80211g_wep_status =Enable",
          "80211g_wep128_key =0x01 0x02 0x03 0x04 0x05 0x06 0x07 0x08 0x09 0x0A 0x0B 0x0C 0x0D", "password =\"\"",
          wep[0], wep[1], wep[2]}},
        {"WEP key of 16 characters",
         "VNX-7350AP\r\n",
         [](auto* w) {
             w->RB_wep->SetChecked(true);
             w->ComBoxKeyType->UserSelectItem(1);
             w->CBoxKeySize->UserSelectItem(2);
             w->EdFirstKey->SetFocus();
             // Sixteen characters fill the third size. Each is written as its code in hex, from
             // 0x41 for A to 0x50 for P.
             w->EdFirstKey->UserType("ABCDEFGHIJKLMNOP");
         },
         {"VNX-7350AP", "80211g_channel =6", "80211g_ssid =\"kestrune\"", "80211g_wep_status =Enable",
          "80211g_wep152_key =0x41 0x42 0x43 0x44 0x45 0x46 0x47 0x48 0x49 0x4A 0x4B 0x4C 0x4D 0x4E 0x4F 0x50",
          "password =\"\"", wep[0], wep[1], wep[2]}},
        {"WEP key left as its template: the device keeps its key",
         "VNX-7350AP\r\n",
         [](auto* w) { w->RB_wep->SetChecked(true); },
         {"VNX-7350AP", "80211g_channel =6", "80211g_ssid =\"kestrune\"", "80211g_wep_status =Enable",
          "80211g_wep64_key =keep 0x00 0x00 0x00 0x00", "password =\"\"", wep[0], wep[1], wep[2]}},
        {"WEP after a change from WPA-PSK with a pass phrase, no channel selected",
         "VNX-7350AP\r\n",
         [](auto* w) {
             // The loop leaves page 4 once with this choice and comes back before it selects WEP,
             // so a stored pass phrase exists that must not be written. The key is not touched: of
             // its five zero bytes the first is written as keep.
             w->RB_wpapsk->SetChecked(true);
             w->EdPassPhrase->SetText("abcdefgh");
         },
         {"VNX-7350AP", "80211g_ssid =\"kestrune\"", "80211g_wep_status =Enable",
          "80211g_wep64_key =keep 0x00 0x00 0x00 0x00", "password =\"\"", wep[0], wep[1], wep[2]}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        // Filling the list selects channel 6, the source of the "80211g_channel =6" lines.
        W->SetChannelList("1 2 3 4 5 6 7 8 9 10 11 ");
        Load(c.device);
        W->Hide();
        W->Show();  // as a run shows it, after the device's configuration
        if (c.set) {
            // The case is recognised by words in its description; rewording it means changing the
            // search too.
            const bool laterWep = std::string(c.what).find("after a change") != std::string::npos;
            // All fields are set from page 4, including the SSID and the passwords of earlier
            // pages. Next does not see those again, so it is Finish that checks them.
            GoTo(4);
            c.set(W);
            if (laterWep) {
                W->btNext->Click();
                W->btPrev->Click();
                W->RB_wep->SetChecked(true);
                // With no item selected there is no channel to write, and the line is left out.
                W->CBoxChannel->SetItemIndex(-1);
            }
        }
        EXPECT_EQ(Finish(), c.lines);
        // The wizard must be hidden already while the file is written, not just after Finish
        // returns.
        EXPECT_FALSE(Main->WizardVisible);
        EXPECT_FALSE(W->Visible());
        // Splitting into lines loses the line ends, so the text itself is looked at here. The 24
        // is the length of the last line: 22 characters and CR LF.
        const std::string bytes = ReadConfigFileText(Main->File);
        EXPECT_EQ(bytes.substr(bytes.size() - 24), "80211g_ap_mode =normal\r\n");
        EXPECT_EQ(Messages(), std::vector<std::string>{});
    }
}

TEST_F(Wizard, FinishWritesNoValueThatACheckRefuses) {
    // Values that reached the last page unchecked (a field changed where no exit ran).
    GoTo(5);
    // Set from page 5, long after page 2 was left. Finish checks the passwords again, returns to
    // their page and turns the button's caption back to "&Next".
    W->EdPassword->SetText("ab\"c");
    W->EdVfPassword->SetText("ab\"c");
    W->btNext->Click();
    EXPECT_EQ(Messages(), std::vector<std::string>{"Password don't support ' = ' or ' \" '."});
    EXPECT_EQ(Page(), 2);
    EXPECT_EQ(W->btNext->Caption(), "&Next");
    EXPECT_TRUE(Main->Modes.empty());

    // A short key typed as characters stops Finish with the key edit's warning.
    ScriptedDialogs().Reset();
    W->EdPassword->SetText("");
    W->EdVfPassword->SetText("");
    GoTo(4);
    W->RB_wep->SetChecked(true);
    W->ComBoxKeyType->UserSelectItem(1);
    W->EdFirstKey->SetFocus();
    W->EdFirstKey->UserType("abc");
    // Next lets the short key pass, or GoTo would stop on a message; only Finish asks for the five
    // characters.
    GoTo(5);
    W->btNext->Click();
    EXPECT_EQ(Messages(), std::vector<std::string>{"At least need 5 characters for 1st key ,Try again "});
    EXPECT_TRUE(Main->Modes.empty());
    EXPECT_FALSE(FileExists(Main->File));
}

TEST_F(Wizard, WhatItReadsOfTheDevicesConfiguration) {
    // In the third case the capital E of Enable does not match, so the scan counts as off, while
    // USEASCII is found even inside another line.
    const struct {
        const char* text;
        bool ascii;
        const char* scan;
    } cases[] = {
        {"VNX-7350AP\r\n80211g_channel_scan=enable\r\n", false, "Enable"},
        {"VNX-7350AP\r\nUSEASCII\r\n80211g_channel_scan = disable\r\n", true, "Disable"},
        {"VNX-7350AP\r\n80211g_channel_scan=Enable\r\nname=USEASCII\r\n", true, "Disable"},  // compared exactly
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        W->ReadDeviceConfig();  // no device: only the fresh start
        Load(c.text);
        EXPECT_EQ(W->WriteCharCodes, c.ascii);
        EXPECT_EQ(W->CBoxAutoChannelScan->Text(), c.scan);
        // The channel can be chosen only while the device does not scan for one itself.
        EXPECT_EQ(W->CBoxChannel->Enabled(), std::string(c.scan) != "Enable");
    }
    // An enciphered upload is read through its envelope.
    Load(EncipherConfigText("VNX-7350AP\r\nUSEASCII\r\n80211g_channel_scan=enable\r\n"));
    EXPECT_TRUE(W->WriteCharCodes);
    EXPECT_EQ(W->CBoxAutoChannelScan->Text(), "Enable");

    // A damaged upload is refused whole, with the file and the reason in the log: none of its
    // lines is looked at, not even those before the damage.
    Dir.Write("in.RD", std::string("VNX-7350AP\r\nUSEASCII\r\n80211g_channel_scan=enable\r\n\0x\r\n", 54));
    // The text above is given with its length, 54: three whole lines of 50 bytes, the zero byte,
    // an x and CR LF. Without the length the string would end before the zero byte and the file
    // would read as undamaged.
    EXPECT_EQ(W->LoadWizardConfigFile(Dir.File("in.RD")), -1);
    // The load before this one set the flag, so false shows that a refused file also clears what
    // was read earlier.
    EXPECT_FALSE(W->WriteCharCodes);
    EXPECT_EQ(W->LBoxCfgFile->Items()->Count(), 0);
    TStrings* log = Main->MO_ActionMessage->Items();
    // An ASSERT, because the next check reads the first entry. It also shows that the good loads
    // before it logged nothing.
    ASSERT_EQ(log->Count(), 1);
    EXPECT_NE(log->Strings(0).find("The file \"" + Dir.File("in.RD") +
                                   "\" was not read: it is damaged (it holds a zero byte)."),
              std::string::npos);

    // A missing file leaves nothing of the run before to be looked at.
    W->WizardPassPhrase = "earlier";
    // The same -1 as for a damaged file; a caller cannot tell the two apart by the result.
    EXPECT_EQ(W->LoadWizardConfigFile(Dir.File("missing.RD")), -1);
    EXPECT_FALSE(W->WriteCharCodes);
    EXPECT_EQ(W->WizardPassPhrase, "");
    EXPECT_EQ(W->LBoxCfgFile->Items()->Count(), 0);
    W->ReadDeviceConfig();
    EXPECT_EQ(W->CBoxAutoChannelScan->Text(), "Disable");
    EXPECT_TRUE(W->CBoxChannel->Enabled());
}

TEST_F(Wizard, TheDevicesChannels) {
    // Blanks and commas both separate channels, and a blank at the end adds no entry. Channel 6 is
    // selected by its value wherever it stands, as in the third list where it comes last; without
    // it nothing is selected.
    const struct {
        const char* list;
        int count;
        const char* selected;
    } cases[] = {
        {"1 2 3 4 5 6 7 8 9 10 11 ", 11, "6"},
        {"1,2,3,4,5", 5, ""},
        {"10 11 12 13 6", 5, "6"},
        {"", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        // The same wizard takes all the lists, so 5 entries after 11 show that a new list replaces
        // the old one.
        W->SetChannelList(c.list);
        EXPECT_EQ(W->CBoxChannel->Items()->Count(), c.count);
        EXPECT_EQ(W->CBoxChannel->Text(), c.selected);
    }
}

TEST_F(Wizard, KeysGetTheirPrefixes) {
    EXPECT_EQ(TWizardForm7350::WepKeyToDevice("01 02 AB"), "0x01 0x02 0xAB");
    // The prefix goes before the text and after every blank, so a blank at the end leaves a bare
    // 0x, as does an empty key. Callers that want neither must pass whole pairs with no blank
    // after the last.
    EXPECT_EQ(TWizardForm7350::WepKeyToDevice("61 62 "), "0x61 0x62 0x");
    EXPECT_EQ(TWizardForm7350::WepKeyToDevice(""), "0x");
}

}  // namespace
