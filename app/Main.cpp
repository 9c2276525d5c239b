#include "Main.h"

#include <fcntl.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "About.h"
#include "CmdQueue.h"
#include "ConfigForm.h"
#include "DeviceSelection.h"
#include "EditorForms.h"
#include "KsCipher.h"
#include "KsIni.h"
#include "KsInterfaceText.h"
#include "KsMessages.h"
#include "KsNet.h"
#include "KsQUMPClient.h"
#include "KsQUMPRequest2Edits.h"
#include "KsTFTPServer.h"
#include "NMUDP.h"
#include "ORDEL.h"
#include "Progress.h"
#include "SavedList.h"
#include "ScopeExit.h"
#include "SetIP.h"
#include "SysUtils.h"
#include "SystemForm.h"

const char* const ProgramVersion = "Version 2.50 ";
const char* const ProgramSubVersion = "(R19 2008/11/10)";

namespace {

const _QUMPResponseVar DiscoveryRows[] = {
    {235, "Product Code", QUMP_UINT16, nullptr, nullptr},    {1, "Model Name", QUMP_DISPLAYSTR, nullptr, nullptr},
    {2, "Mac Address", QUMP_MACADDRESS, nullptr, nullptr},   {3, "IP Address", QUMP_IPADDRESS, nullptr, nullptr},
    {4, "Netmask", QUMP_IPADDRESS, nullptr, nullptr},        {12, "F/W version", QUMP_DISPLAYSTR, nullptr, nullptr},
    {251, "Device Name", QUMP_DISPLAYSTR, nullptr, nullptr}, {0, nullptr, 0, nullptr, nullptr},
};

}  // namespace

KsQUMPResponseVarList DiscoveryVarList(DiscoveryRows);

namespace {

const _QUMPVar DiscoveryTable[] = {
    {0, "Discovery", 0, QUMP_READONLY, nullptr, &DiscoveryVarList, nullptr},
    {0, nullptr, 0, 0, nullptr, nullptr, nullptr},
};

constexpr uint8_t DiscoverCommand = 1;
// Code of a discovery failure that is not reported.
constexpr int SilentDiscoveryError = -1005;
// The longest listening pass of a discovery, in ticks.
constexpr int DiscoveryPassTicks = 300;
constexpr const char* ModelFilterExpression = "$0.1=VNX-7350AP";
constexpr const char* EngineeringUnlock = "Q-Varn";
constexpr const char* Section = "System";

// The discovery request of the device list: rows that a reply adds show the present icon.
class TDiscoveryRequest : public KsQUMPRequest2EditsRepeat {
public:
    using KsQUMPRequest2EditsRepeat::KsQUMPRequest2EditsRepeat;
    ~TDiscoveryRequest() override { WaitForPending(); }

    void ProcessResult(int command) override {
        const int before = ListView ? ListView->Items()->Count() : 0;
        KsQUMPRequest2EditsRepeat::ProcessResult(command);
        if (ListView && ListView->Items()->Count() > before) {
            ListView->Items()->Item(ListView->Items()->Count() - 1)->SetImageIndex(IconPresent);
        }
    }
};

constexpr int RetryColumnWidth = 20;

// The tool bar's pictures in the order of ImageList, and the list's presence icons.
const char* const ToolPictures[] = {"Discover.bmp", "SetIP.bmp", "Configuration.bmp", "Upgrade.bmp",
                                    "System.bmp",   "About.bmp", "Refresh.bmp",       "Wizard.bmp"};
const char* const ListIcons[] = {"Present.bmp", "Absent.bmp"};

// A transparent picture of the size, for a design picture whose file is missing.
TBitmap BlankPicture(int width, int height) {
    TPixels pixels;
    pixels.Width = width;
    pixels.Height = height;
    pixels.Argb.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    TBitmap bitmap;
    bitmap.SetPixels(std::move(pixels));
    return bitmap;
}

// A picture of the program's picture folder, or a blank one of the size when it cannot be read.
TBitmap DesignPicture(const char* name, int width, int height) {
    const std::string path = ProgramPictureFolder() + name;
    if (FileExists(path)) {
        try {
            TBitmap bitmap;
            bitmap.LoadFromFile(path);
            if (bitmap.Width() == width && bitmap.Height() == height) return bitmap;
        } catch (const Exception&) {
            // A blank picture stands in.
        }
    }
    return BlankPicture(width, height);
}

// A time setting in seconds as ticks of 10 ms.
float SecondsToTicks(int seconds) { return static_cast<float>(seconds) * 100.0f; }

// Timer periods in milliseconds as the timer takes them (never negative).
unsigned Milliseconds(int64_t value) { return static_cast<unsigned>(std::clamp<int64_t>(value, 0, INT_MAX)); }

// The command that gives the program the rights it needs: port 69 and ICMP echo.
std::string GrantCommand() { return "sudo setcap cap_net_bind_service,cap_net_raw+ep " + Application->ExeName(); }

// What follows the server's own text when it cannot listen: the port and the system's reason, and
// what to do about it.
std::string TftpStartAdvice(const KsTFTPServer& server) {
    if (server.StartFailure().empty()) return "";
    std::string advice = "\n\n" + server.StartFailure() + ".";
    if (server.StartErrorNumber() == EACCES || server.StartErrorNumber() == EPERM) {
        advice += "\nThe program needs the right to use this port (and to send ICMP echo). Grant it with\n" +
                  GrantCommand() + "\n(scripts/run offers this), or run the program as root.";
    } else if (server.StartErrorNumber() == EADDRINUSE) {
        advice += "\nAnother program, such as a TFTP service, uses this port: stop it and start the program again.";
    }
    return advice;
}

std::string SubItem(TListItem* row, int index) {
    TStrings* items = row->SubItems();
    return index < items->Count() ? items->Strings(index) : std::string();
}

// The processor time of the calling thread, in ms: what a slice of work costs, whatever the
// machine's load takes from the thread meanwhile.
double ThreadMilliseconds() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The six texts of every row of the list, in order, as the saved list holds them.
std::vector<TSavedDevice> ListedDevices(TListItems* rows) {
    std::vector<TSavedDevice> devices;
    devices.reserve(static_cast<size_t>(rows->Count()));
    for (int i = 0; i < rows->Count(); ++i) {
        TSavedDevice& device = devices.emplace_back();
        for (size_t k = 0; k < device.size(); ++k) device[k] = SubItem(rows->Item(i), static_cast<int>(k));
    }
    return devices;
}

// A row of the saved list, its cells reported to the list's watchers at once.
void AddSavedRow(TListItems* items, const TSavedDevice& device) {
    TListItem* row = items->Add();
    row->SetImageIndex(IconPresent);
    TStrings* cells = row->SubItems();
    cells->BeginUpdate();
    const ScopeExit update([cells] { cells->EndUpdate(); });
    for (const std::string& field : device) cells->Add(field);
}

}  // namespace

const uint8_t ProbeDatagram[ProbeDatagramSize] = {
    0x09, 0x2B, 0x13, 0x38,                          // magic
    0x01,                                            // command: discover
    0x07,                                            // sequence number
    0x00, 0x24,                                      // total length
    0x00, 0x00, 0x10, 0x00,                          //
    0x5A, 0x3C, 0x96, 0x0F, 0xE1, 0x72, 0x4B, 0xD8,  // authenticator (constant)
    0x33, 0xA9, 0x6E, 0x15, 0xC7, 0x80, 0x2D, 0xF4,  //
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,              // every device
    0x01, 0x00,
};

TMainForm* TheMainForm() { return dynamic_cast<TMainForm*>(MainForm); }

std::string ProgramPictureFolder() { return ExtractFilePath(Application->ExeName()) + "bmp/"; }

// ---------------------------------------------------------------------------------------------
// The window

// A presence pass that waits for its replies.
struct TMainForm::TPresencePass {
    uint64_t Serial = 0;
    TPresenceMarks Marks = TPresenceMarks::BothWays;
    bool Tick = false;                   // the auto-refresh tick's: its end is logged
    std::vector<TListItem*> Rows;        // nullptr once a row has left the list
    std::vector<std::string> Addresses;  // each row's address when the pass began
    std::unique_ptr<TAsyncEchoPass> Echo;
};

// The saved list while it is read and listed.
struct TMainForm::TSavedListLoad {
    std::unique_ptr<TSavedListReader> Reader;
    bool Read = false;               // the file was read: its rows are listed, then checked
    std::vector<TSavedDevice> Rows;  // as read, listed up to Next
    size_t Next = 0;
    bool Dropped = false;  // a discovery listed anew: the rows still to come are not wanted
    bool Posted = false;   // a slice waits in the loop
};

TMainForm::TMainForm(TComponent* AOwner) : TMainFormBase(AOwner) {
    LoadResource(this);
    NMUDP1 = new TNMUDP(this);
    NMUDP1->SetName("NMUDP1");

    LoadDesignPictures();

    AppDir.clear();
    AccessPassword.clear();
    CurrentEditor = nullptr;
    ProgressForm = nullptr;
    SetIPForm = nullptr;
    AboutForm = nullptr;
    SystemForm = nullptr;
}

TMainForm::~TMainForm() {
    // The timers, a presence pass and the saved list's reading must not reach a half-destroyed
    // window.
    EndSavedListLoad();
    DropPresencePass();
    Timer1->SetEnabled(false);
    Timer2->SetEnabled(false);
    AppDir.clear();
    AccessPassword.clear();
}

void TMainForm::LoadDesignPictures() {
    for (const char* name : ToolPictures) {
        const TBitmap picture = DesignPicture(name, 32, 32);
        ImageList->Add(&picture);
    }
    for (const char* name : ListIcons) {
        const TBitmap picture = DesignPicture(name, 16, 16);
        ImageList1->Add(&picture);
    }
    const std::string logo = ProgramPictureFolder() + "Logo.bmp";
    if (FileExists(logo)) {
        try {
            LeftImage->Picture()->LoadFromFile(logo);
        } catch (const Exception&) {
            // The panel stays empty.
        }
    }
}

namespace {

// The keys of the tool bar's commands, shown in their tooltips.
struct ToolShortcut {
    uint16_t Key;
    bool Ctrl;
    TToolButton* TMainFormComponents::*Button;
    const char* Text;
};
constexpr ToolShortcut ToolShortcuts[] = {
    {'D', true, &TMainFormComponents::TB_Discover, "Ctrl+D"},
    {'I', true, &TMainFormComponents::TB_SetIP, "Ctrl+I"},
    {'E', true, &TMainFormComponents::TB_ConfigUpdate, "Ctrl+E"},
    {'U', true, &TMainFormComponents::TB_FWUpdate, "Ctrl+U"},
    {'T', true, &TMainFormComponents::TB_System, "Ctrl+T"},
    {'W', true, &TMainFormComponents::TB_Wizard, "Ctrl+W"},
    {VK_F5, false, &TMainFormComponents::Refresh, "F5"},
    {VK_F1, false, &TMainFormComponents::TB_About, "F1"},
};

}  // namespace

void TMainForm::ShowShortcutsInHints() {
    for (const ToolShortcut& s : ToolShortcuts) {
        TToolButton* button = this->*s.Button;
        const std::string hint = button->Hint();
        const size_t bar = hint.find('|');
        const std::string shortHint = hint.substr(0, bar);
        const std::string mark = std::string(" (") + s.Text + ")";
        if (shortHint.size() >= mark.size() &&
            shortHint.compare(shortHint.size() - mark.size(), mark.size(), mark) == 0)
            continue;
        button->SetHint(shortHint + mark + (bar == std::string::npos ? "" : hint.substr(bar)));
    }
}

void TMainForm::KeyDown(uint16_t& key, TShiftState shift) {
    if (ToolKeyDown(key, shift) || (ActiveControl() == DeviceListView && ListKeyDown(key, shift))) {
        key = 0;
        return;
    }
    TMainFormBase::KeyDown(key, shift);
}

bool TMainForm::ToolKeyDown(uint16_t key, TShiftState shift) {
    const bool ctrl = shift.Contains(ssCtrl);
    if (shift.Contains(ssAlt) || shift.Contains(ssShift)) return false;
    for (const ToolShortcut& s : ToolShortcuts) {
        if (key != s.Key || ctrl != s.Ctrl) continue;
        (this->*s.Button)->UserClick();
        return true;
    }
    return false;
}

bool TMainForm::ListKeyDown(uint16_t key, TShiftState shift) {
    // The items of the list's popup menu run on the keys the menu shows beside them (Ctrl+C
    // copies the selected device's configuration, Ctrl+V pastes it), as if chosen there.
    if (TMenuItem* item = RowMenuItemOfKey(key, shift)) {
        ChooseEditorForSelection();  // as opening the menu does
        item->UserClick();
        return true;
    }
    // Enter does what a double click on the list does (the configuration of the selected
    // device); the Menu key and Shift+F10 open the list's popup menu at the selected row.
    const bool plain = !shift.Contains(ssCtrl) && !shift.Contains(ssAlt) && !shift.Contains(ssShift);
    const bool shiftOnly = shift.Contains(ssShift) && !shift.Contains(ssCtrl) && !shift.Contains(ssAlt);
    if (key == VK_RETURN && plain) {
        DeviceListViewDblClick(DeviceListView);
        return true;
    }
    if ((key == VK_APPS && plain) || (key == VK_F10 && shiftOnly)) {
        OpenSelectedRowMenu();
        return true;
    }
    return false;
}

TMenuItem* TMainForm::RowMenuItemOfKey(uint16_t key, TShiftState shift) const {
    TPopupMenu* menu = DeviceListView->PopupMenu();
    if (!menu) return nullptr;
    TMenuItem* items = menu->Items();
    for (int i = 0; i < items->Count(); ++i) {
        if (items->Items(i)->IsShortCut(key, shift)) return items->Items(i);
    }
    return nullptr;
}

void TMainForm::OpenSelectedRowMenu() {
    TListItem* row = DeviceListView->ItemFocused();
    if (!row || !row->Selected()) row = DeviceListView->Selected();
    if (!row) return;
    const TRect r = DeviceListView->ItemRect(row->Index());
    OpenRowMenu({r.Left + 10, r.Bottom});
}

// ---------------------------------------------------------------------------------------------
// Start-up, close, destroy

void TMainForm::FormCreate(TObject*) {
    Application->Title = Caption();
    AppDir = ExtractFilePath(Application->ExeName());
    ForceDirectories(AppDir + DeviceFilesFolder);
    ForceDirectories(AppDir + FirmwareFolder);  // where the upgrade's file dialog opens

    // Each of the following is guarded on its own: a failure shows and the start-up goes on.
    Application->Guard(
        [this] { LoadComponentProperties(Application, AppDir + "system.ini", "Main Form", AppDir + "bmp"); });
    ShowShortcutsInHints();
    Application->Guard([this] { LoadMessageTable(&CommonMessages, AppDir + "errMSg/" + "common.err"); });

    TftpServer = new KsTFTPServer(this);
    try {
        TftpServer->SetTimeout(500, 3);
        // The status lines only log: the transfers need not wait for them at every packet.
        TftpServer->SetStatusCallback([this](KsTFTPMsg* msg, bool* cancel) { OnTftpStatus(msg, cancel); },
                                      TTFTPHandler::WatchesOnly);
        // The server faces the LAN: it serves only what a running operation offers its devices.
        TftpServer->SetRestricted(true);
        TftpServer->OnRefused = [this](const KsTFTPMsg& request, const std::string& reason, int unreported) {
            OnTftpRefused(request, reason, unreported);
        };
        TftpServer->Start("", 69);
    } catch (const std::exception& e) {
        ShowMessage(std::string("[Tftp Server]Init Error:") + e.what() + TftpStartAdvice(*TftpServer));
        FStartFailed = true;
        Application->Terminate();
    }

    CommandQueue1 = new CommandQueue(this);
    CreateDefaultQUMPClient(this);
    DefaultQUMPDevice.Mac = "FFFFFFFFFFFF";
    DefaultQUMPDevice.Password = "";

    DiscoveryRequest = new TDiscoveryRequest(this);
    DiscoveryRequest->SetLogControl(StatusBar);
    DiscoveryRequest->Request.Vars = KsQUMPVarList(DiscoveryTable);
    DiscoveryRequest->Request.Vars.Name = "Discovery Table";
    DiscoveryRequest->AttachListView(DeviceListView);

    AccessPassword = "";
    Application->Guard([this] { LoadSystemSettings(); });
    Application->Guard([this] { LoadDeviceInfo(); });
}

void TMainForm::FormClose(TObject*, TCloseAction& Action) {
    // An operation still running asks first: No keeps it running and the window open.
    if (!CloseRunningOperation()) {
        Action = caNone;
        return;
    }
    ProgressForm = nullptr;
    // The rows of the saved list still to come are listed now, unchecked: the list is saved.
    Application->Guard([this] { ListAllSavedRows(); });
    DropPresencePass();
    DeleteFile("ipconfig.tmp");
    if (TftpServer) TftpServer->Stop();
    Application->Guard([this] {
        // The window goes with its log: a failure is said where it stays.
        const std::string failure = SaveDeviceInfo();
        if (!failure.empty()) std::fprintf(stderr, "%s\n", failure.c_str());
    });
}

void TMainForm::FormDestroy(TObject*) {
    EndSavedListLoad();
    DropPresencePass();
    Timer1->SetEnabled(false);
    Timer2->SetEnabled(false);
    FreeConfigFormList();
    delete DiscoveryRequest;
    DiscoveryRequest = nullptr;
    delete CommandQueue1;
    CommandQueue1 = nullptr;
    // The server's sessions report their end to this window: it goes while the window is whole.
    delete TftpServer;
    TftpServer = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Discovery and the device list

void TMainForm::ForgetRow(TListItem* item) {
    if (SourceItem == item) SourceItem = nullptr;
    if (TargetItem == item) TargetItem = nullptr;
    if (FPresence) std::replace(FPresence->Rows.begin(), FPresence->Rows.end(), item, static_cast<TListItem*>(nullptr));
}

void TMainForm::ForgetAllRows() {
    SourceItem = nullptr;
    TargetItem = nullptr;
    if (FPresence) std::fill(FPresence->Rows.begin(), FPresence->Rows.end(), nullptr);
}

void TMainForm::TB_DiscoverClick(TObject*) {
    if (CommandQueue1) CommandQueue1->CheckIdle();
    // The list before the pass, whole: what a close during the pass saves beside what it found.
    const bool outerPass = !FListBeforePass;
    if (outerPass)
        FListBeforePass = std::make_unique<std::vector<TSavedDevice>>(ListedDevices(DeviceListView->Items()));
    const ScopeExit passEnded([this, outerPass] {
        if (outerPass) FListBeforePass.reset();
    });
    DropSavedRows();
    MO_ActionMessage->Items()->Clear();
    ForgetAllRows();
    DeviceListView->Items()->Clear();
    StatusBar->SetSimpleText("");

    CreateProgressForm(this, "Discover the devices", "Discovering devices...")->Show();
    {
        const ScopeExit cleanup(FreeProgressForm);
        try {
            DiscoveryRequest->Request.Filter = ModelFilter ? ModelFilterExpression : "";
            DiscoveryRequest->ClearRows();
            int remaining = static_cast<int>(std::clamp(DiscoveryTimeout, -1.0f, 1.0e9f));
            while (remaining > 0) {
                DiscoveryRequest->Request.Timeout = std::min(remaining, DiscoveryPassTicks);
                for (int i = 0; i < DiscoveryRetry; ++i) DiscoveryRequest->Execute(DiscoverCommand);
                DelaySeconds(remaining >= DiscoveryPassTicks ? DiscoveryPassTicks / 100 : remaining / 100);
                remaining -= DiscoveryPassTicks;
            }
        } catch (const Exception& e) {
            if (e.HelpContext != SilentDiscoveryError) DiscoveryRequest->Log(e.Message);
        }
    }
    MO_ActionMessage->Items()->Add(IntToStr(DeviceListView->Items()->Count()) + " device(s) discovered.");
    // The list the discovery filled has the focus, wherever it was, so the arrows select at once.
    if (Visible() && DeviceListView->CanFocus()) DeviceListView->SetFocus();
}

void TMainForm::LoadDeviceInfo() {
    EndSavedListLoad();
    FDeviceListLoaded = false;
    if (!FileExists(DeviceInfoFileName)) {
        FDeviceListLoaded = true;
        return;
    }
    ForgetAllRows();
    DeviceListView->Items()->Clear();
    FLoad = std::make_unique<TSavedListLoad>();
    FLoad->Reader =
        std::make_unique<TSavedListReader>(DeviceInfoFileName, [this](TSavedList& list) { SavedListRead(list); });
}

bool TMainForm::DeviceListLoading() const {
    return FLoad && (!FLoad->Reader->Delivered() || FLoad->Next < FLoad->Rows.size());
}

// The reading has ended (from the reader's wake-up or its wait: the load is not ended here, but
// from the loop's next turn).
void TMainForm::SavedListRead(TSavedList& list) {
    switch (list.Outcome) {
        case TSavedList::Unreadable:
            SetAsideUnreadableList();
            break;
        case TSavedList::Failed:
            AddActionMessage(std::string("The saved device list ") + DeviceInfoFileName + " could not be read (" +
                             list.Failure + "): it is kept as it is and is not rewritten when the program closes.");
            break;
        case TSavedList::Read:
            FDeviceListLoaded = true;
            if (FLoad && FLoad->Dropped && FListBeforePass) {
                FListBeforePass->insert(FListBeforePass->end(), list.Devices.begin(), list.Devices.end());
            }
            if (!FLoad || FLoad->Dropped) break;
            FLoad->Read = true;
            FLoad->Rows = std::move(list.Devices);
            break;
    }
    PostSavedRows();
}

void TMainForm::PostSavedRows() {
    if (!FLoad || FLoad->Posted || !Application) return;
    FLoad->Posted = true;
    const std::weak_ptr<bool> life = FLife;
    Application->Post([this, life] {
        if (!life.expired()) ListSomeSavedRows();
    });
}

void TMainForm::ListSomeSavedRows() {
    if (!FLoad) return;
    TSavedListLoad& load = *FLoad;
    load.Posted = false;
    if (!load.Reader->Delivered()) return;
    // Every row is whole before any of them is checked.
    const double until = ThreadMilliseconds() + SavedRowsTurnMs;
    const size_t end = std::min(load.Rows.size(), load.Next + SavedRowsPerTurn);
    TListItems* items = DeviceListView->Items();
    while (load.Next < end) {
        AddSavedRow(items, load.Rows[load.Next++]);
        if (load.Next % 64 == 0 && ThreadMilliseconds() >= until) break;
    }
    if (load.Next < load.Rows.size()) {
        PostSavedRows();
        return;
    }
    const bool check = load.Read && !load.Dropped;
    EndSavedListLoad();
    if (check) CheckPresence(TPresenceMarks::BothWays);
}

void TMainForm::ListAllSavedRows() {
    if (!FLoad) return;
    FLoad->Reader->Wait();
    if (FLoad->Next < FLoad->Rows.size()) {
        TListItems* items = DeviceListView->Items();
        items->BeginUpdate();
        const ScopeExit update([items] { items->EndUpdate(); });
        while (FLoad->Next < FLoad->Rows.size()) AddSavedRow(items, FLoad->Rows[FLoad->Next++]);
    }
    EndSavedListLoad();
}

void TMainForm::DropSavedRows() {
    if (!FLoad) return;
    if (FListBeforePass && FLoad->Next < FLoad->Rows.size()) {
        FListBeforePass->insert(FListBeforePass->end(), FLoad->Rows.begin() + static_cast<ptrdiff_t>(FLoad->Next),
                                FLoad->Rows.end());
    }
    FLoad->Dropped = true;
    FLoad->Rows = {};
    FLoad->Next = 0;
}

void TMainForm::EndSavedListLoad() { FLoad.reset(); }

void TMainForm::SetAsideUnreadableList() {
    const std::string aside = std::string(DeviceInfoFileName) + ".bad";
    // An earlier list set aside is never replaced.
    if (::renameat2(AT_FDCWD, DeviceInfoFileName, AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) {
        FDeviceListLoaded = true;
        AddActionMessage(std::string("The saved device list ") + DeviceInfoFileName +
                         " could not be read: it was moved aside as " + aside + " and the list starts empty.");
        return;
    }
    const std::string reason = std::strerror(errno);
    AddActionMessage(std::string("The saved device list ") + DeviceInfoFileName +
                     " could not be read, nor moved aside as " + aside + " (" + reason +
                     "): it is kept as it is and is not rewritten when the program closes.");
}

std::string TMainForm::SaveDeviceInfo() {
    // Nothing of the saved list is lost, however soon the program closes.
    ListAllSavedRows();
    // A list that was never read back must not replace (or remove) the saved one.
    if (!FDeviceListLoaded) return "";
    std::vector<TSavedDevice> devices = ListedDevices(DeviceListView->Items());
    // A discovery that has not ended shows only part of the devices.
    if (FListBeforePass) devices = ListDuringPass(*FListBeforePass, devices);
    const std::string failure = SaveDeviceList(devices);
    if (!failure.empty()) AddActionMessage(failure);
    return failure;
}

TListItem* TMainForm::FindRowByIP(const std::string& ip) const {
    TListItems* rows = DeviceListView->Items();
    for (int i = 0; i < rows->Count(); ++i) {
        if (GetDeviceField(rows->Item(i), "IP Address") == ip) return rows->Item(i);
    }
    return nullptr;
}

void TMainForm::Delete1Click(TObject*) {
    if (CommandQueue1) CommandQueue1->CheckIdle();
    TListItem* row = DeviceListView->Selected();
    if (!row) return;
    if (MessageBox(this, "Are you sure delete the AP?", "Warning", MB_OKCANCEL) != IDOK) return;
    // The answer may have taken a while: the row may have gone meanwhile.
    if (DeviceListView->Items()->IndexOf(row) < 0) return;
    ForgetRow(row);
    if (CommandQueue1) CommandQueue1->ForgetItem(row);
    row->Delete();
}

void TMainForm::DeviceListViewCustomDrawItem(TObject*, TListItem* Item, TCustomDrawState, bool& DefaultDraw) {
    Item->SetCaption("");
    DefaultDraw = true;
}

// ---------------------------------------------------------------------------------------------
// Presence checks

void TMainForm::RefreshClick(TObject*) { CheckPresence(TPresenceMarks::BothWays); }

void TMainForm::Timer1Timer(TObject*) {
    // The saved list's own pass comes with its last row.
    if (FPresence || DeviceListLoading()) return;
    StartPresencePass(TPresenceMarks::AbsentOnly, true);
}

void TMainForm::CheckPresence(TPresenceMarks marks) { StartPresencePass(marks, false); }

void TMainForm::StartPresencePass(TPresenceMarks marks, bool tick) {
    if (FPresence) {
        if (marks == TPresenceMarks::BothWays) FBothWaysWanted = true;
        return;
    }
    FPresence = std::make_unique<TPresencePass>();
    const uint64_t serial = FPresence->Serial = ++FPresenceSerial;
    FPresence->Marks = marks;
    FPresence->Tick = tick;
    TListItems* items = DeviceListView->Items();
    for (int i = 0; i < items->Count(); ++i) {
        FPresence->Rows.push_back(items->Item(i));
        FPresence->Addresses.push_back(GetDeviceField(items->Item(i), "IP Address"));
    }
    if (FPresence->Rows.empty()) {
        EndPresencePass();
        return;
    }
    std::unique_ptr<TAsyncEchoPass> echo;
    try {
        echo = std::make_unique<TAsyncEchoPass>(FPresence->Addresses);
    } catch (...) {
        // A pass that could not start does not hold up the next one.
        if (FPresence && FPresence->Serial == serial) FPresence.reset();
        throw;
    }
    // Nothing pumps while the echoes go out, but should the window close meanwhile, the pass
    // is no longer this one's.
    if (!FPresence || FPresence->Serial != serial) return;
    FPresence->Echo = std::move(echo);
    if (FPresence->Echo->Ended()) {
        EndPresencePass();
        return;
    }
    FPresence->Echo->OnEnded = [this] { EndPresencePass(); };
}

void TMainForm::EndPresencePass() {
    if (!FPresence) return;
    {
        // Whatever happens while the icons are set, the pass is over.
        const ScopeExit over([this] { FPresence.reset(); });
        ApplyPresence(*FPresence);
    }
    if (FBothWaysWanted) {
        FBothWaysWanted = false;
        StartPresencePass(TPresenceMarks::BothWays, false);
    }
}

void TMainForm::ApplyPresence(TPresencePass& pass) {
    static const TEchoPass noRows;
    const TEchoPass& echo = pass.Echo ? pass.Echo->Result() : noRows;
    TellEchoUnavailable(echo);
    ForgetMovedRows(pass);
    const bool changed = MarkPresence(pass, echo);
    SendProbes(ProbeAddresses(pass, echo));
    if (pass.Tick && changed) AddActionMessage("End refresh.........");
}

// Without any echo, presence is unknown, not absent: the icons stay as they are.
void TMainForm::TellEchoUnavailable(const TEchoPass& echo) {
    if (echo.Available || FEchoUnavailableTold) return;
    FEchoUnavailableTold = true;
    AddActionMessage("Presence check unavailable: ICMP echo cannot be sent (" + echo.Reason +
                     "); the icons keep their state. Grant it with: " + GrantCommand() +
                     " (scripts/run offers it), or run the program as root.");
}

// The rows still listed with the address they were checked at are set; the others are left alone.
void TMainForm::ForgetMovedRows(TPresencePass& pass) const {
    TListItems* items = DeviceListView->Items();
    std::unordered_set<const TListItem*> listed;
    for (int i = 0; i < items->Count(); ++i) listed.insert(items->Item(i));
    for (size_t i = 0; i < pass.Rows.size(); ++i) {
        TListItem*& row = pass.Rows[i];
        if (row && (listed.count(row) == 0 || GetDeviceField(row, "IP Address") != pass.Addresses[i])) row = nullptr;
    }
}

namespace {

// The icon an echo's result gives a row, or -1 when it leaves the row's icon as it is.
int PresenceIcon(TEchoResult result, bool echoAvailable, TMainForm::TPresenceMarks marks) {
    if (result == TEchoResult::Unresolved) return IconAbsent;
    if (!echoAvailable) return -1;
    if (result == TEchoResult::NoAnswer) return IconAbsent;
    return marks == TMainForm::TPresenceMarks::BothWays ? IconPresent : -1;
}

}  // namespace

// Sets the icons; whether any changed. Every second by default, the tick's pass is logged only
// when it changes an icon.
bool TMainForm::MarkPresence(TPresencePass& pass, const TEchoPass& echo) {
    bool changed = false;
    for (size_t i = 0; i < pass.Rows.size() && i < echo.Results.size(); ++i) {
        TListItem* row = pass.Rows[i];
        if (!row) continue;
        const int icon = PresenceIcon(echo.Results[i], echo.Available, pass.Marks);
        if (icon >= 0 && row->ImageIndex() != icon) {
            if (pass.Tick && !changed) AddActionMessage("Start refresh........");
            changed = true;
            row->SetImageIndex(icon);
        }
        if (echo.Results[i] == TEchoResult::Unresolved) TellUnresolved(row, pass.Addresses[i]);
    }
    return changed;
}

void TMainForm::TellUnresolved(TListItem* row, const std::string& address) {
    if (!FUnresolvedTold.insert(address).second) return;
    AddActionMessage("Unable to resolve \"" + address + "\" (" + GetDeviceField(row, "Mac Address") +
                     "): the device is marked absent.");
}

// A name that did not resolve is not looked up a second time for its probe; an address that
// several rows name gets one probe, as it got one echo.
std::vector<std::string> TMainForm::ProbeAddresses(const TPresencePass& pass, const TEchoPass& echo) {
    std::unordered_set<std::string> probed;
    std::vector<std::string> probes;
    for (size_t i = 0; i < pass.Rows.size() && i < echo.Results.size(); ++i) {
        if (pass.Rows[i] && echo.Results[i] != TEchoResult::Unresolved && probed.insert(pass.Addresses[i]).second)
            probes.push_back(pass.Addresses[i]);
    }
    return probes;
}

void TMainForm::DropPresencePass() {
    FPresence.reset();
    FBothWaysWanted = false;
}

void TMainForm::Timer2Timer(TObject*) {}

void TMainForm::SendProbes(const std::vector<std::string>& addresses) {
    FProbesToSend.insert(FProbesToSend.end(), addresses.begin(), addresses.end());
    SendSomeProbes();
}

void TMainForm::SendSomeProbes() {
    for (int i = 0; i < ProbesPerTurn && !FProbesToSend.empty(); ++i) {
        const std::string ip = std::move(FProbesToSend.front());
        FProbesToSend.pop_front();
        SendProbe(ip);
    }
    if (FProbesToSend.empty() || FProbesPosted || !Application) return;
    FProbesPosted = true;
    const std::weak_ptr<bool> life = FLife;
    Application->Post([this, life] {
        if (life.expired()) return;
        FProbesPosted = false;
        SendSomeProbes();
    });
}

void TMainForm::SendProbe(const std::string& ip) {
    NMUDP1->SetRemoteHost(ip);
    NMUDP1->SendBuffer(ProbeDatagram, sizeof ProbeDatagram);
}

// ---------------------------------------------------------------------------------------------
// Settings

void TMainForm::LoadSystemSettings() {
    // The file is read once; a number outside the range the System dialog allows for it is held
    // to that range, so a hand-edited file cannot ask for more than the dialog could.
    const KsIniSection ini(AppDir + "system.ini", Section);
    const auto text = [&ini](const char* key, const std::string& def) { return ini.ReadString(key, def); };
    const auto number = [&text](const char* key, const std::string& def) { return StrToInt(text(key, def)); };
    const auto bounded = [&number](const char* key, const std::string& def, TSettingRange range) {
        return range.Clamp(number(key, def));
    };
    const auto seconds = [&bounded](const char* key, const std::string& def, TSettingRange range) {
        return SecondsToTicks(bounded(key, def, range));
    };

    EngineeringView = text("wlkvzupg", "0") == EngineeringUnlock;
    DeviceListView->Columns()->Items(ColRetry)->SetWidth(EngineeringView ? RetryColumnWidth : 0);
    ModelFilter = number("Filter", "1") != 0;
    Verify = number("Verify", "1") != 0;
    ApplyReset = number("ApplyReset", "1") != 0;
    if (number("AutoDiscover", "0") == 0) Timer2->SetEnabled(false);
    CountryId = text("CountryId", "");
    AutoWizardIP = text("AutoWizardIP", "192.168.0.50");
    QumpSetTimeout = seconds("QumpSetTimeout", "5", SettingRange::SetTimeout);
    DefRebootTime = static_cast<float>(bounded("DefRebootTime", "50", SettingRange::RebootTime));
    RebootTime = seconds("RebootTime", FloatToStr(DefRebootTime), SettingRange::RebootTime);
    ConfigUploadTime = seconds("ConfigUploadTime", "30", SettingRange::TransferTime);
    ConfigDownloadTime = seconds("ConfigDownloadTime", "30", SettingRange::TransferTime);
    ConfigFlashUpdateTime = seconds("ConfigFlashUpdateTime", "60", SettingRange::TransferTime);
    FactoryResetTime = seconds("FactoryResetTime", "60", SettingRange::TransferTime);
    FWDownloadTime = seconds("FWDownloadTime", "60", SettingRange::TransferTime);
    FWFlashUpdateTime = seconds("FWFlashUpdateTime", "60", SettingRange::TransferTime);
    TimingTolerance = seconds("TimingTolerance", "5", SettingRange::Tolerance);
    DiscoveryTimeout = seconds("DiscoveryTimeout", "5", SettingRange::DiscoveryTimeout);
    SiteSurveyTime = seconds("SiteSurveyTime", "10", SettingRange::FetchTime);
    ClientInfoTime = seconds("ClinetInfoTime", "6", SettingRange::FetchTime);
    DiscoveryRetry = bounded("DiscoveryRetry", "1", SettingRange::DiscoveryPackets);
    AutoRefresh = number("AutoRefresh", "1");
    RefreshInterval = bounded("Refreshinterval", "1", SettingRange::RefreshInterval);
    if (AutoRefresh == 0) {
        Timer1->SetEnabled(false);
    } else if (AutoRefresh == 1) {
        Timer1->SetInterval(Milliseconds(static_cast<int64_t>(RefreshInterval) * 1000));
        Timer1->SetEnabled(true);
    }
    const std::string password = text("QumpWirelessAP", "");
    AccessPassword.clear();
    if (!password.empty()) {
        try {
            AccessPassword = DecryptTextFromHex(password, SettingsKeyMaterial);
        } catch (const Exception&) {
            // A stored password that cannot be deciphered counts as none.
            AccessPassword.clear();
        }
    }
}

void TMainForm::TB_SystemClick(TObject*) {
    if (!SystemForm) SystemForm = MakeForm<TSystemForm>(this);
    SystemForm->ShowModal();
}

// ---------------------------------------------------------------------------------------------
// Log and small dialogs

void TMainForm::OnTftpStatus(KsTFTPMsg* msg, bool*) {
    const std::string tag = "[Tftp] ";
    switch (msg->Code) {
        case 0:
            if (EngineeringView) AddActionMessage(tag + msg->PeerIP + " Disconnected.");
            break;
        case 1:
            if (EngineeringView) AddActionMessage(tag + msg->PeerIP + " Connected.");
            break;
        case 2:
            if (EngineeringView) {
                AddActionMessage(tag + "Retry=" + IntToStr(msg->SendCount) + "," + IntToStr(msg->BytesTransferred) +
                                 " bytes.");
            }
            break;
        case 3:
            if (EngineeringView) {
                AddActionMessage(tag + msg->LocalIP + "/" + msg->FileName +
                                 (msg->Mode == 1 ? " put to " : " get from ") + "AP[" + msg->PeerIP + "](" +
                                 IntToStr(msg->BytesTransferred) + " bytes transferred).");
            }
            break;
        default: {
            std::string text = msg->Message;
            const std::string prefix = "(KsTFTP) ";
            if (text.compare(0, prefix.size(), prefix) == 0) text.erase(0, prefix.size());
            const char* direction = msg->Mode == 1 ? " Download to " : msg->Mode == 2 ? " Upload from " : " ";
            AddActionMessage(tag + "Error:" + text + " " + msg->LocalIP + "/" + msg->FileName + direction +
                             msg->PeerIP);
            break;
        }
    }
}

void TMainForm::OnTftpRefused(const KsTFTPMsg& request, const std::string& reason, int unreported) {
    // Another host asking for what a device is to fetch or upload is shown in any view (the
    // server reports it once per asker and file).
    if (!EngineeringView && reason != TFTPOfferedToAnother) return;
    std::string line = "[Tftp] Refused " + std::string(request.Mode == 1 ? "read" : "write") + " of " +
                       request.FileName + " from " + request.PeerIP + ":" + IntToStr(request.PeerPort) + " (" + reason +
                       ")";
    if (unreported > 0) line += ", " + IntToStr(unreported) + " more refused before it";
    AddActionMessage(line + ".");
}

void TMainForm::TB_AboutClick(TObject*) {
    if (!AboutForm) AboutForm = MakeForm<TAboutForm>(this);
    AboutForm->LB_Version->SetCaption(ProgramVersion);
    AboutForm->LB_SVersion->SetCaption(ProgramSubVersion);
    LoadComponentProperties(AboutForm, AppDir + "system.ini", "About Form", AppDir + "bmp");
    AboutForm->ShowModal();
}

// The progress pattern for a window other than the main window (the editor's monitor pages).
void TMainForm::RunQueueInProgressWindow(TWinControl* parentWindow, const std::string& title,
                                         const std::string& prompt) {
    RunQueueWithProgress(parentWindow, title, prompt);
}
