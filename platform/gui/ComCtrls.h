// The common controls: list views, page controls and tab sheets, status bars, progress bars,
// tool bars, and the further windowed controls that only take a colour and a font here (rich
// edits, date pickers, tree views, cool bars, page scrollers, draw grids).
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Controls.h"
#include "Lists.h"
#include "Strings.h"

class TListView;
class TListItems;

enum TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };
enum TSortType { stNone, stData, stText, stBoth };
enum TCustomDrawStateFlag : unsigned {
    cdsSelected = 1,
    cdsGrayed = 2,
    cdsDisabled = 4,
    cdsChecked = 8,
    cdsFocused = 16,
    cdsDefault = 32,
    cdsHot = 64,
};
using TCustomDrawState = unsigned;

class TListColumn : public TObject {
public:
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& caption);
    int Width() const { return FWidth; }
    void SetWidth(int width);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment alignment);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool v);
    int Index() const;

private:
    friend class TListColumns;
    explicit TListColumn(TListView* view) : FView(view) {}
    void Changed();
    TListView* FView;
    std::string FCaption;
    int FWidth = 50;
    TAlignment FAlignment = taLeftJustify;
    bool FAutoSize = false;
};

class TListColumns {
public:
    explicit TListColumns(TListView* view) : FView(view) {}
    ~TListColumns();
    TListColumns(const TListColumns&) = delete;
    TListColumns& operator=(const TListColumns&) = delete;
    int Count() const { return static_cast<int>(FItems.size()); }
    // Throws EListError outside 0..Count-1.
    TListColumn* Items(int index) const;
    TListColumn* operator[](int index) const { return Items(index); }
    TListColumn* Add();
    void Delete(int index);
    void Clear();
    int IndexOf(const TListColumn* column) const;

private:
    TListView* FView;
    std::vector<std::unique_ptr<TListColumn>> FItems;
};

// A row of a list view: the caption is column 0, sub-item k is column k + 1.
class TListItem : public TObject {
public:
    ~TListItem() override;
    TListView* ListView() const { return FView; }
    TListItems* Owner() const;
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& caption);
    TStrings* SubItems() const { return FSubItems.get(); }
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int index);
    int StateIndex() const { return FStateIndex; }
    void SetStateIndex(int index);
    // Setting fires the view's OnSelectItem when the selection changes; in a view without
    // MultiSelect selecting a row first deselects the selected one.
    bool Selected() const { return FSelected; }
    void SetSelected(bool selected);
    bool Checked() const { return FChecked; }
    void SetChecked(bool checked);
    void* Data() const { return FData; }
    void SetData(void* data) { FData = data; }
    // The row's place: where it was last seen when nothing has moved it since, so that a change
    // of every row of a long list costs each row the same.
    int Index() const;
    // Removes the row from its view and frees it.
    void Delete();

private:
    friend class TListItems;
    friend class TListView;
    explicit TListItem(TListView* view);
    void Changed();
    TListView* FView;
    std::string FCaption;
    std::unique_ptr<TStrings> FSubItems;
    int FImageIndex = -1;
    int FStateIndex = -1;
    bool FSelected = false;
    bool FChecked = false;
    void* FData = nullptr;
    mutable int FIndexHint = -1;  // where the row was last seen
};

// The rows of a list view. Clear and Delete fire no OnSelectItem.
class TListItems {
public:
    explicit TListItems(TListView* view) : FView(view) {}
    ~TListItems();
    TListItems(const TListItems&) = delete;
    TListItems& operator=(const TListItems&) = delete;
    TListView* Owner() const { return FView; }
    int Count() const { return static_cast<int>(FItems.size()); }
    // Throws EListError outside 0..Count-1.
    TListItem* Item(int index) const;
    TListItem* operator[](int index) const { return Item(index); }
    TListItem* Add();
    TListItem* Insert(int index);
    void Delete(int index);
    void Clear();
    // Searched from the last row: a row just added is found at once.
    int IndexOf(const TListItem* item) const;
    void BeginUpdate();
    void EndUpdate();

    // Whether some row's cell at the column (0: the caption, k: sub-item k - 1) is exactly the
    // text; a row without that cell has none. The first question about a column reads every row
    // once; from then on each change of a row keeps the answer for that column up to date, so a
    // question costs the same however many rows there are. A row whose sub-items are inside an
    // update block of their own counts with its cells of before the block until it ends.
    bool HasCell(int column, const std::string& text) const;

private:
    friend class TListItem;
    friend class TListView;
    // The rows' texts at one column, counted by text.
    struct CellIndex {
        int Column = 0;
        std::unordered_map<std::string, int> Rows;               // text -> rows with that cell
        std::unordered_map<const TListItem*, std::string> Cell;  // row -> its counted cell
    };
    // The row's cells taken anew into every index (after any change of the row).
    void Reindex(const TListItem* item) const;
    void Unindex(const TListItem* item) const;
    TListView* FView;
    std::vector<TListItem*> FItems;
    int FUpdateCount = 0;
    mutable std::vector<CellIndex> FIndexes;
};

using TLVSelectItemEvent = std::function<void(TObject* Sender, TListItem* Item, bool Selected)>;
using TLVCustomDrawItemEvent =
    std::function<void(TObject* Sender, TListItem* Item, TCustomDrawState State, bool& DefaultDraw)>;
using TLVCustomDrawSubItemEvent =
    std::function<void(TObject* Sender, TListItem* Item, int SubItem, TCustomDrawState State, bool& DefaultDraw)>;
using TLVColumnClickEvent = std::function<void(TObject* Sender, TListColumn* Column)>;

class TImageList;

// A list view. In report style the rows lie under a header, one row every RowHeight() pixels;
// GetItemAt and ItemRect use that geometry (a renderer may install its own hit test).
class TListView : public TWinControl {
public:
    explicit TListView(TComponent* AOwner);
    ~TListView() override;

    TListItems* Items() const { return FItems.get(); }
    TListColumns* Columns() const { return FColumns.get(); }
    TViewStyle ViewStyle() const { return FViewStyle; }
    void SetViewStyle(TViewStyle v);
    bool MultiSelect() const { return FMultiSelect; }
    void SetMultiSelect(bool v);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool v);
    bool RowSelect() const { return FRowSelect; }
    void SetRowSelect(bool v);
    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool v);
    bool GridLines() const { return FGridLines; }
    void SetGridLines(bool v);
    bool Checkboxes() const { return FCheckboxes; }
    void SetCheckboxes(bool v);
    bool ShowColumnHeaders() const { return FShowColumnHeaders; }
    void SetShowColumnHeaders(bool v);
    // stText and stBoth keep the rows ordered by caption (case ignored first, then exact).
    TSortType SortType() const { return FSortType; }
    void SetSortType(TSortType v);
    void AlphaSort();
    TImageList* SmallImages() const { return FSmallImages; }
    void SetSmallImages(TImageList* images);
    TImageList* LargeImages() const { return FLargeImages; }
    void SetLargeImages(TImageList* images);
    TImageList* StateImages() const { return FStateImages; }
    void SetStateImages(TImageList* images);

    // The first selected row, or nullptr. Setting selects that row alone (nullptr: none).
    TListItem* Selected() const;
    void SetSelected(TListItem* item);
    int SelCount() const;
    void ClearSelection();
    void SelectAll();
    // The row with the focus rectangle (the last one a person clicked), or nullptr.
    TListItem* ItemFocused() const { return FItemFocused; }
    void SetItemFocused(TListItem* item);
    TListItem* TopItem() const;

    TListItem* GetItemAt(int x, int y) const;
    TRect ItemRect(int index) const;
    int RowHeight() const;
    int HeaderHeight() const;
    // Installed by a renderer that knows the real geometry.
    std::function<TListItem*(const TListView* view, int x, int y)> HitTest;

    // A canvas in the view's font (for measuring texts).
    TCanvas* Canvas() {
        FCanvas.Font()->Assign(*Font());
        return &FCanvas;
    }

    TLVSelectItemEvent OnSelectItem;
    TLVCustomDrawItemEvent OnCustomDrawItem;
    TLVCustomDrawSubItemEvent OnCustomDrawSubItem;
    TLVColumnClickEvent OnColumnClick;

    // Painting asks these before drawing a row or cell; false: the handler drew it (do not
    // draw the default). The renderer calls them; DrawAll() runs them for every row as a paint
    // pass does.
    bool CustomDrawItem(TListItem* item, TCustomDrawState state);
    bool CustomDrawSubItem(TListItem* item, int subItem, TCustomDrawState state);
    void DrawAll();

    // A person clicks a row (nullptr: empty space): the selection changes as the list view
    // does it (alone; Ctrl toggles; Shift extends from the last clicked row), then OnMouseDown,
    // OnMouseUp and OnClick at the row's centre.
    void UserClickRow(TListItem* item, TShiftState shift = {});
    void UserDblClickRow(TListItem* item);
    void UserClickColumn(int index);
    void UserMouseDown(TMouseButton button, TShiftState shift, int x, int y) override;

private:
    friend class TListItem;
    friend class TListItems;
    friend class TListColumn;
    friend class TListColumns;
    void SelectionChanged(TListItem* item, bool selected);
    void SelectRow(TListItem* item, TShiftState shift, TMouseButton button);
    void ItemCaptionChanged(TListItem* item);
    void ItemRemoved(TListItem* item);
    void Sort();
    std::unique_ptr<TListItems> FItems;
    std::unique_ptr<TListColumns> FColumns;
    TViewStyle FViewStyle = vsIcon;
    bool FMultiSelect = false;
    bool FReadOnly = false;
    bool FRowSelect = false;
    bool FHideSelection = true;
    bool FGridLines = false;
    bool FCheckboxes = false;
    bool FShowColumnHeaders = true;
    TSortType FSortType = stNone;
    TImageList* FSmallImages = nullptr;
    TImageList* FLargeImages = nullptr;
    TImageList* FStateImages = nullptr;
    TListItem* FItemFocused = nullptr;
    TListItem* FAnchor = nullptr;
    TCanvas FCanvas;
    bool FClearing = false;
};

class TPageControl;

class TTabSheet : public TWinControl {
public:
    explicit TTabSheet(TComponent* AOwner);
    ~TTabSheet() override;
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& caption);
    TPageControl* PageControl() const { return FPageControl; }
    // Makes the sheet a page of the page control (also its parent), at the end.
    void SetPageControl(TPageControl* pageControl);
    // Whether the sheet's tab is offered. A page whose tab is hidden may still be the active one
    // (set in code); hiding the active page's tab turns its page control to the next page with a
    // visible tab, else the previous one (no events), and leaves it when there is none.
    bool TabVisible() const { return FTabVisible; }
    void SetTabVisible(bool v);
    // Position among the pages; TabIndex counts only visible tabs (-1 when hidden).
    int PageIndex() const;
    void SetPageIndex(int index);
    int TabIndex() const;
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int v) { FImageIndex = v; }

private:
    friend class TPageControl;
    std::string FCaption;
    TPageControl* FPageControl = nullptr;
    bool FTabVisible = true;
    int FImageIndex = -1;
};

enum TTabStyle { tsTabs, tsButtons, tsFlatButtons };
using TTabChangingEvent = std::function<void(TObject* Sender, bool& AllowChange)>;

// Pages with tabs. ActivePage set in code fires nothing; a person's change of tab fires
// OnChanging (which may refuse) and OnChange.
class TPageControl : public TWinControl {
public:
    explicit TPageControl(TComponent* AOwner);
    ~TPageControl() override;
    int PageCount() const { return static_cast<int>(FPages.size()); }
    // Throws EListError outside 0..PageCount-1.
    TTabSheet* Pages(int index) const;
    TTabSheet* ActivePage() const { return FActivePage; }
    void SetActivePage(TTabSheet* page);
    int ActivePageIndex() const;
    void SetActivePageIndex(int index);
    TTabStyle Style() const { return FStyle; }
    void SetStyle(TTabStyle v);
    TImageList* Images() const { return FImages; }
    void SetImages(TImageList* images) { FImages = images; }
    // Where the pages sit: inside the control's frame and below its row of tabs (none when every
    // tab is hidden, so pages that change only from code fill the frame). Every page has these
    // bounds and follows them when the control changes its size or its tabs come and go.
    TRect DisplayRect() const;
    // The page after (or before) current among the pages (only those whose tab is visible with
    // checkTabVisible), wrapping.
    TTabSheet* FindNextPage(TTabSheet* current, bool goForward, bool checkTabVisible) const;
    // Turns to the next (or previous) page as a person does: OnChanging (which may refuse), the
    // page, OnChange. A focus on the page left first moves to the page control (the control left
    // may keep it, and then nothing changes) and then to the new page's first control.
    void SelectNextPage(bool goForward, bool checkTabVisible = true);

    TNotifyEvent OnChange;
    TTabChangingEvent OnChanging;

    // A person clicks the tab of page (ignored when the tab is hidden).
    void UserSelectPage(TTabSheet* page);

protected:
    void BoundsChanged() override;

private:
    friend class TTabSheet;
    // Every page takes the display rectangle.
    void PlacePages();
    void InsertPage(TTabSheet* page);
    void RemovePage(TTabSheet* page);
    std::vector<TTabSheet*> FPages;
    TTabSheet* FActivePage = nullptr;
    TTabStyle FStyle = tsTabs;
    TImageList* FImages = nullptr;
};

// The page control that the page keys (Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+Page Down, Ctrl+Page Up)
// turn in a form: the outermost one holding the focus, else the first one with a visible tab.
TPageControl* PageControlForKeys(const TWinControl* form);
// Before a form shows: each page control under root whose active page's tab is hidden while
// another tab is shown turns to its first page with a visible tab (no events).
void ShowPagesWithTabs(TWinControl* root);

class TStatusBar;

class TStatusPanel : public TObject {
public:
    const std::string& Text() const { return FText; }
    void SetText(const std::string& text);
    int Width() const { return FWidth; }
    void SetWidth(int width);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment alignment);
    int Index() const;
    TStatusBar* StatusBar() const { return FBar; }

private:
    friend class TStatusPanels;
    explicit TStatusPanel(TStatusBar* bar) : FBar(bar) {}
    void Changed();
    TStatusBar* FBar;
    std::string FText;
    int FWidth = 50;
    TAlignment FAlignment = taLeftJustify;
};

class TStatusPanels {
public:
    explicit TStatusPanels(TStatusBar* bar) : FBar(bar) {}
    TStatusPanels(const TStatusPanels&) = delete;
    TStatusPanels& operator=(const TStatusPanels&) = delete;
    int Count() const { return static_cast<int>(FItems.size()); }
    // Throws EListError outside 0..Count-1.
    TStatusPanel* Items(int index) const;
    TStatusPanel* operator[](int index) const { return Items(index); }
    TStatusPanel* Add();
    void Delete(int index);
    void Clear();

private:
    friend class TStatusPanel;
    TStatusBar* FBar;
    std::vector<std::unique_ptr<TStatusPanel>> FItems;
};

class TStatusBar : public TWinControl {
public:
    explicit TStatusBar(TComponent* AOwner);
    ~TStatusBar() override;
    TStatusPanels* Panels() const { return FPanels.get(); }
    // With SimplePanel the bar shows SimpleText alone instead of its panels.
    bool SimplePanel() const { return FSimplePanel; }
    void SetSimplePanel(bool v);
    const std::string& SimpleText() const { return FSimpleText; }
    void SetSimpleText(const std::string& text);
    bool SizeGrip() const { return FSizeGrip; }
    void SetSizeGrip(bool v);

private:
    std::unique_ptr<TStatusPanels> FPanels;
    bool FSimplePanel = false;
    std::string FSimpleText;
    bool FSizeGrip = true;
};

// Position stays within Min..Max.
class TProgressBar : public TWinControl {
public:
    explicit TProgressBar(TComponent* AOwner);
    int Min() const { return FMin; }
    void SetMin(int v);
    int Max() const { return FMax; }
    void SetMax(int v);
    int Position() const { return FPosition; }
    void SetPosition(int v);
    int Step() const { return FStep; }
    void SetStep(int v) { FStep = v; }
    void StepIt() { SetPosition(FPosition + FStep); }
    void StepBy(int delta) { SetPosition(FPosition + delta); }
    bool Smooth() const { return FSmooth; }
    void SetSmooth(bool v);

private:
    int FMin = 0;
    int FMax = 100;
    int FPosition = 0;
    int FStep = 10;
    bool FSmooth = false;
};

class TToolBar;
enum TToolButtonStyle { tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider };

// A button of a tool bar; placed by its bar, it does not take the focus.
class TToolButton : public TGraphicControl {
public:
    explicit TToolButton(TComponent* AOwner);
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& caption);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int v);
    TToolButtonStyle Style() const { return FStyle; }
    void SetStyle(TToolButtonStyle v);
    bool Down() const { return FDown; }
    void SetDown(bool v);
    TToolBar* ToolBar() const;
    void SetParent(TWinControl* parent) override;
    void UserClick() override;

private:
    std::string FCaption;
    int FImageIndex = -1;
    TToolButtonStyle FStyle = tbsButton;
    bool FDown = false;
};

// A bar of tool buttons laid out left to right in ButtonWidth x ButtonHeight cells (separators
// 8 pixels wide).
class TToolBar : public TWinControl {
public:
    explicit TToolBar(TComponent* AOwner);
    TImageList* Images() const { return FImages; }
    void SetImages(TImageList* images);
    int ButtonWidth() const { return FButtonWidth; }
    void SetButtonWidth(int v);
    int ButtonHeight() const { return FButtonHeight; }
    void SetButtonHeight(int v);
    bool ShowCaptions() const { return FShowCaptions; }
    void SetShowCaptions(bool v);
    bool Flat() const { return FFlat; }
    void SetFlat(bool v);
    int ButtonCount() const;
    TToolButton* Buttons(int index) const;
    void LayoutButtons();

private:
    TImageList* FImages = nullptr;
    int FButtonWidth = 23;
    int FButtonHeight = 22;
    bool FShowCaptions = false;
    bool FFlat = false;
};

class TRichEdit : public TWinControl {
public:
    explicit TRichEdit(TComponent* AOwner);
    ~TRichEdit() override;
    TStrings* Lines() const { return FLines.get(); }

private:
    std::unique_ptr<TStrings> FLines;
};

class TDateTimePicker : public TWinControl {
public:
    explicit TDateTimePicker(TComponent* AOwner) : TWinControl(AOwner) { SetTabStop(true); }
    double DateTime() const { return FDateTime; }
    void SetDateTime(double v);
    TNotifyEvent OnChange;

private:
    double FDateTime = 0;
};

class TTreeView : public TWinControl {
public:
    explicit TTreeView(TComponent* AOwner) : TWinControl(AOwner) { SetTabStop(true); }
};

class TCoolBar : public TWinControl {
public:
    explicit TCoolBar(TComponent* AOwner) : TWinControl(AOwner) {}
};

class TPageScroller : public TWinControl {
public:
    explicit TPageScroller(TComponent* AOwner) : TWinControl(AOwner) {}
};

// A grid drawn by its owner (only its colour and font are used here).
class TDrawGrid : public TCustomControl {
public:
    explicit TDrawGrid(TComponent* AOwner) : TCustomControl(AOwner) { SetTabStop(true); }
    int ColCount() const { return FColCount; }
    void SetColCount(int v) { FColCount = v; }
    int RowCount() const { return FRowCount; }
    void SetRowCount(int v) { FRowCount = v; }

private:
    int FColCount = 5;
    int FRowCount = 5;
};
