/*
 * Checks the dialog that takes a static pool entry apart into fields and puts it together again.
 * An entry is one line with five addresses, a quoted domain name, a MAC address and a state;
 * SetEntry spreads it over panels, edits and a combo box, and GetEntry joins them. Most tests are
 * round trips through these two calls, including domain names with quotes or blanks and entries
 * that end early. The last two run the dialog modally, with the user's actions queued before
 * ShowModal.
 */
#include <gtest/gtest.h>

#include <string>

#include "ConfigText.h"
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "KsEditConstraintExt.h"
#include "Mask.h"
#include "StaticPool.h"
#include "StdCtrls.h"

namespace {

// Holds no state, since the tests make their own dialogs.
class StaticPool : public ::testing::Test {};

}  // namespace

TEST_F(StaticPool, EntriesComeBackUnchanged) {
    // One dialog takes the entries in turn, so a value left over from the one before would spoil
    // the comparison.
    TStaticPoolForm dialog(nullptr, "", false);
    for (const std::string entry : {
             "192.168.0.20 255.255.255.0 192.168.0.1 0.0.0.0 0.0.0.0 \"my lab\" 00:11:22:33:44:55 enable",
             "10.0.0.9 255.0.0.0 10.0.0.1 10.0.0.2 10.0.0.3 \"\" 0A:0B:0C:0D:0E:F0 disable",
             "172.16.1.1 255.255.0.0 172.16.0.1 8.8.8.8 0.0.0.0 \" a b \" FF:FF:FF:FF:FF:FE enable",
         }) {
        dialog.SetEntry(entry);
        EXPECT_EQ(dialog.GetEntry(), entry);
    }
    // Blanks inside the quotes belong to the name and must neither be trimmed nor split the entry.
    EXPECT_EQ(dialog.DomainName->Text(), " a b ");
    EXPECT_EQ(dialog.IP->Caption(), "172.16.1.1");
    EXPECT_EQ(dialog.CBoxStatus->Text(), "ON");
}

// A device's own entry may hold a double quote or a control character in its domain name: the
// name runs to the entry's last quote, so the MAC address and state after it stay the entry's and
// the entry comes back as it was.
TEST_F(StaticPool, ADomainNameRunsToTheEntrysLastQuote) {
    struct Case {
        const char* Entry;
        const char* Domain;
        const char* Mac;
        const char* Status;
    } cases[] = {
        {"10.0.0.5 255.0.0.0 10.0.0.1 0.0.0.0 0.0.0.0 \"l\"an\" 00:11:22:33:44:55 enable", "l\"an", "00:11:22:33:44:55",
         "ON"},
        {"10.0.0.5 255.0.0.0 10.0.0.1 0.0.0.0 0.0.0.0 \"corp\tlan\" 00:11:22:33:44:56 enable", "corp\tlan",
         "00:11:22:33:44:56", "ON"},
        {"10.0.0.5 255.0.0.0 10.0.0.1 0.0.0.0 0.0.0.0 \"\"\" 0A:11:22:33:44:57 enable", "\"", "0A:11:22:33:44:57",
         "ON"},
        {"10.0.0.5 255.0.0.0 10.0.0.1 0.0.0.0 0.0.0.0 \"a\" b \"c\" 00:11:22:33:44:58 disable", "a\" b \"c",
         "00:11:22:33:44:58", "OFF"},
    };
    TStaticPoolForm dialog(nullptr, "", false);
    for (const Case& c : cases) {
        // Going back to the default entry keeps a field that SetEntry failed to write from passing
        // with the value of the previous case.
        dialog.SetEntry(TStaticPoolForm::DefaultEntry);
        dialog.SetEntry(c.Entry);
        EXPECT_EQ(dialog.DomainName->Text(), c.Domain) << c.Entry;
        EXPECT_EQ(dialog.EdMac->RawText(), c.Mac) << c.Entry;
        EXPECT_EQ(dialog.CBoxStatus->Text(), c.Status) << c.Entry;
        EXPECT_EQ(dialog.GetEntry(), c.Entry);
        EXPECT_TRUE(StaticPoolEntryCarried(c.Entry)) << c.Entry;
    }
    // What no line of a configuration text can carry.
    for (const std::string& broken : {std::string("1 2 3 4 5 \"a\rb\" 00:11:22:33:44:55 enable"),
                                      std::string("1 2 3 4 5 \"a\nip=1.2.3.4\" 00:11:22:33:44:55 enable"),
                                      std::string("1 2 3 4 5 \"a\0b\" 00:11:22:33:44:55 enable", 40)}) {
        EXPECT_FALSE(StaticPoolEntryCarried(broken)) << broken;
    }
}

// With the last constructor argument true, the quoted name is read as decimal character codes and
// written back the same way, three digits and a blank for each character: "097 098 " is "ab".
TEST_F(StaticPool, DomainNameTravelsAsCharacterCodes) {
    TStaticPoolForm dialog(nullptr, "1.1.1.1 255.0.0.0 1.1.1.2 0.0.0.0 0.0.0.0 \"097 098 \" 00:00:00:00:00:01 enable",
                           true);
    EXPECT_EQ(dialog.DomainName->Text(), "ab");
    EXPECT_EQ(dialog.GetEntry(), "1.1.1.1 255.0.0.0 1.1.1.2 0.0.0.0 0.0.0.0 \"097 098 \" 00:00:00:00:00:01 enable");
}

TEST_F(StaticPool, AllZeroMacIsNoEntry) {
    TStaticPoolForm dialog(nullptr, "", false);
    EXPECT_EQ(dialog.GetEntry(), "");
    EXPECT_EQ(dialog.CBoxStatus->Text(), "OFF");
    EXPECT_EQ(dialog.IP->Caption(), "0.0.0.0");
    // The other fields are filled and the state is enable, yet the zero MAC address alone makes
    // GetEntry return nothing.
    dialog.SetEntry("1.1.1.1 255.0.0.0 1.1.1.2 0.0.0.0 0.0.0.0 \"x\" 00:00:00:00:00:00 enable");
    EXPECT_EQ(dialog.GetEntry(), "");
}

TEST_F(StaticPool, UnknownStateKeepsTheSelectionAndShortEntriesLeaveFieldsEmpty) {
    TStaticPoolForm dialog(nullptr, "1.1.1.1 255.0.0.0 1.1.1.2 0.0.0.0 0.0.0.0 \"x\" 00:00:00:00:00:01 enable", false);
    // "maybe" is neither enable nor disable, so the combo box keeps the ON it had from the first
    // entry.
    dialog.SetEntry("1.1.1.1 255.0.0.0 1.1.1.2 0.0.0.0 0.0.0.0 \"x\" 00:00:00:00:00:01 maybe");
    EXPECT_EQ(dialog.CBoxStatus->Text(), "ON");
    struct Case {
        const char* entry;
        const char* mask;
        const char* wins;
        const char* domain;
        const char* mac;
    } cases[] = {
        {"10.0.0.1 255.0.0.0", "255.0.0.0", "", "", ""},
        {"", "", "", "", ""},
        {"1 2 3 4 5 \"unterminated", "2", "5", "unterminated", ""},
        {"1 2 3 4 5 \"d\"", "2", "5", "d", ""},
        {"1 2 3 4 5 \"d\" AA", "2", "5", "d", "AA"},
    };
    // Fields past the end of an entry become empty, and an unclosed name runs to the end of the
    // text. None of these entries reaches a state, so ON remains from before the loop.
    for (const Case& c : cases) {
        dialog.SetEntry(c.entry);
        EXPECT_EQ(dialog.SubMask->Caption(), c.mask) << c.entry;
        EXPECT_EQ(dialog.Wins->Caption(), c.wins) << c.entry;
        EXPECT_EQ(dialog.DomainName->Text(), c.domain) << c.entry;
        // An edit without a MAC address still shows its template, so an empty one is recognised by
        // its leading "00".
        EXPECT_EQ(dialog.EdMac->RawText().substr(0, 2), std::string(c.mac).empty() ? "00" : c.mac) << c.entry;
        EXPECT_EQ(dialog.CBoxStatus->Text(), "ON");
    }
}

TEST_F(StaticPool, DialogControlsAndRepeatedEntries) {
    // Allocated on the heap because deleting it is part of the test: the destructor has to clear
    // both global pointers.
    auto* dialog = new TStaticPoolForm(nullptr, "", false);
    StaticPoolForm = dialog;
    EXPECT_EQ(dialog->Caption(), "Static Pool Setting");
    EXPECT_EQ(dialog->DomainName->MaxLength(), 63);
    EXPECT_EQ(dialog->EdMac->EditMask(), ">aa:aa:aa:aa:aa:aa;1;0");
    EXPECT_EQ(dialog->CBoxStatus->Style(), csDropDownList);
    EXPECT_EQ(dialog->BtnOK->ModalResult(), 1);
    EXPECT_EQ(dialog->BtnCancel->ModalResult(), 2);
    ASSERT_NE(StaticPoolConstraints, nullptr);
    const int controls = dialog->IP->ControlCount();
    EXPECT_EQ(controls, 7);  // four octets and three dots
    // Setting an entry must reuse the octets made with the dialog. If they were built anew, the
    // control count would grow with each pass.
    for (int i = 0; i < 20; ++i)
        dialog->SetEntry("10.0.0.1 255.0.0.0 10.0.0.254 0.0.0.0 0.0.0.0 \"\" 00:00:00:00:00:01 enable");
    EXPECT_EQ(dialog->IP->ControlCount(), controls);

    // ShowModal does not return until the dialog closes, so the click is queued beforehand.
    ScriptedDialogs().QueueModal([dialog](TForm&) { dialog->BtnOK->UserClick(); });
    EXPECT_EQ(dialog->ShowModal(), 1);
    delete dialog;
    EXPECT_EQ(StaticPoolForm, nullptr);
    EXPECT_EQ(StaticPoolConstraints, nullptr);
}

TEST_F(StaticPool, EnterTakesTheFieldsAsTheyStandAndEscapeCancels) {
    auto* dialog = new TStaticPoolForm(
        nullptr, "10.0.0.1 255.0.0.0 10.0.0.254 0.0.0.0 0.0.0.0 \"\" 00:00:00:00:00:01 enable", false);
    TEdit* last = nullptr;
    for (int i = 0; i < dialog->IP->ControlCount(); ++i) {
        auto* octet = dynamic_cast<TEdit*>(dialog->IP->Controls(i));
        if (octet && octet->Tag() == 3) last = octet;
    }
    ASSERT_NE(last, nullptr);
    ScriptedDialogs().QueueModal([dialog, last](TForm&) {
        last->SetFocus();  // selects the octet
        last->UserType("77");
        // Enter is pressed while the octet still has the focus, so the typed 77 must reach the
        // entry without the octet having been left by hand.
        dialog->UserPressKey(VK_RETURN);
        // If the key did not close the dialog, this ends the modal loop with the opposite result,
        // and the test fails instead of hanging.
        if (dialog->ModalResult() == mrNone) dialog->SetModalResult(mrCancel);
    });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_EQ(dialog->GetEntry(), "10.0.0.77 255.0.0.0 10.0.0.254 0.0.0.0 0.0.0.0 \"\" 00:00:00:00:00:01 enable");
    ScriptedDialogs().QueueModal([dialog](TForm&) {
        dialog->UserPressKey(VK_ESCAPE);
        // The same way out as above, with OK as the wrong answer for Escape.
        if (dialog->ModalResult() == mrNone) dialog->SetModalResult(mrOk);
    });
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    delete dialog;
}
