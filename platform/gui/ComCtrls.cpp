/*
 * Holds the state of list views, page controls, status and progress bars, tool bars and two text
 * controls, and turns changes to it into notifications. Setters compare first, store the new value
 * and report a TProp code, so setting an equal value stays silent. Columns, rows and panels belong
 * to lists inside their control and report through it, while tab sheets and tool buttons are
 * controls that their container arranges. The User methods play back mouse input: they take the
 * focus first, then change state and call the event handlers through Guarded. Handlers may change
 * the lists while they run, so several loops walk a copy.
 */
#include "ComCtrls.h"

#include <algorithm>

#include "Forms.h"

// ---------------------------------------------------------------------------------------------
// Columns

void TListColumn::Changed() { NotifyChanged(FView, TProp::Columns, Index()); }

void TListColumn::SetCaption(const std::string& caption) {
    if (FCaption == caption) return;
    FCaption = caption;
    Changed();
}

void TListColumn::SetWidth(int width) {
    if (FWidth == width) return;
    FWidth = width;
    Changed();
}

void TListColumn::SetAlignment(TAlignment alignment) {
    if (FAlignment == alignment) return;
    FAlignment = alignment;
    Changed();
}

void TListColumn::SetAutoSize(bool v) {
    if (FAutoSize == v) return;
    FAutoSize = v;
    Changed();
}

// A column stores no position. It is searched for in the view's list, and -1 means that it is not
// there.
int TListColumn::Index() const { return FView->Columns()->IndexOf(this); }

TListColumns::~TListColumns() = default;

TListColumn* TListColumns::Items(int index) const {
    CheckListIndex(index, Count());
    return FItems[static_cast<size_t>(index)].get();
}

// The list owns the column. The returned pointer stays valid until Delete or Clear, because a
// growing vector moves the unique_ptrs and not the columns they point to.
TListColumn* TListColumns::Add() {
    FItems.push_back(std::unique_ptr<TListColumn>(new TListColumn(FView)));
    NotifyChanged(FView, TProp::Columns);
    return FItems.back().get();
}

void TListColumns::Delete(int index) {
    CheckListIndex(index, Count());
    // Erasing destroys the column, so pointers to it end here. The notification comes afterwards
    // and listeners see the remaining columns, already renumbered.
    FItems.erase(FItems.begin() + index);
    NotifyChanged(FView, TProp::Columns);
}

void TListColumns::Clear() {
    FItems.clear();
    NotifyChanged(FView, TProp::Columns);
}

int TListColumns::IndexOf(const TListColumn* column) const {
    for (size_t i = 0; i < FItems.size(); ++i) {
        if (FItems[i].get() == column) return static_cast<int>(i);
    }
    return -1;
}

// ---------------------------------------------------------------------------------------------
// Rows

TListItem::TListItem(TListView* view) : FView(view), FSubItems(std::make_unique<TStrings>()) {
    // Cells after the first live in this string list. Sending its changes through Changed keeps
    // the cell indexes and the notifications right for sub-items edited directly, just as for the
    // caption.
    FSubItems->OnChange = [this] { Changed(); };
}

// The handler captures this. It is unhooked before the members are destroyed, so tearing down the
// strings cannot call back into a dying row.
TListItem::~TListItem() { FSubItems->OnChange = nullptr; }

TListItems* TListItem::Owner() const { return FView->Items(); }

// The indexes are updated before the notification, so a listener that calls HasCell gets the new
// text. Inside BeginUpdate the notification is held back but the indexing is not, which keeps
// HasCell correct during a batch.
void TListItem::Changed() {
    TListItems* items = FView->Items();
    if (!items->FIndexes.empty()) items->Reindex(this);
    if (items->FUpdateCount == 0) NotifyChanged(FView, TProp::Row, Index());
}

void TListItem::SetCaption(const std::string& caption) {
    if (FCaption == caption) return;
    FCaption = caption;
    Changed();
    // This may sort the whole view, so the row can have another index once SetCaption returns.
    FView->ItemCaptionChanged(this);
}

void TListItem::SetImageIndex(int index) {
    if (FImageIndex == index) return;
    FImageIndex = index;
    Changed();
}

void TListItem::SetStateIndex(int index) {
    if (FStateIndex == index) return;
    FStateIndex = index;
    Changed();
}

// In a single-select view the other selected row is cleared first, so its OnSelectItem with false
// arrives before this row's with true. The inner call passes false and therefore never starts a
// loop of its own. Selection notices are sent even inside BeginUpdate.
void TListItem::SetSelected(bool selected) {
    if (FSelected == selected) return;
    if (selected && !FView->MultiSelect()) {
        for (TListItem* other : FView->Items()->FItems) {
            if (other != this && other->FSelected) other->SetSelected(false);
        }
    }
    FSelected = selected;
    NotifyChanged(FView, TProp::Selection, Index());
    FView->SelectionChanged(this, selected);
}

void TListItem::SetChecked(bool checked) {
    if (FChecked == checked) return;
    FChecked = checked;
    Changed();
}

// FIndexHint is a guess that is checked against the list before use, so inserting, deleting and
// sorting need not correct it. With a hint of 5 and a new row inserted at 2, slot 5 holds another
// row; the search then finds 6 and stores it as the new hint.
int TListItem::Index() const {
    const std::vector<TListItem*>& rows = FView->Items()->FItems;
    if (FIndexHint >= 0 && static_cast<size_t>(FIndexHint) < rows.size() &&
        rows[static_cast<size_t>(FIndexHint)] == this)
        return FIndexHint;
    FIndexHint = FView->Items()->IndexOf(this);
    return FIndexHint;
}

// The row is destroyed by this call, so the caller must not touch it afterwards.
void TListItem::Delete() { FView->Items()->Delete(Index()); }

// The list owns its rows through raw pointers. It goes away together with its view, so ItemRemoved
// is not called here as it is in Delete and Clear.
TListItems::~TListItems() {
    for (TListItem* item : FItems) delete item;
}

TListItem* TListItems::Item(int index) const {
    CheckListIndex(index, Count());
    return FItems[static_cast<size_t>(index)];
}

TListItem* TListItems::Add() { return Insert(Count()); }

// The position is clamped rather than refused: -3 inserts at the front and 99 in a list of four
// rows appends. The row is not sorted in here; a sorted view moves it when its caption changes.
TListItem* TListItems::Insert(int index) {
    index = std::clamp(index, 0, Count());
    auto* item = new TListItem(FView);
    FItems.insert(FItems.begin() + index, item);
    item->FIndexHint = index;
    // Indexes that are already built must count the new row too, since HasCell does not look at
    // the rows again.
    if (!FIndexes.empty()) Reindex(item);
    if (FUpdateCount == 0) NotifyChanged(FView, TProp::Rows, index);
    return item;
}

// The order matters. The row leaves the list and the indexes, the view drops its pointers to it,
// and then it is deleted and the change reported, so a listener cannot reach it through the view.
// Unindex has to come before the delete because it finds the row's entry by address, which a later
// row may reuse.
void TListItems::Delete(int index) {
    CheckListIndex(index, Count());
    TListItem* item = FItems[static_cast<size_t>(index)];
    FItems.erase(FItems.begin() + index);
    if (!FIndexes.empty()) Unindex(item);
    FView->ItemRemoved(item);
    delete item;
    if (FUpdateCount == 0) NotifyChanged(FView, TProp::Rows, index);
}

void TListItems::Clear() {
    std::vector<TListItem*> items;
    // The list is emptied before any row is destroyed, so code that looks at it during the loop
    // finds no rows.
    items.swap(FItems);
    // The indexes stay in place with their column and no content. That matches the empty list, and
    // rows inserted later are counted into them.
    for (CellIndex& index : FIndexes) {
        index.Rows.clear();
        index.Cell.clear();
    }
    for (TListItem* item : items) {
        FView->ItemRemoved(item);
        delete item;
    }
    if (FUpdateCount == 0) NotifyChanged(FView, TProp::Rows);
}

// The search runs from the end, which finds recently appended rows quickly. The reverse iterator
// is converted back to a forward index: for the last of four rows the distance to rend is 4,
// giving 3.
int TListItems::IndexOf(const TListItem* item) const {
    const auto it = std::find(FItems.rbegin(), FItems.rend(), item);
    return it == FItems.rend() ? -1 : static_cast<int>(FItems.rend() - it) - 1;
}

namespace {

// The text of the row's cell at the column; nullptr when the row has no such cell.
const std::string* CellText(const TListItem* item, int column) {
    // Column 0 is the caption and column n is sub-item n - 1. Column 3 therefore reads sub-item 2,
    // and a row with two sub-items has no such cell.
    if (column == 0) return &item->Caption();
    if (column < 0 || column - 1 >= item->SubItems()->Count()) return nullptr;
    return &item->SubItems()->Strings(column - 1);
}

// An entry whose count reaches zero must be erased, because HasCell tests whether the text is
// present and ignores the number.
void Uncount(std::unordered_map<std::string, int>& rows, const std::string& text) {
    const auto it = rows.find(text);
    if (it != rows.end() && --it->second <= 0) rows.erase(it);
}

}  // namespace

// Brings each index up to date after a row changed. Cell remembers the text under which a row was
// last counted, which is needed because the row itself already holds the new text; Rows counts the
// rows per text. If one of two rows reading A changes to B, Rows goes from A:2 to A:1 and B:1.
void TListItems::Reindex(const TListItem* item) const {
    for (CellIndex& index : FIndexes) {
        const std::string* now = CellText(item, index.Column);
        const auto counted = index.Cell.find(item);
        if (counted != index.Cell.end()) {
            // Changes to a check mark, an image or another column also lead here; the count for
            // this column must then stay as it is.
            if (now && *now == counted->second) continue;
            Uncount(index.Rows, counted->second);
            // The row has lost this cell, for example because its sub-items were cleared. It is
            // forgotten, so a later cell is counted as new.
            if (!now) {
                index.Cell.erase(counted);
                continue;
            }
            counted->second = *now;
        } else {
            if (!now) continue;
            index.Cell.emplace(item, *now);
        }
        ++index.Rows[*now];
    }
}

void TListItems::Unindex(const TListItem* item) const {
    for (CellIndex& index : FIndexes) {
        const auto counted = index.Cell.find(item);
        if (counted == index.Cell.end()) continue;
        Uncount(index.Rows, counted->second);
        index.Cell.erase(counted);
    }
}

// The first question about a column walks all rows and builds its index; later ones are a hash
// lookup, kept current by Reindex and Unindex. The match is exact, including upper and lower case.
// A column that no row reaches gets an empty index, while a negative one is refused without
// building anything.
bool TListItems::HasCell(int column, const std::string& text) const {
    if (column < 0) return false;
    auto index =
        std::find_if(FIndexes.begin(), FIndexes.end(), [column](const CellIndex& i) { return i.Column == column; });
    if (index == FIndexes.end()) {
        CellIndex built;
        built.Column = column;
        for (const TListItem* item : FItems) {
            if (const std::string* cell = CellText(item, column)) {
                built.Cell.emplace(item, *cell);
                ++built.Rows[*cell];
            }
        }
        FIndexes.push_back(std::move(built));
        index = FIndexes.end() - 1;
    }
    return index->Rows.count(text) != 0;
}

void TListItems::BeginUpdate() { ++FUpdateCount; }

// Batches nest, and just the outermost EndUpdate reports: after two BeginUpdate calls the first
// EndUpdate leaves the count at 1 and stays silent. The final notice is sent whether or not a row
// changed. A call without a matching BeginUpdate is ignored.
void TListItems::EndUpdate() {
    if (FUpdateCount > 0 && --FUpdateCount == 0) NotifyChanged(FView, TProp::Rows);
}

// ---------------------------------------------------------------------------------------------
// TListView

TListView::TListView(TComponent* AOwner)
    : TWinControl(AOwner), FItems(std::make_unique<TListItems>(this)), FColumns(std::make_unique<TListColumns>(this)) {
    SetTabStop(true);
    FWidth = 250;
    FHeight = 150;
    SetColor(clWindow);
}

TListView::~TListView() = default;

void TListView::SetViewStyle(TViewStyle v) {
    if (FViewStyle == v) return;
    FViewStyle = v;
    Changed(TProp::Appearance);
}

void TListView::SetMultiSelect(bool v) {
    if (FMultiSelect == v) return;
    FMultiSelect = v;
    Changed(TProp::Appearance);
}

void TListView::SetReadOnly(bool v) {
    if (FReadOnly == v) return;
    FReadOnly = v;
    Changed(TProp::Appearance);
}

void TListView::SetRowSelect(bool v) {
    if (FRowSelect == v) return;
    FRowSelect = v;
    Changed(TProp::Appearance);
}

void TListView::SetHideSelection(bool v) {
    if (FHideSelection == v) return;
    FHideSelection = v;
    Changed(TProp::Appearance);
}

void TListView::SetGridLines(bool v) {
    if (FGridLines == v) return;
    FGridLines = v;
    Changed(TProp::Appearance);
}

void TListView::SetCheckboxes(bool v) {
    if (FCheckboxes == v) return;
    FCheckboxes = v;
    Changed(TProp::Appearance);
}

void TListView::SetShowColumnHeaders(bool v) {
    if (FShowColumnHeaders == v) return;
    FShowColumnHeaders = v;
    Changed(TProp::Appearance);
}

void TListView::SetSortType(TSortType v) {
    if (FSortType == v) return;
    FSortType = v;
    // Sorting happens at once for the two types that include text. Other types leave the rows in
    // their present order, so leaving stText does not bring back an earlier one.
    if (v == stText || v == stBoth) Sort();
}

void TListView::AlphaSort() { Sort(); }

// Captions are compared without regard to case first, and case decides between those that tie:
// beta, alpha, Alpha becomes Alpha, alpha, beta. Rows with identical captions keep their order.
// The cell indexes are keyed by row and not by position, so they need no update.
void TListView::Sort() {
    auto& items = FItems->FItems;
    std::stable_sort(items.begin(), items.end(), [](const TListItem* a, const TListItem* b) {
        const int byText = CompareText(a->Caption(), b->Caption());
        return byText != 0 ? byText < 0 : CompareStr(a->Caption(), b->Caption()) < 0;
    });
    if (FItems->FUpdateCount == 0) Changed(TProp::Rows);
}

void TListView::ItemCaptionChanged(TListItem*) {
    // A caption change re-sorts all rows even inside BeginUpdate, where just the notice is held
    // back. A loop that sets captions by index can therefore meet rows in shifted places.
    if (FSortType == stText || FSortType == stBoth) Sort();
}

// Focus and Shift anchor are plain pointers to rows. They must be dropped before the row is
// deleted, since SelectRow later reads the anchor's index.
void TListView::ItemRemoved(TListItem* item) {
    if (FItemFocused == item) FItemFocused = nullptr;
    if (FAnchor == item) FAnchor = nullptr;
}

void TListView::SetSmallImages(TImageList* images) {
    FSmallImages = images;
    Changed(TProp::Picture);
}

void TListView::SetLargeImages(TImageList* images) {
    FLargeImages = images;
    Changed(TProp::Picture);
}

void TListView::SetStateImages(TImageList* images) {
    FStateImages = images;
    Changed(TProp::Picture);
}

// With several rows selected this gives the topmost one.
TListItem* TListView::Selected() const {
    for (TListItem* item : FItems->FItems) {
        if (item->Selected()) return item;
    }
    return nullptr;
}

void TListView::SetSelected(TListItem* item) {
    // Each deselection can call OnSelectItem. The copy keeps the loop's iterators valid when a
    // handler inserts or sorts rows.
    for (TListItem* other : std::vector<TListItem*>(FItems->FItems)) {
        if (other != item && other->Selected()) other->SetSelected(false);
    }
    // Passing nullptr just clears the selection, which is how ClearSelection works.
    if (item) item->SetSelected(true);
}

int TListView::SelCount() const {
    return static_cast<int>(
        std::count_if(FItems->FItems.begin(), FItems->FItems.end(), [](const TListItem* i) { return i->Selected(); }));
}

void TListView::ClearSelection() { SetSelected(nullptr); }

void TListView::SelectAll() {
    if (!FMultiSelect) return;
    for (TListItem* item : std::vector<TListItem*>(FItems->FItems)) item->SetSelected(true);
}

void TListView::SetItemFocused(TListItem* item) {
    if (FItemFocused == item) return;
    FItemFocused = item;
    Changed(TProp::Selection);
}

// The view keeps no scroll position here: the top row is the first one, and ItemRect likewise
// measures from row 0.
TListItem* TListView::TopItem() const { return FItems->Count() > 0 ? FItems->Item(0) : nullptr; }

int TListView::HeaderHeight() const {
    return FViewStyle == vsReport && FShowColumnHeaders ? TextHeight(*Font()) + 4 : 0;
}

// The taller of text plus 3 and small image plus 1 decides. A text height of 13 gives 16, and a 16
// pixel image raises that to 17.
int TListView::RowHeight() const {
    int h = TextHeight(*Font()) + 3;
    if (FSmallImages && FSmallImages->Height() + 1 > h) h = FSmallImages->Height() + 1;
    return h;
}

// The index is not checked. UserClickRow relies on this and passes the row count to get the strip
// just below the last row.
TRect TListView::ItemRect(int index) const {
    const int top = HeaderHeight() + index * RowHeight();
    return {0, top, ClientWidth(), top + RowHeight()};
}

TListItem* TListView::GetItemAt(int x, int y) const {
    // When set, HitTest replaces the geometry below entirely.
    if (HitTest) return HitTest(this, x, y);
    // Points in the header must be turned away before the division, which rounds towards zero and
    // would place them in row 0. With a 17 pixel header and 16 pixel rows, y = 10 gives -7 / 16 =
    // 0, whereas y = 40 correctly gives 1.
    if (x < 0 || x >= ClientWidth() || y < HeaderHeight()) return nullptr;
    const int index = (y - HeaderHeight()) / RowHeight();
    return index < FItems->Count() ? FItems->Item(index) : nullptr;
}

void TListView::SelectionChanged(TListItem* item, bool selected) {
    if (OnSelectItem) OnSelectItem(this, item, selected);
}

bool TListView::CustomDrawItem(TListItem* item, TCustomDrawState state) {
    // The handler receives this by reference and clears it to suppress the default drawing.
    // Without a handler it stays true.
    bool defaultDraw = true;
    if (OnCustomDrawItem) Guarded([&] { OnCustomDrawItem(this, item, state, defaultDraw); });
    return defaultDraw;
}

bool TListView::CustomDrawSubItem(TListItem* item, int subItem, TCustomDrawState state) {
    bool defaultDraw = true;
    if (OnCustomDrawSubItem) Guarded([&] { OnCustomDrawSubItem(this, item, subItem, state, defaultDraw); });
    return defaultDraw;
}

void TListView::DrawAll() {
    for (TListItem* item : std::vector<TListItem*>(FItems->FItems)) {
        // An earlier handler may have deleted this row. IndexOf compares addresses without reading
        // the row, so the test works on a pointer that is no longer valid.
        if (FItems->IndexOf(item) < 0) continue;
        const TCustomDrawState state = item->Selected() ? static_cast<TCustomDrawState>(cdsSelected) : 0u;
        if (!CustomDrawItem(item, state)) continue;
        if (FViewStyle == vsReport && OnCustomDrawSubItem) {
            // The number passed is the column index, so the handler is also called for column 0,
            // the caption.
            for (int k = 0; k < FColumns->Count(); ++k) {
                // The handler for the previous column may have removed the row, so this is tested
                // again before each call.
                if (FItems->IndexOf(item) < 0) break;
                CustomDrawSubItem(item, k, state);
            }
        }
    }
}

void TListView::SelectRow(TListItem* item, TShiftState shift, TMouseButton button) {
    if (!item) {
        // A plain left click on empty space clears the selection. With Ctrl or Shift held, or with
        // another button, it is kept.
        if (button == mbLeft && !shift.Contains(ssCtrl) && !shift.Contains(ssShift)) ClearSelection();
        return;
    }
    if (button == mbRight) {
        // A right click on a selected row keeps a multiple selection whole; on an unselected row
        // it selects that row alone. The anchor does not move in either case.
        if (!item->Selected()) SetSelected(item);
    } else if (!FMultiSelect) {
        SetSelected(item);
        FAnchor = item;
    } else if (shift.Contains(ssCtrl)) {
        item->SetSelected(!item->Selected());
        FAnchor = item;
    } else if (shift.Contains(ssShift)) {
        // The anchor stays where it is during Shift clicks, so successive ones pivot on the same
        // row. With the anchor at 5, a click on 2 selects 2 to 5, and a following click on 7
        // selects 5 to 7. Without an anchor the clicked row becomes it.
        if (!FAnchor) FAnchor = item;
        const int a = FAnchor->Index();
        const int b = item->Index();
        const int lo = std::min(a, b);
        const int hi = std::max(a, b);
        const std::vector<TListItem*> rows(FItems->FItems);
        // Rows outside the range are cleared before those inside are selected, so handlers hear of
        // the deselections first. Rows already in the right state cause no event.
        for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
            if ((i < lo || i > hi) && rows[static_cast<size_t>(i)]->Selected())
                rows[static_cast<size_t>(i)]->SetSelected(false);
        }
        for (int i = lo; i <= hi; ++i) rows[static_cast<size_t>(i)]->SetSelected(true);
    } else {
        SetSelected(item);
        FAnchor = item;
    }
    SetItemFocused(item);
}

void TListView::UserMouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (!AcceptsInput()) return;
    if (GetParentForm(this) && CanFocus()) {
        // The focus moves before the selection changes. If this view does not end up with it, the
        // click is dropped and the selection stays untouched.
        Guarded([this] { SetFocus(); });
        if (!Focused()) return;
    }
    TListItem* item = GetItemAt(x, y);
    if (button != mbMiddle) Guarded([&] { SelectRow(item, shift, button); });
    // The inherited handling comes last, so it runs with the new selection in place.
    TWinControl::UserMouseDown(button, shift, x, y);
}

void TListView::UserClickRow(TListItem* item, TShiftState shift) {
    // Without a row the click aims at the strip under the last one, where the normal hit test
    // finds no row. The click then counts as one on empty space.
    TRect r = item ? ItemRect(item->Index()) : ItemRect(FItems->Count());
    // The point lies 10 pixels in, or at the last pixel of a narrower row: a width of 5 gives x =
    // 4. It goes through UserMouseDown, so the row is found again by GetItemAt.
    const int x = std::max(0, r.Left + std::min(10, std::max(0, r.Width() - 1)));
    const int y = (r.Top + r.Bottom) / 2;
    UserMouseDown(mbLeft, shift, x, y);
    UserMouseUp(mbLeft, shift, x, y);
    UserClick();
}

void TListView::UserDblClickRow(TListItem* item) {
    UserClickRow(item);
    UserDblClick();
}

void TListView::UserClickColumn(int index) {
    if (!AcceptsInput() || index < 0 || index >= FColumns->Count()) return;
    Guarded([&] {
        if (OnColumnClick) OnColumnClick(this, FColumns->Items(index));
    });
}

// ---------------------------------------------------------------------------------------------
// Pages

TTabSheet::TTabSheet(TComponent* AOwner) : TWinControl(AOwner) {}

TTabSheet::~TTabSheet() {
    // The page control keeps plain pointers to its pages. Removing this one also makes a neighbour
    // active if this page was showing.
    if (FPageControl) FPageControl->RemovePage(this);
}

void TTabSheet::SetCaption(const std::string& caption) { SetStringProperty(FCaption, caption, TProp::Caption); }

// The page leaves its old control before it joins the new one, and RemovePage and InsertPage are
// what set FPageControl. Passing nullptr detaches the page and clears its parent as well. The
// bounds come last, once the page counts towards the tabs that DisplayRect measures.
void TTabSheet::SetPageControl(TPageControl* pageControl) {
    if (FPageControl == pageControl) return;
    if (FPageControl) FPageControl->RemovePage(this);
    if (pageControl) pageControl->InsertPage(this);
    SetParent(pageControl);
    if (pageControl) {
        const TRect area = pageControl->DisplayRect();
        SetBounds(area.Left, area.Top, area.Width(), area.Height());
    }
}

void TTabSheet::SetTabVisible(bool v) {
    if (FTabVisible == v) return;
    FTabVisible = v;
    Changed(TProp::TabVisible);
    if (FPageControl && !v && FPageControl->FActivePage == this) {
        // The page goes with its tab: the next page with a visible tab shows, else the previous.
        const auto& pages = FPageControl->FPages;
        const auto at = std::find(pages.begin(), pages.end(), this);
        // The search may start at this page because its flag is already false. With pages A, B and
        // C, hiding the active B shows C, or A if the tab of C is hidden too. If no visible tab is
        // left, B stays the active page.
        const auto next = std::find_if(at, pages.end(), [](const TTabSheet* p) { return p->FTabVisible; });
        const auto before = std::find_if(std::make_reverse_iterator(at), pages.rend(),
                                         [](const TTabSheet* p) { return p->FTabVisible; });
        if (next != pages.end()) {
            FPageControl->SetActivePage(*next);
        } else if (before != pages.rend()) {
            FPageControl->SetActivePage(*before);
        }
    }
    if (FPageControl) {
        // The row of tabs comes or goes with the first or last visible tab.
        FPageControl->PlacePages();
        NotifyChanged(FPageControl, TProp::TabVisible, PageIndex());
    }
}

int TTabSheet::PageIndex() const {
    if (!FPageControl) return -1;
    const auto& pages = FPageControl->FPages;
    const auto it = std::find(pages.begin(), pages.end(), this);
    return it == pages.end() ? -1 : static_cast<int>(it - pages.begin());
}

void TTabSheet::SetPageIndex(int index) {
    if (!FPageControl) return;
    auto& pages = FPageControl->FPages;
    const int current = PageIndex();
    // The index is clamped, so 9 among three pages means 2. The range cannot be empty because this
    // page is in the list.
    index = std::clamp(index, 0, static_cast<int>(pages.size()) - 1);
    if (index == current) return;
    // The index means the final position, after the page was taken out: moving A to 2 in A, B, C
    // gives B, C, A. The active page is held by pointer and does not change.
    pages.erase(pages.begin() + current);
    pages.insert(pages.begin() + index, this);
    NotifyChanged(FPageControl, TProp::Pages);
}

// Counts the visible tabs before this page, so it can be lower than PageIndex. If the first page
// is hidden, the second has page index 1 and tab index 0.
int TTabSheet::TabIndex() const {
    if (!FPageControl || !FTabVisible) return -1;
    int n = 0;
    for (TTabSheet* page : FPageControl->FPages) {
        if (page == this) return n;
        if (page->FTabVisible) ++n;
    }
    return -1;
}

TPageControl::TPageControl(TComponent* AOwner) : TWinControl(AOwner) {
    SetTabStop(true);
    FWidth = 289;
    FHeight = 193;
}

TPageControl::~TPageControl() {
    // Pages may be destroyed after this control. With the back pointer cleared, their destructor
    // does not call RemovePage on a control that is gone.
    for (TTabSheet* page : FPages) page->FPageControl = nullptr;
    FPages.clear();
    FActivePage = nullptr;
}

void TPageControl::InsertPage(TTabSheet* page) {
    FPages.push_back(page);
    page->FPageControl = this;
    Changed(TProp::Pages);
    // The first page to arrive becomes active by itself; later ones leave the active page alone.
    if (!FActivePage) {
        FActivePage = page;
        Changed(TProp::ActivePage);
    }
}

void TPageControl::RemovePage(TTabSheet* page) {
    const auto it = std::find(FPages.begin(), FPages.end(), page);
    if (it == FPages.end()) return;
    const size_t index = static_cast<size_t>(it - FPages.begin());
    FPages.erase(it);
    page->FPageControl = nullptr;
    if (FActivePage == page) {
        // The page that slid into the freed slot takes over, or the new last page if there is
        // none. Removing the active B from A, B, C shows C; removing an active C shows B.
        FActivePage = FPages.empty() ? nullptr : FPages[std::min(index, FPages.size() - 1)];
        Changed(TProp::ActivePage);
    }
    Changed(TProp::Pages);
}

TRect TPageControl::DisplayRect() const {
    // A frame of 4 pixels, and the row of tabs above the pages unless every tab is hidden.
    constexpr int Frame = 4;
    const bool tabs =
        FPages.empty() || std::any_of(FPages.begin(), FPages.end(), [](const TTabSheet* p) { return p->TabVisible(); });
    const int top = tabs ? 24 : Frame;
    // The limits keep the rectangle from turning inside out in a tiny control: a client width of 6
    // gives left 4 and right 4, so the width is 0 and not negative.
    return {Frame, top, std::max(Frame, ClientWidth() - Frame), std::max(top, ClientHeight() - Frame)};
}

void TPageControl::BoundsChanged() {
    TWinControl::BoundsChanged();
    PlacePages();
}

void TPageControl::PlacePages() {
    const TRect area = DisplayRect();
    for (TTabSheet* page : FPages) page->SetBounds(area.Left, area.Top, area.Width(), area.Height());
}

TTabSheet* TPageControl::Pages(int index) const {
    CheckListIndex(index, PageCount());
    return FPages[static_cast<size_t>(index)];
}

void TPageControl::SetActivePage(TTabSheet* page) {
    // A page of another control is ignored, while nullptr is accepted and leaves no page active.
    // Neither OnChanging nor OnChange runs here; SelectNextPage and UserSelectPage call them.
    if (page && page->FPageControl != this) return;
    if (FActivePage == page) return;
    FActivePage = page;
    Changed(TProp::ActivePage);
}

int TPageControl::ActivePageIndex() const { return FActivePage ? FActivePage->PageIndex() : -1; }

void TPageControl::SetActivePageIndex(int index) {
    // An index out of range deactivates the current page instead of raising an error as Pages
    // does.
    SetActivePage(index >= 0 && index < PageCount() ? FPages[static_cast<size_t>(index)] : nullptr);
}

void TPageControl::SetStyle(TTabStyle v) {
    if (FStyle == v) return;
    FStyle = v;
    Changed(TProp::Appearance);
}

TTabSheet* TPageControl::FindNextPage(TTabSheet* current, bool goForward, bool checkTabVisible) const {
    const int n = PageCount();
    if (n == 0) return nullptr;
    int start = current ? current->PageIndex() : -1;
    // Without a current page the start is chosen so that the first step lands on an end. With
    // three pages, forward starts at 2 and steps to 0, and backward starts at 0 and steps to 2.
    if (start < 0) start = goForward ? n - 1 : 0;
    int i = start;
    // The last of the n steps returns to the start, so the current page itself is the answer when
    // no other page qualifies. Adding n when going back keeps the remainder from being negative.
    for (int step = 0; step < n; ++step) {
        i = goForward ? (i + 1) % n : (i + n - 1) % n;
        TTabSheet* page = FPages[static_cast<size_t>(i)];
        if (!checkTabVisible || page->TabVisible()) return page;
    }
    return nullptr;
}

void TPageControl::SelectNextPage(bool goForward, bool checkTabVisible) {
    TTabSheet* page = FindNextPage(FActivePage, goForward, checkTabVisible);
    if (!page || page == FActivePage) return;
    TForm* form = GetParentForm(this);
    TWinControl* focused = form ? form->ActiveControl() : nullptr;
    const bool focusOnPage = focused && FActivePage && FActivePage->ContainsControl(focused);
    // The focused control is on the page about to be left. The focus moves to the page control
    // before OnChanging is asked, so it stays there if the change is then refused.
    if (focusOnPage) {
        SetFocus();
        if (!Focused()) return;  // the control left kept the focus
    }
    bool allow = true;
    if (OnChanging) OnChanging(this, allow);
    if (!allow) return;
    SetActivePage(page);
    if (OnChange) OnChange(this);
    // The focus enters the new page just when it came from the old one and OnChange has not moved
    // it elsewhere. The search for the next control can lead outside the page, so the result is
    // checked.
    if (focusOnPage && form && Focused()) {
        TWinControl* first = form->FindNextControl(page, true, true);
        if (first && page->ContainsControl(first)) first->SetFocus();
    }
}

namespace {

bool HasVisibleTab(const TPageControl* pages) {
    for (int i = 0; i < pages->PageCount(); ++i) {
        if (pages->Pages(i)->TabVisible()) return true;
    }
    return false;
}

// The page controls under parent, each before those inside it.
void CollectPageControls(const TWinControl* parent, std::vector<TPageControl*>& found) {
    for (int i = 0; i < parent->ControlCount(); ++i) {
        auto* control = dynamic_cast<TWinControl*>(parent->Controls(i));
        if (!control) continue;
        if (auto* pages = dynamic_cast<TPageControl*>(control)) found.push_back(pages);
        CollectPageControls(control, found);
    }
}

}  // namespace

TPageControl* PageControlForKeys(const TWinControl* form) {
    std::vector<TPageControl*> all;
    CollectPageControls(form, all);
    const auto* asForm = dynamic_cast<const TForm*>(form);
    const TWinControl* focused = asForm ? asForm->ActiveControl() : nullptr;
    for (TPageControl* pages : all) {
        // Outer page controls come first in the list, so with nested ones the outermost that holds
        // the focus and accepts input answers. Visible tabs are required just in the second pass,
        // which does not depend on the focus.
        if (focused && (focused == pages || pages->ContainsControl(focused)) && pages->AcceptsInput()) return pages;
    }
    for (TPageControl* pages : all) {
        if (pages->AcceptsInput() && HasVisibleTab(pages)) return pages;
    }
    return nullptr;
}

void ShowPagesWithTabs(TWinControl* root) {
    std::vector<TPageControl*> all;
    CollectPageControls(root, all);
    for (TPageControl* pages : all) {
        TTabSheet* active = pages->ActivePage();
        // A control whose tabs are all hidden keeps its page, as does one without an active page.
        // Otherwise the search from nullptr yields the first page with a visible tab.
        if (!active || active->TabVisible() || !HasVisibleTab(pages)) continue;
        pages->SetActivePage(pages->FindNextPage(nullptr, true, true));
    }
}

void TPageControl::UserSelectPage(TTabSheet* page) {
    // Choosing the page that already shows ends here, before the focus moves or a handler runs.
    if (!AcceptsInput() || !page || page->FPageControl != this || !page->TabVisible() || page == FActivePage) return;
    if (GetParentForm(this) && CanFocus()) {
        Guarded([this] { SetFocus(); });
        // If the control losing the focus holds on to it, the page does not change and OnChanging
        // is not asked.
        if (!Focused()) return;
    }
    Guarded([&] {
        bool allow = true;
        if (OnChanging) OnChanging(this, allow);
        if (!allow) return;
        SetActivePage(page);
        if (OnChange) OnChange(this);
    });
}

// ---------------------------------------------------------------------------------------------
// Status bars

void TStatusPanel::Changed() { NotifyChanged(FBar, TProp::Panels, Index()); }

void TStatusPanel::SetText(const std::string& text) {
    if (FText == text) return;
    FText = text;
    Changed();
}

void TStatusPanel::SetWidth(int width) {
    if (FWidth == width) return;
    FWidth = width;
    Changed();
}

void TStatusPanel::SetAlignment(TAlignment alignment) {
    if (FAlignment == alignment) return;
    FAlignment = alignment;
    Changed();
}

int TStatusPanel::Index() const {
    const auto& items = FBar->Panels()->FItems;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].get() == this) return static_cast<int>(i);
    }
    return -1;
}

TStatusPanel* TStatusPanels::Items(int index) const {
    CheckListIndex(index, Count());
    return FItems[static_cast<size_t>(index)].get();
}

// The bar's panel list owns the panel, and the returned pointer is valid until Delete or Clear.
TStatusPanel* TStatusPanels::Add() {
    FItems.push_back(std::unique_ptr<TStatusPanel>(new TStatusPanel(FBar)));
    NotifyChanged(FBar, TProp::Panels);
    return FItems.back().get();
}

void TStatusPanels::Delete(int index) {
    CheckListIndex(index, Count());
    FItems.erase(FItems.begin() + index);
    NotifyChanged(FBar, TProp::Panels);
}

void TStatusPanels::Clear() {
    FItems.clear();
    NotifyChanged(FBar, TProp::Panels);
}

TStatusBar::TStatusBar(TComponent* AOwner) : TWinControl(AOwner), FPanels(std::make_unique<TStatusPanels>(this)) {
    FWidth = 200;
    FHeight = 19;
    SetAlign(alBottom);
}

TStatusBar::~TStatusBar() = default;

void TStatusBar::SetSimplePanel(bool v) {
    if (FSimplePanel == v) return;
    FSimplePanel = v;
    Changed(TProp::Panels);
}

void TStatusBar::SetSimpleText(const std::string& text) { SetStringProperty(FSimpleText, text, TProp::Caption); }

void TStatusBar::SetSizeGrip(bool v) {
    if (FSizeGrip == v) return;
    FSizeGrip = v;
    Changed(TProp::Appearance);
}

// ---------------------------------------------------------------------------------------------
// Progress bars

TProgressBar::TProgressBar(TComponent* AOwner) : TWinControl(AOwner) {
    FWidth = 150;
    FHeight = 16;
}

void TProgressBar::SetMin(int v) {
    if (FMin == v) return;
    FMin = v;
    // The other limit gives way first, because std::clamp needs the lower bound not to exceed the
    // upper. With 0 to 100 and position 30, a minimum of 150 sets maximum and position to 150 as
    // well.
    if (FMax < v) FMax = v;
    FPosition = std::clamp(FPosition, FMin, FMax);
    Changed(TProp::Position);
}

void TProgressBar::SetMax(int v) {
    if (FMax == v) return;
    FMax = v;
    // The mirror case: with a minimum of 0, a maximum of -5 pulls both the minimum and the
    // position down to -5.
    if (FMin > v) FMin = v;
    FPosition = std::clamp(FPosition, FMin, FMax);
    Changed(TProp::Position);
}

void TProgressBar::SetPosition(int v) {
    // Clamping comes before the comparison, so asking for 120 when the bar already stands at its
    // maximum of 100 causes no notification.
    v = std::clamp(v, FMin, FMax);
    if (FPosition == v) return;
    FPosition = v;
    Changed(TProp::Position);
}

void TProgressBar::SetSmooth(bool v) {
    if (FSmooth == v) return;
    FSmooth = v;
    Changed(TProp::Appearance);
}

// ---------------------------------------------------------------------------------------------
// Tool bars

TToolButton::TToolButton(TComponent* AOwner) : TGraphicControl(AOwner) {
    FWidth = 23;
    FHeight = 22;
}

void TToolButton::SetCaption(const std::string& caption) { SetStringProperty(FCaption, caption, TProp::Caption); }

void TToolButton::SetImageIndex(int v) {
    if (FImageIndex == v) return;
    FImageIndex = v;
    Changed(TProp::Picture);
}

void TToolButton::SetStyle(TToolButtonStyle v) {
    if (FStyle == v) return;
    FStyle = v;
    Changed(TProp::Appearance);
    // The width depends on the style, so the buttons after this one may have to move.
    if (TToolBar* bar = ToolBar()) bar->LayoutButtons();
}

void TToolButton::SetDown(bool v) {
    if (FDown == v) return;
    FDown = v;
    Changed(TProp::Checked);
}

// Gives nullptr when the button has no parent or its parent is not a tool bar.
TToolBar* TToolButton::ToolBar() const { return dynamic_cast<TToolBar*>(Parent()); }

void TToolButton::SetParent(TWinControl* parent) {
    // The old bar has to be read before the inherited call replaces the parent. Both bars are then
    // laid out: one closes the gap, the other makes room.
    TToolBar* old = ToolBar();
    TGraphicControl::SetParent(parent);
    if (old) old->LayoutButtons();
    if (TToolBar* bar = ToolBar()) bar->LayoutButtons();
}

void TToolButton::UserClick() {
    if (!AcceptsInput() || FStyle == tbsSeparator || FStyle == tbsDivider) return;
    Guarded([this] {
        // A check button toggles before Click, so code run by the click sees the new state.
        // Separators and dividers never get this far.
        if (FStyle == tbsCheck) SetDown(!FDown);
        Click();
    });
}

TToolBar::TToolBar(TComponent* AOwner) : TWinControl(AOwner) {
    FWidth = 150;
    FHeight = 29;
    SetAlign(alTop);
}

void TToolBar::SetImages(TImageList* images) {
    FImages = images;
    Changed(TProp::Picture);
}

void TToolBar::SetButtonWidth(int v) {
    if (FButtonWidth == v) return;
    FButtonWidth = v;
    LayoutButtons();
}

void TToolBar::SetButtonHeight(int v) {
    if (FButtonHeight == v) return;
    FButtonHeight = v;
    LayoutButtons();
}

void TToolBar::SetShowCaptions(bool v) {
    if (FShowCaptions == v) return;
    FShowCaptions = v;
    Changed(TProp::Appearance);
}

void TToolBar::SetFlat(bool v) {
    if (FFlat == v) return;
    FFlat = v;
    Changed(TProp::Appearance);
}

int TToolBar::ButtonCount() const {
    int n = 0;
    for (int i = 0; i < ControlCount(); ++i) {
        if (dynamic_cast<TToolButton*>(Controls(i))) ++n;
    }
    return n;
}

// The index counts tool buttons alone and skips other controls on the bar, so it can be lower than
// the index in Controls.
TToolButton* TToolBar::Buttons(int index) const {
    CheckListIndex(index, ButtonCount());
    int n = 0;
    for (int i = 0; i < ControlCount(); ++i) {
        if (auto* b = dynamic_cast<TToolButton*>(Controls(i))) {
            if (n++ == index) return b;
        }
    }
    return nullptr;
}

// Places the buttons left to right in child order. Hidden buttons take no room, and controls of
// other kinds are not moved. With a button width of 23, a button, a separator and a button start
// at 0, 23 and 31.
void TToolBar::LayoutButtons() {
    int x = 0;
    for (int i = 0; i < ControlCount(); ++i) {
        auto* b = dynamic_cast<TToolButton*>(Controls(i));
        if (!b || !b->Visible()) continue;
        const int w = (b->Style() == tbsSeparator || b->Style() == tbsDivider) ? 8 : FButtonWidth;
        b->SetBounds(x, 0, w, FButtonHeight);
        x += w;
    }
}

// ---------------------------------------------------------------------------------------------
// Further windowed controls

TRichEdit::TRichEdit(TComponent* AOwner) : TWinControl(AOwner), FLines(std::make_unique<TStrings>()) {
    SetTabStop(true);
    SetColor(clWindow);
    // Edits made directly to the lines are reported as a change of the control's text. The handler
    // captures this, so the destructor unhooks it before the lines are destroyed.
    FLines->OnChange = [this] { Changed(TProp::Caption); };
}

TRichEdit::~TRichEdit() { FLines->OnChange = nullptr; }

void TDateTimePicker::SetDateTime(double v) {
    // The values are compared exactly, so even the smallest difference counts as a change.
    if (FDateTime == v) return;
    FDateTime = v;
    Changed(TProp::Caption);
}
