// The main window: the device list with its tool bar, log list and status bar; its start-up,
// close and destroy handlers; discovery, the saved list, presence checks, the settings and the
// small dialogs it opens. The command engine reaches it through the program-wide MainForm.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ComCtrls.h"
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "KsQUMPVars.h"
#include "Main.form.h"
#include "MainFormBase.h"
#include "Menus.h"
#include "SavedList.h"

class KsQUMPRequest2EditsRepeat;
class TNMUDP;
struct KsTFTPMsg;
struct TEchoPass;

// The program's version texts (the About box shows them).
extern const char* const ProgramVersion;     // "Version 2.50 "
extern const char* const ProgramSubVersion;  // "(R19 2008/11/10)"

// The values of a discover reply, in the order of the device list's columns.
extern KsQUMPResponseVarList DiscoveryVarList;

// The 36-byte datagram that every presence check sends to a device besides its ping.
constexpr size_t ProbeDatagramSize = 36;
extern const uint8_t ProbeDatagram[ProbeDatagramSize];

// The device list's columns: "Exist" (the presence icon), then the row fields.
enum DeviceColumn {
    ColExist,
    ColModelName,
    ColMacAddress,
    ColIPAddress,
    ColNetmask,
    ColFWVersion,
    ColDeviceName,
    ColAction,
    ColStatus,
    ColRetry,
    DeviceColumnCount
};

// Presence icons of the device list.
constexpr int IconPresent = 0;
constexpr int IconAbsent = 1;

class TMainForm : public TMainFormBase, public TMainFormComponents {
public:
    // Builds the window and its components; FormCreate runs after the constructor.
    explicit TMainForm(TComponent* AOwner);
    ~TMainForm() override;

    // ---- Components: those of the resource (Main.form), and ----
    TNMUDP* NMUDP1 = nullptr;  // sends the probe datagram
    // The tool button, not the control's repaint.
    using TMainFormComponents::Refresh;

    // The discovery request bound to DeviceListView (created at start-up, freed at the end).
    KsQUMPRequest2EditsRepeat* DiscoveryRequest = nullptr;

    // ---- Start-up, close, destroy ----
    void FormCreate(TObject* Sender);
    // The close (its close box, Alt+F4): with an operation running it first asks, as Escape on the
    // progress window does, whether to abort it; No keeps the operation and the window.
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormDestroy(TObject* Sender);

    // ---- Discovery and the device list ----
    void TB_DiscoverClick(TObject* Sender);
    // Fills the list from the saved list and starts a presence pass over the loaded rows. The
    // file is read on a thread of its own and its rows listed in order, a slice from each turn of
    // the message loop, so that the window is up and answers at once whatever the list's size;
    // the presence pass starts with the last row. A discovery meanwhile drops the rows not yet
    // listed (it lists the devices anew); the close lists them all before the list is saved.
    void LoadDeviceInfo();
    // Whether rows of the saved list are still to come (read or listed).
    bool DeviceListLoading() const;
    // Writes the list to the saved list, or deletes that file when the list is empty. Rows of the
    // saved list still to come are waited for and listed first. During a discovery the list before
    // it is saved, with what the discovery has found so far (ListDuringPass). Empty when saved;
    // else what failed (the file and the reason), also written to the log.
    std::string SaveDeviceInfo();
    // The first row whose "IP Address" is exactly ip, or nullptr.
    TListItem* FindRowByIP(const std::string& ip) const;
    void Delete1Click(TObject* Sender);
    void DeviceListViewCustomDrawItem(TObject* Sender, TListItem* Item, TCustomDrawState State, bool& DefaultDraw);
    void DeviceListViewMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    // The list's popup menu at a point of the list (the click, or the selected row for the
    // keys), its items for the first selected row; nothing without a selected row.
    void OpenRowMenu(TPoint at);

    // ---- Presence checks ----
    void RefreshClick(TObject* Sender);
    // The auto-refresh tick: a pass that only marks absent. A pass that marks a row absent is
    // logged, "Start refresh........" before its first change and "End refresh........." when it
    // has ended; one that changes nothing writes nothing. A tick while a pass waits, or while the
    // saved list comes in (its pass starts with its last row), does nothing.
    void Timer1Timer(TObject* Sender);
    void Timer2Timer(TObject* Sender);
    void SendProbe(const std::string& ip);
    // How a presence pass changes the icons: both ways (the Refresh button, the loaded rows), or
    // only to absent (the auto-refresh tick).
    enum class TPresenceMarks { BothWays, AbsentOnly };
    // One presence pass over every row: the echoes of all rows go out together and their replies
    // are awaited for one common second while the window keeps answering; when the pass ends the
    // icons are set and each row's probe is sent. A row that left the list meanwhile, or whose
    // address changed, is left alone; rows added meanwhile wait for the next pass. An address
    // that does not resolve marks its row absent and is named once in the log. When no echo can
    // be sent at all the icons stay as they are and the log says once why. No pass starts while
    // another waits: a both-ways pass asked for meanwhile runs once that one has ended.
    void CheckPresence(TPresenceMarks marks);
    bool PresencePassRunning() const { return FPresence != nullptr; }

    // ---- Settings ----
    // Reads section System of system.ini into the fields and sets the timers.
    void LoadSystemSettings();
    void TB_SystemClick(TObject* Sender);

    // ---- Workflows on the selected devices ----
    // Writes the current form's configuration to devices and returns when the queue has run:
    // "upconfig" (an editor) and "wizard" (the setup wizard) write the selected rows, any other
    // mode (an editor after a copy) TargetItem and the selected rows after it, without SourceItem.
    void ApplyConfiguration(const std::string& mode) override;
    void RunQueueInProgressWindow(TWinControl* parentWindow, const std::string& title,
                                  const std::string& prompt) override;
    // Gives the selected devices an address (several: consecutive free host numbers).
    void TB_SetIPClick(TObject* Sender);

    // ---- Log and small dialogs ----
    void OnTftpStatus(KsTFTPMsg* msg, bool* cancel);
    // A TFTP request refused at once (shown in the engineering view only).
    void OnTftpRefused(const KsTFTPMsg& request, const std::string& reason, int unreported);
    void TB_AboutClick(TObject* Sender);

    // ---- Firmware upgrade (MainFirmware.cpp) ----
    void TB_FWUpdateClick(TObject* Sender);

    // ---- Read, configure, copy and paste (MainConfigure.cpp) ----
    // Makes the editor that fits the first selected row CurrentEditor: 0, or -1 when the
    // operation must not go on (no row, or a model the editors do not know).
    int SelectEditorForRow();
    // Reads the first selected device's configuration into CurrentEditor and opens it.
    void GetConfigAndEdit();
    void TB_ConfigUpdateClick(TObject* Sender);
    void DeviceListViewDblClick(TObject* Sender);
    void TB_WizardClick(TObject* Sender);
    void CopyCFG1Click(TObject* Sender);
    void PasteCFG1Click(TObject* Sender);
    void DeviceListViewSelectItem(TObject* Sender, TListItem* Item, bool Selected);
    void DeviceListViewDragOver(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept);
    void DeviceListViewDragDrop(TObject* Sender, TObject* Source, int X, int Y);

    // Whether the saved list was read at start-up (or there was none): only then does the close
    // rewrite or delete it.
    bool DeviceListLoaded() const { return FDeviceListLoaded; }
    // The start-up could not start the TFTP server: the program ends with a failure status.
    bool StartFailed() const { return FStartFailed; }

protected:
    // Escape in the window asks the progress window of the running operation to close (for a run
    // of the command queue: whether to abort it). Each tool bar command has its key (Ctrl+D
    // Discover, Ctrl+I Set IP, Ctrl+E Configuration, Ctrl+U Upgrade, Ctrl+T System, Ctrl+W
    // Wizard, F5 Refresh, F1 About); in the device list Enter opens the selected device's
    // configuration, as a double click does, and the Menu key or Shift+F10 the popup menu.
    void KeyDown(uint16_t& key, TShiftState shift) override;

private:
    // The keys of KeyDown: a tool bar command's, and in the device list a popup menu item's, Enter
    // and the menu keys. Whether the key was taken.
    bool ToolKeyDown(uint16_t key, TShiftState shift);
    bool ListKeyDown(uint16_t key, TShiftState shift);
    TMenuItem* RowMenuItemOfKey(uint16_t key, TShiftState shift) const;
    // The list's popup menu at the focused (or first selected) row; nothing without one.
    void OpenSelectedRowMenu();
    void LoadDesignPictures();
    // The tool buttons' hints name their keys.
    void ShowShortcutsInHints();
    // The editor for the first selected row's firmware becomes CurrentEditor (the mouse and the
    // popup menu choose it so, without the model check).
    void ChooseEditorForSelection();
    // A row leaves the list: the copy source and paste target forget it.
    void ForgetRow(TListItem* item);
    void ForgetAllRows();
    // The copy of SourceItem's configuration into the editor on behalf of TargetItem, behind a
    // progress window; then the editor opens when the target row reads "OK". Whether it opened.
    bool CopyIntoEditor();

    // The saved list could not be read: it is moved aside (or, where that fails, kept and not
    // rewritten at the close) and the log says so.
    void SetAsideUnreadableList();

    bool FDeviceListLoaded = false;
    bool FStartFailed = false;
    // The saved list while it is read and listed (none once every row is listed).
    struct TSavedListLoad;
    std::unique_ptr<TSavedListLoad> FLoad;
    // At most this many saved rows are listed from one turn of the loop, and none more once a turn
    // has taken SavedRowsTurnMs of the thread's processor time, so that a person waits for no turn.
    static constexpr size_t SavedRowsPerTurn = 1024;
    static constexpr int SavedRowsTurnMs = 8;
    void SavedListRead(TSavedList& list);
    void ListSomeSavedRows();
    void PostSavedRows();
    // Lists every row still to come, at once (the list is about to be saved).
    void ListAllSavedRows();
    // A discovery lists anew: the rows not yet listed are not wanted (but for the list before the
    // discovery).
    void DropSavedRows();
    // While a discovery runs: the list before it, with the rows of the saved list still to come.
    std::unique_ptr<std::vector<TSavedDevice>> FListBeforePass;
    void EndSavedListLoad();
    // The presence pass that waits (none when no pass runs).
    struct TPresencePass;
    void StartPresencePass(TPresenceMarks marks, bool tick);
    void EndPresencePass();
    // The icons, the probes and the log lines of a pass that has ended, in these steps:
    void ApplyPresence(TPresencePass& pass);
    void TellEchoUnavailable(const TEchoPass& echo);
    void ForgetMovedRows(TPresencePass& pass) const;
    bool MarkPresence(TPresencePass& pass, const TEchoPass& echo);
    void TellUnresolved(TListItem* row, const std::string& address);
    static std::vector<std::string> ProbeAddresses(const TPresencePass& pass, const TEchoPass& echo);
    // Drops a pass that waits (the window closes): its replies change nothing.
    void DropPresencePass();
    std::unique_ptr<TPresencePass> FPresence;
    uint64_t FPresenceSerial = 0;
    bool FBothWaysWanted = false;  // a both-ways pass asked for while one waited
    bool FEchoUnavailableTold = false;
    std::set<std::string> FUnresolvedTold;  // addresses whose failure the log has named
    // The probes of a pass go out ProbesPerTurn at a time, the others from the next turns of the
    // message loop, so that a list of many thousand addresses does not hold the window.
    static constexpr int ProbesPerTurn = 256;
    void SendProbes(const std::vector<std::string>& addresses);
    void SendSomeProbes();
    std::deque<std::string> FProbesToSend;
    bool FProbesPosted = false;
    std::shared_ptr<bool> FLife = std::make_shared<bool>(true);  // for the posted probes
};

// The main window as TMainForm (nullptr while there is none).
TMainForm* TheMainForm();

// The folder of the program's pictures: the program folder + "bmp/".
std::string ProgramPictureFolder();
