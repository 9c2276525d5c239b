// Section System of system.ini: reading it into the main window, and the System dialog.
#include "AppTestSupport.h"
#include "CmdQueue.h"
#include "KsCipher.h"
#include "KsIni.h"
#include "SystemForm.h"

using namespace vantrel::test;

namespace {

using SettingsTest = AppTest;

// No file is written before Start, so each value here is the built-in default. Times are kept as
// 100 times the number in the file: DefRebootTime stays 50 as read, and RebootTime, which falls
// back on it, becomes 5000. The refresh interval is multiplied by 1000 for the timer.
TEST_F(SettingsTest, MissingFileGivesTheDefaults) {
    Start();
    EXPECT_EQ(Main->QumpSetTimeout, 500);
    EXPECT_EQ(Main->DefRebootTime, 50);
    EXPECT_EQ(Main->RebootTime, 5000);
    EXPECT_EQ(Main->ConfigUploadTime, 3000);
    EXPECT_EQ(Main->ConfigDownloadTime, 3000);
    EXPECT_EQ(Main->ConfigFlashUpdateTime, 6000);
    EXPECT_EQ(Main->FactoryResetTime, 6000);
    EXPECT_EQ(Main->FWDownloadTime, 6000);
    EXPECT_EQ(Main->FWFlashUpdateTime, 6000);
    EXPECT_EQ(Main->TimingTolerance, 500);
    EXPECT_EQ(Main->DiscoveryTimeout, 500);
    EXPECT_EQ(Main->SiteSurveyTime, 1000);
    EXPECT_EQ(Main->ClientInfoTime, 600);
    EXPECT_EQ(Main->DiscoveryRetry, 1);
    EXPECT_EQ(Main->AutoRefresh, 1);
    EXPECT_EQ(Main->RefreshInterval, 1);
    EXPECT_FALSE(Main->EngineeringView);
    EXPECT_TRUE(Main->ModelFilter && Main->ApplyReset && Main->Verify);
    EXPECT_EQ(Main->AccessPassword, "");
    EXPECT_EQ(CountryId, "");
    EXPECT_EQ(AutoWizardIP, "192.168.0.50");
    EXPECT_TRUE(Main->Timer1->Enabled());
    EXPECT_EQ(Main->Timer1->Interval(), 1000u);
    EXPECT_FALSE(Main->Timer2->Enabled());  // "AutoDiscover" 0
    // Width 0 hides the column; it is shown with width 20 when EngineeringView is on.
    EXPECT_EQ(Main->DeviceListView->Columns()->Items(ColRetry)->Width(), 0);
}

TEST_F(SettingsTest, KeysSetTheFieldsAndTimers) {
    Start();
    struct Case {
        const char* Ini;
        // The check gets the main window after the reading, so one case can look at fields, timers
        // and columns alike.
        std::function<void(TMainForm*)> Check;
    };
    // The same main window serves all cases, so each reading also has to undo the one before. The
    // second case shows this: its value differs from the first in case alone, does not match, and
    // turns EngineeringView off again.
    const Case cases[] = {
        {"wlkvzupg=Q-Varn\r\n",
         [](TMainForm* m) {
             EXPECT_TRUE(m->EngineeringView);
             EXPECT_EQ(m->DeviceListView->Columns()->Items(ColRetry)->Width(), 20);
         }},
        {"wlkvzupg=q-varn\r\n", [](TMainForm* m) { EXPECT_FALSE(m->EngineeringView); }},
        {"DefRebootTime=90\r\n",
         [](TMainForm* m) {
             EXPECT_EQ(m->DefRebootTime, 90);
             // RebootTime has no key of its own here and follows the default, 90 * 100 = 9000. In
             // the next case its own key wins and gives 7 * 100 = 700.
             EXPECT_EQ(m->RebootTime, 9000);
         }},
        {"DefRebootTime=90\r\nRebootTime=7\r\n", [](TMainForm* m) { EXPECT_EQ(m->RebootTime, 700); }},
        {"Filter=0\r\nVerify=0\r\nApplyReset=0\r\nAutoDiscover=0\r\nCountryId=DE\r\nAutoWizardIP=10.1.1.1\r\n",
         [](TMainForm* m) {
             EXPECT_FALSE(m->ModelFilter || m->Verify || m->ApplyReset);
             EXPECT_FALSE(m->Timer2->Enabled());
             EXPECT_EQ(CountryId, "DE");
             EXPECT_EQ(AutoWizardIP, "10.1.1.1");
         }},
        {"ClinetInfoTime=9\r\nDiscoveryTimeout=7\r\nDiscoveryRetry=3\r\nQumpSetTimeout=2\r\n",
         [](TMainForm* m) {
             // The key is spelled "ClinetInfoTime" in the file, both here and where the dialog
             // writes it; another spelling in the program would leave stored values unread.
             EXPECT_EQ(m->ClientInfoTime, 900);
             EXPECT_EQ(m->DiscoveryTimeout, 700);
             EXPECT_EQ(m->DiscoveryRetry, 3);
             EXPECT_EQ(m->QumpSetTimeout, 200);
         }},
        {"AutoDiscover=2\r\n", [](TMainForm* m) { EXPECT_TRUE(m->Timer2->Enabled()); }},
        {"AutoRefresh=0\r\n", [](TMainForm* m) { EXPECT_FALSE(m->Timer1->Enabled()); }},
        {"AutoRefresh=2\r\nRefreshinterval=9\r\n",
         [](TMainForm* m) {
             // With AutoRefresh=2 the timer runs, but at 1000 and not at 9 * 1000. The interval
             // from the file counts with AutoRefresh=1, as the next case shows with 30 giving
             // 30000.
             EXPECT_TRUE(m->Timer1->Enabled());
             EXPECT_EQ(m->Timer1->Interval(), 1000u);
         }},
        {"AutoRefresh=1\r\nRefreshInterval=30\r\n", [](TMainForm* m) { EXPECT_EQ(m->Timer1->Interval(), 30000u); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Ini);
        // Puts the timers into a known state before each reading. Both are switched on so that the
        // cases which expect a stopped timer see the reading stop it, and not a leftover from an
        // earlier case.
        Main->Timer1->SetInterval(1000);
        Main->Timer1->SetEnabled(true);
        Main->Timer2->SetEnabled(true);
        WriteIni(c.Ini);
        Main->LoadSystemSettings();
        c.Check(Main);
    }
}

// A hand-edited file asks for no more than the System dialog allows: each number is held to the
// range of its edit in the dialog.
TEST_F(SettingsTest, HandEditedNumbersAreHeldToTheDialogsRanges) {
    Start();
    // The limits apply to the number as written in the file, before it is multiplied:
    // DiscoveryTimeout allows 3 to 30, so 31 becomes 30 and the field 3000, and -7 becomes 3 and
    // the field 300. The order matters for QumpSetTimeout=2147483647, which would no longer fit an
    // int once multiplied by 100; held to 10 first, it gives 1000. Expected is a double so that
    // one table can compare int and unsigned values.
    const struct {
        const char* Ini;
        std::function<double(TMainForm*)> Field;
        double Expected;
    } cases[] = {
        {"DiscoveryRetry=100000", [](TMainForm* m) { return m->DiscoveryRetry; }, 3},
        {"DiscoveryRetry=0", [](TMainForm* m) { return m->DiscoveryRetry; }, 1},
        {"DiscoveryTimeout=0", [](TMainForm* m) { return m->DiscoveryTimeout; }, 300},
        {"DiscoveryTimeout=-7", [](TMainForm* m) { return m->DiscoveryTimeout; }, 300},
        {"DiscoveryTimeout=31", [](TMainForm* m) { return m->DiscoveryTimeout; }, 3000},
        {"QumpSetTimeout=2147483647", [](TMainForm* m) { return m->QumpSetTimeout; }, 1000},
        {"QumpSetTimeout=0", [](TMainForm* m) { return m->QumpSetTimeout; }, 100},
        {"RebootTime=4", [](TMainForm* m) { return m->RebootTime; }, 500},
        {"RebootTime=181", [](TMainForm* m) { return m->RebootTime; }, 18000},
        {"DefRebootTime=999", [](TMainForm* m) { return m->RebootTime; }, 18000},
        {"DefRebootTime=1", [](TMainForm* m) { return m->DefRebootTime; }, 5},
        {"ConfigUploadTime=1", [](TMainForm* m) { return m->ConfigUploadTime; }, 500},
        {"ConfigDownloadTime=301", [](TMainForm* m) { return m->ConfigDownloadTime; }, 30000},
        {"ConfigFlashUpdateTime=0", [](TMainForm* m) { return m->ConfigFlashUpdateTime; }, 500},
        {"FactoryResetTime=100000", [](TMainForm* m) { return m->FactoryResetTime; }, 30000},
        {"FWDownloadTime=-1", [](TMainForm* m) { return m->FWDownloadTime; }, 500},
        {"FWFlashUpdateTime=9999", [](TMainForm* m) { return m->FWFlashUpdateTime; }, 30000},
        {"TimingTolerance=11", [](TMainForm* m) { return m->TimingTolerance; }, 1000},
        {"SiteSurveyTime=0", [](TMainForm* m) { return m->SiteSurveyTime; }, 100},
        {"ClinetInfoTime=31", [](TMainForm* m) { return m->ClientInfoTime; }, 3000},
        {"AutoRefresh=1\r\nRefreshinterval=0", [](TMainForm* m) { return m->Timer1->Interval(); }, 1000},
        {"AutoRefresh=1\r\nRefreshinterval=-5", [](TMainForm* m) { return m->RefreshInterval; }, 1},
        {"AutoRefresh=1\r\nRefreshinterval=3001", [](TMainForm* m) { return m->Timer1->Interval(); }, 3000000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Ini);
        // A case with two keys brings the line break between them itself; the one added here ends
        // its last line.
        WriteIni(std::string(c.Ini) + "\r\n");
        Main->LoadSystemSettings();
        EXPECT_EQ(c.Field(Main), c.Expected);
    }
}

// The section is read from the file once, not once per key: a huge value costs one reading.
TEST_F(SettingsTest, TheFileIsReadOncePerReadingOfTheSection) {
    Start();
    // 4 << 20 is 4,194,304 characters. DiscoveryRetry stands behind the huge line, so reading it
    // correctly shows that the long value does not swallow what follows.
    WriteIni("CountryId=" + std::string(4 << 20, 'x') + "\r\nDiscoveryRetry=2\r\n");
    uint64_t start = GetTickCount64();
    // The file is read when the section object is built, so the time taken around this line is
    // that of a single reading.
    const KsIniSection section(Dir.File("system.ini"), "System");
    const uint64_t once = GetTickCount64() - start;
    // A value is cut to 4095 characters. The key is asked for in lower case although the file has
    // "CountryId", so key names match without regard to case.
    EXPECT_EQ(section.ReadString("countryid", "").size(), 4095u);
    start = GetTickCount64();
    Main->LoadSystemSettings();
    const uint64_t all = GetTickCount64() - start;
    EXPECT_EQ(Main->DiscoveryRetry, 2);
    EXPECT_EQ(CountryId, std::string(4095, 'x'));
    // The limit grows with the measured time, so a slow machine does not fail the test. The added
    // 1000 ms covers the coarse steps of GetTickCount64, with which one reading may even measure
    // as 0.
    EXPECT_LT(all, 5 * once + 1000) << "one reading took " << once << " ms";
}

TEST_F(SettingsTest, AStoredPasswordIsDeciphered) {
    // Has to come before Start, which reads the settings. The file holds the password as hex text
    // enciphered with SettingsKeyMaterial, the same key the dialog's OK uses.
    WriteIni("QumpWirelessAP=" + EncryptTextToHex("s3cret", SettingsKeyMaterial) + "\r\n");
    Start();
    EXPECT_EQ(Main->AccessPassword, "s3cret");
}

// Fields are set one after the other as their keys are read, and nothing is rolled back on an
// error. The upload time before the bad key is already 20 * 100 = 2000, while the flash time after
// it keeps the 6000 from Start instead of becoming 7000.
TEST_F(SettingsTest, AValueThatIsNoNumberStopsAtThatKey) {
    Start();
    WriteIni("ConfigUploadTime=20\r\nConfigDownloadTime=x\r\nConfigFlashUpdateTime=70\r\n");
    EXPECT_THROW(Main->LoadSystemSettings(), EConvertError);
    EXPECT_EQ(Main->ConfigUploadTime, 2000);
    EXPECT_EQ(Main->ConfigFlashUpdateTime, 6000);
}

// Fixture for the System dialog: a main window started with a known file, a way to act inside the
// dialog, and a look at what the file holds afterwards.
class SystemDialogTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // Written before Start so that the start reads it. RebootTime and DefRebootTime differ on
        // purpose: 7 in the edit means the stored value, 90 the default taken.
        WriteIni("DefRebootTime=90\r\nRebootTime=7\r\nRefreshInterval=42\r\nAutoRefresh=0\r\n");
        Start();
    }

    // Opens the dialog; action runs while it is shown.
    void Open(std::function<void(TSystemForm&)> action) {
        // The action is queued first, since the click returns only after the dialog has closed.
        // The cast to a reference throws if some other form is shown, so the action cannot run on
        // the wrong dialog.
        ScriptedDialogs().QueueModal([action](TForm& form) { action(dynamic_cast<TSystemForm&>(form)); });
        Main->TB_System->UserClick();
    }

    std::string Key(const char* key) const { return KsIni(Dir.File("system.ini")).ReadString("System", key, "<none>"); }
};

TEST_F(SystemDialogTest, ShowsTheFieldsAndDefaults) {
    Open([](TSystemForm& f) {
        EXPECT_EQ(f.Caption(), "System setting");
        EXPECT_EQ(f.ClientWidth(), 268);
        EXPECT_EQ(f.ClientHeight(), 422);
        // The edits show the file's numbers, not the multiplied fields: 500 appears as 5.
        EXPECT_EQ(f.EdQumpSetTimeout->Text(), "5");
        EXPECT_EQ(f.EdRebootTime->Text(), "7");
        EXPECT_EQ(f.EdFWFlashUpdateTime->Text(), "60");
        EXPECT_EQ(f.EdDiscoveryRetry->Text(), "1");
        EXPECT_EQ(f.EdClientInfoGetTime->Text(), "6");
        EXPECT_EQ(f.CBoxAutoRefresh->Text(), "Disable");
        // With "Disable" the interval is greyed and locked but still shows its stored 42, which OK
        // later writes back.
        EXPECT_FALSE(f.EdInterval->Enabled());
        EXPECT_EQ(f.EdInterval->Color(), clMenu);
        EXPECT_EQ(f.EdInterval->Text(), "42");
        EXPECT_EQ(f.EdQumpPassword->PasswordChar(), '*');
        EXPECT_EQ(f.EdQumpPassword->MaxLength(), 12);

        // Default takes the reboot time from DefRebootTime in the file, 90, and not the built-in
        // 50. It puts the interval to 300 but leaves the choice of automatic refresh alone.
        f.BtnParamDefault->UserClick();
        EXPECT_EQ(f.EdRebootTime->Text(), "90");
        EXPECT_EQ(f.EdInterval->Text(), "300");
        EXPECT_EQ(f.EdConfigFlashUpdateTime->Text(), "60");
        EXPECT_EQ(f.EdSiteSurveyGetTime->Text(), "10");
        EXPECT_EQ(f.CBoxAutoRefresh->Text(), "Disable");
        f.CBoxAutoRefresh->UserSelectText("Enable");
        EXPECT_TRUE(f.EdInterval->Enabled());
        EXPECT_EQ(f.EdInterval->Color(), clWindow);
        f.BtnParamCancel->UserClick();
    });
    EXPECT_EQ(Key("RebootTime"), "7");
    // Unlike the Set IP dialog, this form is kept after closing, owned by the main window. What
    // one showing leaves behind, such as the focus, can therefore meet the next one.
    ASSERT_NE(SystemForm, nullptr);
    EXPECT_EQ(SystemForm->Owner(), Main);
}

TEST_F(SystemDialogTest, CancelKeepsTheFileButTheTypedPasswordIsUsed) {
    Open([](TSystemForm& f) {
        f.EdQumpPassword->UserType("abc");
        f.BtnParamCancel->UserClick();
    });
    // The password is the exception to Cancel: it is used from now on in the running program, but
    // it does not reach the file.
    EXPECT_EQ(Main->AccessPassword, "abc");
    EXPECT_EQ(Key("QumpWirelessAP"), "<none>");
}

TEST_F(SystemDialogTest, OkWritesTheKeysAndReadsThemBack) {
    Open([](TSystemForm& f) {
        // The leading zeros show that OK writes the number and not the text: the key below becomes
        // "7".
        f.EdQumpSetTimeout->SetText("007");
        f.EdDiscoveryRetry->SetText("3");
        f.EdQumpPassword->SetText("pw");
        f.BtnParamOK->UserClick();
    });
    EXPECT_EQ(Key("QumpSetTimeout"), "7");
    EXPECT_EQ(Key("RebootTime"), "7");
    // Never touched in the dialog and absent from the file before; OK writes the shown values of
    // unchanged fields as well.
    EXPECT_EQ(Key("ClinetInfoTime"), "6");
    EXPECT_EQ(Key("DiscoveryRetry"), "3");
    EXPECT_EQ(Key("AutoRefresh"), "0");
    EXPECT_EQ(Key("RefreshInterval"), "42");  // kept with "Disable"
    EXPECT_EQ(DecryptTextFromHex(Key("QumpWirelessAP"), SettingsKeyMaterial), "pw");
    // OK reads the file back after writing, so the main window has 7 * 100 = 700 without a
    // restart.
    EXPECT_EQ(Main->QumpSetTimeout, 700);
    EXPECT_EQ(Main->DiscoveryRetry, 3);
    EXPECT_EQ(Main->AccessPassword, "pw");

    Open([](TSystemForm& f) {
        f.EdQumpPassword->SetText("");
        f.CBoxAutoRefresh->UserSelectText("Enable");
        f.EdInterval->SetText("15");
        f.BtnParamOK->UserClick();
    });
    EXPECT_EQ(Key("QumpWirelessAP"), "00000000");
    EXPECT_EQ(Key("AutoRefresh"), "1");
    EXPECT_EQ(Key("RefreshInterval"), "15");
    // The timer was off since Start because of AutoRefresh=0; reading the keys back starts it with
    // 15 * 1000 ms.
    EXPECT_TRUE(Main->Timer1->Enabled());
    EXPECT_EQ(Main->Timer1->Interval(), 15000u);
}

TEST_F(SystemDialogTest, TabThenTypingReplacesAValueAndTheKeysEndTheDialog) {
    // Tab selects the next field's whole value, so typing replaces it; Enter presses OK.
    Open([](TSystemForm& f) {
        f.EdQumpSetTimeout->SetFocus();
        f.UserPressKey(VK_TAB);
        ASSERT_EQ(f.ActiveControl(), f.EdRebootTime);
        f.EdRebootTime->UserType("33");
        EXPECT_EQ(f.EdRebootTime->Text(), "33");
        f.UserPressKey(VK_RETURN);
        EXPECT_EQ(f.ModalResult(), mrOk);
        // Reached with mrNone only if the key did not end the dialog. Cancelling then closes it,
        // so that the test fails at the check above instead of leaving the dialog open.
        if (f.ModalResult() == mrNone) f.SetModalResult(mrCancel);
    });
    EXPECT_EQ(Key("RebootTime"), "33");
    // Escape cancels, whichever control has the focus.
    Open([](TSystemForm& f) {
        f.EdRebootTime->SetFocus();
        // 44 is within the range, so it is Escape and not a refusal that keeps it out of the file;
        // the 33 from the first showing remains.
        f.EdRebootTime->UserType("44");
        f.UserPressKey(VK_ESCAPE);
        EXPECT_EQ(f.ModalResult(), mrCancel);
        if (f.ModalResult() == mrNone) f.SetModalResult(mrCancel);
    });
    EXPECT_EQ(Key("RebootTime"), "33");
}

// A value out of its range gives way to the last valid one, the one shown or the default taken,
// so OK writes that; the dialog opens on its first field however it was left.
TEST_F(SystemDialogTest, ARefusedValueGivesWayToTheLastValidOneAndTheDialogOpensOnItsFirstField) {
    for (const bool defaults : {false, true}) {
        SCOPED_TRACE(defaults ? "after Default" : "as shown");
        // Messages pile up over both rounds because nothing resets them, so the test counts from
        // here.
        const size_t shown = ScriptedDialogs().Messages().size();
        Open([defaults](TSystemForm& f) {
            // Means most in the second round: the form is the same object, and the first round
            // left the focus on another field.
            EXPECT_EQ(f.ActiveControl(), f.EdQumpPassword);
            if (defaults) f.BtnParamDefault->UserClick();
            f.EdRebootTime->SetFocus();
            f.EdRebootTime->UserType("2");
            // Leaving the field is what triggers its range check. 2 is below 5, so the old value
            // returns and the focus stays where it was.
            f.UserPressKey(VK_TAB);
            EXPECT_EQ(f.EdRebootTime->Text(), defaults ? "90" : "7");
            EXPECT_EQ(f.ActiveControl(), f.EdRebootTime);
            // The restored value passes the check when the field is left now, so no second message
            // appears and the count below rises by one.
            f.EdConfigUploadTime->SetFocus();
            f.BtnParamOK->UserClick();
            EXPECT_EQ(f.ModalResult(), mrOk);
            if (f.ModalResult() == mrNone) f.SetModalResult(mrCancel);
        });
        ASSERT_EQ(ScriptedDialogs().Messages().size(), shown + 1);
        EXPECT_EQ(Trim(ScriptedDialogs().LastText()), "Please enter a number between 5 and 180!");
        EXPECT_EQ(Key("RebootTime"), defaults ? "90" : "7");
    }
}

// Enter presses OK while the field still has the focus: an emptied or out-of-range value is refused
// as leaving the field refuses it (its range told, the last valid value back, the dialog open on
// it), never with a conversion error that names no field; a field emptied from code is named.
TEST_F(SystemDialogTest, AnEmptiedOrRefusedFieldGivesWayToItsLastValidValueWhenEnterIsPressed) {
    // Covers an empty text and numbers on both sides of the range 5 to 180, ended by Enter; the
    // empty text is also tried with Tab, which must give the same outcome.
    const struct {
        const char* Typed;
        int Key;
    } cases[] = {{"", VK_RETURN}, {"2", VK_RETURN}, {"", VK_TAB}, {"999", VK_RETURN}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("typed '") + c.Typed + "' then " + (c.Key == VK_TAB ? "Tab" : "Enter"));
        const size_t shown = ScriptedDialogs().Messages().size();
        bool open = false;
        std::string left;
        Open([&](TSystemForm& f) {
            f.EdRebootTime->SetFocus();
            // SetText can leave the field empty. The focus was set before it, so the key that
            // follows meets the field as one being edited.
            f.EdRebootTime->SetText(c.Typed);
            f.UserPressKey(static_cast<uint16_t>(c.Key));
            // Noted before the second Enter, which closes the dialog and would hide whether the
            // first one had left it open.
            open = f.ModalResult() == mrNone;
            left = f.EdRebootTime->Text();
            EXPECT_EQ(f.ActiveControl(), f.EdRebootTime);
            f.UserPressKey(VK_RETURN);  // now with the value it gave way to
            if (f.ModalResult() == mrNone) f.SetModalResult(mrCancel);
        });
        EXPECT_TRUE(open);
        EXPECT_EQ(left, "7");
        // One message for two presses of Enter: the second finds the restored 7 and goes through.
        ASSERT_EQ(ScriptedDialogs().Messages().size(), shown + 1);
        EXPECT_EQ(Trim(ScriptedDialogs().LastText()), "Please enter a number between 5 and 180!");
        EXPECT_EQ(Key("RebootTime"), "7");
    }
    // Emptied where no exit check runs: the message names the field and its range.
    Open([](TSystemForm& f) {
        // The focus is not moved to this field, so it is never left and OK's own check finds the
        // empty text. As the user may be looking elsewhere, that message starts with the field's
        // label, and the dialog stays open.
        f.EdRebootTime->SetText("");
        f.BtnParamOK->UserClick();
        EXPECT_EQ(f.ModalResult(), mrNone);
        f.SetModalResult(mrCancel);
    });
    EXPECT_EQ(ScriptedDialogs().LastText(), "Reboot Time (s): Please enter a number between 5 and 180!");
}

// The first field holds a valid 3, yet its key stays absent: one bad field further down keeps OK
// from writing the others, so the file never holds half of an input.
TEST_F(SystemDialogTest, ABadFieldWritesNothingAndKeepsTheDialogOpen) {
    bool stillOpen = false;
    Open([&stillOpen](TSystemForm& f) {
        f.EdQumpSetTimeout->SetText("3");
        f.EdClientInfoGetTime->SetText("");
        f.BtnParamOK->UserClick();
        // Has to be read before the click on Cancel, which sets a result of its own.
        stillOpen = f.ModalResult() == mrNone;
        f.BtnParamCancel->UserClick();
    });
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(ScriptedDialogs().Messages().size(), 1u);
    EXPECT_EQ(ScriptedDialogs().Messages()[0].Caption, "Error");
    EXPECT_EQ(Key("QumpSetTimeout"), "<none>");
}

}  // namespace
