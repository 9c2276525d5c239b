#include "GuiTest.h"

using vantrel::test::GuiTest;

namespace {

class ChoiceTest : public GuiTest {
protected:
    std::vector<std::string> Events;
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
    EXPECT_EQ(Events.size(), 2u);
    box->UserClick();  // a person's click toggles and fires once
    EXPECT_TRUE(box->Checked());
    EXPECT_EQ(Events.size(), 3u);
    box->SetAllowGrayed(true);
    box->UserClick();
    EXPECT_EQ(box->State(), cbGrayed);
    EXPECT_FALSE(box->Checked());
}

TEST_F(ChoiceTest, RadioButtonsOfOneParentExcludeEachOtherButCodeMayClearAll) {
    auto* group = Add<TGroupBox>();
    auto* a = Add<TRadioButton>(group);
    auto* b = Add<TRadioButton>(group);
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
    group->SetItemIndex(5);
    EXPECT_EQ(group->ItemIndex(), -1);
    group->UserClickItem(0);
    EXPECT_EQ(group->ItemIndex(), 0);
    EXPECT_EQ(Events.size(), 2u);
}

TEST_F(ChoiceTest, ComboBoxCodeChangesAreSilentAndAPersonsChoiceIsNot) {
    auto* combo = Add<TComboBox>();
    combo->SetStyle(csDropDownList);
    combo->OnChange = Log("change");
    combo->OnClick = Log("click");
    combo->Items()->Add("HEX");
    combo->Items()->Add("ASCII");
    EXPECT_EQ(combo->Text(), "");  // no selection

    combo->SetItemIndex(1);
    EXPECT_EQ(combo->Text(), "ASCII");
    combo->SetItemIndex(2);
    EXPECT_EQ(combo->ItemIndex(), -1);
    EXPECT_EQ(combo->Text(), "");
    combo->SetText("hex");  // finds the item, ignoring case
    EXPECT_EQ(combo->ItemIndex(), 0);
    combo->SetText("none");
    EXPECT_EQ(combo->ItemIndex(), -1);
    combo->Items()->Clear();
    EXPECT_TRUE(Events.empty());

    combo->Items()->Add("64");
    combo->Items()->Add("128");
    combo->UserSelectItem(1);
    combo->UserSelectItem(1);  // choosing the same item again still fires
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
    combo->UserType("b");
    EXPECT_EQ(combo->Text(), "ab");
    EXPECT_EQ(Events.size(), 1u);
}

TEST_F(ChoiceTest, ListBoxSelectionInCodeIsSilent) {
    auto* list = Add<TListBox>();
    list->OnClick = Log("click");
    for (const char* s : {"a", "b", "c"}) list->Items()->Add(s);
    list->SetItemIndex(2);
    list->SetItemIndex(7);
    EXPECT_EQ(list->ItemIndex(), -1);
    list->SetItemIndex(1);
    list->Items()->Delete(2);
    EXPECT_EQ(list->ItemIndex(), 1);
    list->Items()->Clear();
    EXPECT_EQ(list->ItemIndex(), -1);
    EXPECT_TRUE(Events.empty());

    list->Items()->Add("x");
    list->UserClickItem(0);
    EXPECT_EQ(list->ItemIndex(), 0);
    EXPECT_EQ(Events.size(), 1u);
    EXPECT_THROW(list->Selected(3), EListError);
}

TEST_F(ChoiceTest, CheckListBoxIsNoListBox) {
    auto* list = Add<TCheckListBox>();
    list->OnClickCheck = Log("check");
    list->Items()->Add("a");
    list->SetChecked(0, true);
    EXPECT_TRUE(Events.empty());
    list->UserToggleCheck(0);
    EXPECT_FALSE(list->Checked(0));
    EXPECT_EQ(Events.size(), 1u);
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
    EXPECT_EQ(pages->ActivePage(), sheet[0]);
    pages->OnChange = Log("change");
    bool allow = true;
    pages->OnChanging = [&](TObject*, bool& a) {
        Events.push_back("changing");
        a = allow;
    };
    pages->SetActivePage(sheet[2]);
    EXPECT_TRUE(Events.empty());

    sheet[2]->SetTabVisible(false);  // the tab goes, the active page stays
    EXPECT_EQ(pages->ActivePage(), sheet[2]);
    sheet[2]->SetTabVisible(true);

    pages->UserSelectPage(sheet[1]);
    EXPECT_EQ(pages->ActivePage(), sheet[1]);
    allow = false;
    pages->UserSelectPage(sheet[0]);
    EXPECT_EQ(pages->ActivePage(), sheet[1]);
    EXPECT_EQ(Events, (std::vector<std::string>{"changing", "change", "changing"}));

    sheet[0]->SetTabVisible(false);
    EXPECT_EQ(sheet[0]->TabIndex(), -1);
    EXPECT_EQ(sheet[1]->TabIndex(), 0);
    EXPECT_EQ(pages->FindNextPage(sheet[2], true, true), sheet[1]);
}

TEST_F(ChoiceTest, PagesSitBelowTheTabsAndFollowTheControlsSize) {
    auto* pages = Add<TPageControl>();
    pages->SetBounds(0, 0, 300, 128);
    auto* sheet = new TTabSheet(Form);
    sheet->SetPageControl(pages);
    auto* list = Add<TListBox>(sheet);
    list->SetAlign(alClient);
    const TRect area = pages->DisplayRect();
    EXPECT_EQ(area, (TRect{4, 24, 296, 124}));
    EXPECT_EQ((TRect{sheet->Left(), sheet->Top(), sheet->Left() + sheet->Width(), sheet->Top() + sheet->Height()}),
              area);
    EXPECT_EQ(list->Height(), 100);  // what fills the page stays inside it

    pages->SetBounds(0, 0, 400, 200);
    EXPECT_EQ(sheet->Width(), 392);
    EXPECT_EQ(sheet->Height(), 172);
    EXPECT_EQ(list->Width(), 392);
    EXPECT_EQ(list->Height(), 172);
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
    EXPECT_EQ(dynamic_cast<TWinControl*>(static_cast<TControl*>(Add<TLabel>())), nullptr);
}

}  // namespace
