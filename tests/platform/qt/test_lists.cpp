// List views, list boxes, page controls and popup menus through their widgets.
#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>

#include "QtWidgets.h"
#include "RendererTest.h"

using vantrel::test::RendererTest;

namespace {

// Each test builds controls on the shared Form, calls ShowForm so that the renderer makes their Qt
// widgets, and then works from one side and checks the other. Mouse and key events sent to the
// widget must change the control and fire its handlers, while changes made in code must appear in
// the widget, in most tests after a call of Settle. The list view tests share helpers that build a
// filled view and find points on its rows. Those points come in two coordinate systems: QTest
// clicks take viewport points, GetItemAt takes the control's own. Handlers made with Log write
// into Events, which the tests compare as an ordered list.
class ListTest : public RendererTest {
protected:
    TListView* MakeView(int rows) {
        auto* view = Add<TListView>();
        // Three columns of 110 need 330 pixels and so fit in the width of 380. The height leaves
        // room under the five or six rows that some tests aim below.
        view->SetBounds(8, 8, 380, 200);
        view->SetViewStyle(vsReport);
        view->SetMultiSelect(true);
        for (const char* caption : {"Name", "Address", "Status"}) {
            TListColumn* column = view->Columns()->Add();
            column->SetCaption(caption);
            column->SetWidth(110);
        }
        for (int i = 0; i < rows; ++i) {
            TListItem* item = view->Items()->Add();
            item->SetCaption("AP" + IntToStr(i));
            // Sub-items start at the second column: sub-item 0 is the address in widget column 1,
            // sub-item 1 the status in column 2.
            item->SubItems()->Add("10.0.0." + IntToStr(i + 1));
            item->SubItems()->Add("OK");
        }
        return view;
    }

    QTreeWidget* Tree(TListView* view) { return WidgetOf<QTreeWidget>(view); }

    // The centre of row index in the viewport, and the same point in the control's coordinates.
    QPoint RowCentre(TListView* view, int index) {
        QTreeWidget* tree = Tree(view);
        // The rectangle depends on the tree's layout, so the form has to be shown and the row has
        // to exist before a test asks for its centre.
        return tree->visualItemRect(tree->topLevelItem(index)).center();
    }
    // Going from the viewport to the tree adds the header and the frame; taking off the corner of
    // contentsRect removes the frame again, as the control counts from inside its border. With a
    // frame of 1 and a header of 20, the viewport point (10, 5) becomes (11, 26) in the tree and
    // (10, 25) in the control.
    QPoint ControlPoint(TListView* view, QPoint inViewport) {
        QTreeWidget* tree = Tree(view);
        return tree->viewport()->mapTo(tree, inViewport) - tree->contentsRect().topLeft();
    }

    std::vector<int> SelectedRows(TListView* view) {
        std::vector<int> rows;
        for (QTreeWidgetItem* item : Tree(view)->selectedItems()) rows.push_back(Tree(view)->indexOfTopLevelItem(item));
        // Qt promises no order for selectedItems, so the indexes are sorted to let callers compare
        // with a plain ascending list.
        std::sort(rows.begin(), rows.end());
        return rows;
    }
};

TEST_F(ListTest, ListViewShowsColumnsRowsAndTheirChanges) {
    TListView* view = MakeView(4);
    ShowForm();
    QTreeWidget* tree = Tree(view);
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->columnCount(), 3);
    EXPECT_EQ(tree->headerItem()->text(1), "Address");
    EXPECT_EQ(tree->columnWidth(2), 110);
    ASSERT_EQ(tree->topLevelItemCount(), 4);
    EXPECT_EQ(tree->topLevelItem(3)->text(1), "10.0.0.4");

    // Four changes pile up before one Settle, and the deletion shifts the rest. The row given
    // "Busy" moves from 2 to 1, and the new AP9 lands at 3, because 4 - 1 + 1 leaves four rows
    // again.
    view->Items()->Item(2)->SubItems()->SetString(1, "Busy");
    view->Items()->Item(0)->Delete();
    view->Items()->Add()->SetCaption("AP9");
    view->Columns()->Items(0)->SetCaption("Device");
    Settle();
    ASSERT_EQ(tree->topLevelItemCount(), 4);
    EXPECT_EQ(tree->topLevelItem(1)->text(2), "Busy");
    EXPECT_EQ(tree->topLevelItem(3)->text(0), "AP9");
    EXPECT_EQ(tree->headerItem()->text(0), "Device");

    view->Items()->Clear();
    Settle();
    EXPECT_EQ(tree->topLevelItemCount(), 0);
}

// Changes made between two turns of the loop reach the widget together; whatever their mix, the
// widget then shows every row of the model with its cells and its selection.
TEST_F(ListTest, ChangesOfOneTurnShowAsTheModelIsAfterThem) {
    // A row added here has both sub-items, unlike one from a bare Insert, so a case can mix full
    // rows with rows that lack cells.
    const auto add = [](TListView* view, const std::string& caption) {
        TListItem* item = view->Items()->Add();
        item->SetCaption(caption);
        item->SubItems()->Add(caption + ".addr");
        item->SubItems()->Add("new");
        return item;
    };
    const struct {
        const char* name;
        std::function<void(TListView*)> change;
    } cases[] = {
        {"rows added, the newest changed and selected",
         [&](TListView* view) {
             // The four rows of MakeView come first, so D0 to D49 take the indexes 4 to 53. Item
             // 53 below is thus D49, the newest row at that moment, and item 52 is D48; "last"
             // then makes 55 rows.
             for (int i = 0; i < 50; ++i) add(view, "D" + IntToStr(i));
             view->Items()->Item(53)->SubItems()->SetString(1, "changed");
             view->Items()->Item(52)->SetSelected(true);
             add(view, "last");
         }},
        {"rows added around a deletion, an insertion and changes of earlier rows",
         [&](TListView* view) {
             // Traced through, the model ends as AP0, inserted, AP2, AP3, A, B, C. Deleting row 1
             // removes AP1, the insertion takes its place, and the selected row 2 is AP2.
             add(view, "A");
             view->Items()->Item(1)->Delete();
             view->Items()->Item(0)->SubItems()->SetString(1, "first");
             add(view, "B");
             view->Items()->Insert(1)->SetCaption("inserted");
             view->Items()->Item(2)->SetSelected(true);
             // Removing sub-item 0 moves "new" up into column 1 and leaves column 2 empty, so a
             // cell left over from the longer row would be noticed.
             add(view, "C")->SubItems()->Delete(0);
         }},
    };
    for (const auto& c : cases) {
        TListView* view = MakeView(4);
        ShowForm();
        // The widget has to hold the four starting rows before the change runs. Without this turn
        // of the loop the rows and their changes would arrive together, and no update of an
        // already filled widget would be tested.
        Settle();
        c.change(view);
        Settle();
        QTreeWidget* tree = Tree(view);
        // The counts must agree before the loop, which takes a widget row for each item of the
        // model; hence an assertion that ends the test.
        ASSERT_EQ(tree->topLevelItemCount(), view->Items()->Count()) << c.name;
        for (int i = 0; i < view->Items()->Count(); ++i) {
            const TListItem* item = view->Items()->Item(i);
            const QTreeWidgetItem* row = tree->topLevelItem(i);
            EXPECT_EQ(row->text(0).toStdString(), item->Caption()) << c.name << ", row " << i;
            for (int k = 1; k < 3; ++k) {
                // A column without a sub-item is expected to be an empty cell. The row "inserted"
                // has no sub-items, so both its columns 1 and 2 must read as empty.
                const std::string cell = k - 1 < item->SubItems()->Count() ? item->SubItems()->Strings(k - 1) : "";
                EXPECT_EQ(row->text(k).toStdString(), cell) << c.name << ", row " << i << ", column " << k;
            }
            EXPECT_EQ(row->isSelected(), item->Selected()) << c.name << ", row " << i;
        }
        // Each case starts from a view of its own at the same place on the form, so the previous
        // one must go first.
        view->Free();
    }
}

TEST_F(ListTest, ClicksSelectRowsAndFireOnSelectItemPerChangedRow) {
    TListView* view = MakeView(5);
    std::vector<std::string> selects;
    // One string per call records the row and the direction, such as "AP0-" for a row that lost
    // its selection, so that the number and order of the calls can be checked.
    view->OnSelectItem = [&](TObject*, TListItem* item, bool selected) {
        selects.push_back(item->Caption() + (selected ? "+" : "-"));
    };
    view->OnClick = Log("click");
    ShowForm();
    QWidget* viewport = Tree(view)->viewport();

    QTest::mouseClick(viewport, Qt::LeftButton, {}, RowCentre(view, 1));
    // With Ctrl held the click adds row 3 and leaves row 1 selected, so no "AP1-" is expected.
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, RowCentre(view, 3));
    EXPECT_EQ(selects, (std::vector<std::string>{"AP1+", "AP3+"}));
    EXPECT_EQ(SelectedRows(view), (std::vector<int>{1, 3}));
    EXPECT_EQ(Events, (std::vector<std::string>{"click", "click"}));

    selects.clear();
    // A plain click replaces the selection: rows 1 and 3 go and row 0 comes, which makes three
    // calls. The checks fix their number and that AP0+ is last, but leave open which of the two
    // rows is deselected first.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, RowCentre(view, 0));
    EXPECT_EQ(view->SelCount(), 1);
    EXPECT_EQ(selects.back(), "AP0+");
    EXPECT_EQ(selects.size(), 3u);
    EXPECT_EQ(SelectedRows(view), (std::vector<int>{0}));

    // The keys move the selection as well.
    selects.clear();
    // Keys go to the tree itself, whereas mouse events go to its viewport. The step down starts at
    // row 0, the row clicked last.
    QTest::keyClick(Tree(view), Qt::Key_Down);
    EXPECT_EQ(selects, (std::vector<std::string>{"AP0-", "AP1+"}));
    EXPECT_EQ(SelectedRows(view), (std::vector<int>{1}));

    // Selection made in code shows too.
    view->Items()->Item(4)->SetSelected(true);
    EXPECT_EQ(SelectedRows(view), (std::vector<int>{1, 4}));
}

TEST_F(ListTest, ItemAtAPointIsTheRowShownThere) {
    TListView* view = MakeView(6);
    ShowForm();
    for (int i = 0; i < 6; ++i) {
        const QPoint p = ControlPoint(view, RowCentre(view, i));
        EXPECT_EQ(view->GetItemAt(p.x(), p.y()), view->Items()->Item(i)) << "row " << i;
    }
    // A point 100 pixels under the centre of the last row lies past all rows, where the answer
    // must be null and not the nearest row.
    const QPoint below = ControlPoint(view, RowCentre(view, 5) + QPoint(0, 100));
    EXPECT_EQ(view->GetItemAt(below.x(), below.y()), nullptr);
    // Viewport y = -3 is three pixels above the first row, which is inside the column header. It
    // checks that the header's height is taken into account.
    const QPoint header = ControlPoint(view, QPoint(10, -3));
    EXPECT_EQ(view->GetItemAt(header.x(), header.y()), nullptr);
}

TEST_F(ListTest, DraggingARowWithShiftDropsItOnTheRowUnderTheCursor) {
    TListView* view = MakeView(5);
    TListItem* source = nullptr;
    TListItem* target = nullptr;
    int overs = 0;
    // The drag passes through three handlers: the press with Shift notes the source row and begins
    // the drag, each move asks OnDragOver whether a drop is welcome, and the release reaches
    // OnDragDrop only if it was. All of them find the row with GetItemAt from the control's
    // coordinates.
    view->OnMouseDown = [&](TObject*, TMouseButton button, TShiftState shift, int x, int y) {
        if (button != mbLeft || !shift.Contains(ssShift)) return;
        source = view->GetItemAt(x, y);
        if (source) view->BeginDrag(false);
    };
    view->OnDragOver = [&](TObject*, TObject* from, int x, int y, TDragState, bool& accept) {
        ++overs;
        // Accepted only when the drag comes from a list view and a row lies under the cursor; the
        // null that GetItemAt gives for empty space turns into a refusal.
        accept = dynamic_cast<TListView*>(from) && view->GetItemAt(x, y);
    };
    view->OnDragDrop = [&](TObject*, TObject*, int x, int y) { target = view->GetItemAt(x, y); };
    ShowForm();
    QWidget* viewport = Tree(view)->viewport();

    const auto drag = [&](QPoint from, QPoint to) {
        QTest::mousePress(viewport, Qt::LeftButton, Qt::ShiftModifier, from);
        const QPoint step = (to - from) / 4;
        for (int i = 1; i <= 4; ++i) {
            // Each move is built by hand to carry the state of a drag: no button changed by the
            // move itself, the left one held, and Shift down. Dividing by 4 rounds to whole
            // pixels, so the last move may stop slightly short of the goal; the release below uses
            // the exact point.
            QMouseEvent move(QEvent::MouseMove, from + step * i, viewport->mapToGlobal(from + step * i), Qt::NoButton,
                             Qt::LeftButton, Qt::ShiftModifier);
            QApplication::sendEvent(viewport, &move);
        }
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::ShiftModifier, to);
    };
    drag(RowCentre(view, 0), RowCentre(view, 3));
    EXPECT_EQ(source, view->Items()->Item(0));
    EXPECT_EQ(target, view->Items()->Item(3));
    EXPECT_GT(overs, 0);
    EXPECT_FALSE(view->Dragging());

    // Dropped on empty space: refused, nothing dropped.
    target = nullptr;
    drag(RowCentre(view, 1), RowCentre(view, 4) + QPoint(0, 80));
    EXPECT_EQ(source, view->Items()->Item(1));
    EXPECT_EQ(target, nullptr);
    EXPECT_FALSE(view->Dragging());
}

TEST_F(ListTest, CustomDrawColoursRowsAndMayChangeThemBeforeTheyAreDrawn) {
    TListView* view = MakeView(3);
    // The handler sets colours and never puts them back, so the checks on the other rows show that
    // a colour does not carry over to the next row. It also changes the item while the view is
    // being painted.
    view->OnCustomDrawItem = [](TObject* sender, TListItem* item, TCustomDrawState, bool&) {
        auto* v = static_cast<TListView*>(sender);
        if (item->Index() == 1) v->Canvas()->Brush()->Color = clRed;
        if (item->Index() == 2) v->Canvas()->Font()->SetColor(clBlue);
        item->SetCaption("");  // as a view that shows only an icon in its first column
    };
    ShowForm();
    QTreeWidget* tree = Tree(view);
    // A selected row is painted in the highlight colour, which could hide the red or add to the
    // pixels counted.
    tree->clearSelection();
    // The viewport alone is grabbed, so a pixel of the image has the same coordinates as the
    // rectangles from visualItemRect.
    const QImage image = tree->viewport()->grab().toImage();
    const auto count = [&](int row, const std::function<bool(const QColor&)>& like) {
        // Clipped to the image, because a row may reach past its edge and pixelColor needs valid
        // coordinates.
        const QRect r = tree->visualItemRect(tree->topLevelItem(row)).intersected(image.rect());
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y) {
            for (int x = r.left(); x <= r.right(); ++x) n += like(image.pixelColor(x, y)) ? 1 : 0;
        }
        return n;
    };
    const auto red = [](const QColor& c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; };
    // Wider limits than strict blue let darker or slightly blended text pixels count. One mixed
    // half with white, about (127, 127, 255), is left out.
    const auto blue = [](const QColor& c) { return c.blue() > 150 && c.red() < 100 && c.green() < 100; };
    EXPECT_GT(count(1, red), 100);  // the row's background
    EXPECT_EQ(count(0, red) + count(2, red), 0);
    EXPECT_GT(count(2, blue), 10);  // the row's text
    EXPECT_EQ(count(0, blue) + count(1, blue), 0);
    // The captions were emptied during painting, so the widget is given a turn to take them over.
    // The address must survive, as only column 0 changed.
    Settle();
    EXPECT_EQ(view->Items()->Item(0)->Caption(), "");
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "");
    EXPECT_EQ(tree->topLevelItem(0)->text(1), "10.0.0.1");
}

TEST_F(ListTest, SmallImagesShowInTheFirstColumn) {
    auto* images = new TImageList(Form);
    TBitmap bitmap;
    bitmap.SetSize(16, 16);
    images->Add(&bitmap);
    // Two images make index 1 valid. Row 0 never gets an index and must show no icon, although the
    // list does have an image 0.
    images->Add(&bitmap);
    TListView* view = MakeView(3);
    view->SetSmallImages(images);
    view->Items()->Item(1)->SetImageIndex(1);
    ShowForm();
    QTreeWidget* tree = Tree(view);
    EXPECT_TRUE(tree->topLevelItem(0)->icon(0).isNull());
    EXPECT_FALSE(tree->topLevelItem(1)->icon(0).isNull());
    EXPECT_EQ(tree->iconSize(), QSize(16, 16));
    // An index of -1 means no image, and the icon already shown has to be taken away again.
    view->Items()->Item(1)->SetImageIndex(-1);
    Settle();
    EXPECT_TRUE(tree->topLevelItem(1)->icon(0).isNull());
}

TEST_F(ListTest, ARightClickOpensThePopupMenuAndRunsTheChosenItem) {
    TListView* view = MakeView(3);
    auto* menu = new TPopupMenu(Form);
    std::vector<TMenuItem*> items;
    for (const char* caption : {"CopyCFG", "-", "PasteCFG"}) {
        auto* item = new TMenuItem(Form);
        item->SetCaption(caption);
        menu->Items()->Add(item);
        items.push_back(item);
    }
    items[2]->SetEnabled(false);
    items[0]->OnClick = Log("copy");
    items[2]->OnClick = Log("paste");
    view->SetPopupMenu(menu);
    ShowForm();
    QStringList shown;
    // Set up before the right click, because the callback has to act while the popup is open. It
    // records the entries, then clicks the first one, which ends the menu; the checks after the
    // click depend on both.
    WhenModal([&] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(popup, nullptr);
        for (QAction* action : popup->actions())
            shown << (action->isSeparator() ? "-" : action->text() + (action->isEnabled() ? "" : " (off)"));
        QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(popup->actions().front()).center());
    });
    QTest::mouseClick(Tree(view)->viewport(), Qt::RightButton, {}, RowCentre(view, 2));
    EXPECT_EQ(shown, (QStringList{"CopyCFG", "-", "PasteCFG (off)"}));
    EXPECT_EQ(Events, (std::vector<std::string>{"copy"}));
    EXPECT_EQ(menu->PopupCount(), 1);
    // The right click also selects the row it hits, so a menu command finds the row the user
    // pointed at.
    EXPECT_TRUE(view->Items()->Item(2)->Selected());
}

TEST_F(ListTest, ListBoxesSelectAndCheckItemsThroughTheControl) {
    auto* box = Add<TListBox>();
    for (const char* s : {"red", "green", "blue"}) box->Items()->Add(s);
    box->OnClick = Log("click");
    auto* checks = Add<TCheckListBox>(nullptr, 150, 8);
    for (const char* s : {"tx", "rx"}) checks->Items()->Add(s);
    checks->OnClickCheck = Log("check");
    ShowForm();
    auto* list = WidgetOf<QListWidget>(box);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
    EXPECT_EQ(box->ItemIndex(), 2);
    EXPECT_TRUE(list->item(2)->isSelected());
    // Moving with a key counts as a click too, hence two entries in Events after one mouse click
    // and one key.
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(box->ItemIndex(), 1);
    EXPECT_TRUE(list->item(1)->isSelected());
    EXPECT_EQ(Events, (std::vector<std::string>{"click", "click"}));

    box->SetItemIndex(0);  // code: no event
    EXPECT_TRUE(list->item(0)->isSelected());
    EXPECT_EQ(Events.size(), 2u);

    Events.clear();
    auto* checkList = WidgetOf<QListWidget>(checks);
    // The place of the check box depends on the style, so the style is asked for it. The option
    // needs the row's rectangle and the HasCheckIndicator feature; without that feature the style
    // has no indicator to lay out.
    QStyleOptionViewItem option;
    option.initFrom(checkList);
    option.rect = checkList->visualItemRect(checkList->item(1));
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QRect indicator =
        checkList->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, checkList);
    QTest::mouseClick(checkList->viewport(), Qt::LeftButton, {}, indicator.center());
    EXPECT_TRUE(checks->Checked(1));
    EXPECT_EQ(checkList->item(1)->checkState(), Qt::Checked);
    // Space toggles the current item, which the click before made item 1, so the check goes away
    // again and a second event is logged.
    QTest::keyClick(checkList, Qt::Key_Space);
    EXPECT_FALSE(checks->Checked(1));
    EXPECT_EQ(Events, (std::vector<std::string>{"check", "check"}));
}

TEST_F(ListTest, TabsChangePagesThroughThePageControl) {
    auto* pages = Add<TPageControl>();
    pages->SetBounds(8, 8, 380, 250);
    std::vector<TTabSheet*> sheets;
    for (const char* caption : {"General", "Wireless", "Security"}) {
        auto* sheet = new TTabSheet(Form);
        sheet->SetCaption(caption);
        sheet->SetPageControl(pages);
        Add<TEdit>(sheet);
        sheets.push_back(sheet);
    }
    bool allow = true;
    // The answer is read from allow at the time of the call, so the test can turn refusal on later
    // without a new handler.
    pages->OnChanging = [&](TObject*, bool& ok) {
        Events.push_back("changing");
        ok = allow;
    };
    pages->OnChange = Log("change");
    ShowForm();
    QWidget* widget = WidgetOf(pages);
    auto* bar = widget->findChild<vantrel::qt::TabRowWidget*>();
    auto* stack = widget->findChild<QStackedWidget*>();
    ASSERT_TRUE(bar && stack);
    ASSERT_EQ(bar->Count(), 3);
    EXPECT_EQ(bar->TabText(1), "Wireless");
    EXPECT_EQ(stack->currentWidget(), WidgetOf(sheets[0]));

    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->TabRect(1).center());
    EXPECT_EQ(pages->ActivePage(), sheets[1]);
    EXPECT_EQ(stack->currentWidget(), WidgetOf(sheets[1]));
    EXPECT_EQ(bar->Current(), 1);

    allow = false;
    // A refused change logs "changing" with no "change" after it, and both the page and the marked
    // tab stay at 1.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->TabRect(2).center());
    EXPECT_EQ(pages->ActivePage(), sheets[1]);
    EXPECT_EQ(bar->Current(), 1);
    EXPECT_EQ(Events, (std::vector<std::string>{"changing", "change", "changing"}));

    // In code: no events; a page shown from code keeps showing although its tab is hidden (the
    // row then draws no tab as the current one), and the tab of an active page that goes takes
    // its page with it.
    Events.clear();
    // The order decides the outcome. Hiding the tab first and then activating its page keeps the
    // page showing with no current tab (-1). Activating first and hiding the tab afterwards, as
    // further down, moves the control to sheet 1.
    sheets[2]->SetTabVisible(false);
    pages->SetActivePage(sheets[2]);
    EXPECT_EQ(stack->currentWidget(), WidgetOf(sheets[2]));
    EXPECT_FALSE(bar->IsTabVisible(2));
    EXPECT_EQ(bar->Current(), -1);
    sheets[2]->SetTabVisible(true);
    pages->SetActivePage(sheets[2]);
    sheets[2]->SetTabVisible(false);
    EXPECT_EQ(pages->ActivePage(), sheets[1]);
    EXPECT_EQ(stack->currentWidget(), WidgetOf(sheets[1]));
    EXPECT_EQ(bar->Current(), 1);
    EXPECT_TRUE(Events.empty());
}

// More tabs than the row holds, some hidden: the hidden ones take no room; the arrows bring each
// tab into view and grey out at either end; a click hits the tab drawn under it.
TEST_F(ListTest, ATabRowTooNarrowForItsTabsScrollsThemIntoView) {
    auto* pages = Add<TPageControl>();
    pages->SetBounds(8, 8, 220, 120);
    std::vector<TTabSheet*> sheets;
    for (const char* caption : {"General", "Admin", "Wireless", "Security", "Filters", "AP Mode", "DHCP Server",
                                "Hidden", "Client Info", "Log"}) {
        auto* sheet = new TTabSheet(Form);
        sheet->SetCaption(caption);
        sheet->SetPageControl(pages);
        sheets.push_back(sheet);
    }
    // Indexes 1 and 7 stay in the row's numbering though they are hidden, so bar indexes and sheet
    // indexes keep matching. Eight tabs remain to be scrolled.
    sheets[1]->SetTabVisible(false);
    sheets[7]->SetTabVisible(false);
    ShowForm();
    auto* bar = WidgetOf(pages)->findChild<vantrel::qt::TabRowWidget*>();
    ASSERT_NE(bar, nullptr);
    QToolButton* back = bar->ScrollButton(false);
    QToolButton* on = bar->ScrollButton(true);
    ASSERT_TRUE(back->isVisible() && on->isVisible());
    EXPECT_FALSE(back->isEnabled());
    EXPECT_TRUE(on->isEnabled());
    EXPECT_TRUE(bar->TabRect(1).isEmpty());
    // QRect::right() is the last pixel inside, so a tab covering 0 to 59 is followed by one
    // starting at 60.
    EXPECT_EQ(bar->TabRect(2).left(), bar->TabRect(0).right() + 1);  // no gap for the hidden tab

    const auto inView = [&](int i) { return !bar->TabRect(i).isEmpty() && bar->TabArea().contains(bar->TabRect(i)); };
    for (int pass = 0; pass < 2; ++pass) {
        for (int k = 0; k < static_cast<int>(sheets.size()); ++k) {
            // The first pass walks from 0 to 9, the second from 9 back to 0, so both arrows get
            // used.
            const int i = pass == 0 ? k : static_cast<int>(sheets.size()) - 1 - k;
            if (!sheets[static_cast<size_t>(i)]->TabVisible()) continue;
            SCOPED_TRACE(sheets[static_cast<size_t>(i)]->Caption());
            // Ten clicks are the limit, so a row that fails to scroll ends in a failed assertion
            // and not in an endless loop.
            for (int clicks = 0; clicks < 10 && !inView(i); ++clicks) {
                // Hidden tabs were skipped above, so an empty rectangle here means a tab scrolled
                // off at the start, which the back arrow returns. A tab cut off at the far end
                // still has a rectangle and needs the other arrow.
                QToolButton* arrow = bar->TabRect(i).isEmpty() ? back : on;
                ASSERT_TRUE(arrow->isEnabled());
                QTest::mouseClick(arrow, Qt::LeftButton);
            }
            ASSERT_TRUE(inView(i));
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->TabRect(i).center());
            EXPECT_EQ(pages->ActivePage(), sheets[static_cast<size_t>(i)]);
            EXPECT_EQ(bar->Current(), i);
            EXPECT_TRUE(inView(i));
        }
        // At either end the arrow that way is greyed, the other one not.
        EXPECT_EQ(back->isEnabled(), pass == 0);
        EXPECT_EQ(on->isEnabled(), pass == 1);
    }
    // A click under the arrows or past the last tab hits no tab.
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() - 2, bar->height() / 2));
    EXPECT_EQ(pages->ActivePage(), sheets[0]);

    // Wide enough: no arrows, every tab from the start.
    pages->SetBounds(8, 8, 390, 120);
    pages->SetActivePage(sheets[9]);
    // With 1 and 7 already hidden, this leaves tabs 0, 8 and 9, which fit into 390 pixels. None of
    // those hidden here is the active one, so page 9 stays active.
    for (TTabSheet* s : {sheets[2], sheets[3], sheets[4], sheets[5], sheets[6]}) s->SetTabVisible(false);
    QCoreApplication::processEvents();
    EXPECT_FALSE(back->isVisible());
    EXPECT_TRUE(inView(0));
    // The row must also drop any scroll position left from the narrow state, or tab 0 would not
    // start at the left edge.
    EXPECT_EQ(bar->TabRect(0).left(), 0);
    EXPECT_EQ(bar->Current(), 9);
}

}  // namespace
