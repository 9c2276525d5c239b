// A person's typing, clicking, choosing and closing through the Qt widgets reaches the controls'
// entry points, and the controls' events fire as they do for a person.
#include <QAbstractItemView>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

#include "RendererTest.h"

using vantrel::test::RendererTest;

namespace {

class InputTest : public RendererTest {};

TEST_F(InputTest, TypingIntoALineEditGoesThroughTheEdit) {
    auto* edit = Add<TEdit>();
    edit->SetMaxLength(4);
    edit->OnChange = Log("change");
    // The handler receives the character by reference, and setting it to 0 makes the edit drop it.
    edit->OnKeyPress = [this](TObject*, char& key) {
        Events.push_back(std::string("key ") + key);
        if (key == '!') key = 0;  // refused by the handler
    };
    ShowForm();
    auto* line = WidgetOf<QLineEdit>(edit);
    ASSERT_NE(line, nullptr);

    QTest::keyClicks(line, "ab!c");
    EXPECT_EQ(edit->Text(), "abc");
    EXPECT_EQ(line->text(), "abc");
    // OnKeyPress comes before the text changes and OnChange after it. The refused "!" therefore
    // leaves a key entry with no change behind it.
    EXPECT_EQ(Events, (std::vector<std::string>{"key a", "change", "key b", "change", "key !", "key c", "change"}));

    QTest::keyClicks(line, "de");  // the fifth character is over MaxLength
    EXPECT_EQ(edit->Text(), "abcd");
    QTest::keyClick(line, Qt::Key_Backspace);
    // Backspace takes the d, the last character that fitted, and control and widget must agree on
    // both text and caret.
    EXPECT_EQ(edit->Text(), "abc");
    EXPECT_EQ(line->text(), "abc");
    EXPECT_EQ(line->cursorPosition(), 3);

    edit->SetText("longer than four");  // code is not limited
    EXPECT_EQ(line->text(), "longer than four");
}

TEST_F(InputTest, TextsShowAsLatin1AndEveryByteRoundTrips) {
    auto* edit = Add<TEdit>();
    auto* label = Add<TLabel>(nullptr, 8, 40);
    ShowForm();
    // Each byte stands for the Latin-1 character of the same code: E9 is é, B0 the degree sign, FC
    // ü and DF ß.
    edit->SetText("caf\xE9 \xB0");
    label->SetCaption("gr\xFC\xDF");
    EXPECT_EQ(WidgetOf<QLineEdit>(edit)->text(), QString::fromUtf8("café °"));
    EXPECT_EQ(WidgetOf<QLabel>(label)->text(), QString::fromUtf8("grüß"));
    edit->SetText("");
    TypeText(WidgetOf<QLineEdit>(edit), QString::fromUtf8("é€"));  // the euro sign has no byte
    // The euro sign is dropped; no substitute such as a question mark takes its place in the text.
    EXPECT_EQ(edit->Text(), "\xE9");
}

TEST_F(InputTest, MaskEditShowsItsBlanksAndUpperCases) {
    auto* edit = Add<TMaskEdit>();
    // Two groups of three places with a fixed hyphen between them. The ">" turns letters into
    // capitals, and the last field is the character shown in an empty place.
    edit->SetEditMask(">aaa-aaa;1;_");
    edit->OnChange = Log("change");
    ShowForm();
    auto* line = WidgetOf<QLineEdit>(edit);
    EXPECT_EQ(line->text(), "___-___");
    // The typed hyphen is refused because the caret still stands in the first group, so the 1
    // lands in the third place.
    QTest::keyClicks(line, "ab-1");  // "-" is no letter or digit: refused
    EXPECT_EQ(line->text(), "AB1-___");
    // Text leaves out the blanks still to be filled and, while nothing follows it, the fixed
    // hyphen as well.
    EXPECT_EQ(edit->Text(), "AB1");
    // The first group is full, so the caret passes over the hyphen and c goes into the fourth
    // place as a capital.
    QTest::keyClicks(line, "c");
    EXPECT_EQ(line->text(), "AB1-C__");
    EXPECT_EQ(edit->Text(), "AB1-C");
    // One change for each accepted character: a, b, 1 and c.
    EXPECT_EQ(Events.size(), 4u);
}

TEST_F(InputTest, EditKeysMoveTheCaretDeleteAndPasteThroughTheEdit) {
    auto* edit = Add<TEdit>();
    edit->SetText("abcd");
    edit->SetMaxLength(6);
    ShowForm();
    auto* line = WidgetOf<QLineEdit>(edit);
    QTest::keyClick(line, Qt::Key_Home);
    QTest::keyClick(line, Qt::Key_Right);
    QTest::keyClick(line, Qt::Key_Right);
    // Caret moves made by keys in the widget have to reach the control as well, because the
    // control does the editing.
    EXPECT_EQ(edit->SelStart(), 2);
    EXPECT_EQ(line->cursorPosition(), 2);
    // With the caret at 2 in "abcd", Delete removes the c behind it and the caret stays, so the X
    // typed next goes in before the d.
    QTest::keyClick(line, Qt::Key_Delete);
    EXPECT_EQ(edit->Text(), "abd");
    QTest::keyClicks(line, "X");
    EXPECT_EQ(line->text(), "abXd");
    EXPECT_EQ(line->cursorPosition(), 3);
    QApplication::clipboard()->setText("12345");
    QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);  // cut to MaxLength
    // Four characters are there and six are allowed, so only 1 and 2 of the pasted text go in at
    // the caret, before the d.
    EXPECT_EQ(edit->Text(), "abX12d");
    EXPECT_EQ(line->text(), "abX12d");

    // A caret placed with the mouse is where typing goes.
    QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(2, line->height() / 2));
    EXPECT_EQ(edit->SelStart(), 0);
    // At position 0 Backspace finds nothing to remove, so the one character missing afterwards is
    // the a that Delete takes.
    QTest::keyClick(line, Qt::Key_Backspace);
    QTest::keyClick(line, Qt::Key_Delete);
    EXPECT_EQ(edit->Text(), "bX12d");
}

TEST_F(InputTest, TypingIntoAMemoChangesItsLines) {
    auto* memo = Add<TMemo>();
    memo->OnChange = Log("change");
    // As in an edit, a key set to 0 is dropped: the # reaches neither the lines nor the widget.
    memo->OnKeyPress = [](TObject*, char& key) {
        if (key == '#') key = 0;
    };
    ShowForm();
    auto* text = WidgetOf<QPlainTextEdit>(memo);
    ASSERT_NE(text, nullptr);
    QTest::keyClicks(text, "ab#");
    QTest::keyClick(text, Qt::Key_Return);
    QTest::keyClicks(text, "c");
    ASSERT_EQ(memo->Lines()->Count(), 2);
    EXPECT_EQ(memo->Lines()->Strings(0), "ab");
    EXPECT_EQ(memo->Lines()->Strings(1), "c");
    EXPECT_EQ(text->toPlainText(), "ab\nc");
    // The changes are a, b, the line break and c. Return counts as one change although it also
    // adds a line.
    EXPECT_EQ(Events.size(), 4u);

    // The other direction: a line added to the control by code has to appear in the widget.
    memo->Lines()->Add("from code");
    EXPECT_EQ(text->toPlainText(), "ab\nc\nfrom code");
}

TEST_F(InputTest, ChoosingAComboItemFiresClickThenChangeButCodeFiresNothing) {
    auto* combo = Add<TComboBox>();
    combo->SetStyle(csDropDownList);
    for (const char* s : {"one", "two", "three"}) combo->Items()->Add(s);
    combo->OnClick = Log("click");
    combo->OnChange = Log("change");
    ShowForm();
    auto* box = WidgetOf<QComboBox>(combo);
    ASSERT_NE(box, nullptr);

    combo->SetItemIndex(1);
    // Lets queued work finish first, so an event that came late would also show up in the log
    // checked below.
    Settle();
    EXPECT_EQ(box->currentIndex(), 1);
    EXPECT_TRUE(Events.empty());

    // From the drop-down list, as a person picks it.
    box->showPopup();
    QAbstractItemView* list = box->view();
    // The item's rectangle is asked for only once the list's window is on screen, so the click
    // lands where the item is drawn.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
    // Row 2 is "three", a different item from the one set in code, so picking it is a real change.
    const QRect third = list->visualRect(list->model()->index(2, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, third.center());
    Settle();
    EXPECT_EQ(combo->ItemIndex(), 2);
    EXPECT_EQ(combo->Text(), "three");
    EXPECT_EQ(Events, (std::vector<std::string>{"click", "change"}));

    // With the keys.
    Events.clear();
    // Up moves from item 2 to item 1 with the list closed, and fires the same two events as a pick
    // with the mouse.
    QTest::keyClick(box, Qt::Key_Up);
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(Events, (std::vector<std::string>{"click", "change"}));

    // The items change in code: the widget follows.
    combo->Items()->Delete(0);
    Settle();
    EXPECT_EQ(box->count(), 2);
    // Compared with the control's own index instead of a fixed number: the point is that widget
    // and control agree after the deletion, not which item is then chosen.
    EXPECT_EQ(box->currentIndex(), combo->ItemIndex());
}

TEST_F(InputTest, TypingIntoAnEditableComboFiresChangeForEachCharacter) {
    auto* combo = Add<TComboBox>();
    combo->Items()->Add("alpha");
    combo->OnChange = Log("change");
    ShowForm();
    auto* box = WidgetOf<QComboBox>(combo);
    // The style is left at its default here, and the combo can be typed into.
    ASSERT_TRUE(box->isEditable());
    QTest::keyClicks(box->lineEdit(), "alpha");
    EXPECT_EQ(combo->Text(), "alpha");
    // Once the typed text equals an item, ItemIndex names that item, although nothing was picked
    // from the list.
    EXPECT_EQ(combo->ItemIndex(), 0);
    EXPECT_EQ(box->lineEdit()->text(), "alpha");
    EXPECT_EQ(Events.size(), 5u);
}

TEST_F(InputTest, ClickingBoxesAndRadioButtonsGoesThroughTheControls) {
    auto* box = Add<TCheckBox>();
    box->SetCaption("Box");
    box->OnClick = Log("box");
    auto* group = Add<TGroupBox>(nullptr, 8, 40);
    group->SetBounds(8, 40, 200, 100);
    auto* a = Add<TRadioButton>(group, 8, 20);
    auto* b = Add<TRadioButton>(group, 8, 50);
    a->SetCaption("A");
    b->SetCaption("B");
    // Checked by code before the form is shown, so the later click on b has a check to take away.
    a->SetChecked(true);
    b->OnClick = Log("b");
    ShowForm();
    auto* check = WidgetOf<QCheckBox>(box);
    QTest::mouseClick(check, Qt::LeftButton);
    EXPECT_TRUE(box->Checked());
    EXPECT_TRUE(check->isChecked());
    QTest::mouseClick(check, Qt::LeftButton);
    EXPECT_FALSE(box->Checked());
    EXPECT_FALSE(check->isChecked());

    QTest::mouseClick(WidgetOf<QRadioButton>(b), Qt::LeftButton);
    EXPECT_TRUE(b->Checked());
    // The two buttons share the group box as parent, so checking one clears the other, in the
    // controls and in the widgets.
    EXPECT_FALSE(a->Checked());
    EXPECT_FALSE(WidgetOf<QRadioButton>(a)->isChecked());
    EXPECT_EQ(Events, (std::vector<std::string>{"box", "box", "b"}));

    // A handler that puts the state back: the widgets show the controls' state again.
    b->OnClick = [a](TObject*) { a->SetChecked(true); };
    // Code puts the starting state back, b clear and a checked, so that the next click on b is a
    // change again.
    b->SetChecked(false);
    a->SetChecked(true);
    QTest::mouseClick(WidgetOf<QRadioButton>(b), Qt::LeftButton);
    // By the time the handler checks a again, the click has already gone to b's widget. Both
    // widgets must end up showing what the controls hold, not what was clicked.
    EXPECT_TRUE(WidgetOf<QRadioButton>(a)->isChecked());
    EXPECT_FALSE(WidgetOf<QRadioButton>(b)->isChecked());
}

TEST_F(InputTest, TabMovesTheFocusThroughTheFormAndAnExitHandlerMayKeepIt) {
    auto* first = Add<TEdit>(nullptr, 8, 8);
    auto* second = Add<TEdit>(nullptr, 8, 40);
    // Captured by reference, so one handler first lets the focus go and later, once this is set,
    // takes it back.
    bool refuse = false;
    first->OnExit = [&](TObject*) {
        Events.push_back("exit");
        if (refuse) first->SetFocus();
    };
    second->OnEnter = Log("enter");
    ShowForm();
    EXPECT_TRUE(first->Focused());
    EXPECT_TRUE(WidgetOf(first)->hasFocus());

    QTest::keyClick(WidgetOf(first), Qt::Key_Tab);
    EXPECT_TRUE(second->Focused());
    EXPECT_TRUE(WidgetOf(second)->hasFocus());
    EXPECT_EQ(Events, (std::vector<std::string>{"exit", "enter"}));

    // Going back to the first edit leaves the second one. The log is cleared after that and before
    // refusing starts, so it holds only what the click causes.
    first->SetFocus();
    Events.clear();
    refuse = true;
    QTest::mouseClick(WidgetOf(second), Qt::LeftButton);  // a click into the other edit
    EXPECT_TRUE(first->Focused());
    EXPECT_TRUE(WidgetOf(first)->hasFocus());
    // No "enter" follows: the handler takes the focus back before the second edit counts as
    // entered. The single "exit" shows that taking it back does not fire the handler again.
    EXPECT_EQ(Events, (std::vector<std::string>{"exit"}));
}

// A group of radio buttons (the buttons of one parent) is one Tab stop: Tab enters it at its
// checked button (its first when none is) and leaves it at once; the arrows move inside it, the
// button reached taking the check, and come round at its ends.
TEST_F(InputTest, AGroupOfRadioButtonsIsOneTabStopAndTheArrowsMoveInside) {
    auto* before = Add<TEdit>(nullptr, 8, 8);
    auto* group = Add<TGroupBox>(nullptr, 8, 40);
    group->SetBounds(8, 40, 200, 110);
    std::vector<TRadioButton*> radios;
    for (int i = 0; i < 3; ++i) {
        radios.push_back(Add<TRadioButton>(group, 8, 20 + 28 * i));
        radios.back()->SetCaption(std::string(1, static_cast<char>('A' + i)));
    }
    auto* after = Add<TEdit>(nullptr, 8, 160);
    ShowForm();
    // The key goes to whichever control is active at that moment, so each press starts where the
    // last one left the focus.
    const auto key = [this](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(WidgetOf(Form->ActiveControl()), k, m);
    };
    ASSERT_TRUE(before->Focused());
    key(Qt::Key_Tab);
    EXPECT_EQ(Form->ActiveControl(), radios[0]) << "none checked: the first";
    key(Qt::Key_Tab);
    EXPECT_EQ(Form->ActiveControl(), after);

    // Checking by code does not move the focus, which is still on the edit after the group.
    // Shift+Tab then enters the group from behind and still lands on the checked button, not on
    // the last one.
    radios[1]->SetChecked(true);
    key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(Form->ActiveControl(), radios[1]) << "the checked one";
    EXPECT_TRUE(WidgetOf(radios[1])->hasFocus());
    // The moves start at button 1: Down goes to 2, Down comes round to 0, Up comes round to 2,
    // Left goes to 1 and Right to 2.
    const struct {
        Qt::Key Key;
        int Focused;
    } moves[] = {{Qt::Key_Down, 2}, {Qt::Key_Down, 0}, {Qt::Key_Up, 2}, {Qt::Key_Left, 1}, {Qt::Key_Right, 2}};
    for (const auto& m : moves) {
        key(m.Key);
        EXPECT_EQ(Form->ActiveControl(), radios[static_cast<size_t>(m.Focused)]) << m.Key;
        // Checks all three buttons, so the check must have left the old button as well as reached
        // the new one.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(radios[static_cast<size_t>(i)]->Checked(), i == m.Focused) << m.Key;
    }
    // Shift+Tab from button 2 passes over buttons 1 and 0. Tab then returns to button 2, because
    // the arrows left the check there.
    key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(Form->ActiveControl(), before);
    key(Qt::Key_Tab);
    EXPECT_EQ(Form->ActiveControl(), radios[2]);
}

// Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+Page Down and Ctrl+Page Up turn the pages from whichever control
// has the focus; the control itself does nothing with them (the combo keeps its item, the list
// view its row).
TEST_F(InputTest, PageKeysTurnPagesWhereverTheFocusIs) {
    auto* pages = Add<TPageControl>();
    pages->SetBounds(8, 8, 380, 250);
    TTabSheet* sheet[3];
    // Iterates by reference to the pointers, so the array itself is filled.
    for (auto*& s : sheet) {
        s = new TTabSheet(Form);
        s->SetPageControl(pages);
    }
    auto* edit = Add<TEdit>(sheet[0]);
    auto* combo = Add<TComboBox>(sheet[1]);
    combo->SetStyle(csDropDownList);
    for (const char* item : {"11b_only", "11g_only", "Mixed"}) combo->Items()->Add(item);
    // The middle item here, like the middle row of the list below, leaves room on both sides, so a
    // page key that got through to the control would show as a move.
    combo->SetItemIndex(1);
    auto* view = Add<TListView>(sheet[2]);
    view->SetBounds(8, 8, 300, 150);
    view->SetViewStyle(vsReport);
    view->Columns()->Add()->SetCaption("SSID");
    for (const char* row : {"a", "b", "c"}) view->Items()->Add()->SetCaption(row);
    view->Items()->Item(1)->SetSelected(true);
    view->SetItemFocused(view->Items()->Item(1));
    pages->OnChange = Log("change");
    ShowForm();
    edit->SetFocus();
    ASSERT_TRUE(edit->Focused());

    struct Case {
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        TTabSheet* Shown;
        TWinControl* Focus;
    };
    // The pages go 0, 1, 2, then round to 0, and back through 2 and 1 to 0, so both directions
    // pass an end. Ctrl+Shift+Tab is sent as Backtab, the key Qt reports for Shift+Tab. The last
    // field is the control expected to take the focus on the page shown.
    const Case cases[] = {{Qt::Key_Tab, Qt::ControlModifier, sheet[1], combo},
                          {Qt::Key_PageDown, Qt::ControlModifier, sheet[2], view},
                          {Qt::Key_PageDown, Qt::ControlModifier, sheet[0], edit},
                          {Qt::Key_PageUp, Qt::ControlModifier, sheet[2], view},
                          {Qt::Key_PageUp, Qt::ControlModifier, sheet[1], combo},
                          {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, sheet[0], edit}};
    for (const Case& c : cases) {
        QTest::keyClick(WidgetOf(Form->ActiveControl()), c.Key, c.Modifiers);
        EXPECT_EQ(pages->ActivePage(), c.Shown) << c.Shown->PageIndex();
        EXPECT_TRUE(c.Focus->Focused());
        EXPECT_TRUE(WidgetOf(c.Focus)->hasFocus());
        // The control's active page alone is not enough; the stacked widget inside has to show the
        // widget of that same sheet.
        EXPECT_EQ(WidgetOf(pages)->findChild<QStackedWidget*>()->currentWidget(), WidgetOf(c.Shown));
    }
    // Six turns, one change each: passing an end does not add another.
    EXPECT_EQ(Events.size(), 6u);
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(WidgetOf<QComboBox>(combo)->currentIndex(), 1);
    EXPECT_EQ(view->Selected(), view->Items()->Item(1));
}

// A drop-down list with the focus shows its text highlighted; without it, not.
TEST_F(InputTest, ADropDownListWithTheFocusShowsAFocusMark) {
    auto* edit = Add<TEdit>(nullptr, 8, 8);
    auto* list = Add<TComboBox>(nullptr, 8, 40);
    list->SetStyle(csDropDownList);
    list->Items()->Add("Enable");
    list->SetItemIndex(0);
    ShowForm();
    QWidget* widget = WidgetOf(list);
    // The colour comes from the widget's own palette, so the check does not depend on the style's
    // choice of highlight.
    const QColor highlight = widget->palette().color(QPalette::Active, QPalette::Highlight);
    const auto marked = [&] {
        // Handles pending events first, so that the picture is taken after the focus change has
        // taken effect.
        QCoreApplication::processEvents();
        const QImage picture = widget->grab().toImage();
        int count = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) count += picture.pixelColor(x, y) == highlight ? 1 : 0;
        }
        // A list 100 pixels wide needs at least 101 pixels of the exact colour; a single full row
        // would not do.
        return count > picture.width();  // more than an edge: the text's field
    };
    ASSERT_TRUE(edit->Focused());
    EXPECT_FALSE(marked());
    QTest::keyClick(WidgetOf(edit), Qt::Key_Tab);
    ASSERT_TRUE(list->Focused());
    EXPECT_TRUE(marked());
    // The form has only these two controls, so Tab comes round to the edit and the mark has to go.
    QTest::keyClick(widget, Qt::Key_Tab);
    ASSERT_TRUE(edit->Focused());
    EXPECT_FALSE(marked());
}

// Tab marks where the focus is on every kind of control that takes it, as the desktop does: the
// picture of a check box, a radio button and a button differs while it holds the focus; Space
// then acts on the marked control.
TEST_F(InputTest, TheKeysShowTheFocusOnBoxesRadioButtonsAndButtons) {
    auto* edit = Add<TEdit>(nullptr, 8, 8);
    auto* box = Add<TCheckBox>(nullptr, 8, 40);
    box->SetCaption("Limit Administrator IP");
    box->SetWidth(180);
    auto* radio = Add<TRadioButton>(nullptr, 8, 70);
    radio->SetCaption("WPA-PSK");
    radio->SetWidth(180);
    auto* button = Add<TButton>(nullptr, 8, 100);
    button->SetCaption("Apply");
    button->OnClick = Log("click");
    ShowForm();
    ASSERT_TRUE(edit->Focused());
    const auto picture = [&](TControl* c) {
        QCoreApplication::processEvents();
        return WidgetOf(c)->grab().toImage();
    };
    // The order is that of creation, which Tab follows: edit, box, radio button, button. Each pass
    // begins with the focus on the control before.
    for (TWinControl* c : std::vector<TWinControl*>{box, radio, button}) {
        SCOPED_TRACE(typeid(*c).name());
        const QImage before = picture(c);
        QTest::keyClick(WidgetOf(Form->ActiveControl()), Qt::Key_Tab);
        ASSERT_TRUE(c->Focused());
        EXPECT_TRUE(WidgetOf(c)->hasFocus());
        // Compared before Space is pressed, since Space changes the check mark and the pictures
        // would then differ for another reason.
        EXPECT_NE(picture(c), before);
        QTest::keyClick(WidgetOf(c), Qt::Key_Space);
    }
    EXPECT_TRUE(box->Checked());
    EXPECT_TRUE(radio->Checked());
    // Only the button has a handler that logs, so one entry means that Space acted on it once.
    EXPECT_EQ(Events, std::vector<std::string>{"click"});
    QTest::keyClick(WidgetOf(button), Qt::Key_Tab);
    EXPECT_TRUE(edit->Focused());
}

TEST_F(InputTest, ABoxsClickComesBeforeItsMouseUp) {
    auto* box = Add<TCheckBox>();
    box->SetCaption("802.11g");
    bool checkedOnMouseUp = false;
    box->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) { Events.push_back("down"); };
    box->OnClick = Log("click");
    box->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) {
        Events.push_back("up");
        // Reads the state inside the mouse-up handler; after the click is over, the value would be
        // true whichever order the events came in.
        checkedOnMouseUp = box->Checked();
    };
    ShowForm();
    QTest::mouseClick(WidgetOf<QCheckBox>(box), Qt::LeftButton);
    EXPECT_EQ(Events, (std::vector<std::string>{"down", "click", "up"}));
    EXPECT_TRUE(checkedOnMouseUp);
}

TEST_F(InputTest, KeyboardFocusSelectsTheWholeTextAndAClickPlacesTheCaret) {
    auto* first = Add<TEdit>(nullptr, 8, 8);
    auto* second = Add<TEdit>(nullptr, 8, 40);
    first->SetText("192");
    second->SetText("168");
    ShowForm();
    QTest::keyClick(WidgetOf(first), Qt::Key_Tab);
    ASSERT_TRUE(second->Focused());
    auto* line = WidgetOf<QLineEdit>(second);
    EXPECT_EQ(line->selectedText(), "168");
    // The whole of "168" is selected, so the first key replaces it and the text becomes "10", not
    // "16810".
    TypeText(line, "10");
    EXPECT_EQ(second->Text(), "10");
    EXPECT_EQ(line->text(), "10");

    QTest::keyClick(line, Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_TRUE(first->Focused());
    EXPECT_EQ(WidgetOf<QLineEdit>(first)->selectedText(), "192");

    // A click into the text puts the caret there; typing inserts.
    auto* other = WidgetOf<QLineEdit>(second);
    // Near the right edge, past the end of the short text, so the caret lands behind the last
    // character.
    QTest::mouseClick(other, Qt::LeftButton, Qt::NoModifier, QPoint(other->width() - 4, other->height() / 2));
    ASSERT_TRUE(second->Focused());
    EXPECT_EQ(second->SelLength(), 0);
    EXPECT_FALSE(other->hasSelectedText());
    TypeText(other, "0");
    // The 0 is added behind "10"; had the click selected the text, only "0" would be left.
    EXPECT_EQ(second->Text(), "100");
}

TEST_F(InputTest, AMessageBoxTakingTheFocusIsNoExit) {
    auto* edit = Add<TEdit>();
    // Gives the focus another control to go to, so staying in the first edit means something.
    Add<TEdit>(nullptr, 8, 40);
    edit->OnExit = Log("exit");
    edit->OnKeyPress = [](TObject*, char& key) {
        if (key == '?') MessageBox(nullptr, "Really?", "Question", MB_YESNO);
    };
    ShowForm();
    // Armed before the key is sent, because the box opens inside the key handler and keyClicks
    // does not return until it is answered.
    WhenModal([] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
    });
    QTest::keyClicks(WidgetOf(edit), "?");
    Settle();
    EXPECT_TRUE(Events.empty());
    EXPECT_TRUE(edit->Focused());
    QTest::keyClicks(WidgetOf(edit), "x");  // typing goes on where it was
    // The handler leaves the key as it is, so the "?" still goes in once the box is closed, and
    // the x follows it.
    EXPECT_EQ(edit->Text(), "?x");
}

// An exit check that refuses a value with a message box and keeps the focus (an address octet out
// of range): once the box is answered the field has the focus again, visibly, in its active
// window, and the keys go on into it.
TEST_F(InputTest, AfterARefusalsMessageBoxTheFieldHasTheFocusVisibly) {
    auto* octet = Add<TEdit>(nullptr, 8, 8);
    auto* next = Add<TEdit>(nullptr, 8, 40);
    octet->SetText("10");
    octet->OnExit = [octet](TObject*) {
        // The valid value passes without a box. Since the handler puts "10" back before it asks
        // for the focus, a further exit would also pass here.
        if (octet->Text() == "10") return;
        MessageBox(octet, "Please enter a number between 0 and 255!", "warning", MB_OK);
        octet->SetText("10");
        octet->SetFocus();
    };
    ShowForm();
    auto* line = WidgetOf<QLineEdit>(octet);
    ASSERT_TRUE(octet->Focused());
    // Makes the typed text replace the "10", which gives the out-of-range "300".
    line->selectAll();
    TypeText(line, "300");
    WhenModal([] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        QTest::keyClick(box, Qt::Key_Return);
    });
    QTest::keyClick(line, Qt::Key_Tab);
    // Queued focus changes from the closed box have to be done before the checks, or they could
    // move the focus afterwards unnoticed.
    Settle();
    EXPECT_TRUE(octet->Focused());
    EXPECT_FALSE(next->Focused());
    EXPECT_EQ(QApplication::focusWidget(), line);
    EXPECT_TRUE(line->hasFocus());
    EXPECT_TRUE(line->window()->isActiveWindow());
    TypeText(line, "7");  // the caret after the restored value
    EXPECT_EQ(octet->Text(), "107");
}

TEST_F(InputTest, ModalFormEndsByItsButtonsOrByClosingItsWindow) {
    auto* ok = Add<TButton>(nullptr, 8, 8);
    ok->SetCaption("OK");
    ok->SetModalResult(mrOk);
    ok->OnClick = Log("ok");
    Form->OnClose = [this](TObject*, TCloseAction&) { Events.push_back("close"); };

    WhenModal([&] { QTest::mouseClick(WidgetOf(ok), Qt::LeftButton); });
    EXPECT_EQ(Form->ShowModal(), mrOk);
    EXPECT_FALSE(WidgetOf(Form)->isVisible());
    // The button's click handler runs first and the form's close handler after it, and both run
    // before ShowModal returns.
    EXPECT_EQ(Events, (std::vector<std::string>{"ok", "close"}));

    Events.clear();
    WhenModal([&] {
        EXPECT_TRUE(WidgetOf(Form)->isModal());
        WidgetOf(Form)->close();  // the window's close box
    });
    // Closing the window gives mrCancel, with no button involved, so only the close handler is
    // logged.
    EXPECT_EQ(Form->ShowModal(), mrCancel);
    EXPECT_EQ(Events, (std::vector<std::string>{"close"}));

    // Escape clicks the cancel button, Enter the default button.
    auto* cancel = Add<TButton>(nullptr, 100, 8);
    cancel->SetCancel(true);
    cancel->SetModalResult(mrCancel);
    ok->SetDefault(true);
    auto* edit = Add<TEdit>(nullptr, 8, 40);
    // The keys below go to this edit, so the form has to pass Escape and Enter on to the right
    // button.
    Form->SetActiveControl(edit);
    WhenModal([&] { QTest::keyClick(WidgetOf(edit), Qt::Key_Escape); });
    EXPECT_EQ(Form->ShowModal(), mrCancel);
    WhenModal([&] { QTest::keyClick(WidgetOf(edit), Qt::Key_Return); });
    // The form is shown a fourth time, and the mrCancel of the run before must not carry over into
    // this result.
    EXPECT_EQ(Form->ShowModal(), mrOk);
}

TEST_F(InputTest, AnExceptionOfAHandlerIsShownInAMessageBoxAndTheProgramGoesOn) {
    Application->Title = "Vantrel";
    auto* button = Add<TButton>();
    button->OnClick = [](TObject*) { throw Exception("Device did not answer"); };
    ShowForm();
    QString title;
    QString text;
    // The box opens while the click is still being delivered, so the answer has to be armed before
    // the click.
    WhenModal([&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    QTest::mouseClick(WidgetOf(button), Qt::LeftButton);
    // The box takes its title from the application and its text from the exception, and the form
    // stays open once it is answered.
    EXPECT_EQ(title, "Vantrel");
    EXPECT_EQ(text, "Device did not answer");
    EXPECT_TRUE(WidgetOf(Form)->isVisible());
}

}  // namespace
