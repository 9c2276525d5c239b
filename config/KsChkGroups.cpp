/*
 * Keeps check boxes and the controls they govern in step, as a list of lists whose item 0 is the
 * box. A click finds its group by comparing the sender with that item, and the bulk operations go
 * through the same handler.
 */
#include "KsChkGroups.h"

#include <typeinfo>

#include "ExtCtrls.h"
#include "StdCtrls.h"

KsChkGroupsList::~KsChkGroupsList() { KsChkGroupsList::Clear(); }

void KsChkGroupsList::Clear() {
    // The inner lists were allocated by AddGroup and go before the base drops its pointers to
    // them.
    for (int i = 0; i < Count(); ++i) delete static_cast<TList*>(Items(i));
    TList::Clear();
}

void KsChkGroupsList::AddGroup(TCheckBox* box, std::initializer_list<TControl*> controls) {
    auto* group = new TList;
    group->Add(box);
    for (TControl* control : controls) {
        if (!control) break;
        group->Add(control);
        if (typeid(*control) == typeid(TPanel)) {
            auto* panel = static_cast<TPanel*>(control);
            for (int k = 0; k < panel->ControlCount(); ++k) group->Add(panel->Controls(k));
        }
    }
    Add(group);
    // The handler holds this list, so the list must outlive the box's clicks.
    box->OnClick = [this](TObject* sender) { GroupBoxClick(sender); };
}

void KsChkGroupsList::GroupBoxClick(TObject* sender) {
    for (int i = 0; i < Count(); ++i) {
        auto* group = static_cast<TList*>(Items(i));
        auto* box = static_cast<TCheckBox*>(group->Items(0));
        if (static_cast<TObject*>(box) != sender) continue;
        const bool checked = box->Checked();
        for (int k = 1; k < group->Count(); ++k) {
            auto* control = static_cast<TControl*>(group->Items(k));
            if (control->Visible()) control->SetEnabled(checked);
        }
        return;
    }
}

void KsChkGroupsList::SetAll(bool checked) {
    for (int i = 0; i < Count(); ++i) {
        auto* box = static_cast<TCheckBox*>(static_cast<TList*>(Items(i))->Items(0));
        // Judged box by box in list order: unchecking a box that governs a later box disables that
        // one, which is then skipped and keeps its check.
        if (!box->Visible() || !box->Enabled()) continue;
        box->SetChecked(checked);
        GroupBoxClick(box);
    }
}

void KsChkGroupsList::CheckAll() { SetAll(true); }

void KsChkGroupsList::UncheckAll() { SetAll(false); }
