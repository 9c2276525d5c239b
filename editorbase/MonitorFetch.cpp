/*
 * Fetches lists and logs from the selected device and shows them in the monitor pages. A fetch
 * queues an upload and a load command, runs the queue in the progress window and then judges by
 * the files on disk whether the data arrived. The load functions fill the views and return 0 on
 * success. They share one flag with the run, ListLeftEmpty, through which a failed load tells the
 * closing message that the list is empty.
 */
#include "MonitorFetch.h"

#include <filesystem>
#include <system_error>

#include "CmdQueue.h"
#include "ComCtrls.h"
#include "Dialogs.h"
#include "ListFiles.h"
#include "MainFormBase.h"
#include "OutsideFile.h"
#include "StdCtrls.h"
#include "SysUtils.h"
#include "SystemLog.h"

// Null without a main form, without its device list or without a selected row; callers then do
// nothing.
TListItem* MonitoredDevice() {
    return MainForm && MainForm->DeviceListView ? MainForm->DeviceListView->Selected() : nullptr;
}

std::string MonitorFile(const std::string& name) { return MainForm->AppDir + DeviceFilesFolder + name; }

int MonitorUploadTicks() { return SettingTicks(MainForm->ConfigUploadTime, MainForm->TimingTolerance); }

int SelectedPosition(TListView* view) {
    TListItem* row = view->Selected();
    // Counts from 1, so that 0 can mean no selection: the third row has index 2 and gives 3.
    return row ? view->Items()->IndexOf(row) + 1 : 0;
}

int SelectedEntryNumber(TListView* view, const std::string& done) {
    const int n = SelectedPosition(view);
    // No selection passes through here as 0 without a message. A position above the limit also
    // gives 0, but only after the message.
    if (n <= MaxListEntryNumber) return n;
    ShowMessage("Entry " + std::to_string(n) + " cannot be " + done +
                ": a request to the device names the entries 1 to " + std::to_string(MaxListEntryNumber) + " only.");
    return 0;
}

namespace {

// Set by a list load that found no file it could read and so left its view empty; looked at when
// the run that brought the file has ended.
bool ListLeftEmpty = false;

// The run of RunMonitorQueue; `emptied`: the list emptied before the device was asked, or none.
void RunQueue(TWinControl* editor, TListItem* row, const std::string& title, const std::string& prompt,
              const std::vector<std::string>& files, const std::string& what, const std::string& emptied) {
    // Old copies must go first, since a file found after the run is taken as proof of arrival. A
    // file that was not there is no error.
    for (const std::string& file : files) {
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
    }
    // Reset before the run, because a load during the run may set it.
    ListLeftEmpty = false;
    MainForm->RunQueueInProgressWindow(editor, title, prompt);
    // A list emptied beforehand takes precedence; otherwise the flag tells an empty list from one
    // that kept its rows.
    const std::string list = !emptied.empty() ? "; " + emptied + " is empty."
                             : ListLeftEmpty  ? std::string("; the list is empty.")
                                              : std::string("; the list is unchanged.");
    bool arrived = true;
    for (const std::string& file : files) {
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(file, error);
        if (error) {
            arrived = false;
        } else if (size > MaxListFileBytes) {
            ShowMessage("The file \"" + ExtractFileName(file) + "\" from the device is larger than 4 MB" + list);
            return;
        }
    }
    // With no files to wait for, arrived stays true and nothing is said. The row may have left the
    // list during the run, so it is checked before its status is read.
    if (arrived || !IsListedDevice(row)) return;
    const std::string status = HasProgressColumns(row) ? GetDeviceStatus(row) : std::string();
    const bool reason = !status.empty() && !IsWorkingStatus(status);
    ShowMessage(what + " did not arrive from the device" + (reason ? " (" + status + ")" : std::string()) + list);
}

}  // namespace

void RunMonitorQueue(TWinControl* editor, TListItem* row, const std::string& title, const std::string& prompt,
                     const std::vector<std::string>& files, const std::string& what, const std::string& emptied) {
    RunQueue(editor, row, title, prompt, files, what, emptied);
}

void FetchMonitorList(TWinControl* editor, uint8_t upload, uint8_t load, const std::string& file,
                      const std::string& title, const std::string& prompt, const std::string& what,
                      TListView* emptyFirst) {
    // The idle check comes before the view is cleared and anything is queued.
    CommandQueue1->CheckIdle();
    TListItem* row = MonitoredDevice();
    if (!row) return;
    if (emptyFirst) emptyFirst->Items()->Clear();
    SetDeviceStatus(row, ".....");
    CommandQueue1->AddCommand(upload, row, MonitorUploadTicks(), MainForm->AccessPassword, file);
    // The upload is queued under the bare file name, the load under the full path, which is also
    // the path RunQueue checks.
    CommandQueue1->AddCommand(load, row, 0, MonitorFile(file));
    RunQueue(editor, row, title, prompt, {MonitorFile(file)}, what, emptyFirst ? "the list" : "");
}

bool MonitorFileFits(const std::string& fileName) {
    try {
        CheckOutsideFile(fileName);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

int LoadMonitorList(const std::string& fileName, ListFileParser parse, TListBox* box, TListView* view) {
    int result = -1;
    if (MonitorFileFits(fileName)) {
        result = parse(box, view, fileName);
    } else {
        // A refused file never reaches the parser, so both views are emptied here and the result
        // stays -1.
        box->Items()->Clear();
        view->Items()->Clear();
    }
    if (result != 0 && view->Items()->Count() == 0) ListLeftEmpty = true;
    return result;
}

void ClearDeviceLog(TWinControl* editor, TListView* rows) {
    CommandQueue1->CheckIdle();
    TListItem* row = MonitoredDevice();
    if (!row) return;
    SetDeviceStatus(row, ".....");
    CommandQueue1->AddCommand(CmdDeleteSystemLog, row, 0, MainForm->AccessPassword, "1");
    // The request does not hold the queue: its answer is awaited here, for as long as the request
    // itself may take.
    CommandQueue1->AddCommand(CmdWaitAll, nullptr,
                              SettingTicks(MainForm->QumpSetTimeout, 500.0 + MainForm->TimingTolerance), "..");
    RunMonitorQueue(editor, row, "Delect SysLog", "Delect SysLog ...", {}, "");
    // The row's dots still standing means no other status replaced them during the run; only then
    // are the shown rows cleared.
    if (IsListedDevice(row) && HasProgressColumns(row) && GetDeviceStatus(row) == ".....") rows->Items()->Clear();
}

int LoadMonitorLog(const std::string& fileName, TListBox* lines, TListView* rows) {
    int result = -1;
    if (MonitorFileFits(fileName)) {
        TStringList read;
        try {
            // Like any text file, up to its first zero byte.
            const std::string bytes = ReadOutsideFile(fileName);
            // "ab", a zero byte and "cd" give "ab"; without a zero byte, find returns npos and
            // substr takes the whole text.
            read.SetText(bytes.substr(0, bytes.find('\0')));
            lines->Items()->Assign(read);
            result = 0;
        } catch (const std::exception&) {
            result = -1;
        }
    }
    TListItems* items = rows->Items();
    items->BeginUpdate();
    items->Clear();
    // The rows are rebuilt even after a failed read. The lines are replaced only once the file has
    // been read, so an earlier log stays visible while the result is -1.
    for (int i = 0; i < lines->Items()->Count(); ++i) {
        const SystemLogEntry entry = SplitLogLine(lines->Items()->Strings(i));
        TListItem* row = items->Add();
        row->SetCaption(entry.Time);
        row->SubItems()->Add(entry.Type);
        row->SubItems()->Add(entry.Message);
    }
    items->EndUpdate();
    if (result != 0 && items->Count() == 0) ListLeftEmpty = true;
    return result;
}
