// The main window's ways into the configuration editors and the setup wizard: read the first
// selected device's configuration into the editor that fits its firmware and open it; copy one
// device's configuration to another by the list's popup menu or by dragging a row onto another
// with Shift held. The editor goes by the version the device runs: a row that shows none asks
// its device first (KnowFirmware).
#include <algorithm>
#include <string>
#include <vector>

#include "CmdQueue.h"
#include "ComCtrls.h"
#include "ConfigForm.h"
#include "DeviceSelection.h"
#include "Dialogs.h"
#include "EditorForms.h"
#include "EditorLinks.h"
#include "FirmwareVersion.h"
#include "Main.h"
#include "Menus.h"
#include "Progress.h"
#include "ScopeExit.h"
#include "StdCtrls.h"
#include "SysUtils.h"

namespace {

const char* const OwnModel = "VNX-7350AP";
// The first firmware that the newer editor serves.
const char* const NewerEditorFirmware = "2.50";

// The row's "F/W Version", whose version number the comparisons read wherever its digits start
// ("V2.60us" and "2.60" alike).
std::string FirmwareText(TListItem* row) { return GetDeviceField(row, "F/W Version"); }

bool KnownFirmware(TListItem* row) { return IsFirmwareVersion(FirmwareText(row)); }

// The editor whose rules fit the firmware, compared by its version number ("10.1" is after
// "2.50"); none for a text that holds no version.
TConfig_Form* EditorForFirmware(const std::string& firmware) {
    if (!IsFirmwareVersion(firmware)) return nullptr;
    return FirmwareAtLeast(firmware, NewerEditorFirmware) ? static_cast<TConfig_Form*>(Config_VNX_7350)
                                                          : static_cast<TConfig_Form*>(VNX_7350V240);
}

// Each row whose firmware text holds no version (after an upgrade it reads "Updated:<country>" or
// "Unknown") asks its device, which tells the version it runs (the engine's version request
// writes it into the row). The rows asked keep their Status and selection unless the device did
// not answer. False, with the user told, when a row's version is still not known: no editor may
// open with its rules judged from such a text.
bool KnowFirmware(TMainForm& main, const std::vector<TListItem*>& rows) {
    std::vector<TListItem*> asked;
    for (TListItem* row : rows) {
        if (row && !KnownFirmware(row) && std::find(asked.begin(), asked.end(), row) == asked.end()) {
            asked.push_back(row);
        }
    }
    if (asked.empty()) return true;
    std::vector<std::string> statuses;
    std::vector<TListItem*> selectedHere;  // the answer finds its row among the selected ones
    for (TListItem* row : asked) {
        statuses.push_back(HasProgressColumns(row) ? GetDeviceStatus(row) : std::string());
        if (!row->Selected()) {
            row->SetSelected(true);
            selectedHere.push_back(row);
        }
        SetDeviceStatus(row, ".....");
        CommandQueue1->AddCommand(CmdSetRetry, row, 0, "0");
        CommandQueue1->AddCommand(CmdGetVersion, row, SettingTicks(main.QumpSetTimeout, main.TimingTolerance),
                                  main.AccessPassword);
    }
    // The answers are awaited before the run ends.
    CommandQueue1->AddCommand(CmdWaitAll, nullptr, SettingTicks(main.QumpSetTimeout, main.TimingTolerance), "..");
    {
        const ScopeExit cleanup(FreeProgressForm);
        ShowQueueProgress(&main, "Get config", "Get config...");
        CommandQueue1->Run();
    }
    for (TListItem* row : selectedHere) {
        if (IsListedDevice(row)) row->SetSelected(false);
    }
    for (size_t i = 0; i < asked.size(); ++i) {
        TListItem* row = asked[i];
        if (!IsListedDevice(row)) return false;
        if (!KnownFirmware(row)) {
            ShowMessage("The firmware version of the device " + GetDeviceField(row, "Mac Address") +
                        " is not known: its row reads \"" + GetDeviceField(row, "F/W Version") +
                        "\" and the device did not tell it. Discover the devices again, then retry.");
            return false;
        }
        SetDeviceStatus(row, statuses[i]);
    }
    return true;
}

// A read succeeded: the row is still listed and reads "OK".
bool ReadOk(TListItem* row) { return IsListedDevice(row) && HasProgressColumns(row) && GetDeviceStatus(row) == "OK"; }

// The editor's window icon; a missing or unreadable icon file leaves it as it is.
void LoadEditorIcon(TForm* editor, const std::string& appDir) {
    const std::string file = appDir + "bmp/WriteConfig.ico";
    if (!FileExists(file)) return;
    try {
        editor->Icon()->LoadFromFile(file);
    } catch (const Exception&) {
        // The editor opens with the icon it has.
    }
}

// The target's address for the editors: the reader of whichever editor runs puts it into the "ip"
// key in place of the source device's address.
void HandOverTargetAddress(TListItem* target) {
    PasteTarget.PasteTargetIP = GetDeviceField(target, "IP Address");
    PasteTarget.PastePending = true;
}

// No reader takes the target's address any more.
void ClearPastePending() { PasteTarget.PastePending = false; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Editor choice, read and edit

int TMainForm::SelectEditorForRow() {
    TListItem* row = DeviceListView->Selected();
    if (!row) return -1;
    const std::string model = GetDeviceField(row, "Model Name");
    if (model != OwnModel) {
        if (TConfig_Form* editor = EditorForFirmware(FirmwareText(row))) CurrentEditor = editor;
        ShowMessage("Unknown Model:" + model);
        return -1;
    }
    if (!KnowFirmware(*this, {row})) return -1;
    CurrentEditor = EditorForFirmware(FirmwareText(row));
    return 0;
}

void TMainForm::GetConfigAndEdit() {
    CommandQueue1->CheckIdle();
    if (!CurrentEditor) return;
    if (AnySelectedAbsent(DeviceListView)) {
        MessageBox(this, "Not all the selected ap is existed", "Configure", MB_OK);
        return;
    }
    TListItem* first = DeviceListView->Selected();
    if (!first) return;
    TConfig_Form* editor = CurrentEditor;
    {
        const ScopeExit cleanup(FreeProgressForm);
        LoadEditorIcon(editor, AppDir);
        if (DeviceListView->SelCount() == 1)
            editor->SetDeviceConfigMode();
        else
            editor->SetMultipleDeviceConfigMode();
        ShowQueueProgress(this, "Get config", "Get config...");
        editor->ReadConfiguration();
    }
    if (!ReadOk(first)) return;
    editor->ShowModal();
}

void TMainForm::TB_ConfigUpdateClick(TObject*) {
    // The editor choice must not change under a running operation's load steps.
    CommandQueue1->CheckIdle();
    if (DeviceListView->SelCount() == 0) {
        ShowMessage("No device selected!");
        return;
    }
    if (SelectEditorForRow() != 0) return;
    GetConfigAndEdit();
}

void TMainForm::DeviceListViewDblClick(TObject*) {
    CommandQueue1->CheckIdle();
    if (SelectEditorForRow() != 0) return;
    GetConfigAndEdit();
}

// ---------------------------------------------------------------------------------------------
// The setup wizard

void TMainForm::TB_WizardClick(TObject*) {
    CommandQueue1->CheckIdle();
    if (!SelectionUsable(this, DeviceListView, "Wizard")) return;
    TWizardForm7350* wizard = WizardForm7350;
    if (!wizard) return;
    CurrentEditor = wizard;
    wizard->WizardControl->SetActivePageIndex(0);
    wizard->btPrev->SetEnabled(false);
    wizard->btNext->SetCaption("&Next>");
    // The wizard opens only on the device's own configuration; a failed read is left in the
    // row's Status (and the log) for the user.
    wizard->ReadDeviceConfig();
    if (!ReadOk(DeviceListView->Selected())) return;
    wizard->RequestChannelList();
    wizard->RB_nosecurity->SetChecked(true);
    wizard->RB_wep->SetChecked(false);
    wizard->RB_wpapsk->SetChecked(false);
    wizard->RB_nosecurityClick(wizard->RB_nosecurity);
    wizard->Edupdateinterval->SetText("1800");
    wizard->EdPassPhrase->SetText("");
    wizard->ShowModal();
}

// ---------------------------------------------------------------------------------------------
// Selection, copy and paste

void TMainForm::DeviceListViewSelectItem(TObject*, TListItem* Item, bool Selected) {
    if (!Selected || !Item) return;
    const std::string model = GetDeviceField(Item, "Model Name");
    for (TListItem* row : SelectedRows(DeviceListView)) {
        if (GetDeviceField(row, "Model Name") != model) {
            ShowMessage("Different models are selected!");
            DeviceListView->ClearSelection();
            return;
        }
    }
}

void TMainForm::CopyCFG1Click(TObject*) {
    TListItem* first = DeviceListView->Selected();
    if (!first) {
        ShowMessage(" Source no selected,please select again");
        return;
    }
    SourceItem = first;
    PasteCFG1->SetEnabled(true);
}

bool TMainForm::CopyIntoEditor() {
    TConfig_Form* editor = CurrentEditor;
    TListItem* target = TargetItem;
    TListItem* source = SourceItem;
    if (!editor || !target || !source) return false;
    HandOverTargetAddress(target);
    {
        // However the copy ends, the progress window goes and the paste flags are cleared.
        const ScopeExit cleanup([] {
            FreeProgressForm();
            ClearPastePending();
        });
        LoadEditorIcon(editor, AppDir);
        editor->SetDeviceConfigMode();
        ShowQueueProgress(this, "Get config", "Get config...");
        const std::string sourceStatus = HasProgressColumns(source) ? GetDeviceStatus(source) : std::string();
        editor->CopyConfiguration(source, target);
        // Reading the source is the copy's own business: once its configuration has come, the
        // source shows what it showed before the copy (only a failed read leaves its reason).
        if (source != target && IsListedDevice(source) && HasProgressColumns(source) &&
            (GetDeviceStatus(source) == "....." || GetDeviceStatus(source) == "..")) {
            SetDeviceStatus(source, sourceStatus);
        }
    }
    if (!ReadOk(target)) return false;
    editor->ShowModal();
    return true;
}

void TMainForm::PasteCFG1Click(TObject*) {
    CommandQueue1->CheckIdle();
    TListItem* first = DeviceListView->Selected();
    if (!first) return;
    TargetItem = first;
    if (SourceItem == TargetItem) {
        ShowMessage(" source and target must be different,please select again");
        PasteCFG1->SetEnabled(false);
        return;
    }
    if (!SourceItem) {
        ShowMessage("target or Source no selected,please select again");
        return;
    }
    if (!KnowFirmware(*this, {TargetItem, SourceItem})) return;
    if (!FirmwareAtLeast(FirmwareText(TargetItem), FirmwareText(SourceItem))) {
        ShowMessage("The F/W Version of target is older than Source,please select again");
        return;
    }
    // The apply operation steps over the source row.
    SourceItem->SetSelected(true);
    CurrentEditor = EditorForFirmware(FirmwareText(TargetItem));
    if (CopyIntoEditor()) PasteCFG1->SetEnabled(false);
}

// ---------------------------------------------------------------------------------------------
// Mouse, drag and drop

void TMainForm::DeviceListViewMouseDown(TObject*, TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (!DeviceListView->Selected()) return;
    if (Button == mbLeft && Shift.Contains(ssShift)) {
        SourceItem = DeviceListView->GetItemAt(X, Y);
        if (!SourceItem) return;
        // The drag begins once the mouse has moved by the threshold.
        DeviceListView->BeginDrag(false);
        ChooseEditorForSelection();
    } else if (Button == mbRight) {
        if (!DeviceListView->GetItemAt(X, Y)) return;
        OpenRowMenu({X, Y});
    }
}

void TMainForm::ChooseEditorForSelection() {
    // A running operation's load steps go to CurrentEditor: it changes only while none runs (the
    // copy, the paste and the drop refuse to start meanwhile anyway).
    // A row whose firmware holds no version chooses none: the drop asks its device.
    TListItem* first = DeviceListView->Selected();
    if (first && !CommandQueue1->IsRunning()) CurrentEditor = EditorForFirmware(FirmwareText(first));
}

void TMainForm::OpenRowMenu(TPoint at) {
    if (!DeviceListView->Selected()) return;
    ChooseEditorForSelection();  // before the menu opens: its items run while it is shown
    const TPoint screen = DeviceListView->ClientToScreen(at);
    PopupMenu1->Popup(screen.x, screen.y);
}

void TMainForm::DeviceListViewDragOver(TObject*, TObject* Source, int X, int Y, TDragState, bool& Accept) {
    Accept = dynamic_cast<TListView*>(Source) != nullptr && DeviceListView->GetItemAt(X, Y) != nullptr;
}

void TMainForm::DeviceListViewDragDrop(TObject*, TObject* Source, int X, int Y) {
    if (!dynamic_cast<TListView*>(Source)) return;
    CommandQueue1->CheckIdle();
    TargetItem = DeviceListView->GetItemAt(X, Y);
    // The row the drag chose the editor by.
    TListItem* chosenBy = DeviceListView->Selected();
    if (TargetItem) TargetItem->SetSelected(true);
    if (!TargetItem || !SourceItem) {
        ShowMessage("target or Source no selected,please select again");
        return;
    }
    if (!chosenBy) chosenBy = TargetItem;
    if (!KnowFirmware(*this, {chosenBy, TargetItem})) return;
    if (!CurrentEditor) CurrentEditor = EditorForFirmware(FirmwareText(chosenBy));
    CopyIntoEditor();
}
