/*
 * Checks the list view's selection events, rows and cells, hit testing, sorting, drawing, dragging
 * and popup menu. The fixture fills a report view with rows a to d and logs each selection event
 * in Changes as the caption with + or -, so a test can compare whole sequences of events. Two
 * tests run a table of changes in order, each step building on the rows the previous one left, and
 * after each step compare the view's quick answers with a plain walk over the rows.
 */
#include <chrono>
#include <functional>
#include <utility>

#include "GuiTest.h"

using vantrel::test::GuiTest;

namespace {

class ListViewTest : public GuiTest {
protected:
    ListViewTest() : View(Add<TListView>()) {
        View->SetViewStyle(vsReport);
        View->SetBounds(0, 0, 300, 200);
        // Adding the rows below fires no selection event, so each test starts with an empty
        // Changes.
        View->OnSelectItem = [this](TObject*, TListItem* item, bool selected) {
            Changes.push_back(item->Caption() + (selected ? "+" : "-"));
        };
        for (const char* caption : {"a", "b", "c", "d"}) View->Items()->Add()->SetCaption(caption);
    }
    // Looks the row up by its current place, so after an insertion, a deletion or a sort the same
    // number may give another row.
    TListItem* Row(int i) const { return View->Items()->Item(i); }
    TListView* View;
    std::vector<std::string> Changes;
};

TEST_F(ListViewTest, OnSelectItemFiresOncePerRowWhoseSelectionChanges) {
    View->SetMultiSelect(true);
    Row(0)->SetSelected(true);
    // The row is already selected, so this must add no second "a+".
    Row(0)->SetSelected(true);
    Row(2)->SetSelected(true);
    View->SetSelected(Row(1));  // alone: the others go first
    EXPECT_EQ(Changes, (std::vector<std::string>{"a+", "c+", "a-", "c-", "b+"}));
    Changes.clear();

    View->UserClickRow(Row(3), ssShift);  // a range from no clicked row yet: d alone
    View->UserClickRow(Row(0), ssCtrl);
    View->UserClickRow(Row(2), ssShift);  // the range from a, the last clicked row
    // Shift-clicking c selects a to c. Row a was selected already and gets no event; d goes first,
    // then b and c come in, which gives "d-", "b+", "c+".
    EXPECT_EQ(View->SelCount(), 3);
    View->Items()->Clear();  // no events
    EXPECT_EQ(Changes, (std::vector<std::string>{"b-", "d+", "a+", "d-", "b+", "c+"}));
    EXPECT_EQ(View->Selected(), nullptr);
}

TEST_F(ListViewTest, SingleSelectionDeselectsThePreviousRow) {
    Row(1)->SetSelected(true);
    // The old row's event comes before the new row's: "b-", then "c+".
    View->UserClickRow(Row(2));
    View->UserClickRow(nullptr);  // empty space clears
    EXPECT_EQ(Changes, (std::vector<std::string>{"b+", "b-", "c+", "c-"}));
    Row(3)->SetSelected(true);
    Changes.clear();
    // Deleting the selected row drops it from the selection without an event. Changes was cleared
    // just before, so that the "d+" does not hide one.
    View->Items()->Delete(3);
    EXPECT_TRUE(Changes.empty());
    EXPECT_EQ(View->SelCount(), 0);
}

TEST_F(ListViewTest, TheSelectionHandlerCanBeChained) {
    // The fixture's handler must be copied before the assignment below replaces it. The test for
    // an empty handler lets the same pattern work on a view that had none.
    TLVSelectItemEvent saved = View->OnSelectItem;
    std::vector<std::string> order;
    View->OnSelectItem = [&](TObject* sender, TListItem* item, bool selected) {
        if (saved) saved(sender, item, selected);
        order.push_back("mine");
    };
    Row(0)->SetSelected(true);
    EXPECT_EQ(Changes, (std::vector<std::string>{"a+"}));
    EXPECT_EQ(order, (std::vector<std::string>{"mine"}));
}

TEST_F(ListViewTest, RowsSubItemsAndData) {
    TListItem* row = Row(1);
    row->SubItems()->Add("x");
    row->SubItems()->Add("y");
    int data = 7;
    // The row is given only an address: the int must outlive its use through the row, and Data has
    // to be cast back to the same type.
    row->SetData(&data);
    row->SetImageIndex(1);
    EXPECT_EQ(row->Index(), 1);
    EXPECT_EQ(row->SubItems()->Strings(1), "y");
    EXPECT_EQ(*static_cast<int*>(View->Items()->Item(1)->Data()), 7);
    // Rows run from 0 to 3, so 4 is the first place past the end; it raises an error and does not
    // return null.
    EXPECT_THROW(View->Items()->Item(4), EListError);
    TListColumn* column = View->Columns()->Add();
    column->SetCaption("Exist");
    column->SetWidth(40);
    EXPECT_EQ(View->Columns()->Items(0)->Caption(), "Exist");
    EXPECT_THROW(View->Columns()->Items(1), EListError);
}

TEST_F(ListViewTest, GetItemAtFollowsTheRows) {
    const TRect r = View->ItemRect(2);
    EXPECT_EQ(View->GetItemAt(5, (r.Top + r.Bottom) / 2), Row(2));
    // ItemRect also answers for a place past the last row, giving where a fifth row would be, so
    // this point lies just below row d.
    EXPECT_EQ(View->GetItemAt(5, View->ItemRect(4).Top + 1), nullptr);
    EXPECT_EQ(View->GetItemAt(5, 1), nullptr);  // the header
    View->HitTest = [this](const TListView*, int, int) { return Row(0); };
    // The point (0, 0) is in the header and would give no row; the HitTest hook takes precedence
    // over the geometry.
    EXPECT_EQ(View->GetItemAt(0, 0), Row(0));
}

TEST_F(ListViewTest, SortedByCaption) {
    View->Items()->Clear();
    View->SetSortType(stText);
    // The sort type is already set and a new row starts without its caption, so it is SetCaption
    // that has to move each row to its place.
    for (const char* caption : {"b", "A", "c", "a"}) View->Items()->Add()->SetCaption(caption);
    std::string order;
    for (int i = 0; i < View->Items()->Count(); ++i) order += Row(i)->Caption();
    EXPECT_EQ(order, "Aabc");
}

// After every kind of change of the rows, the view's answer to "is some cell of this column this
// text" agrees with a look at every row; the answers are asked before the changes, so each
// change has to keep them up to date.
TEST_F(ListViewTest, CellLookUpFollowsEveryChangeOfTheRows) {
    TListItems* items = View->Items();
    // Sub-items are appended and not replaced, so this suits only rows that have just been added.
    const auto fill = [](TListItem* row, const char* caption, std::vector<std::string> subItems) {
        row->SetCaption(caption);
        for (const std::string& text : subItems) row->SubItems()->Add(text);
    };
    items->Clear();
    fill(items->Add(), "a", {"m1", "x"});
    fill(items->Add(), "b", {"m2", "x"});
    // This row has an empty caption and one sub-item. It separates an empty cell, which the probe
    // "" must find in column 0, from a missing cell, which it must not find in column 2.
    fill(items->Add(), "", {"m3"});
    const std::vector<std::string> probes = {"a", "b", "c", "", "m1", "m2", "m3", "m4", "x", "y"};
    const auto agrees = [&](const std::string& step) {
        // Column 0 is the caption and column n is sub-item n - 1. Column 3 has no cells until a
        // later step gives a row three sub-items.
        for (int column = 0; column < 4; ++column) {
            for (const std::string& text : probes) {
                bool seen = false;
                for (int i = 0; i < items->Count(); ++i) {
                    const TListItem* row = items->Item(i);
                    // Null stands for a row too short to have this column; such a row matches no
                    // text, not even the empty one.
                    const std::string* cell = column == 0 ? &row->Caption()
                                              : column - 1 < row->SubItems()->Count()
                                                  ? &row->SubItems()->Strings(column - 1)
                                                  : nullptr;
                    if (cell && *cell == text) seen = true;
                }
                EXPECT_EQ(items->HasCell(column, text), seen) << step << ": column " << column << " '" << text << "'";
            }
        }
    };
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"as filled", [] {}},
        {"caption changed", [&] { items->Item(0)->SetCaption("c"); }},
        {"cell replaced", [&] { items->Item(1)->SubItems()->SetString(0, "m4"); }},
        {"cell deleted, later cells move left", [&] { items->Item(0)->SubItems()->Delete(0); }},
        {"cell inserted, later cells move right", [&] { items->Item(2)->SubItems()->Insert(0, "y"); }},
        {"row inserted in the middle", [&] { fill(items->Insert(1), "a", {"m1"}); }},
        {"one of two equal cells gone with its row",
         [&] {
             // Rows 1 and 2 now both hold "m1" in column 1. Once row 1 is deleted the answer for
             // "m1" must still be yes, so it is not enough to forget a text when one of its cells
             // goes.
             items->Item(2)->SubItems()->SetString(0, "m1");
             items->Delete(1);
         }},
        {"cells replaced as a whole", [&] { items->Item(1)->SubItems()->SetText("m2\nx\ny\n"); }},
        {"cells changed inside an update block",
         [&] {
             TStrings* sub = items->Item(1)->SubItems();
             // The row is emptied and refilled before EndUpdate, and the answers are compared only
             // after it, when they must reflect the new cells.
             sub->BeginUpdate();
             sub->Clear();
             sub->Add("m3");
             sub->EndUpdate();
         }},
        {"sorted", [&] { View->AlphaSort(); }},
        {"row deleted by itself", [&] { items->Item(0)->Delete(); }},
        {"cleared", [&] { items->Clear(); }},
        {"filled again",
         [&] {
             fill(items->Add(), "b", {"m2", "y"});
         }},
    };
    for (const auto& [name, change] : steps) {
        change();
        // Asks for each probe in each column, so any answer the view keeps from this step is there
        // to go stale in the next.
        agrees(name);
    }
}

// Each row knows its place however the rows around it move; a change of every row of a long list
// costs each row the same (the changes name the row's place, which is not searched for anew).
TEST_F(ListViewTest, EachRowKnowsItsPlaceAsTheRowsMove) {
    TListItems* items = View->Items();
    const auto placesAgree = [&](const std::string& step) {
        for (int i = 0; i < items->Count(); ++i) EXPECT_EQ(items->Item(i)->Index(), i) << step << ": row " << i;
    };
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"as added", [] {}},
        {"inserted first", [&] { items->Insert(0)->SetCaption("e"); }},
        {"inserted in the middle", [&] { items->Insert(2)->SetCaption("f"); }},
        {"deleted in the middle", [&] { items->Delete(1); }},
        {"deleted by itself", [&] { items->Item(0)->Delete(); }},
        {"sorted", [&] { View->AlphaSort(); }},
        {"moved by a caption in a sorted view",
         [&] {
             View->SetSortType(stText);
             // The rows are b, c, d, f at this point. Renaming b to "z" moves it from place 0 to
             // place 3, and the three others each move up by one.
             items->Item(0)->SetCaption("z");
         }},
        {"cleared and added again",
         [&] {
             items->Clear();
             for (const char* caption : {"g", "h"}) items->Add()->SetCaption(caption);
         }},
    };
    for (const auto& [name, change] : steps) {
        change();
        // Asked twice: the second answer may come from what the first one found.
        placesAgree(name);
        placesAgree(name);
    }

    // Sorting is turned off so that the 50000 rows are simply appended.
    View->SetSortType(stNone);
    items->Clear();
    constexpr int rows = 50000;
    for (int i = 0; i < rows; ++i) items->Add();
    // The clock starts after the rows are added, so only the changes are timed. Searching from the
    // last row for each would take about 50000 * 50000 / 2, or 1.25 billion, steps.
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rows; ++i) items->Item(i)->SetImageIndex(1);
    const auto took = std::chrono::steady_clock::now() - start;
    // A search from the last row for each of them took over half a minute under the sanitizers.
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(took).count(), 5000);
}

TEST_F(ListViewTest, CustomDrawRunsBeforeEachRowIsDrawn) {
    View->OnCustomDrawItem = [](TObject*, TListItem* item, TCustomDrawState, bool& defaultDraw) {
        // The handler changes the row while the view is in the middle of drawing it, and drawing
        // must cope with that.
        item->SetCaption("");
        // False for row 0 alone: its default drawing is skipped, and with it the events for its
        // cells.
        defaultDraw = item->Index() != 0;
    };
    int cells = 0;
    View->Columns()->Add();
    View->Columns()->Add();
    View->OnCustomDrawSubItem = [&](TObject*, TListItem*, int, TCustomDrawState, bool&) { ++cells; };
    View->DrawAll();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Row(i)->Caption(), "");
    EXPECT_EQ(cells, 6);  // rows 1 to 3, two columns each
}

TEST_F(ListViewTest, DragARowOntoAnotherRow) {
    View->SetMultiSelect(true);
    TListItem* source = nullptr;
    View->OnMouseDown = [&](TObject*, TMouseButton button, TShiftState shift, int x, int y) {
        if (button == mbLeft && shift.Contains(ssShift)) {
            source = View->GetItemAt(x, y);
            // With false the drag does not start at once but waits until the mouse has moved far
            // enough.
            if (source) View->BeginDrag(false);
        }
    };
    View->OnDragOver = [this](TObject*, TObject* src, int x, int y, TDragState, bool& accept) {
        // Accepts a list view as source, and only over a row. OnDragDrop below uses the result of
        // GetItemAt without a null check and depends on this refusal.
        accept = dynamic_cast<TListView*>(src) && View->GetItemAt(x, y);
    };
    std::string dropped;
    View->OnDragDrop = [&](TObject*, TObject*, int x, int y) { dropped = View->GetItemAt(x, y)->Caption(); };

    const TRect from = View->ItemRect(0);
    const TRect to = View->ItemRect(2);
    View->UserMouseDown(mbLeft, ssShift, 10, from.Top + 2);
    // The view already reports a drag although the mouse has not moved; only the drag-over call on
    // the next line shows that it is still pending.
    EXPECT_TRUE(View->Dragging());
    EXPECT_FALSE(TControl::UserDragOver(View, 10, to.Top + 2));  // not moved far enough yet
    View->UserMouseMove(ssShift, 10, to.Top + 2);
    EXPECT_FALSE(TControl::UserDragOver(View, 10, View->ItemRect(6).Top));  // no row there
    EXPECT_TRUE(TControl::UserDragDrop(View, 10, to.Top + 2));
    EXPECT_EQ(source, Row(0));
    EXPECT_EQ(dropped, "c");
    EXPECT_FALSE(View->Dragging());

    // a click without moving starts no drag
    View->UserMouseDown(mbLeft, ssShift, 10, from.Top + 2);
    // Releasing the button must cancel the drag that the mouse-down left pending, so the drop that
    // follows is refused.
    View->UserMouseUp(mbLeft, ssShift, 10, from.Top + 2);
    EXPECT_FALSE(TControl::UserDragDrop(View, 10, to.Top + 2));
}

TEST_F(ListViewTest, PopupMenuAtTheCursor) {
    auto* menu = new TPopupMenu(Form);
    auto* item = new TMenuItem(Form);
    item->SetCaption("Delete ");
    menu->Items()->Add(item);
    int clicks = 0;
    item->OnClick = [&](TObject*) { ++clicks; };
    View->SetPopupMenu(menu);
    // The menu opens when the right button is released. The mouse position is in client
    // coordinates, while the menu reports screen coordinates, hence the conversion below.
    View->UserMouseUp(mbRight, {}, 20, 30);
    EXPECT_EQ(menu->PopupCount(), 1);
    const TPoint p = View->ClientToScreen({20, 30});
    EXPECT_EQ(menu->PopupX(), p.x);
    EXPECT_EQ(menu->PopupY(), p.y);
    item->SetEnabled(false);
    // The item is disabled, so this click must not reach OnClick; only the second one is counted.
    item->UserClick();
    item->SetEnabled(true);
    item->UserClick();
    EXPECT_EQ(clicks, 1);
}

}  // namespace
