/*
 * Moves values between a request's variables, the rows of an attached list view and single bound
 * controls. A result comes in through ProcessResult, which appends a row when a view is attached
 * and otherwise writes straight to the controls; selecting a row goes the other way, from cells to
 * variables and on to the controls. The column builder, the row writer and the row reader walk the
 * variables in the same order, so a change to one needs the same change in the others. The view's
 * handler and the request share a tie object, so either may go first.
 */
#include "KsQUMPRequest2Edits.h"

#include <string>

#include "ExtCtrls.h"
#include "KsEditConstraint.h"
#include "KsMessages.h"
#include "KsQUMPCodec.h"
#include "StdCtrls.h"

namespace {

constexpr uint8_t MacAddressId = 2;  // the MAC address among the values of a discover reply
constexpr int QUMP_BAD_INDEX = -1016;
constexpr int QUMP_NO_OPTION_LIST = -1020;
constexpr int QUMP_BAD_CHECKBOX_VALUE = -1022;
constexpr int QUMP_BAD_CONTROL = -1024;

// The text of column k of a row (0 the caption, k the sub-item k - 1); false when the row has no
// such cell.
bool Cell(const TListItem* row, int k, std::string& text) {
    if (k == 0) {
        text = row->Caption();
        return true;
    }
    // Column 3 is sub-item 2, so it needs at least three sub-items.
    if (k - 1 >= row->SubItems()->Count()) return false;
    text = row->SubItems()->Strings(k - 1);
    return true;
}

// Tests the bit, not the whole value: readwrite (3) passes, writeonly (2) does not.
bool Readable(const KsQUMPVar* var) { return (var->Access & QUMP_READONLY) != 0; }

}  // namespace

// The handler a view holds while it is attached. Once its request is gone it only forwards to the
// handler the view had before, so a copy that someone kept stays harmless.
struct KsQUMPRequest2Edits::ViewTie {
    KsQUMPRequest2Edits* Request;
    TLVSelectItemEvent Saved;
};

struct KsQUMPRequest2Edits::SelectHandler {
    std::shared_ptr<ViewTie> Tie;
    void operator()(TObject* sender, TListItem* item, bool selected) const {
        // ListViewSelectItem calls the earlier handler itself, so Saved is used only once Request
        // is null; otherwise that handler would run twice.
        if (Tie->Request) {
            Tie->Request->ListViewSelectItem(sender, item, selected);
        } else if (Tie->Saved) {
            Tie->Saved(sender, item, selected);
        }
    }
};

KsQUMPRequest2Edits::KsQUMPRequest2Edits(TWinControl* owner)
    : KsQUMPRequest2Controls(owner), EditConstraint(std::make_unique<KsEditConstraint>(owner, true)) {}

KsQUMPRequest2Edits::~KsQUMPRequest2Edits() {
    // Must come before the detach: replies of runs still pending are to find the view attached.
    WaitForPending();
    DetachListView();
}

void KsQUMPRequest2Edits::AttachListView(TListView* view) {
    // Comes before the handler is saved below. Attaching the same view twice would otherwise save
    // our own handler as the earlier one, and a selection would then call itself without end.
    DetachListView();
    ListView = view;
    if (!view) return;
    view->SetReadOnly(true);
    view->SetRowSelect(true);
    view->SetHideSelection(false);
    view->SetViewStyle(vsReport);
    SavedSelectItem = view->OnSelectItem;
    FTie = std::make_shared<ViewTie>(ViewTie{this, SavedSelectItem});
    view->OnSelectItem = SelectHandler{FTie};
}

void KsQUMPRequest2Edits::DetachListView() {
    if (FTie) {
        // The view holds the one copy of the handler besides ours; when no copy is left, the
        // view has been freed and is not touched.
        if (ListView && FTie.use_count() > 1) {
            const auto* current = ListView->OnSelectItem.target<SelectHandler>();
            // Restored only while the view still carries this tie's handler; one that somebody
            // installed later stays in place.
            if (current && current->Tie == FTie) ListView->OnSelectItem = SavedSelectItem;
        }
        // Copies of the handler may outlive this object. Clearing the pointer in the shared tie
        // turns them all into plain forwarders.
        FTie->Request = nullptr;
        FTie.reset();
    }
    ListView = nullptr;
    SavedSelectItem = nullptr;
}

void KsQUMPRequest2Edits::BeginExecute(int command) {
    if (!ListView) return;
    BuildColumns(command);
    ListView->Items()->Clear();
}

void KsQUMPRequest2EditsRepeat::BeginExecute(int command) {
    // Keeping the rows is what lets AddResultRow recognise devices listed by an earlier run.
    if (ListView) BuildColumns(command);
}

void KsQUMPRequest2Edits::ProcessResult(int command) {
    if (ListView) {
        AddResultRow(command);
    } else {
        ValuesToControls();
    }
}

void KsQUMPRequest2Edits::EndExecute(int) {}

void KsQUMPRequest2Edits::ClearRows() {
    if (ListView) ListView->Items()->Clear();
    // The flag is reset only here; BeginExecute empties the rows without touching it.
    FFullNoted = false;
}

void KsQUMPRequest2Edits::BuildColumns(int) {
    if (!ListView) return;
    const KsQUMPVarList& vars = Request.Vars;
    // ReadableCount counts the same cells that the loop below adds. With 6 columns, 7 values
    // replace them all, while 6 or fewer leave columns and captions as they are.
    if (vars.ReadableCount() <= ListView->Columns()->Count()) return;
    TListColumns* columns = ListView->Columns();
    columns->Clear();
    const auto add = [&](const std::string& name) {
        TListColumn* column = columns->Add();
        column->SetCaption(name);
        column->SetAutoSize(false);
        // The two extra letters only widen the measured text; the caption does not contain them.
        column->SetWidth(ListView->Canvas()->TextWidth(name + "LR"));
    };
    for (int i = 0; i < vars.GetCount(); ++i) {
        const KsQUMPVar* var = vars.Var(i);
        if (var->SubList) {
            for (int k = 0; k < var->SubList->GetCount(); ++k) add(var->SubList->Item(k)->Name);
        } else if (Readable(var)) {
            add(var->Name);
        }
    }
}

void KsQUMPRequest2Edits::AddResultRow(int command) {
    if (!ListView) return;
    const KsQUMPVarList& vars = Request.Vars;
    if (command == QUMP_DISCOVER && vars.GetCount() == 1 && vars.Var(0)->SubList) {
        // The view keeps its rows' cells of a column indexed once asked, so a reply costs the
        // same however many rows are listed.
        const KsQUMPResponseVarList& values = *vars.Var(0)->SubList;
        const TListItems* rows = ListView->Items();
        for (int k = 0; k < values.GetCount(); ++k) {
            // Item k stands in column k only because the sub-list belongs to the sole variable, so
            // its cells start at column 0. That is why the condition above asks for exactly one
            // variable.
            if (values.Item(k)->Id == MacAddressId && rows->HasCell(k, values.Item(k)->Value)) return;
        }
    }
    // Checked after the duplicate test, so a repeated device does not count as a dropped reply
    // when the list is full.
    if (ListView->Items()->Count() >= MaxReplyRows) {
        if (!FFullNoted) {
            FFullNoted = true;
            Log("The list holds " + std::to_string(MaxReplyRows) +
                " rows, as many as it takes: further replies were dropped.");
        }
        return;
    }
    TListItem* row = ListView->Items()->Add();
    // The first value becomes the caption and the rest sub-items: values a, b, c give caption a,
    // sub-item 0 b and sub-item 1 c.
    bool first = true;
    const auto put = [&](const std::string& text) {
        if (first) {
            row->SetCaption(text);
            first = false;
        } else {
            row->SubItems()->Add(text);
        }
    };
    for (int i = 0; i < vars.GetCount(); ++i) {
        const KsQUMPVar* var = vars.Var(i);
        if (var->SubList) {
            for (int k = 0; k < var->SubList->GetCount(); ++k) put(var->SubList->Item(k)->Value);
        } else if (Readable(var)) {
            put(var->Value);
        }
    }
}

void KsQUMPRequest2Edits::ListViewSelectItem(TObject* sender, TListItem* item, bool selected) {
    // Runs for deselections too; only the reading back below is limited to selections.
    if (SavedSelectItem) SavedSelectItem(sender, item, selected);
    if (selected) {
        // The row must reach the variables first, because ValuesToControls shows what the
        // variables hold.
        SelectedRowToValues();
        ValuesToControls();
    }
}

// The cells are read as AddResultRow lays them out: a variable with a sub-list passes over the
// cells of its sub-values (they are not read back), and each plain readable variable takes the
// next cell.
void KsQUMPRequest2Edits::SelectedRowToValues() {
    if (!ListView) return;
    const TListItem* row = ListView->Selected();
    if (!row) return;
    // k is the column of the next cell. For a sub-list of 4 items, a readable, a write-only and
    // another readable variable, the plain readable ones take columns 4 and 5.
    int k = 0;
    for (int i = 0; i < Request.Vars.GetCount(); ++i) {
        KsQUMPVar* var = Request.Vars.Var(i);
        if (var->SubList) {
            k += var->SubList->GetCount();
            continue;
        }
        if (!Readable(var)) continue;
        std::string text;
        // k advances even when the row is too short; the variable then keeps the value it had.
        if (Cell(row, k++, text)) var->Value = text;
    }
}

void KsQUMPRequest2Edits::CollectValues() {
    // Clears the variables' own texts only; the values inside sub-lists stay.
    for (int i = 0; i < Request.Vars.GetCount(); ++i) Request.Vars.Var(i)->Value.clear();
    if (ListView) SelectedRowToValues();
    // Comes last, so a bound control overrides the cell of the selected row for the same variable.
    ControlsToValues();
}

namespace {

// The bound value: its text and option list.
struct BoundValue {
    // Points into the live list, so writing through it changes the request; it is valid only while
    // that variable or sub-item exists.
    std::string* Text;
    KsOptionList* Options;
};

BoundValue Resolve(const KsQUMPVarList& vars, const KsQUMPControlBinding& binding) {
    // Var and Item check no range themselves, so a binding's indexes are checked here before
    // either is called.
    if (binding.Var < 0 || binding.Var >= vars.GetCount()) ThrowQUMPError(QUMP_BAD_INDEX);
    KsQUMPVar* var = vars.Var(binding.Var);
    if (binding.Sub < 0) return {&var->Value, var->Options};
    if (!var->SubList || binding.Sub >= var->SubList->GetCount()) ThrowQUMPError(QUMP_BAD_INDEX);
    KsQUMPResponseVar* item = var->SubList->Item(binding.Sub);
    return {&item->Value, item->Options};
}

}  // namespace

void KsQUMPRequest2Edits::ValuesToControls() {
    // Bindings are handled in order, and an error stops the loop with the earlier controls already
    // updated.
    for (const KsQUMPControlBinding& binding : Bindings) {
        const BoundValue value = Resolve(Request.Vars, binding);
        const std::string& text = *value.Text;
        if (auto* edit = dynamic_cast<TEdit*>(binding.Control)) {
            edit->SetText(text);
        } else if (auto* combo = dynamic_cast<TComboBox*>(binding.Control)) {
            if (!value.Options) ThrowQUMPError(QUMP_NO_OPTION_LIST);
            value.Options->SelectInComboBox(combo, text);
        } else if (auto* group = dynamic_cast<TRadioGroup*>(binding.Control)) {
            if (!value.Options) ThrowQUMPError(QUMP_NO_OPTION_LIST);
            value.Options->SelectInRadioGroup(group, text);
        } else if (auto* check = dynamic_cast<TCheckBox*>(binding.Control)) {
            // Only these two exact texts are accepted; an empty value, "1" or "True" raises the
            // error instead of counting as unchecked.
            if (text != "true" && text != "false") ThrowQUMPError(QUMP_BAD_CHECKBOX_VALUE);
            check->SetChecked(text == "true");
        } else if (auto* label = dynamic_cast<TLabel*>(binding.Control)) {
            label->SetCaption(text);
        } else if (auto* staticText = dynamic_cast<TStaticText*>(binding.Control)) {
            staticText->SetCaption(text);
        } else {
            ThrowQUMPError(QUMP_BAD_CONTROL);
        }
    }
}

// Labels and static texts only show values; nothing is read back from them.
void KsQUMPRequest2Edits::ControlsToValues() {
    for (const KsQUMPControlBinding& binding : Bindings) {
        const BoundValue value = Resolve(Request.Vars, binding);
        if (auto* edit = dynamic_cast<TEdit*>(binding.Control)) {
            *value.Text = edit->Text();
        } else if (auto* combo = dynamic_cast<TComboBox*>(binding.Control)) {
            if (!value.Options) ThrowQUMPError(QUMP_NO_OPTION_LIST);
            // With nothing chosen (index -1) the text stays as it was: during CollectValues that
            // is the selected row's cell or empty.
            if (combo->ItemIndex() >= 0) *value.Text = combo->Items()->Strings(combo->ItemIndex());
        } else if (auto* group = dynamic_cast<TRadioGroup*>(binding.Control)) {
            if (!value.Options) ThrowQUMPError(QUMP_NO_OPTION_LIST);
            if (group->ItemIndex() >= 0) *value.Text = group->Items()->Strings(group->ItemIndex());
        } else if (auto* check = dynamic_cast<TCheckBox*>(binding.Control)) {
            *value.Text = check->Checked() ? "true" : "false";
        } else if (!dynamic_cast<TLabel*>(binding.Control) && !dynamic_cast<TStaticText*>(binding.Control)) {
            // A null Control ends here as well, since every cast of it gives null.
            ThrowQUMPError(QUMP_BAD_CONTROL);
        }
    }
}
