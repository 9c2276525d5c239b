/*
 * Runs the choice controls and page controls along two paths, setters called by code and User
 * methods standing for a person, and compares the state and events each path leaves. Handlers made
 * by Log append a word to the fixture's Events, so comparing that vector checks both how often and
 * in what order they fired. Events accumulate within a test unless it clears them, so later counts
 * include earlier steps. Controls and sheets are created with the fixture's form as owner, and the
 * fixture's destructor frees that form, so no test deletes them.
 */
#include <functional>

#include "GuiTest.h"

using vantrel::test::GuiTest;

namespace {

class ChoiceTest : public GuiTest {
protected:
    std::vector<std::string> Events;
    // Each handler carries its own word and ignores the sender, so controls sharing a word cannot
    // be told apart in Events. It captures the fixture by pointer and writes straight into its
    // list.
    TNotifyEvent Log(const std::string& what) {
        return [this, what](TObject*) { Events.push_back(what); };
    }
};

TEST_F(ChoiceTest, CheckBoxFiresOnClickWhenTheStateChanges) {
    auto* box = Add<TCheckBox>();
    box->OnClick = Log("click");
    box->SetChecked(true);
    box->SetChecked(true);
    box->SetChecked(false);
    // The first true and the false make the two events. The repeated true leaves the state as it
    // was and adds none.
    EXPECT_EQ(Events.size(), 2u);
    box->UserClick();  // a person's click toggles and fires once
    EXPECT_TRUE(box->Checked());
    EXPECT_EQ(Events.size(), 3u);
    // The box is checked here, so with the third state allowed the next click goes to grayed
    // instead of unchecked. Grayed does not count as checked.
    box->SetAllowGrayed(true);
    box->UserClick();
    EXPECT_EQ(box->State(), cbGrayed);
    EXPECT_FALSE(box->Checked());
}

TEST_F(ChoiceTest, RadioButtonsOfOneParentExcludeEachOtherButCodeMayClearAll) {
    auto* group = Add<TGroupBox>();
    auto* a = Add<TRadioButton>(group);
    auto* b = Add<TRadioButton>(group);
    // Its parent is the form, while a and b sit on the group box, so it belongs to a different set
    // of exclusive buttons.
    auto* elsewhere = Add<TRadioButton>();
    a->OnClick = Log("a");
    b->OnClick = Log("b");
    elsewhere->SetChecked(true);
    a->SetChecked(true);
    b->UserClick();
    EXPECT_FALSE(a->Checked());
    EXPECT_TRUE(b->Checked());
    EXPECT_TRUE(elsewhere->Checked());  // another parent
    b->SetChecked(false);               // unchecking fires nothing
    EXPECT_FALSE(a->Checked() || b->Checked());
    // The "a" comes from setting it in code and the "b" from the click. When b's click took the
    // check away from a, no second "a" was logged.
    EXPECT_EQ(Events, (std::vector<std::string>{"a", "b"}));
}

TEST_F(ChoiceTest, RadioGroupItemIndexFiresOnClick) {
    auto* group = Add<TRadioGroup>();
    group->Items()->Add("one");
    group->Items()->Add("two");
    group->OnClick = Log("click");
    group->SetItemIndex(1);
    group->SetItemIndex(1);
    EXPECT_EQ(Events.size(), 1u);
    // With two items, 5 is out of range and means no selection; it does not throw. This call and
    // the click on item 0 together add just one event.
    group->SetItemIndex(5);
    EXPECT_EQ(group->ItemIndex(), -1);
    group->UserClickItem(0);
    EXPECT_EQ(group->ItemIndex(), 0);
    EXPECT_EQ(Events.size(), 2u);
}

TEST_F(ChoiceTest, ComboBoxCodeChangesAreSilentAndAPersonsChoiceIsNot) {
    auto* combo = Add<TComboBox>();
    // In this style the text is that of the selected item, so setting a text amounts to looking
    // for an item. The editable combo in the next test keeps unmatched text instead.
    combo->SetStyle(csDropDownList);
    combo->OnChange = Log("change");
    combo->OnClick = Log("click");
    combo->Items()->Add("HEX");
    combo->Items()->Add("ASCII");
    EXPECT_EQ(combo->Text(), "");  // no selection

    combo->SetItemIndex(1);
    EXPECT_EQ(combo->Text(), "ASCII");
    // Index 2 is one past the last of two items, so the selection and the text shown with it are
    // both dropped.
    combo->SetItemIndex(2);
    EXPECT_EQ(combo->ItemIndex(), -1);
    EXPECT_EQ(combo->Text(), "");
    combo->SetText("hex");  // finds the item, ignoring case
    EXPECT_EQ(combo->ItemIndex(), 0);
    combo->SetText("none");
    EXPECT_EQ(combo->ItemIndex(), -1);
    combo->Items()->Clear();
    // Covers everything since the handlers were set: adding items, valid and invalid indexes,
    // matched and unmatched texts, and clearing the list.
    EXPECT_TRUE(Events.empty());

    combo->Items()->Add("64");
    combo->Items()->Add("128");
    combo->UserSelectItem(1);
    combo->UserSelectItem(1);  // choosing the same item again still fires
    // Each choice logs "click" before "change", so a click handler runs ahead of the change
    // handler.
    EXPECT_EQ(Events, (std::vector<std::string>{"click", "change", "click", "change"}));
    EXPECT_EQ(combo->Text(), "128");
}

TEST_F(ChoiceTest, EditableComboKeepsItsTextAndFollowsTheItems) {
    auto* combo = Add<TComboBox>();
    combo->OnChange = Log("change");
    combo->Items()->Add("a");
    combo->SetText("free");
    EXPECT_EQ(combo->ItemIndex(), -1);
    EXPECT_EQ(combo->Text(), "free");
    combo->SetItemIndex(0);
    EXPECT_EQ(combo->Text(), "a");
    // Typing continues after the text put there by the selection, giving "a" + "b" = "ab". This is
    // the one event counted below; the earlier SetText and SetItemIndex were silent.
    combo->UserType("b");
    EXPECT_EQ(combo->Text(), "ab");
    EXPECT_EQ(Events.size(), 1u);
}

TEST_F(ChoiceTest, ListBoxSelectionInCodeIsSilent) {
    auto* list = Add<TListBox>();
    list->OnClick = Log("click");
    for (const char* s : {"a", "b", "c"}) list->Items()->Add(s);
    list->SetItemIndex(2);
    // 7 is beyond the three items, so it clears the selection that index 2 had just made.
    list->SetItemIndex(7);
    EXPECT_EQ(list->ItemIndex(), -1);
    list->SetItemIndex(1);
    // Removing "c" behind the selected "b" leaves index 1 valid, so the selection stays.
    list->Items()->Delete(2);
    EXPECT_EQ(list->ItemIndex(), 1);
    list->Items()->Clear();
    EXPECT_EQ(list->ItemIndex(), -1);
    EXPECT_TRUE(Events.empty());

    list->Items()->Add("x");
    list->UserClickItem(0);
    EXPECT_EQ(list->ItemIndex(), 0);
    EXPECT_EQ(Events.size(), 1u);
    // Asking about a row that does not exist throws, whereas SetItemIndex takes such an index as
    // no selection.
    EXPECT_THROW(list->Selected(3), EListError);
}

TEST_F(ChoiceTest, CheckListBoxIsNoListBox) {
    auto* list = Add<TCheckListBox>();
    list->OnClickCheck = Log("check");
    list->Items()->Add("a");
    list->SetChecked(0, true);
    EXPECT_TRUE(Events.empty());
    // Code has already checked the item, so the person's toggle unchecks it and fires once.
    list->UserToggleCheck(0);
    EXPECT_FALSE(list->Checked(0));
    EXPECT_EQ(Events.size(), 1u);
    // Starting from the common base makes the cast below depend on the object's real type at run
    // time.
    TControl* asControl = list;
    EXPECT_EQ(dynamic_cast<TListBox*>(asControl), nullptr);
}

TEST_F(ChoiceTest, PageControlChangesOnlyReportAPersonsTabChange) {
    auto* pages = Add<TPageControl>();
    std::vector<TTabSheet*> sheet;
    for (int i = 0; i < 3; ++i) {
        sheet.push_back(new TTabSheet(Form));
        sheet.back()->SetPageControl(pages);
    }
    // The first sheet attached became the active page without being asked for, and the later ones
    // did not displace it.
    EXPECT_EQ(pages->ActivePage(), sheet[0]);
    pages->OnChange = Log("change");
    bool allow = true;
    // The flag passed by reference carries the answer back to the control; setting it to false
    // refuses the change. The handler reads allow at each call, so the test can switch the answer
    // later.
    pages->OnChanging = [&](TObject*, bool& a) {
        Events.push_back("changing");
        a = allow;
    };
    pages->SetActivePage(sheet[2]);
    EXPECT_TRUE(Events.empty());

    sheet[2]->SetTabVisible(false);  // the page goes with its tab, without events
    EXPECT_EQ(pages->ActivePage(), sheet[1]);
    // Getting its tab back does not make the page active again; code has to select it, as it does
    // below.
    sheet[2]->SetTabVisible(true);
    EXPECT_EQ(pages->ActivePage(), sheet[1]);
    pages->SetActivePage(sheet[2]);

    pages->UserSelectPage(sheet[1]);
    EXPECT_EQ(pages->ActivePage(), sheet[1]);
    allow = false;
    pages->UserSelectPage(sheet[0]);
    EXPECT_EQ(pages->ActivePage(), sheet[1]);
    // The accepted change logs "changing" and "change". The refused one stops after "changing" and
    // leaves the page where it was.
    EXPECT_EQ(Events, (std::vector<std::string>{"changing", "change", "changing"}));

    // Tab indexes count just the shown tabs: with sheet 0 hidden, sheet 1 moves from 1 to 0 and
    // the hidden one reports -1.
    sheet[0]->SetTabVisible(false);
    EXPECT_EQ(sheet[0]->TabIndex(), -1);
    EXPECT_EQ(sheet[1]->TabIndex(), 0);
    // Going forward from the last page wraps to the start, where sheet 0 is passed over because it
    // has no tab.
    EXPECT_EQ(pages->FindNextPage(sheet[2], true, true), sheet[1]);
}

TEST_F(ChoiceTest, HidingTheActivePagesTabShowsTheNextShownPageElseThePrevious) {
    struct Case {
        const char* What;
        std::vector<int> Hidden;  // tabs hidden before
        // Positions among five pages: the one made active, the one whose tab is then hidden, and
        // the one expected to be active afterwards.
        int Active, Hide, Shown;
    };
    // The search goes forward first, then backward. With 1, 3 and 4 already hidden and 2 losing
    // its tab, 3 and 4 are passed over, then 1, which leaves 0.
    const Case cases[] = {
        {"the next page", {}, 2, 2, 3},
        {"the next page with a tab", {3}, 2, 2, 4},
        {"the previous page when none follows", {3, 4}, 2, 2, 1},
        {"the nearest previous one", {1, 3, 4}, 2, 2, 0},
        {"the page stays when no tab is left", {0, 1, 3, 4}, 2, 2, 2},
        {"another page's tab leaves the active page alone", {}, 1, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        auto* pages = Add<TPageControl>();
        std::vector<TTabSheet*> sheet;
        for (int i = 0; i < 5; ++i) {
            sheet.push_back(new TTabSheet(Form));
            sheet.back()->SetPageControl(pages);
        }
        // These tabs are hidden before the active page is chosen, so any move they cause is
        // overridden by the line below.
        for (int i : c.Hidden) sheet[static_cast<size_t>(i)]->SetTabVisible(false);
        pages->SetActivePage(sheet[static_cast<size_t>(c.Active)]);
        int events = 0;
        // Counting starts after the set-up, so the total covers the single hide under test.
        pages->OnChange = [&](TObject*) { ++events; };
        pages->OnChanging = [&](TObject*, bool&) { ++events; };
        sheet[static_cast<size_t>(c.Hide)]->SetTabVisible(false);
        EXPECT_EQ(pages->ActivePage(), sheet[static_cast<size_t>(c.Shown)]);
        EXPECT_EQ(events, 0);
    }
}

TEST_F(ChoiceTest, AFormOpensOnAPageWithAShownTab) {
    auto* pages = Add<TPageControl>();
    auto* tabless = Add<TPageControl>();  // pages that change only from code, as a wizard's
    TTabSheet* sheet[3];
    TTabSheet* step[2];
    // A reference to the pointer is needed for the new sheet to land in the array and not in a
    // loop copy.
    for (auto*& s : sheet) {
        s = new TTabSheet(Form);
        s->SetPageControl(pages);
    }
    for (auto*& s : step) {
        s = new TTabSheet(Form);
        s->SetPageControl(tabless);
        s->SetTabVisible(false);
    }
    sheet[0]->SetTabVisible(false);
    pages->SetActivePage(sheet[0]);  // code may show a page whose tab is hidden
    tabless->SetActivePage(step[1]);
    EXPECT_EQ(pages->ActivePage(), sheet[0]);
    pages->OnChange = Log("change");
    // Showing the form moves pages from sheet 0, which has no tab, to sheet 1, the first that has
    // one. The other control has no tab at all, so it keeps the page code chose.
    Form->Show();
    EXPECT_EQ(pages->ActivePage(), sheet[1]);
    EXPECT_EQ(tabless->ActivePage(), step[1]);
    EXPECT_TRUE(Events.empty());
    Form->Hide();
}

TEST_F(ChoiceTest, SelectNextPageTurnsAsAPersonDoes) {
    auto* pages = Add<TPageControl>();
    TTabSheet* sheet[4];
    for (auto*& s : sheet) {
        s = new TTabSheet(Form);
        s->SetPageControl(pages);
    }
    sheet[1]->SetTabVisible(false);
    bool allow = true;
    pages->OnChanging = [&](TObject*, bool& a) {
        Events.push_back("changing");
        a = allow;
    };
    pages->OnChange = Log("change");
    struct Case {
        // CheckTabVisible makes the turn skip pages without a tab; Allow is the answer the
        // OnChanging handler gives.
        bool Forward, CheckTabVisible, Allow;
        TTabSheet* Shown;
    };
    // Rows run in order, each starting on the page the last one left. From sheet 0, forward gives
    // 2 (1 has no tab), 3, then wraps to 0; backward wraps to 3, is refused once, then gives 2.
    // Without the tab check, backward reaches the hidden 1 and forward returns to 2.
    const Case cases[] = {{true, true, true, sheet[2]},   {true, true, true, sheet[3]},   {true, true, true, sheet[0]},
                          {false, true, true, sheet[3]},  {false, true, false, sheet[3]}, {false, true, true, sheet[2]},
                          {false, false, true, sheet[1]}, {true, false, true, sheet[2]}};
    for (const Case& c : cases) {
        Events.clear();
        allow = c.Allow;
        pages->SelectNextPage(c.Forward, c.CheckTabVisible);
        EXPECT_EQ(pages->ActivePage(), c.Shown);
        const std::vector<std::string> fired =
            c.Allow ? std::vector<std::string>{"changing", "change"} : std::vector<std::string>{"changing"};
        EXPECT_EQ(Events, fired);
    }
    // A single page with a tab: nothing to turn to, nothing fires.
    for (TTabSheet* s : {sheet[0], sheet[1], sheet[3]}) s->SetTabVisible(false);
    Events.clear();
    // The second argument is left at its default, which has to check tabs: otherwise this would
    // turn to sheet 3, whose tab is hidden.
    pages->SelectNextPage(true);
    EXPECT_EQ(pages->ActivePage(), sheet[2]);
    EXPECT_TRUE(Events.empty());
}

TEST_F(ChoiceTest, PagesSitBelowTheTabsAndFollowTheControlsSize) {
    auto* pages = Add<TPageControl>();
    pages->SetBounds(0, 0, 300, 128);
    auto* sheet = new TTabSheet(Form);
    sheet->SetPageControl(pages);
    // The form owns the list but the sheet is its parent, so its bounds are measured inside the
    // page.
    auto* list = Add<TListBox>(sheet);
    list->SetAlign(alClient);
    const TRect area = pages->DisplayRect();
    // Inside the control's frame, with the tabs' row above it.
    EXPECT_GT(area.Left, 0);
    EXPECT_GT(area.Top, area.Left);  // more than the frame: the tabs
    EXPECT_LT(area.Right, pages->Width());
    EXPECT_LT(area.Bottom, pages->Height());
    EXPECT_EQ(area.Left, pages->Width() - area.Right);  // the frame is even
    EXPECT_EQ((TRect{sheet->Left(), sheet->Top(), sheet->Left() + sheet->Width(), sheet->Top() + sheet->Height()}),
              area);
    EXPECT_EQ(list->BoundsRect(),
              (TRect{0, 0, sheet->Width(), sheet->Height()}));  // what fills the page stays inside it

    pages->SetBounds(0, 0, 400, 200);
    // The control grew from 300 by 128 to 400 by 200. Frame and tab row keep their size, so the
    // page takes the full 100 and 72.
    EXPECT_EQ(sheet->Width(), area.Width() + 100);
    EXPECT_EQ(sheet->Height(), area.Height() + 72);
    EXPECT_EQ(list->BoundsRect(), (TRect{0, 0, sheet->Width(), sheet->Height()}));
}

TEST_F(ChoiceTest, EnabledAndVisibleAreEachControlsOwnFlags) {
    auto* pages = Add<TPageControl>();
    auto* first = new TTabSheet(Form);
    first->SetPageControl(pages);
    auto* second = new TTabSheet(Form);
    second->SetPageControl(pages);
    auto* panel = Add<TPanel>(second);
    auto* button = Add<TButton>(panel);
    button->OnClick = Log("click");

    panel->SetEnabled(false);
    panel->SetVisible(false);
    EXPECT_TRUE(button->Enabled());
    EXPECT_TRUE(button->Visible());
    EXPECT_FALSE(button->AcceptsInput());  // but a person cannot reach it
    panel->SetEnabled(true);
    panel->SetVisible(true);
    EXPECT_FALSE(button->Showing());  // on a page that is not active
    // A click on a control that is not showing is dropped without an error. The same call gets
    // through once its page is active.
    button->UserClick();
    EXPECT_TRUE(Events.empty());
    pages->SetActivePage(second);
    button->UserClick();
    EXPECT_EQ(Events.size(), 1u);
}

TEST_F(ChoiceTest, ClassRelations) {
    std::vector<TControl*> controls = {Add<TMaskEdit>(), Add<TRadioGroup>(), Add<TStaticText>(), Add<TCheckListBox>()};
    EXPECT_EQ(dynamic_cast<TEdit*>(controls[0]), nullptr);
    EXPECT_EQ(dynamic_cast<TGroupBox*>(controls[1]), nullptr);
    EXPECT_EQ(dynamic_cast<TLabel*>(controls[2]), nullptr);
    EXPECT_EQ(dynamic_cast<TListBox*>(controls[3]), nullptr);
    for (TControl* c : controls) EXPECT_NE(dynamic_cast<TWinControl*>(c), nullptr);
    // A label is a TControl without being a TWinControl, unlike the static text in the list above.
    EXPECT_EQ(dynamic_cast<TWinControl*>(static_cast<TControl*>(Add<TLabel>())), nullptr);
}

TEST_F(ChoiceTest, ReplacedItemsLeaveNoSelectionAndSingleChangesMoveItWithItsItem) {
    struct Case {
        const char* What;
        // The same function is applied to the items of three kinds of control, so it may use just
        // what TStrings offers.
        std::function<void(TStrings*)> Change;
        int Index;  // the selection afterwards (it was "c", index 2)
    } cases[] = {
        {"Clear", [](TStrings* s) { s->Clear(); }, -1},
        {"Assign",
         [](TStrings* s) {
             // The assigned items equal the old ones, yet the selection goes: replacing the whole
             // list counts, not whether "c" is still there.
             TStringList l;
             l.SetCommaText("a,b,c,d");
             s->Assign(l);
         },
         -1},
        {"Text", [](TStrings* s) { s->SetText("a\r\nb\r\nc\r\n"); }, -1},
        {"CommaText", [](TStrings* s) { s->SetCommaText("a,b,c"); }, -1},
        {"several in one update",
         [](TStrings* s) {
             // Clearing inside an update drops the selection even though "c" is back at index 2
             // when the update ends.
             s->BeginUpdate();
             s->Clear();
             s->Add("a");
             s->Add("b");
             s->Add("c");
             s->EndUpdate();
         },
         -1},
        {"appended", [](TStrings* s) { s->Add("e"); }, 2},
        {"appended in one update",
         [](TStrings* s) {
             // An update by itself costs nothing: with appends alone inside it, the selection
             // stays at 2.
             s->BeginUpdate();
             s->Add("e");
             s->Add("f");
             s->EndUpdate();
         },
         2},
        {"inserted before", [](TStrings* s) { s->Insert(0, "z"); }, 3},
        {"inserted after", [](TStrings* s) { s->Insert(3, "z"); }, 2},
        {"deleted before", [](TStrings* s) { s->Delete(0); }, 1},
        {"deleted itself", [](TStrings* s) { s->Delete(2); }, -1},
        {"renamed in place", [](TStrings* s) { s->SetString(2, "C"); }, 2},
    };
    // Every row gets fresh controls, so no selection or check mark carries over from the row
    // before.
    for (const Case& c : cases) {
        auto* list = Add<TListBox>();
        auto* combo = Add<TComboBox>();
        combo->SetStyle(csDropDownList);
        auto* checks = Add<TCheckListBox>();
        list->OnClick = Log("list");
        combo->OnChange = Log("combo");
        for (TCustomListControl* control :
             {static_cast<TCustomListControl*>(list), static_cast<TCustomListControl*>(combo),
              static_cast<TCustomListControl*>(checks)}) {
            control->Items()->SetCommaText("a,b,c,d");
        }
        list->SetItemIndex(2);
        combo->SetItemIndex(2);
        checks->SetItemIndex(2);
        checks->SetChecked(2, true);
        c.Change(list->Items());
        c.Change(combo->Items());
        c.Change(checks->Items());
        EXPECT_EQ(list->ItemIndex(), c.Index) << c.What;
        EXPECT_EQ(combo->ItemIndex(), c.Index) << c.What;
        EXPECT_EQ(combo->Text(), c.Index < 0 ? "" : combo->Items()->Strings(c.Index)) << c.What;
        if (c.Index >= 0) {
            // Case is ignored because the row that renames the item leaves "C" as the combo's
            // text.
            EXPECT_TRUE(SameText(combo->Text(), "c")) << c.What;
        }
        // The check mark stays with its item, and goes with the items.
        const int checked = checks->Items()->IndexOf("c") >= 0 && c.Index >= 0 ? checks->Items()->IndexOf("c") : -1;
        // For "inserted before", "c" moves to 3, so row 3 alone must be checked. Where the
        // selection is expected to be lost, no row may be checked, even if a new "c" exists.
        for (int i = 0; i < checks->Items()->Count(); ++i)
            EXPECT_EQ(checks->Checked(i), i == checked) << c.What << " " << i;
        if (c.Index >= 0) {
            EXPECT_TRUE(list->Selected(c.Index)) << c.What;
        }
    }
    EXPECT_TRUE(Events.empty());  // code changes fire nothing
}

TEST_F(ChoiceTest, SortedItemsKeepTheirSelectionAndChecks) {
    auto* checks = Add<TCheckListBox>();
    checks->Items()->SetCommaText("pear,apple");
    checks->SetItemIndex(0);
    checks->SetChecked(0, true);
    // Sorting swaps the two items, so the selection and the check follow "pear" from index 0 to 1.
    checks->SetSorted(true);
    EXPECT_EQ(checks->Items()->CommaText(), "apple,pear");
    EXPECT_EQ(checks->ItemIndex(), 1);
    EXPECT_TRUE(checks->Checked(1));
    checks->Items()->Add("banana");
    EXPECT_EQ(checks->Items()->CommaText(), "apple,banana,pear");
    EXPECT_EQ(checks->ItemIndex(), 2);
    // "banana" took index 1 and pushed "pear" to 2. A mark tied to the position would now wrongly
    // show on the new item.
    EXPECT_FALSE(checks->Checked(1));
    EXPECT_TRUE(checks->Checked(2));
}

TEST_F(ChoiceTest, ComboItemsByCommaText) {
    auto* combo = Add<TComboBox>();
    combo->SetStyle(csDropDownList);
    // Unquoted blanks separate items just as commas do, quotes keep blanks and commas inside an
    // item, and a doubled quote stands for one. "a,,b" has an empty middle item, while an empty
    // string gives no items at all.
    struct Case {
        const char* CommaText;
        std::vector<std::string> Items;
    } cases[] = {
        {"None Telnet SSH", {"None", "Telnet", "SSH"}},
        {"\"Access Point\",\"WDS with AP\",WDS", {"Access Point", "WDS with AP", "WDS"}},
        {"a,,b", {"a", "", "b"}},
        {"\"x, y\",\"say \"\"hi\"\"\"", {"x, y", "say \"hi\""}},
        {"", {}},
    };
    for (const Case& c : cases) {
        combo->Items()->SetCommaText(c.CommaText);
        std::vector<std::string> items;
        for (int i = 0; i < combo->Items()->Count(); ++i) items.push_back(combo->Items()->Strings(i));
        EXPECT_EQ(items, c.Items) << c.CommaText;
        EXPECT_EQ(combo->ItemIndex(), -1);
        // Selects the last item so the next row starts with a selection to lose; otherwise its
        // check for -1 would prove nothing.
        combo->SetText(c.Items.empty() ? "" : c.Items.back());
    }
    auto* editable = Add<TComboBox>();  // replaced items empty an edit part too
    editable->SetText("typed");
    editable->Items()->SetCommaText("a,b");
    EXPECT_EQ(editable->Text(), "");
}

TEST_F(ChoiceTest, CheckBoxClickComesBeforeItsMouseUp) {
    auto* box = Add<TCheckBox>();
    auto* radio = Add<TRadioButton>();
    for (TWinControl* control : {static_cast<TWinControl*>(box), static_cast<TWinControl*>(radio)}) {
        Events.clear();
        bool checkedOnMouseUp = false;
        control->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { Events.push_back("down"); };
        control->OnClick = Log("click");
        control->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) {
            Events.push_back("up");
            // Both controls start unchecked, so reading true here shows that the state had already
            // changed when the button came up.
            checkedOnMouseUp = control == box ? box->Checked() : radio->Checked();
        };
        control->UserClick();
        EXPECT_EQ(Events, (std::vector<std::string>{"down", "click", "up"}));
        EXPECT_TRUE(checkedOnMouseUp);
    }
}

TEST_F(ChoiceTest, ActivePageIndexNamesThePageOrNone) {
    auto* pages = Add<TPageControl>();
    EXPECT_EQ(pages->ActivePageIndex(), -1);
    TTabSheet* sheet[3];
    for (auto*& s : sheet) {
        s = new TTabSheet(Form);
        s->SetPageControl(pages);
    }
    pages->OnChange = Log("change");
    // Indexes outside 0 to 2 select no page. Valid ones come before 3 and -1, so those two must
    // really clear an active page, while -5 is tried with none active.
    struct Case {
        int Set;
        TTabSheet* Page;
        int Index;
    } cases[] = {{2, sheet[2], 2}, {0, sheet[0], 0},  {3, nullptr, -1},
                 {1, sheet[1], 1}, {-1, nullptr, -1}, {-5, nullptr, -1}};
    for (const Case& c : cases) {
        pages->SetActivePageIndex(c.Set);
        EXPECT_EQ(pages->ActivePage(), c.Page) << c.Set;
        EXPECT_EQ(pages->ActivePageIndex(), c.Index) << c.Set;
    }
    sheet[1]->SetTabVisible(false);
    pages->SetActivePageIndex(1);  // a page whose tab is hidden can still be the active one
    EXPECT_EQ(pages->ActivePage(), sheet[1]);
    EXPECT_TRUE(Events.empty());
}

}  // namespace
