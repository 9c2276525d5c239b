#include "GuiTest.h"

using vantrel::test::GuiTest;

namespace {

class FocusTest : public GuiTest {
protected:
    std::vector<std::string> Log;
    template <class T>
    T* Watched(const std::string& name, TWinControl* parent = nullptr) {
        auto* c = Add<T>(parent, name);
        c->OnEnter = [this, name](TObject*) { Log.push_back("enter " + name); };
        c->OnExit = [this, name](TObject*) { Log.push_back("exit " + name); };
        return c;
    }
};

TEST_F(FocusTest, MovingTheFocusLeavesAndEntersControlsAndTheirContainers) {
    auto* left = Watched<TPanel>("left");
    auto* right = Watched<TPanel>("right");
    auto* a = Watched<TEdit>("a", left);
    auto* b = Watched<TEdit>("b", left);
    auto* c = Watched<TEdit>("c", right);
    a->SetFocus();
    b->SetFocus();
    c->SetFocus();
    EXPECT_TRUE(c->Focused());
    EXPECT_FALSE(a->Focused());
    EXPECT_EQ(Log, (std::vector<std::string>{"enter left", "enter a", "exit a", "enter b", "exit b", "exit left",
                                             "enter right", "enter c"}));
}

TEST_F(FocusTest, SetFocusInsideOnExitTakesEffectAfterTheHandler) {
    auto* a = Add<TEdit>();
    auto* b = Add<TEdit>();
    auto* c = Add<TEdit>();
    bool focusedDuringExit = false;
    int exits = 0;
    a->OnExit = [&](TObject*) {
        ++exits;
        a->SetFocus();
        focusedDuringExit = b->Focused();
    };
    b->OnEnter = [&](TObject*) { ADD_FAILURE() << "b must not be entered"; };
    a->SetFocus();
    b->SetFocus();
    EXPECT_TRUE(a->Focused());
    EXPECT_FALSE(focusedDuringExit);
    EXPECT_EQ(exits, 1);

    // a third control asked for in OnExit gets the focus instead
    bool entered = false;
    c->OnEnter = [&](TObject*) { entered = true; };
    a->OnExit = [&](TObject*) { c->SetFocus(); };
    a->SetText("x");  // a changed value is checked again
    b->SetFocus();
    EXPECT_TRUE(c->Focused());
    EXPECT_TRUE(entered);
}

TEST_F(FocusTest, AMessageBoxOrAnotherWindowTakesTheFocusWithoutOnExit) {
    auto* a = Watched<TEdit>("a");
    auto* b = Watched<TEdit>("b");
    a->SetFocus();
    Log.clear();
    ShowMessage("value refused");
    auto* other = new TForm(nullptr);
    auto* elsewhere = new TEdit(other);
    elsewhere->SetParent(other);
    elsewhere->SetFocus();
    EXPECT_TRUE(a->Focused());  // still the control of its own form
    EXPECT_TRUE(Log.empty());
    b->SetFocus();
    EXPECT_EQ(Log, (std::vector<std::string>{"exit a", "enter b"}));
    other->Free();
}

TEST_F(FocusTest, ARefusedExitCancelsAPersonsClick) {
    auto* edit = Add<TEdit>();
    auto* button = Add<TButton>();
    int clicks = 0;
    button->OnClick = [&](TObject*) { ++clicks; };
    edit->OnExit = [&](TObject*) {
        if (edit->Text().empty()) {
            ShowMessage("Please input SSID");
            edit->SetFocus();
        }
    };
    edit->SetFocus();
    button->UserClick();
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(edit->Focused());
    edit->SetText("x");
    button->UserClick();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(button->Focused());
    EXPECT_EQ(ScriptedDialogs().Messages().size(), 1u);
}

// A check that refuses a value (its message, the focus asked back) holds the focus once: left
// again unchanged, by any key or click, the field takes back the text it was entered with, the
// check sees that text and the focus moves on. A changed value is checked again.
TEST_F(FocusTest, ARefusingCheckHoldsTheFocusOnlyOnce) {
    auto* pages = Add<TPageControl>();
    TTabSheet* sheet[2];
    TEdit* first[2];
    for (int i = 0; i < 2; ++i) {
        sheet[i] = new TTabSheet(Form);
        sheet[i]->SetPageControl(pages);
        first[i] = Add<TEdit>(sheet[i]);
    }
    auto* limit = Add<TEdit>(sheet[0]);
    auto* next = Add<TEdit>(sheet[0]);
    auto* button = Add<TButton>();
    int clicks = 0;
    button->OnClick = [&](TObject*) { ++clicks; };
    std::vector<std::string> checked;
    limit->OnExit = [&](TObject*) {
        checked.push_back(limit->Text());
        const int value = StrToIntDef(limit->Text(), -1);
        if (value >= 0 && value <= 64) return;
        ShowMessage("The range is from 0 to 64.");
        limit->SetFocus();
    };
    Form->Show();

    struct Case {
        const char* What;
        std::function<void()> Leave;
        TWinControl* Then;
    };
    const Case cases[] = {
        {"Tab", [&] { Form->UserPressKey(VK_TAB); }, next},
        {"Shift+Tab", [&] { Form->UserPressKey(VK_TAB, ssShift); }, first[0]},
        {"Ctrl+Tab", [&] { Form->UserPressKey(VK_TAB, ssCtrl); }, first[1]},
        {"a click on a button", [&] { button->UserClick(); }, button},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        pages->SetActivePage(sheet[0]);
        limit->SetText("20");
        limit->SetFocus();
        limit->UserType("99");
        checked.clear();
        ScriptedDialogs().Reset();
        clicks = 0;
        c.Leave();
        EXPECT_TRUE(limit->Focused());
        EXPECT_EQ(pages->ActivePage(), sheet[0]);
        EXPECT_EQ(clicks, 0);
        c.Leave();
        EXPECT_TRUE(c.Then->Focused());
        EXPECT_EQ(limit->Text(), "20");
        EXPECT_EQ(checked, (std::vector<std::string>{"99", "20"}));
        EXPECT_EQ(ScriptedDialogs().Messages().size(), 1u);
        EXPECT_EQ(clicks, c.Then == button ? 1 : 0);
    }

    // A changed value is checked again; a field entered with a refused value lets go without a
    // second word.
    limit->SetText("");
    limit->SetFocus();
    checked.clear();
    ScriptedDialogs().Reset();
    Form->UserPressKey(VK_TAB);
    limit->UserType("65");
    Form->UserPressKey(VK_TAB);
    EXPECT_TRUE(limit->Focused());
    Form->UserPressKey(VK_TAB);
    EXPECT_TRUE(next->Focused());
    EXPECT_EQ(limit->Text(), "");
    EXPECT_EQ(checked, (std::vector<std::string>{"", "65"}));
    EXPECT_EQ(ScriptedDialogs().Messages().size(), 2u);
    Form->Hide();
}

// A check that refuses a value and puts its own in its place (its last valid value): that value,
// left again as it stands or typed again, is the check's to take, and a value it takes stays in
// the field whatever the field held when it was entered. Only a value it refuses gives way to the
// text the field was entered with.
TEST_F(FocusTest, AValueTheCheckPutBackStaysWhenTheCheckTakesIt) {
    auto* id = Add<TEdit>();
    auto* next = Add<TEdit>();
    std::string lastValid;  // the check's own: what it puts back
    std::string kept;       // what a value the check took leaves for the writer
    std::vector<std::string> checked;
    id->OnExit = [&](TObject*) {
        checked.push_back(id->Text());
        if (id->Text().empty()) return;  // nothing entered, nothing checked
        const int value = StrToIntDef(id->Text(), 0);
        if (value >= 1 && value <= 4095) {
            lastValid = kept = id->Text();
            return;
        }
        ShowMessage("Please enter a number between 1 and 4095!");
        id->SetText(lastValid);
        id->SetFocus();
    };
    Form->Show();

    struct Case {
        const char* What;
        const char* Entered;    // the field's text when it is entered
        const char* LastValid;  // the check's last valid value
        const char* Typed;      // refused
        const char* Retyped;    // then typed in place of what the check put back (nullptr: nothing)
        const char* Shows;      // when the focus has moved on
        std::vector<std::string> Checked;
    };
    const Case cases[] = {
        {"the value put back typed again", "", "1", "0", "1", "1", {"0", "1"}},
        {"the value put back left as it stands", "", "1", "0", nullptr, "1", {"0", "1"}},
        {"entered with another valid value", "7", "1", "5000", nullptr, "1", {"5000", "1"}},
        {"no value to put back: the text entered with", "7", "", "0", nullptr, "7", {"0", "7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        next->SetFocus();
        id->SetText(c.Entered);
        lastValid = c.LastValid;
        kept = "-";
        id->SetFocus();
        id->SetText(c.Typed);
        checked.clear();
        ScriptedDialogs().Reset();
        Form->UserPressKey(VK_TAB);
        ASSERT_TRUE(id->Focused());
        EXPECT_EQ(id->Text(), c.LastValid);
        if (c.Retyped) {
            id->SetText("");
            id->UserType(c.Retyped);
        }
        Form->UserPressKey(VK_TAB);
        EXPECT_TRUE(next->Focused());
        EXPECT_EQ(id->Text(), c.Shows);
        EXPECT_EQ(checked, c.Checked);
        EXPECT_EQ(kept, c.Shows);  // the field shows what the check took last
        EXPECT_EQ(ScriptedDialogs().Messages().size(), 1u);
    }

    // A value the check puts back and refuses again gives way to the text the field was entered
    // with; the focus moves on all the same.
    id->OnExit = [&](TObject*) {
        checked.push_back(id->Text());
        const int value = StrToIntDef(id->Text(), 0);
        if (value >= 1 && value <= 65535) return;
        ShowMessage("Error: Available value is 1~65535");
        id->SetText("0");
        id->SetFocus();
    };
    next->SetFocus();
    id->SetText("1812");
    id->SetFocus();
    id->SetText("65536");
    checked.clear();
    Form->UserPressKey(VK_TAB);
    ASSERT_TRUE(id->Focused());
    Form->UserPressKey(VK_TAB);
    EXPECT_TRUE(next->Focused());
    EXPECT_EQ(id->Text(), "1812");
    Form->Hide();
}

TEST_F(FocusTest, LeavingATabSheetFiresItsOnExit) {
    auto* pages = Add<TPageControl>();
    auto* sheet = new TTabSheet(Form);
    sheet->SetPageControl(pages);
    sheet->OnExit = [this](TObject*) { Log.push_back("exit sheet"); };
    auto* password = Add<TEdit>(sheet);
    auto* next = Add<TButton>();
    password->SetFocus();
    next->UserClick();
    EXPECT_EQ(Log, (std::vector<std::string>{"exit sheet"}));
}

TEST_F(FocusTest, PostedNextControlMessageMovesAlongTheTabOrder) {
    auto* a = Add<TEdit>();
    auto* b = Add<TEdit>();
    auto* hidden = Add<TEdit>();
    auto* label = Add<TLabel>();
    auto* c = Add<TEdit>();
    auto* d = Add<TEdit>();
    (void)label;
    hidden->SetVisible(false);
    d->SetTabStop(false);
    c->SetTabOrder(0);  // c, a, b, hidden, d
    a->SetFocus();
    Form->PostMessage(WM_NEXTDLGCTL, 0, 0);
    EXPECT_TRUE(a->Focused());  // delivered by the message loop, not at once
    Application->ProcessMessages();
    EXPECT_TRUE(b->Focused());
    Form->PostMessage(WM_NEXTDLGCTL, 0, 0);
    Application->ProcessMessages();
    EXPECT_TRUE(c->Focused());  // wraps, skipping the hidden edit and the non-stop
    Form->PostMessage(WM_NEXTDLGCTL, 1, 0);
    Application->ProcessMessages();
    EXPECT_TRUE(b->Focused());
}

TEST_F(FocusTest, MessagesForAFreedFormAreDropped) {
    auto* form = new TForm(nullptr);
    int delivered = 0;
    struct Probe : TForm {
        int* Count;
        Probe(int* count) : TForm(nullptr), Count(count) {}
        void Dispatch(TMessage& m) override {
            if (m.Msg == WM_APP + 100) ++*Count;
            TForm::Dispatch(m);
        }
    };
    auto* probe = new Probe(&delivered);
    probe->PostMessage(WM_APP + 100);
    form->PostMessage(WM_APP + 100);
    form->Free();
    Application->ProcessMessages();
    EXPECT_EQ(delivered, 1);
    probe->Free();
}

TEST_F(FocusTest, EnterAndEscapeClickTheDefaultAndCancelButtons) {
    auto* edit = Add<TEdit>();
    auto* ok = Add<TButton>();
    auto* cancel = Add<TButton>();
    ok->SetDefault(true);
    cancel->SetCancel(true);
    std::string clicked;
    ok->OnClick = [&](TObject*) { clicked += "ok "; };
    cancel->OnClick = [&](TObject*) { clicked += "cancel "; };
    edit->SetFocus();
    Form->UserPressKey(VK_RETURN);
    Form->UserPressKey(VK_ESCAPE);
    Form->UserPressKey(VK_TAB);
    EXPECT_EQ(clicked, "ok cancel ");
    EXPECT_TRUE(ok->Focused());
}

TEST_F(FocusTest, PageKeysTurnThePagesOfThePageControlHoldingTheFocus) {
    // An outer page control (its second tab hidden) with a field on each page and a page control
    // of its own on the first; a button outside both.
    auto* outer = Watched<TPageControl>("outer");
    TTabSheet* page[3];
    TEdit* field[3];
    for (int i = 0; i < 3; ++i) {
        page[i] = new TTabSheet(Form);
        page[i]->SetPageControl(outer);
        field[i] = Watched<TEdit>("field" + std::to_string(i), page[i]);
    }
    page[1]->SetTabVisible(false);
    auto* inner = Add<TPageControl>(page[0]);
    TEdit* innerField = nullptr;
    for (int i = 0; i < 2; ++i) {
        auto* sheet = new TTabSheet(Form);
        sheet->SetPageControl(inner);
        if (i == 0) innerField = Add<TEdit>(sheet);
    }
    auto* button = Watched<TButton>("button");
    bool allow = true;
    outer->OnChanging = [&](TObject*, bool& a) { a = allow; };
    outer->OnChange = [this](TObject*) { Log.push_back("change"); };
    Form->Show();

    struct Case {
        const char* What;
        uint16_t Key;
        TShiftState Shift;
        TTabSheet* Shown;
        TEdit* Focus;
    };
    const Case cases[] = {
        {"Ctrl+Tab skips the hidden tab", VK_TAB, ssCtrl, page[2], field[2]},
        {"Ctrl+Tab wraps", VK_TAB, ssCtrl, page[0], field[0]},
        {"Ctrl+Shift+Tab goes back", VK_TAB, TShiftState(ssCtrl | ssShift), page[2], field[2]},
        {"Ctrl+Page Up goes back", VK_PRIOR, ssCtrl, page[0], field[0]},
        {"Ctrl+Page Down goes on", VK_NEXT, ssCtrl, page[2], field[2]},
    };
    field[0]->SetFocus();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Log.clear();
        EXPECT_TRUE(Form->ActiveControl()->UserKeyDown(c.Key, c.Shift));  // taken
        EXPECT_EQ(outer->ActivePage(), c.Shown);
        EXPECT_TRUE(c.Focus->Focused());  // the new page's first field
    }
    EXPECT_EQ(Log, (std::vector<std::string>{"exit field0", "change", "enter field2"}));

    // The focus on the inner page control's page: the outer one turns.
    outer->SetActivePage(page[0]);
    innerField->SetFocus();
    Form->UserPressKey(VK_TAB, ssCtrl);
    EXPECT_EQ(outer->ActivePage(), page[2]);
    EXPECT_EQ(inner->ActivePage(), inner->Pages(0));
    EXPECT_TRUE(field[2]->Focused());

    // A refused change, or a field that keeps the focus, leaves the page as it is.
    allow = false;
    Form->UserPressKey(VK_TAB, ssCtrl);
    EXPECT_EQ(outer->ActivePage(), page[2]);
    allow = true;
    field[2]->SetFocus();
    field[2]->OnExit = [&](TObject*) { field[2]->SetFocus(); };
    Form->UserPressKey(VK_TAB, ssCtrl);
    EXPECT_EQ(outer->ActivePage(), page[2]);
    EXPECT_TRUE(field[2]->Focused());
    field[2]->OnExit = nullptr;

    // Outside the page controls the first one with a tab turns and the focus stays; Tab alone
    // still moves the focus.
    button->SetFocus();
    Form->UserPressKey(VK_TAB, ssCtrl);
    EXPECT_EQ(outer->ActivePage(), page[0]);
    EXPECT_TRUE(button->Focused());
    Form->UserPressKey(VK_TAB);
    EXPECT_FALSE(button->Focused());
    EXPECT_EQ(outer->ActivePage(), page[0]);
    Form->Hide();
}

TEST_F(FocusTest, KeyDownReachesTheFocusedControl) {
    auto* button = Add<TButton>();
    bool shown = false;
    button->OnKeyDown = [&](TObject*, uint16_t& key, TShiftState shift) {
        shown = key == VK_F3 && shift.Contains(ssShift) && shift.Contains(ssAlt);
    };
    button->UserKeyDown(VK_F3, ssShift | ssAlt | ssCtrl);
    EXPECT_TRUE(shown);
    button->UserKeyDown(VK_F3, ssShift);
    EXPECT_FALSE(shown);
}

TEST_F(FocusTest, FocusFromTheKeyboardSelectsTheWholeTextAndAClickPlacesTheCaret) {
    Form->Show();
    auto* a = Add<TEdit>(nullptr, "a");
    auto* b = Add<TEdit>(nullptr, "b");
    auto* key = Add<TMaskEdit>(nullptr, "key");
    auto* memo = Add<TMemo>(nullptr, "memo");
    a->SetText("192");
    b->SetText("168");
    key->SetEditMask(">aa aa;1;0");
    key->SetText("A1B2");
    memo->SetText("line");
    const auto selected = [](const TCustomEdit* e) {
        return e->SelStart() == 0 && e->SelLength() == static_cast<int>(e->Text().size());
    };

    a->UserClick();  // a click: the caret stays at the end
    EXPECT_TRUE(a->Focused());
    EXPECT_EQ(a->SelLength(), 0);
    a->UserKeyDown(VK_TAB);
    EXPECT_TRUE(b->Focused());
    EXPECT_TRUE(selected(b));
    b->UserType("10");
    EXPECT_EQ(b->Text(), "10");
    b->UserKeyDown(VK_TAB, TShiftState(ssShift));
    EXPECT_TRUE(a->Focused());
    EXPECT_TRUE(selected(a));

    // The next-control move of an edit constraint or address panel.
    Form->PostMessage(WM_NEXTDLGCTL, 0, 0);
    Application->ProcessMessages();
    EXPECT_TRUE(b->Focused());
    EXPECT_TRUE(selected(b));
    b->UserKeyDown(VK_TAB);
    EXPECT_TRUE(key->Focused());
    key->UserType("c3");
    EXPECT_EQ(key->EditText(), "C3 B2");  // typing starts over the first place

    key->UserKeyDown(VK_TAB);
    EXPECT_TRUE(memo->Focused());
    EXPECT_EQ(memo->SelLength(), 0);  // a memo keeps its caret
}

}  // namespace
