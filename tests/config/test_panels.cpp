/*
 * Exercises the key edits and four-octet address panels that KsEditConstraintExt sets up, mostly
 * by moving the focus and typing as a user would. SetPanelText puts an address into a panel's
 * caption and its octets; leaving an octet fills it if empty, checks it in a validated panel and
 * rebuilds the caption from the octets. A refusal shows as one scripted message and as focus back
 * on the refused octet. Tests that move the focus show the form first, and those that count
 * messages across several cases reset the dialogs in between. The last test follows the address on
 * into the key table of a TConfig_Form.
 */
#include <gtest/gtest.h>

#include <string>

#include "ConfigForm.h"
#include "ConfigText.h"
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "KsEditConstraintExt.h"
#include "Lists.h"
#include "Mask.h"
#include "StdCtrls.h"

namespace {

// The parent is passed as the owner too, so the controls go with their form and the tests delete
// none of them.
template <class T>
T* Make(TWinControl* parent, const std::string& name) {
    auto* control = new T(parent);
    control->SetName(name);
    control->SetParent(parent);
    return control;
}

// Searches by tag because the panel's controls also include the dot labels, so a control's index
// is not its octet number. The result is null when no edit has the tag, and the callers use it
// unchecked.
TEdit* Octet(TPanel* panel, int tag) {
    for (int i = 0; i < panel->ControlCount(); ++i) {
        if (auto* e = dynamic_cast<TEdit*>(panel->Controls(i)); e && e->Tag() == tag) return e;
    }
    return nullptr;
}

// The bars keep empty octets visible: 10, 1, nothing and 5 read "10|1||5". It needs a panel that
// already has its four octets.
std::string Octets(TPanel* panel) {
    std::string out;
    for (int k = 0; k < 4; ++k) out += (k ? "|" : "") + Octet(panel, k)->Text();
    return out;
}

// Form is declared before Set because Set is constructed from it and members are initialised in
// order of declaration. The destructor body deletes the form with its controls first, so the set
// outlives the edits it was applied to.
class Panels : public ::testing::Test {
protected:
    Panels() : Form(new TForm(nullptr)), Set(Form, true) {
        Form->SetName("PanelForm");
        ScriptedDialogs().Reset();
    }
    ~Panels() override { delete Form; }
    TForm* Form;
    KsEditConstraintExt Set;
};

}  // namespace

// A hex group is two places and an ASCII group is one, with a separator between groups but not
// after the last: five groups give four separators. Hex masks begin with ">" for upper case. Zero
// or fewer groups give the mask " ", which takes no input.
TEST_F(Panels, KeyMasks) {
    auto* edit = Make<TMaskEdit>(Form, "EdKey");
    struct Case {
        bool hex;
        char separator;
        int groups;
        const char* mask;
    } cases[] = {
        {true, ' ', 5, ">aa aa aa aa aa;1;0"},
        {true, ':', 6, ">aa:aa:aa:aa:aa:aa;1;0"},
        {false, ' ', 5, "c c c c c;1;0"},
        {true, ' ', 1, ">aa;1;0"},
        {true, ' ', 0, " "},
        {false, ' ', -2, " "},
    };
    for (const Case& c : cases) {
        // An old key is put in first, to show that setting a mask drops it.
        edit->SetText("ab");
        Set.SetHexMode(c.hex);
        Set.SetKeyMask(edit, c.separator, c.groups);
        EXPECT_EQ(edit->EditMask(), c.mask) << c.mask;
        // Text() is empty for a key without input, whereas RawText() returns the template with its
        // zeros.
        EXPECT_EQ(edit->Text(), "") << c.mask;
    }
}

TEST_F(Panels, HexKeyEditTakesHexDigitsOnly) {
    auto* edit = Make<TMaskEdit>(Form, "EdKey");
    EXPECT_TRUE(Set.HexMode());
    Set.SetKeyMask(edit, ' ', 5);
    EXPECT_EQ(edit->RawText(), "00 00 00 00 00");  // the empty key shows its template
    edit->UserType("a1b2c3d4e5");
    EXPECT_EQ(edit->RawText(), "A1 B2 C3 D4 E5");

    Set.SetKeyMask(edit, ':', 6);
    // Of these characters 0, 1 and f get through. They fill the places in order, so the third
    // starts the second group: "01:F0".
    edit->UserType("0g-\b1 Zf");  // Backspace is dropped like every other non-hex character
    EXPECT_EQ(edit->RawText(), "01:F0:00:00:00:00");
    // A key set by code may bring its separators along; they fall on the mask's own.
    edit->SetText("00:11:22:33:44:55");
    EXPECT_EQ(edit->RawText(), "00:11:22:33:44:55");

    // A key edit with no groups takes no input.
    Set.SetKeyMask(edit, ' ', 0);
    edit->UserType("ab");
    EXPECT_EQ(edit->RawText(), "");
}

// The mode is one switch for the whole set, not a property of an edit. It must be set before
// SetKeyMask, which picks the mask by it. Changing it later leaves an earlier edit's mask alone
// but changes which characters that edit lets through.
TEST_F(Panels, HexModeBelongsToTheSet) {
    auto* hex = Make<TMaskEdit>(Form, "EdHex");
    auto* ascii = Make<TMaskEdit>(Form, "EdAscii");
    Set.SetKeyMask(hex, ' ', 5);
    Set.SetHexMode(false);
    Set.SetKeyMask(ascii, ' ', 5);
    ascii->UserType("ab#d!");
    EXPECT_EQ(ascii->RawText(), "a b # d !");
    // The separators between the five characters are skipped, and each code is followed by a
    // blank, the last one too: "a" is 61 and "!" is 21.
    EXPECT_EQ(AsciiKeyToHex(ascii->RawText()), "61 62 23 64 21 ");
    hex->UserType("xy");  // the filter reads the mode set last
    EXPECT_EQ(hex->RawText(), "XY 00 00 00 00");
}

// Octets repeat every 31 pixels: 24 for the edit, 3 for the dot and 4 of space. The second
// therefore covers 39 to 63, its dot 63 to 66, and the third starts at 70. A change to one width
// has to move everything to its right.
TEST_F(Panels, AddressPanelLayout) {
    auto* panel = Make<TPanel>(Form, "PanelIP");
    TList edits;
    Set.MakeIPPanel(panel, &edits, false);
    EXPECT_FALSE(Set.ValidatePanels());
    ASSERT_EQ(edits.Count(), 4);
    EXPECT_EQ(panel->Width(), 130);
    EXPECT_EQ(panel->Height(), 22);
    EXPECT_EQ(panel->Color(), clWindow);
    // The caption holds the address, so its colour equals the background to keep it from showing
    // behind the octets. The edits need a text colour of their own for that reason.
    EXPECT_EQ(panel->Font()->Color(), clWindow);
    EXPECT_EQ(panel->BorderStyle(), bsSingle);
    const int lefts[4] = {8, 39, 70, 101};
    for (int k = 0; k < 4; ++k) {
        auto* edit = static_cast<TEdit*>(edits.Items(k));
        EXPECT_EQ(edit->Tag(), k);
        EXPECT_EQ(edit->Parent(), panel);
        EXPECT_EQ(edit->BoundsRect(), (TRect{lefts[k], 0, lefts[k] + 24, 18}));
        EXPECT_EQ(edit->BorderStyle(), bsNone);
        EXPECT_EQ(edit->Font()->Color(), clWindowText);
        EXPECT_EQ(edit->MaxLength(), 3);
    }
    int dots = 0;
    for (int i = 0; i < panel->ControlCount(); ++i) {
        if (auto* label = dynamic_cast<TLabel*>(panel->Controls(i))) {
            EXPECT_EQ(label->Caption(), ".");
            const int expected[3] = {32, 63, 94};
            EXPECT_EQ(label->BoundsRect(), (TRect{expected[dots], 3, expected[dots] + 3, 16}));
            ++dots;
        }
    }
    EXPECT_EQ(dots, 3);
    // The mask panel leaves the set's validation flag alone.
    auto* mask = Make<TPanel>(Form, "PanelMask");
    // The list is optional; without one the octets can still be found through the panel.
    Set.MakeMaskPanel(mask, nullptr);
    EXPECT_FALSE(Set.ValidatePanels());
    Set.MakeIPPanel(Make<TPanel>(Form, "PanelIP2"), nullptr, true);
    EXPECT_TRUE(Set.ValidatePanels());
}

TEST_F(Panels, GivenListKeepsItsEarlierEdits) {
    // The octets are the four edits the panel appends, not the first entries of the list.
    auto* earlier = Make<TEdit>(Form, "EdEarlier");
    earlier->SetTag(9);
    earlier->SetBounds(200, 50, 60, 20);
    TList edits;
    edits.Add(earlier);
    auto* panel = Make<TPanel>(Form, "PanelIP");
    Set.MakeIPPanel(panel, &edits, true);
    ASSERT_EQ(edits.Count(), 5);
    EXPECT_EQ(earlier->Tag(), 9);
    EXPECT_EQ(earlier->BoundsRect(), (TRect{200, 50, 260, 70}));
    // Leaving an octet is what triggers its check, so an edit that was in the list before must not
    // receive an exit handler.
    EXPECT_FALSE(static_cast<bool>(earlier->OnExit));
    for (int k = 0; k < 4; ++k) EXPECT_EQ(static_cast<TEdit*>(edits.Items(k + 1))->Tag(), k);
    KsEditConstraintExt::SetPanelText(panel, "10.1.2.3");
    EXPECT_EQ(Octets(panel), "10|1|2|3");
}

// The text before each dot goes to the next of the first three octets, and whatever follows the
// last dot goes to the fourth. "10.1.5" thus leaves the third empty, and "7" fills just the
// fourth. With a dot too many, "1.2.3.4.5", the 4 is lost and 5 is the last octet. The caption
// takes the text unchanged and stays so until an octet is left.
TEST_F(Panels, SetPanelTextCutsAtEachDot) {
    auto* panel = Make<TPanel>(Form, "PanelIP");
    Set.MakeMaskPanel(panel, nullptr);
    struct Case {
        const char* text;
        const char* octets;
    } cases[] = {
        {"192.168.0.50", "192|168|0|50"}, {"10.1.5", "10|1||5"}, {"10.5", "10|||5"}, {"", "|||"}, {"7", "|||7"},
        {"1.2.3.4.5", "1|2|3|5"},
    };
    for (const Case& c : cases) {
        KsEditConstraintExt::SetPanelText(panel, c.text);
        EXPECT_EQ(panel->Caption(), c.text);
        EXPECT_EQ(Octets(panel), c.octets) << c.text;
    }
}

TEST_F(Panels, LeavingAnOctetFillsItAndRebuildsTheCaption) {
    auto* panel = Make<TPanel>(Form, "PanelIP");
    Set.MakeIPPanel(panel, nullptr, true);
    Form->Show();
    KsEditConstraintExt::SetPanelText(panel, "10.1.5");
    // Moving from the empty third octet to the fourth is what fires the exit that writes "0" and
    // the new caption.
    Octet(panel, 2)->SetFocus();
    Octet(panel, 3)->SetFocus();
    EXPECT_EQ(Octet(panel, 2)->Text(), "0");
    EXPECT_EQ(panel->Caption(), "10.1.0.5");
    EXPECT_TRUE(ScriptedDialogs().Messages().empty());
}

TEST_F(Panels, ValidatedOctetOutOfRangeIsReportedAndRestored) {
    auto* panel = Make<TPanel>(Form, "PanelIP");
    Set.MakeIPPanel(panel, nullptr, true);
    Form->Show();
    KsEditConstraintExt::SetPanelText(panel, "10.1.1.1");
    TEdit* first = Octet(panel, 0);
    first->SetFocus();
    Octet(panel, 1)->SetFocus();  // 10 is accepted and becomes the last valid value
    first->SetFocus();
    first->SetText("");
    first->UserType("224");
    // 224 is above the first octet's limit of 223. Leaving reports it, puts the last valid 10 back
    // and returns the focus, so the next attempt to leave passes without a second message.
    Octet(panel, 1)->SetFocus();
    ASSERT_EQ(ScriptedDialogs().Messages().size(), 1u);
    EXPECT_EQ(ScriptedDialogs().Messages()[0].Caption, "warning");
    EXPECT_EQ(ScriptedDialogs().Messages()[0].Text, " Please enter a number between 1 and 223!");
    EXPECT_EQ(first->Text(), "10");
    EXPECT_EQ(Form->ActiveControl(), first);
    EXPECT_EQ(panel->Caption(), "10.1.1.1");  // what the octets show
    Octet(panel, 1)->SetFocus();
    EXPECT_EQ(panel->Caption(), "10.1.1.1");
    EXPECT_EQ(Form->ActiveControl(), Octet(panel, 1));
}

// An octet left empty becomes "0" and is checked like any other, in every validated panel: the
// first octet "" or "0" is refused with the panel's rule, and so is an empty last octet. An octet
// left is checked after the octets before it, so an address typed from its end is refused at its
// first octet.
TEST_F(Panels, AnOctetLeftEmptyOrZeroIsChecked) {
    auto* panel = Make<TPanel>(Form, "PanelIP");
    auto* after = Make<TEdit>(Form, "After");
    Set.MakeIPPanel(panel, nullptr, true);
    Form->Show();
    const struct {
        const char* Text;
        int Octet;         // left, from the octet after it
        const char* Rule;  // "" : taken
        int Refused;       // the octet that then has the focus
    } cases[] = {
        {"", 0, " Please enter a number between 1 and 223!", 0},
        {"0.0.0.0", 0, " Please enter a number between 1 and 223!", 0},
        {"0.168.1.100", 0, " Please enter a number between 1 and 223!", 0},
        {"192.168.1.", 3, " Please enter a number between 1 and 255!", 3},
        {"..5", 3, " Please enter a number between 1 and 223!", 0},
        {"192.0..1", 2, "", -1},
    };
    // For "..5" the octets are empty, empty, empty and 5. The last one is valid, but the check
    // starts from the first, which counts as 0 and is refused. In "192.0..1" the zeros are in the
    // middle, where they are allowed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        // An octet refused in the previous case may still have the focus, and leaving it can
        // report again. The reset therefore has to come after this move.
        after->SetFocus();
        ScriptedDialogs().Reset();
        KsEditConstraintExt::SetPanelText(panel, c.Text);
        Octet(panel, c.Octet)->SetFocus();
        after->SetFocus();
        if (*c.Rule) {
            ASSERT_EQ(ScriptedDialogs().Messages().size(), 1u);
            EXPECT_EQ(ScriptedDialogs().Messages()[0].Text, c.Rule);
            EXPECT_EQ(Form->ActiveControl(), Octet(panel, c.Refused));
        } else {
            EXPECT_TRUE(ScriptedDialogs().Messages().empty());
            EXPECT_EQ(Form->ActiveControl(), after);
        }
    }
}

// Where a panel may hold no address, 0.0.0.0 as a whole (or nothing entered) is taken without a
// word: walking through it says nothing and leaves 0.0.0.0. An address entered in part is checked
// octet by octet, the octets passed while it was none too.
TEST_F(Panels, NoAddressIsTakenOnlyAsAWhole) {
    auto* panel = Make<TPanel>(Form, "PanelIP");
    auto* after = Make<TEdit>(Form, "After");
    Set.MakeIPPanel(panel, nullptr, true);
    Set.AllowNoAddress(panel);
    Form->Show();
    // "0..0." is none as well, since its empty octets count as 0.
    for (const char* text : {"", "0.0.0.0", "0..0."}) {
        SCOPED_TRACE(text);
        KsEditConstraintExt::SetPanelText(panel, text);
        for (int k = 0; k < 4; ++k) Octet(panel, k)->SetFocus();
        after->SetFocus();
        EXPECT_EQ(Form->ActiveControl(), after);
        EXPECT_EQ(panel->Caption(), "0.0.0.0");
    }
    EXPECT_TRUE(ScriptedDialogs().Messages().empty());

    // The first octet passed as none, the second then typed.
    Octet(panel, 0)->SetFocus();
    Octet(panel, 1)->SetFocus();
    // With 168 typed the address is no longer none, so leaving the second octet also checks the
    // first, which was passed silently as 0, and the focus goes back there.
    Octet(panel, 1)->SetText("168");
    after->SetFocus();
    ASSERT_EQ(ScriptedDialogs().Messages().size(), 1u);
    EXPECT_EQ(ScriptedDialogs().Messages()[0].Text, " Please enter a number between 1 and 223!");
    EXPECT_EQ(Form->ActiveControl(), Octet(panel, 0));
    Octet(panel, 0)->SetText("10");
    after->SetFocus();
    EXPECT_EQ(Form->ActiveControl(), after);
    // The last octet is still 0 and was not refused, because leaving the first octet checks
    // nothing after it. CheckPanel below covers the whole panel and does refuse such an ending.
    EXPECT_EQ(panel->Caption(), "10.168.0.0");
}

// A refused octet takes back the octet it was entered with when that one fits, not an empty one.
TEST_F(Panels, ARefusedOctetTakesBackTheOctetItWasEnteredWith) {
    auto* panel = Make<TPanel>(Form, "PanelIP");
    auto* after = Make<TEdit>(Form, "After");
    Set.MakeIPPanel(panel, nullptr, true);
    Form->Show();
    KsEditConstraintExt::SetPanelText(panel, "192.168.1.100");
    TEdit* first = Octet(panel, 0);
    // The focus goes elsewhere first so that the octet is entered anew with 192 in it; that is the
    // value a refusal restores.
    after->SetFocus();
    first->SetFocus();
    first->SetText("");
    after->SetFocus();
    EXPECT_EQ(ScriptedDialogs().Messages().size(), 1u);
    EXPECT_EQ(Form->ActiveControl(), first);
    EXPECT_EQ(first->Text(), "192");
    EXPECT_EQ(panel->Caption(), "192.168.1.100");
}

// Apply's word on a whole panel: the first refused octet is reported as leaving it would report it.
TEST_F(Panels, CheckPanelReportsTheFirstRefusedOctet) {
    auto* address = Make<TPanel>(Form, "PanelIP");
    auto* server = Make<TPanel>(Form, "PanelServer");
    auto* after = Make<TEdit>(Form, "After");
    Set.MakeIPPanel(address, nullptr, true);
    Set.MakeIPPanel(server, nullptr, true);
    Set.AllowNoAddress(server);
    Form->Show();
    const struct {
        TPanel* Panel;
        const char* Text;
        int Refused;  // -1: taken
    } cases[] = {
        {address, "192.168.1.100", -1},
        {address, "0.168.1.100", 0},
        {address, "0.0.0.0", 0},
        {server, "0.0.0.0", -1},
        {server, "", -1},
        {server, "0.0.0.5", 0},
        {address, "10.1.1.0", 3},
        {server, "10.300.1.1", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Panel->Name() + " " + c.Text);
        after->SetFocus();
        after->SetFocus();  // a field that refused lets go the second time
        ScriptedDialogs().Reset();
        KsEditConstraintExt::SetPanelText(c.Panel, c.Text);
        // RefusedOctet just finds the octet, without a message. CheckPanel then reports it and
        // moves the focus there, so the silent call has to be tested first.
        EXPECT_EQ(Set.RefusedOctet(c.Panel, 3), c.Refused < 0 ? nullptr : Octet(c.Panel, c.Refused));
        EXPECT_TRUE(ScriptedDialogs().Messages().empty());
        EXPECT_EQ(Set.CheckPanel(c.Panel), c.Refused < 0);
        EXPECT_EQ(ScriptedDialogs().Messages().size(), c.Refused < 0 ? 0u : 1u);
        EXPECT_EQ(Form->ActiveControl(), c.Refused < 0 ? after : Octet(c.Panel, c.Refused));
    }
}

// A first octet of 0 would be refused in a validated panel. The other three were never filled, yet
// they count as 0 in the rebuilt caption.
TEST_F(Panels, UnvalidatedPanelTakesAnyOctet) {
    auto* panel = Make<TPanel>(Form, "PanelIP");
    Set.MakeIPPanel(panel, nullptr, false);
    Form->Show();
    Octet(panel, 0)->SetFocus();
    Octet(panel, 0)->UserType("0");
    Octet(panel, 1)->SetFocus();
    EXPECT_EQ(panel->Caption(), "0.0.0.0");
    EXPECT_TRUE(ScriptedDialogs().Messages().empty());
}

TEST_F(Panels, OctetsFilterTypingAndMoveOn) {
    auto* panel = Make<TPanel>(Form, "PanelMask");
    Set.MakeMaskPanel(panel, nullptr);
    Form->Show();
    TEdit* first = Octet(panel, 0);
    first->SetFocus();
    // The count belongs to the application and may already include beeps from elsewhere, so the
    // test compares the difference.
    const int beeps = Application->BeepCount();
    // 2 and 5 stay; the x and the dot do not enter the text, and there is one beep for the whole
    // input. The dot ends the octet and asks for the next one.
    first->UserType("2x5.");
    EXPECT_EQ(first->Text(), "25");
    EXPECT_EQ(Application->BeepCount(), beeps + 1);
    // The move to the next octet is seen after the pending messages are processed, not within the
    // typing itself.
    Application->ProcessMessages();
    EXPECT_EQ(Form->ActiveControl(), Octet(panel, 1));
    Octet(panel, 1)->UserType("255");  // a third digit moves on too
    Application->ProcessMessages();
    EXPECT_EQ(Form->ActiveControl(), Octet(panel, 2));
}

// The address goes from the key line through PutValueToControl into the octets, and back when the
// focus leaves the panel. The line must be in the table before PutValueToControl reads it.
// RegisterIPPanel links the "ip=" line to the panel, and the prefix survives the write.
TEST(PanelKeyLine, LeavingThePanelWritesTheKeyLine) {
    TConfig_Form form(nullptr);
    auto* panel = Make<TPanel>(&form, "PanelIP");
    auto* other = Make<TEdit>(&form, "EdOther");
    form.RegisterIPPanel("ip=", panel, true);
    form.Show();
    form.KeyTable->SetString(0, "ip=192.168.0.50");
    form.PutValueToControl(panel);
    Octet(panel, 3)->SetFocus();
    Octet(panel, 3)->SetText("");
    Octet(panel, 3)->UserType("60");
    other->SetFocus();
    EXPECT_EQ(form.KeyTable->Strings(0), "ip=192.168.0.60");
}
