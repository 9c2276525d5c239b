/*
 * Tests rules attached to edit fields by a format string: reading the format, filtering typed or
 * pasted characters, validating when the focus leaves, and laying out fields on a panel; a list of
 * delimited numbers follows at the end. The fixture drives the edits as a user would and reads the
 * outcome from the edit, its record in the set, the scripted dialogs and the beep counter. Dialogs
 * and counter outlive a single test, so the first are reset and the second is compared by
 * difference. Focus moves started by a rule are posted and need ProcessMessages to take place.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Gui.h"
#include "KsEditConstraint.h"

namespace {

// A form with a constraint set, an edit to constrain and a second edit to move the focus to.
class EditConstraintTest : public ::testing::Test {
protected:
    // Passing true makes the set remember each accepted value as LastValue, which comes back after
    // a refused one. The dialogs are reset here and in the destructor so that no message passes
    // from one test to another.
    EditConstraintTest() : Form(new TForm(nullptr)) {
        ScriptedDialogs().Reset();
        Set = std::make_unique<KsEditConstraint>(Form, true);
        Edit = NewEdit();
        Other = NewEdit();
    }
    ~EditConstraintTest() override {
        // The set goes first because it refers to the edits, which the form owns and frees.
        Set.reset();
        Form->Free();
        ScriptedDialogs().Reset();
    }

    TEdit* NewEdit() {
        auto* edit = new TEdit(Form);
        edit->SetParent(Form);
        return edit;
    }

    // Gives the set's own record, so a test can seed LastValue through the pointer.
    _EditConstraint_s* Record(TEdit* edit) { return FindEditConstraint(Set->Items, edit); }

    // Types into the edit and returns the beeps it caused.
    int Type(TEdit* edit, const std::string& text) {
        const int before = Application->BeepCount();
        edit->UserType(text);
        return Application->BeepCount() - before;
    }

    // Puts the text into the edit (as code does) and leaves it for the other edit; returns the
    // message shown, "" when none.
    std::string Leave(TEdit* edit, const std::string& text) {
        edit->SetFocus();
        // Text set by code is not cut to MaxLength, so overlong values reach the check on leaving.
        edit->SetText(text);
        const size_t shown = ScriptedDialogs().Messages().size();
        Other->SetFocus();
        // Earlier messages stay in the list, so a grown count is what shows that this leave
        // produced one.
        return ScriptedDialogs().Messages().size() > shown ? ScriptedDialogs().LastText() : "";
    }

    TForm* Form;
    std::unique_ptr<KsEditConstraint> Set;
    TEdit* Edit;
    TEdit* Other;
};

TEST_F(EditConstraintTest, ReadsFormats) {
    // Letters after the length add to Flags: a adds 1, f 2 and n 4, so l3afn gives 7 and a doubled
    // a gives 2, the same as f. Before a number, n sets the minimum instead, and a repeated item
    // replaces the earlier one: n1 then n5 leaves 5. The character after e is taken as it stands,
    // so in "%f{n-2.5x1e}}" the first closing brace is the exit character and the second ends the
    // list.
    const struct {
        const char* format;
        char kind, delimiter;
        double min, max;
        int maxLength, flags;
        char exitChar;
    } cases[] = {
        {"%i", 'i', 0, -2147483648.0, 2147483647.0, 0, 0, 0},
        {"%n.", 'n', '.', 0, 4294967295.0, 0, 0, 0},
        {"%f{n-2.5x1e}}", 'f', 0, -2.5, 1, 0, 0, '}'},
        {"%u{l3an}", 'u', 0, 0, 4294967295.0, 3, 5, 0},
        {"%u{l3aa}", 'u', 0, 0, 4294967295.0, 3, 2, 0},
        {"%u{l3afnx9}", 'u', 0, 0, 9, 3, 7, 0},
        {"%i{n1x10n5l2l4f}", 'i', 0, 5, 10, 4, 2, 0},
        {"%u{n1x223e.l3a}", 'u', 0, 1, 223, 3, 1, '.'},
        {"%s{}", 's', 0, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        auto* edit = NewEdit();
        Set->Add(c.format, edit);
        const _EditConstraint_s* r = Record(edit);
        ASSERT_NE(r, nullptr) << c.format;
        EXPECT_EQ(r->Kind, c.kind) << c.format;
        EXPECT_EQ(r->Delimiter, c.delimiter) << c.format;
        EXPECT_EQ(r->Min, c.min) << c.format;
        EXPECT_EQ(r->Max, c.max) << c.format;
        EXPECT_EQ(r->MaxLength, c.maxLength) << c.format;
        EXPECT_EQ(r->Flags, c.flags) << c.format;
        EXPECT_EQ(r->ExitChar, c.exitChar) << c.format;
        EXPECT_EQ(edit->MaxLength(), c.maxLength) << c.format;
    }
    auto* wide = NewEdit();
    wide->SetMaxLength(8);
    Set->Add("%s{w40}", wide);
    EXPECT_EQ(wide->Width(), 40);
    EXPECT_EQ(wide->MaxLength(), 0);  // the limit it had is replaced
}

TEST_F(EditConstraintTest, BadFormatsThrowAndChangeNothing) {
    // Shows that a failed Add leaves the edit's own change handler in place, besides MaxLength and
    // the record list.
    bool ownHandler = false;
    Edit->SetMaxLength(7);
    Edit->OnChange = [&](TObject*) { ownHandler = true; };
    for (const char* format :
         {"%", "i{n1}", "%n", "%x", "%i{n1x10", "%i{q1}", "%i{n}", "%i}", "%ix", "%i{e}", "%u{l3aaaa}", "%i{w}"}) {
        try {
            Set->Add(format, Edit);
            ADD_FAILURE() << format << " was accepted";
        } catch (const Exception& e) {
            EXPECT_EQ(e.HelpContext, -2) << format;
            EXPECT_EQ(e.Message, "(KsCommon) Bad format specifier of edit's constraint!") << format;
        }
    }
    // a number that does not convert fails in the conversion itself
    EXPECT_THROW(Set->Add("%i{n1.2.3}", Edit), EConvertError);
    EXPECT_THROW(Set->Add("%i{x-}", Edit), EConvertError);
    EXPECT_EQ(Set->Items->Count(), 0);
    EXPECT_EQ(Edit->MaxLength(), 7);
    Edit->SetText("x");
    EXPECT_TRUE(ownHandler);
}

// Each refused character goes with one beep of 1000 Hz for 200 ms.
TEST_F(EditConstraintTest, FiltersChanges) {
    std::vector<std::pair<unsigned, unsigned>> sounds;
    // The hook refers to the local vector, so it is removed below while the vector still exists.
    Application->OnBeep = [&](unsigned hz, unsigned ms) { sounds.emplace_back(hz, ms); };
    // A minus is taken at the front, a decimal point once, and a delimiter after a number: in
    // "1..2" the second dot goes, in ".1" the first.
    const struct {
        const char* format;
        const char* start;
        const char* typed;
        const char* result;
        int beeps;
    } cases[] = {
        {"%u", "12", "a", "12", 1},     {"%u", "", "-7", "7", 1},        {"%i", "", "-5-", "-5", 1},
        {"%f", "", "-1.5", "-1.5", 0},  {"%f", "-1.5", ".", "-1.5", 1},  {"%f", "1", "-", "1", 1},
        {"%h", "", "aG1F", "a1F", 1},   {"%n.", "", "1..2", "1.2", 1},   {"%n.", "", ".1", "1", 1},
        {"%n.", "", "1.2.", "1.2.", 0}, {"%n,", "", "1.5,2", "15,2", 1}, {"%s", "", "any %!", "any %!", 0},
    };
    for (const auto& c : cases) {
        auto* edit = NewEdit();
        Set->Add(c.format, edit);
        edit->SetText(c.start);
        // Setting the start text is a change too, so sounds from it are dropped before typing
        // begins.
        sounds.clear();
        EXPECT_EQ(Type(edit, c.typed), c.beeps) << c.format << " " << c.typed;
        EXPECT_EQ(edit->Text(), c.result) << c.format << " " << c.typed;
        for (const auto& s : sounds) EXPECT_EQ(s, std::make_pair(1000u, 200u));
    }
    Application->OnBeep = nullptr;

    // a paste is one change: every refused character goes, one beep each, judged where it
    // would stand once the refused ones before it are gone
    const std::string junk(100000, 'x');  // far more than one handler call per character allows
    // In ".x.1" the first dot has no number before it and goes, x goes, and the second dot is then
    // first itself and goes too: three beeps. In "-.-1.2" the inner minus and the second dot go,
    // leaving "-.12".
    const struct {
        const char* format;
        std::string pasted;
        const char* result;
        int beeps;
    } pastes[] = {
        {"%u", "1a2b", "12", 2},
        {"%i", "a-5", "-5", 1},
        {"%i", "-5-", "-5", 1},
        {"%n.", "1.x.2", "1.2", 2},
        {"%n.", ".x.1", "1", 3},
        {"%f", "-.-1.2", "-.12", 2},
        {"%u", "7" + junk + "8", "78", 100000},
    };
    for (const auto& c : pastes) {
        auto* edit = NewEdit();
        Set->Add(c.format, edit);
        const int before = Application->BeepCount();
        edit->UserPaste(c.pasted);
        EXPECT_EQ(edit->Text(), c.result) << c.format << " " << c.pasted.substr(0, 10);
        EXPECT_EQ(Application->BeepCount() - before, c.beeps) << c.format << " " << c.pasted.substr(0, 10);
    }
}

TEST_F(EditConstraintTest, ValidatesOnLeaving) {
    const std::string huge(400, '9');  // beyond the range of a double
    // For %n, l counts numbers, not characters: "1.2" holds two numbers and fails l3f. Its limits
    // become whole unsigned numbers, so n1.9x-3 reads as 1 to 0 and nothing fits. An empty value
    // passes unless the n flag is given. The texts "(NOTDONE)" and "(NULL)" pass as markers
    // without a check, even under l1n.
    const struct {
        const char* format;
        const char* text;
        const char* message;  // "" when accepted
    } cases[] = {
        {"%i{n1x10}", "0", " Please enter a number between 1 and 10!"},
        {"%i{n1x10}", "10", ""},
        {"%i{n1x10}", "", ""},
        {"%i{l2n}", "", "(KsCommon) Empty value is not allowed!"},
        {"%i", "2147483648", " Please enter a number between -2147483648 and 2147483647!"},
        {"%u", "4294967295", ""},
        {"%u{n0x9}", huge.c_str(), " Please enter a number between 0 and 9!"},
        {"%f{n-2.5x1}", "-2.6", " Please enter a number between -2.5 and 1!"},
        {"%f{n-2.5x1}", "-.5", ""},
        {"%s{l3}", "abcd", "(KsCommon) Please enter a string whose length is less than 3!"},
        {"%s{l3f}", "ab", "(KsCommon) Please enter a string whose length is 3!"},
        {"%h{l2}", "abc", "(KsCommon) Please enter a hex string whose length is less than 2!"},
        {"%h{l2f}", "a", "(KsCommon) Please enter a hex string whose length is 2!"},
        {"%h{l2f}", "ab", ""},
        {"%n.{l3f}", "1.2",
         "(KsCommon) Please enter a delimited number string with delimiter '.'.\nHere,the count of the number is equal "
         "to 3!"},
        {"%n.{l3}", "1.2", ""},
        {"%n.{l2}", "1.2.3",
         "(KsCommon) Please enter a delimited number string with delimiter '.'.\nHere,the count of the number is less "
         "than 2!"},
        {"%n.{n1x255}", "1.256",
         "(KsCommon) Please enter a delimited number string with delimiter '.'.\nHere,each number is between 1 and "
         "255!"},
        {"%n,{n1.9x-3}", "1",
         "(KsCommon) Please enter a delimited number string with delimiter ','.\nHere,each number is between 1 and 0!"},
        // a number beyond 32 bits is out of range, not wrapped to a small one
        {"%n.", "4294967296.1",
         "(KsCommon) Please enter a delimited number string with delimiter '.'.\nHere,each number is between 0 and "
         "4294967295!"},
        {"%n.", "4294967295.0", ""},
        {"%i{n1x10}", "(NOTDONE)", ""},
        {"%s{l1n}", "(NULL)", ""},
    };
    for (const auto& c : cases) {
        auto* edit = NewEdit();
        Set->Add(c.format, edit);
        // Gives a refused value something to fall back to. It returns unchecked: under l3f the
        // text "1" would not pass either.
        Record(edit)->LastValue = "1";
        const std::string shown = Leave(edit, c.text);
        EXPECT_EQ(shown, c.message) << c.format << " " << c.text;
        if (*c.message) {
            EXPECT_EQ(edit->Text(), "1") << c.format;
            EXPECT_TRUE(edit->Focused()) << c.format;
            EXPECT_EQ(Record(edit)->LastValue, "1");
            const TMessageBoxRequest& box = ScriptedDialogs().Messages().back();
            EXPECT_EQ(box.Caption, "warning");
            EXPECT_EQ(box.Owner, Form);
            EXPECT_EQ(box.Flags & MB_TYPEMASK, MB_OK);
        } else {
            EXPECT_EQ(edit->Text(), c.text) << c.format;
            EXPECT_TRUE(Other->Focused()) << c.format;
            // an empty value passes without becoming the last valid one; markers likewise
            const bool kept = *c.text && c.text[0] != '(';
            EXPECT_EQ(Record(edit)->LastValue, kept ? c.text : "1") << c.format << " " << c.text;
        }
        edit->SetText("(NULL)");  // lets the focus go without another check
    }
}

TEST_F(EditConstraintTest, TheLastValidValueComesBack) {
    Set->Add("%i{n1x10}", Edit);
    EXPECT_NE(Leave(Edit, "0"), "");
    EXPECT_EQ(Edit->Text(), "");  // nothing accepted yet
    EXPECT_EQ(Leave(Edit, "10"), "");
    EXPECT_NE(Leave(Edit, "11"), "");
    EXPECT_EQ(Edit->Text(), "10");

    // without KeepLastValid only SaveValue sets it
    KsEditConstraint loose(Form, false);
    auto* edit = NewEdit();
    loose.Add("%i{n1x10}", edit);
    // 5 is accepted but not remembered, so the refused 50 falls back to the empty text.
    EXPECT_EQ(Leave(edit, "5"), "");
    EXPECT_NE(Leave(edit, "50"), "");
    EXPECT_EQ(edit->Text(), "");
}

TEST_F(EditConstraintTest, AnInvisibleEditIsNotValidated) {
    Set->Add("%i{n1x10}", Edit);
    Edit->SetFocus();
    Edit->SetText("0");
    // Hidden before the focus leaves, so the out-of-range 0 stays and no message appears.
    Edit->SetVisible(false);
    Other->SetFocus();
    EXPECT_TRUE(ScriptedDialogs().Messages().empty());
    EXPECT_EQ(Edit->Text(), "0");
}

TEST_F(EditConstraintTest, SavedHandlersRunAndMayVeto) {
    std::vector<std::string> calls;
    // The handlers are set before Add, which takes over the events and keeps these to call them in
    // turn.
    Edit->OnChange = [&](TObject* sender) { calls.push_back("change " + static_cast<TEdit*>(sender)->Text()); };
    Edit->OnExit = [&](TObject* sender) { calls.push_back("exit " + static_cast<TEdit*>(sender)->Text()); };
    Set->Add("%u{l2a}", Edit);
    Edit->SetFocus();
    Type(Edit, "1x2");
    // the refused "x" goes by setting "1" again, which is a change of its own
    EXPECT_EQ(calls, (std::vector<std::string>{"change 1", "change 1", "change 12"}));
    // With l2 and a, the second accepted digit fills the field and posts a move to the next
    // control, which happens once messages run.
    Application->ProcessMessages();
    EXPECT_TRUE(Other->Focused());  // full: the focus moved on
    EXPECT_EQ(calls.back(), "exit 12");
    EXPECT_EQ(Record(Edit)->LastValue, "12");

    // markers reach neither handler; a refused value reaches no exit handler
    calls.clear();
    EXPECT_EQ(Leave(Edit, "(NULL)"), "");
    EXPECT_TRUE(calls.empty());

    // a change handler's veto keeps the focus; an exit handler's veto brings the last value back
    auto* vetoed = NewEdit();
    // A Tag of -1 is how a handler refuses.
    vetoed->OnChange = [](TObject* sender) { static_cast<TEdit*>(sender)->SetTag(-1); };
    vetoed->OnExit = [](TObject* sender) { static_cast<TEdit*>(sender)->SetTag(-1); };
    Set->Add("%u{l2a}", vetoed);
    Record(vetoed)->LastValue = "7";
    vetoed->SetFocus();
    // 12 fills the field, but the veto stops the move that would follow.
    Type(vetoed, "12");
    Application->ProcessMessages();
    EXPECT_TRUE(vetoed->Focused());
    // The exit handler refuses 12, so 7 comes back without a message.
    Other->SetFocus();
    EXPECT_EQ(vetoed->Text(), "7");
    EXPECT_EQ(Record(vetoed)->LastValue, "7");
    EXPECT_TRUE(ScriptedDialogs().Messages().empty());
}

// The address fields: "." or a third digit moves on; the focus moves once the handler is done.
TEST_F(EditConstraintTest, ExitCharacterAndFullFieldsMoveTheFocusOn) {
    auto* panel = new TPanel(Form);
    panel->SetParent(Form);
    TList edits;
    Set->CreateEdits(panel, "%u{n1x223e.l3a}%u{n0x255e.l3a}%u{n0x255e.l3a}%u{n1x255l3a}", &edits);
    ASSERT_EQ(edits.Count(), 4);
    auto field = [&](int i) { return static_cast<TEdit*>(edits.Items(i)); };
    field(0)->SetFocus();
    // The dot is the exit character here: it is removed without a beep and posts the move.
    EXPECT_EQ(Type(field(0), "12."), 0);
    EXPECT_EQ(field(0)->Text(), "12");
    EXPECT_TRUE(field(0)->Focused());  // posted, not made at once
    Application->ProcessMessages();
    EXPECT_TRUE(field(1)->Focused());
    // Three digits fill the field, which moves the focus on; 255 lies within 0 to 255, so leaving
    // is silent.
    Type(field(1), "255");
    Application->ProcessMessages();
    EXPECT_TRUE(field(2)->Focused());
    EXPECT_EQ(field(1)->Text(), "255");
    EXPECT_TRUE(ScriptedDialogs().Messages().empty());
    // the fourth field has no exit character: "." is refused there
    field(3)->SetFocus();
    EXPECT_EQ(Type(field(3), "1."), 1);
}

TEST_F(EditConstraintTest, CreateEditsLaysOutLabelsAndEdits) {
    auto* panel = new TPanel(Form);
    panel->SetParent(Form);
    panel->SetCaption("Panel1");
    TList edits;
    Set->CreateEdits(panel, "A%u B%u", &edits);
    ASSERT_EQ(panel->ControlCount(), 4);
    std::vector<std::string> kinds;
    for (int i = 0; i < panel->ControlCount(); ++i) {
        TControl* c = panel->Controls(i);
        // Tab positions count the edits alone; the labels between them take none.
        if (auto* label = dynamic_cast<TLabel*>(c))
            kinds.push_back("label " + label->Caption());
        else if (auto* edit = dynamic_cast<TEdit*>(c))
            kinds.push_back("edit " + std::to_string(edit->TabOrder()));
        EXPECT_EQ(c->Owner(), Form);
        EXPECT_EQ(c->Top(), 0);
        // Controls run left to right, each starting one unit past the right end of the one before.
        EXPECT_EQ(c->Left(), i == 0 ? 0 : panel->Controls(i - 1)->Left() + panel->Controls(i - 1)->Width() + 1);
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"label A", "edit 0", "label  B", "edit 1"}));
    EXPECT_EQ(edits.Count(), 2);
    EXPECT_EQ(edits.Items(0), panel->Controls(1));
    EXPECT_EQ(panel->Caption(), "");
    EXPECT_EQ(panel->BevelInner(), bvNone);
    EXPECT_EQ(panel->BevelOuter(), bvNone);

    // %u has no delimiter, so the dot in "%u.%u" is a label. In "%%%n.{l3}x" the doubled percent
    // is a literal %, the dot belongs to %n, and x becomes a label.
    const struct {
        const char* format;
        std::vector<std::string> kinds;
    } cases[] = {
        {"%u.%u", {"edit", "label .", "edit"}},
        {"%%%n.{l3}x", {"label %", "edit", "label x"}},
        {"%i{w30}%s", {"edit", "edit"}},
        {"%u{n0x255e.l3a}%u{n0x255e.l3a}%u{n0x255e.l3a}%u{n0x255l3a}", {"edit", "edit", "edit", "edit"}},
    };
    for (const auto& c : cases) {
        auto* p = new TPanel(Form);
        p->SetParent(Form);
        Set->CreateEdits(p, c.format, nullptr);
        std::vector<std::string> got;
        for (int i = 0; i < p->ControlCount(); ++i) {
            auto* label = dynamic_cast<TLabel*>(p->Controls(i));
            got.push_back(label ? "label " + label->Caption() : "edit");
        }
        EXPECT_EQ(got, c.kinds) << c.format;
    }

    // a bad field throws; what was made before it stays
    auto* bad = new TPanel(Form);
    bad->SetParent(Form);
    TList made;
    // The first field and the "-" label exist before %q is refused, hence one listed edit and at
    // least two controls.
    EXPECT_THROW(Set->CreateEdits(bad, "%u-%q", &made), Exception);
    EXPECT_EQ(made.Count(), 1);
    EXPECT_GE(bad->ControlCount(), 2);
}

TEST_F(EditConstraintTest, ASecondAddKeepsTheFirstRule) {
    Set->Add("%u{l5}", Edit);
    // Width and length limit are applied again, but the record keeps kind u, so a letter is still
    // refused.
    Set->Add("%s{w50l2}", Edit);
    EXPECT_EQ(Edit->Width(), 50);
    EXPECT_EQ(Edit->MaxLength(), 2);
    EXPECT_EQ(Record(Edit)->Kind, 'u');
    EXPECT_EQ(Type(Edit, "a"), 1);
}

TEST_F(EditConstraintTest, EditsOutliveTheirSet) {
    Set->Add("%u", Edit);
    // The set must detach its handlers here, or later typing would reach a destroyed object. The
    // fixture's own reset then finds an empty pointer and does nothing.
    Set.reset();
    const int before = Application->BeepCount();
    Edit->SetFocus();
    Edit->UserType("a");
    Other->SetFocus();
    EXPECT_EQ(Edit->Text(), "a");
    EXPECT_EQ(Application->BeepCount(), before);
}

TEST(NumList, ParsesCountsAndRanges) {
    // A trailing delimiter adds a 0, as in "1.2.", and 1.5 reads as 1 when the delimiter is a
    // comma. 4294967296 is held at 4294967295 and sets Overflow, which makes AllInRange fail even
    // for the full range.
    const struct {
        const char* text;
        char delimiter;
        std::vector<unsigned> numbers;
        bool overflow;
    } cases[] = {
        {"", '.', {}, false},
        {"10.20.30", '.', {10, 20, 30}, false},
        {"1.2.", '.', {1, 2, 0}, false},
        {"1.5,2", ',', {1, 2}, false},
        {"4294967295", ',', {4294967295u}, false},
        {"4294967296,1", ',', {4294967295u, 1}, true},
    };
    for (const auto& c : cases) {
        KsNumList<unsigned int> list;
        EXPECT_EQ(list.Delimiter, '.');
        list.Delimiter = c.delimiter;
        EXPECT_EQ(list.GetCount(c.text), static_cast<int>(c.numbers.size())) << c.text;
        list.Parse(c.text);
        EXPECT_EQ(list.Count, static_cast<int>(c.numbers.size())) << c.text;
        EXPECT_EQ(list.Items, c.numbers) << c.text;
        EXPECT_EQ(list.Overflow, c.overflow) << c.text;
        EXPECT_EQ(list.AllInRange(0, 4294967295u), !c.overflow) << c.text;
    }
    KsNumList<unsigned int> list;
    list.Parse("3.7");
    EXPECT_TRUE(list.AllInRange(3, 7));
    EXPECT_FALSE(list.AllInRange(4, 7));
    EXPECT_FALSE(list.AllInRange(3, 6));
    // A new Parse discards the old numbers; an empty list is in range even for limits that no
    // number could meet.
    list.Parse("");
    EXPECT_TRUE(list.AllInRange(5, 1));
}

// The result is 32 bits wide: 2 to the 32nd wraps to 0, while 10 to the 9th still fits.
TEST(NumList, IntPow) {
    EXPECT_EQ(IntPow(2, 7), 128u);
    EXPECT_EQ(IntPow(10, 0), 1u);
    EXPECT_EQ(IntPow(2, 32), 0u);  // wraps
    EXPECT_EQ(IntPow(10, 9), 1000000000u);
}

}  // namespace
