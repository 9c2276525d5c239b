// KsQUMPRequest2Edits: the request bound to a report-style list view: one column per readable
// value, one row per answering device, and no second row for a MAC address already listed. The
// selected row can be read back into the request's variables. KsQUMPRequest2EditsRepeat keeps
// the rows from one run to the next, so repeated discover passes add to one list.
//
// Variables can also be bound to single controls (edits, combo boxes, radio groups, check boxes,
// labels, static texts); ValuesToControls and ControlsToValues move whole value texts along the
// bindings.
#pragma once

#include <memory>
#include <vector>

#include "ComCtrls.h"
#include "KsQUMPRequest2Controls.h"

class KsEditConstraint;

// The most rows replies may bring into a list view: far more than the devices of any LAN (one pass
// lists 20,000), few enough that a flood of forged replies fills neither the memory nor the saved
// list. A reply beyond them is dropped, and the log says so once.
constexpr int MaxReplyRows = 65536;

// A control bound to variable Var of the request (Sub >= 0: item Sub of its sub-list).
struct KsQUMPControlBinding {
    TObject* Control = nullptr;
    int Var = 0;
    int Sub = -1;
};

class KsQUMPRequest2Edits : public KsQUMPRequest2Controls {
public:
    explicit KsQUMPRequest2Edits(TWinControl* owner);
    // Waits for pending runs (their replies still reach the view) and gives the view back the
    // selection handler it had before AttachListView.
    ~KsQUMPRequest2Edits() override;

    // With a list view: the columns are built, then the rows deleted.
    void BeginExecute(int command) override;
    // With a list view AddResultRow, else ValuesToControls.
    void ProcessResult(int command) override;
    // Every variable's value emptied, then read back from the selected row and the controls.
    void CollectValues() override;
    void EndExecute(int command) override;
    // The view's selection handler: the handler it had before runs first; a selection then
    // reads the row back into the variables.
    virtual void ListViewSelectItem(TObject* sender, TListItem* item, bool selected);

    // Read-only report view with whole-row selection kept visible; its selection events come
    // here. Attaching another view first gives the earlier one its handler back.
    void AttachListView(TListView* view);
    // The rows deleted; a full list is noted in the log again.
    void ClearRows();
    // When the request has more readable values than the view has columns, the columns are
    // replaced by one per value, named after it and as wide as its name in the view's font.
    void BuildColumns(int command);
    // Appends a row of the reply's value texts, unless a discover reply's MAC address equals
    // (exactly) the one of a listed row, or the view holds MaxReplyRows rows (the reply is then
    // dropped, and the first one dropped since ClearRows noted in the log).
    void AddResultRow(int command);
    // The first selected row's cells into the plain readable variables, each from the cell that
    // AddResultRow gives it (the cells of sub-values are passed over).
    void SelectedRowToValues();

    void ValuesToControls();
    void ControlsToValues();

    TLVSelectItemEvent SavedSelectItem;
    TListView* ListView = nullptr;
    std::vector<KsQUMPControlBinding> Bindings;
    std::unique_ptr<KsEditConstraint> EditConstraint;

private:
    struct ViewTie;
    struct SelectHandler;
    void DetachListView();
    std::shared_ptr<ViewTie> FTie;
    bool FFullNoted = false;
};

class KsQUMPRequest2EditsRepeat : public KsQUMPRequest2Edits {
public:
    explicit KsQUMPRequest2EditsRepeat(TWinControl* owner) : KsQUMPRequest2Edits(owner) {}
    // With a list view: the columns are built; the rows stay.
    void BeginExecute(int command) override;
};
