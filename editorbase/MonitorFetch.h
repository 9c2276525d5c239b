// The frame of the editors' monitor pages (site survey, client list, rogue APs and the AP list,
// system log), shared by both editors: the device row they act on, where its list files land,
// the run of the queued commands in the editor's own progress window, and the load of a list file
// that the engine's load step hands back.
//
// A list file that did not arrive, or one larger than 4 MB (no device keeps a list of that size),
// leaves the page's list empty (the system log shows the lines read last again), and the run says
// so once it has ended; a list whose fetch failed before its load stays as it was.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TListBox;
class TListItem;
class TListView;
class TWinControl;

// The first device row selected in the main window, or nullptr.
TListItem* MonitoredDevice();
// Where the device's list files land and are read from: the program's Config/Temp/ folder.
std::string MonitorFile(const std::string& name);
// The time-out of a device's upload: the upload time and the tolerance, in ticks.
int MonitorUploadTicks();
// The 1-based position of the view's selected row (0 when none is selected).
int SelectedPosition(TListView* view);
// The entry number an Add or Delete sends for the view's selected row: its 1-based position; 0
// when no row is selected, and 0 when the position is past what a request can name
// (MaxListEntryNumber), which the page then says ("added" or "deleted": `done`).
int SelectedEntryNumber(TListView* view, const std::string& done);

// Runs the commands queued for the row in the editor's progress window. `files` are the list
// files the run brings (full names): each is removed first, so that only this run's upload counts.
// Afterwards, when one of them is larger than 4 MB, or did not arrive, the page says so ("what"
// names the lists), and whether the list is now empty or as it was. `emptied`, when given, names
// the list the button emptied before the device was asked ("the list"): that one is empty.
void RunMonitorQueue(TWinControl* editor, TListItem* row, const std::string& title, const std::string& prompt,
                     const std::vector<std::string>& files, const std::string& what,
                     const std::string& emptied = std::string());
// Queues the upload of one list (`file`, a bare name) and its load for the selected device row,
// and runs them; nothing without a selected row. The upload step ends when the file has landed
// or its time after the device's answer has run out. `emptyFirst`, when given, is emptied before
// the device is asked, so that only this run's list can show.
void FetchMonitorList(TWinControl* editor, uint8_t upload, uint8_t load, const std::string& file,
                      const std::string& title, const std::string& prompt, const std::string& what,
                      TListView* emptyFirst = nullptr);

// Has the selected device clear its system log and waits for its answer; the log table is
// emptied only when the device has cleared it (a clear refused or unanswered leaves the entries
// shown). The raw lines stay either way. Nothing without a selected row.
void ClearDeviceLog(TWinControl* editor, TListView* rows);

// A list file that can be read into a page: a regular file of at most 4 MB (ReadOutsideFile).
bool MonitorFileFits(const std::string& fileName);

using ListFileParser = int (*)(TListBox*, TListView*, const std::string&);
// A list file into the view (its lines into the box): the parser's result; -1 and both emptied
// when the file is missing, too large or not a regular file.
int LoadMonitorList(const std::string& fileName, ListFileParser parse, TListBox* box, TListView* view);
// The system log: the file's lines into the box, then one row a line (time, type, message).
// -1 when the file is missing, too large, not a regular file or cannot be read: the box keeps its
// lines, and the rows are made again from them.
int LoadMonitorLog(const std::string& fileName, TListBox* lines, TListView* rows);
