// The command engine: every operation on devices is a list of small steps (Command records)
// that a workflow appends to the program's one CommandQueue and then runs. The queue executes
// them one after another on the GUI thread; a step that talks to a device sends one QUMP request
// and may hold the queue until the device's acknowledgement or a time-out, pumping the message
// loop meanwhile. A device's progress is the text of its row in the device list (Action, Status
// and Retry columns).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Classes.h"
#include "Forms.h"
#include "KsNet.h"
#include "KsQUMPClient.h"

class KsQUMPClient;
class TListItem;
class TListView;
class TTimer;

// Command::Type. "gated" steps run only while their row's Status is exactly "....."; the others
// steer the queue.
enum CommandType : uint8_t {
    CmdDelay = 1,                // waits Ticks x 10 ms
    CmdWaitAll = 2,              // [status]: waits until no selected row shows it, or Ticks
    CmdBlock = 3,                // holds the queue on the row for Ticks
    CmdUnblock = 4,              // ends a hold
    CmdResetCount = 5,           // DoneCount := 0
    CmdClearIfCount = 6,         // [count]: clears the queue when DoneCount equals it
    CmdLoadConfig = 7,           // [file] the current editor loads a configuration
    CmdDeleteFile = 8,           // [file]
    CmdReplaceAction = 9,        // [old, new]
    CmdReplaceStatus = 10,       // [old, new]
    CmdSetRetry = 11,            // [count]
    CmdGetVersion = 12,          // [password]
    CmdSetIP = 13,               // [password, address, netmask]
    CmdWriteConfig = 14,         // [password, local path]: the device fetches a configuration
    CmdUpdateFirmware = 15,      // [password, local path]: the device fetches a firmware image
    CmdReadConfig = 16,          // [password, local path]: the device uploads its configuration
    CmdPutSiteSurvey = 17,       // [password, file name]
    CmdLoadSiteSurvey = 18,      // [file]
    CmdStoreConfigFile = 19,     // [file] the current editor enciphers it in place
    CmdConfigDone = 20,          // last step of a configuration write
    CmdFirmwareDone = 21,        // last step of a firmware upgrade
    CmdFlashConfig = 22,         // [password]
    CmdFlashFirmware = 23,       // [password]
    CmdSaveConfig = 24,          // [password]
    CmdReset = 25,               // [password]
    CmdFactoryReset = 26,        // [password]
    CmdPutClientInfo = 27,       // [password, file name]
    CmdLoadClientInfo = 28,      // [file]
    CmdGetChannelList = 29,      // [password]
    CmdWizardLoadConfig = 30,    // [file] the setup wizard loads a configuration
    CmdDetectRogue = 31,         // [password, three filters, result path]
    CmdLoadDetect = 32,          // [file]
    CmdAddRogueAP = 33,          // [password, entry, rogue list path, AP list path]
    CmdDeleteRogueAP = 34,       // [password, entry, rogue list path]
    CmdDeleteAPListEntry = 35,   // [password, entry, AP list path]
    CmdLoadRogueAndAPList = 36,  // [rogue list file, AP list file]
    CmdLoadRogueList = 37,       // [file]
    CmdLoadAPList = 38,          // [file]
    CmdPutSystemLog = 39,        // [password, three levels, log path]
    CmdDeleteSystemLog = 40,     // [password, "1"]
    CmdLoadLog = 41,             // [file]
    CmdGetAPList = 42,           // [password, AP list path]
    CmdLoadAPListOnRead = 43,    // [file]
};

// Whether a device request whose answer has not come is sent again (the same datagram, which a
// device that remembers nothing runs again as a new request), by command type: only where running
// it twice does no harm. A type the table lacks goes once.
enum class Repeat : uint8_t {
    // It goes once: a flash (a second one may still run when the upgrade resets the device) and an
    // add or delete by entry number (a second one moves or deletes the next entry).
    Once,
    // A read, a set of plain values, a reboot or a reset: it goes again while unanswered.
    Again,
    // It starts a transfer: it goes again only while the TFTP server has heard nothing from the
    // device for the files offered to it in that step, and never once it has.
    UntilHeard,
};

struct RepeatRule {
    uint8_t Type;
    Repeat Repeats;
};

inline constexpr RepeatRule RepeatRules[] = {
    {CmdGetVersion, Repeat::Again},       {CmdSetIP, Repeat::Again},
    {CmdWriteConfig, Repeat::UntilHeard}, {CmdUpdateFirmware, Repeat::UntilHeard},
    {CmdReadConfig, Repeat::UntilHeard},  {CmdPutSiteSurvey, Repeat::UntilHeard},
    {CmdFlashConfig, Repeat::Once},       {CmdFlashFirmware, Repeat::Once},
    {CmdSaveConfig, Repeat::Again},       {CmdReset, Repeat::Again},
    {CmdFactoryReset, Repeat::Again},     {CmdPutClientInfo, Repeat::UntilHeard},
    {CmdGetChannelList, Repeat::Again},   {CmdDetectRogue, Repeat::UntilHeard},
    {CmdAddRogueAP, Repeat::Once},        {CmdDeleteRogueAP, Repeat::Once},
    {CmdDeleteAPListEntry, Repeat::Once}, {CmdPutSystemLog, Repeat::UntilHeard},
    {CmdDeleteSystemLog, Repeat::Again},  {CmdGetAPList, Repeat::UntilHeard},
};

inline constexpr Repeat RepeatOf(uint8_t type) {
    for (const RepeatRule& rule : RepeatRules) {
        if (rule.Type == type) return rule.Repeats;
    }
    return Repeat::Once;
}

// The longest the firmware version read after a flash whose answer never came waits (10 ms
// ticks): the upgrade's wait for its flashes allows for it.
inline constexpr int FlashEvidenceTicks = 500;

// The highest entry number an Add or Delete of a rogue-AP or AP list entry can name: the number
// travels in a signed byte, so a larger one would reach the device as another entry (or as a
// negative number).
inline constexpr int MaxListEntryNumber = 127;

// One step. Args[0] of every device request is the access password.
class Command {
public:
    Command(uint8_t type, TListItem* item, int ticks);
    ~Command();
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;

    uint8_t Type;
    TListItem* Item;  // the device row, or none for queue-level steps
    int32_t Ticks;    // wait or time-out in 10 ms ticks
    TStringList* Args;

    // Completion handlers of the device requests. They use nothing of a command (the queue
    // frees a command as soon as it has run): everything comes from the answer, the row and
    // the queue.
    static void OnGetVersionAck(KsQUMPError* result, KsQUMPVarList* values);
    static void OnSetIPAck(KsQUMPError* result, KsQUMPVarList* values);
    static void OnFileTransferAck(KsQUMPError* result, KsQUMPVarList* values);
    static void OnSaveConfigAck(KsQUMPError* result, KsQUMPVarList* values);
    static void OnResetAck(KsQUMPError* result, KsQUMPVarList* values);
    static void OnFactoryResetAck(KsQUMPError* result, KsQUMPVarList* values);
    static void OnFlashFirmwareAck(KsQUMPError* result, KsQUMPVarList* values);
    static void OnFlashConfigAck(KsQUMPError* result, KsQUMPVarList* values);
    static void OnGetChannelListAck(KsQUMPError* result, KsQUMPVarList* values);
    static void OnDetectAck(KsQUMPError* result, KsQUMPVarListEx* values);
    static void OnAddRogueAPAck(KsQUMPError* result, KsQUMPVarListEx* values);
    static void OnDeleteRogueAPAck(KsQUMPError* result, KsQUMPVarListEx* values);
    static void OnDeleteAPListAck(KsQUMPError* result, KsQUMPVarListEx* values);
    static void OnDeleteSystemLogAck(KsQUMPError* result, KsQUMPVarListEx* values);
    static void OnPutSystemLogAck(KsQUMPError* result, KsQUMPVarListEx* values);
};

// The ticks of a command from time settings (10 ms ticks each): their sum cut toward zero, kept
// within the range of an int (NaN gives 0).
int SettingTicks(double first, double second = 0.0);

class CommandQueue {
public:
    // Creates the response timer and the engine's QUMP client (CommandClient, owned by Owner).
    explicit CommandQueue(TComponent* Owner);
    // Frees the commands still queued, the timer and CommandClient.
    ~CommandQueue();
    CommandQueue(const CommandQueue&) = delete;
    CommandQueue& operator=(const CommandQueue&) = delete;

    TCloseEvent SavedProgressClose;  // the progress window's own close handler
    std::string TftpDir;             // the folder the TFTP server was last pointed at
    // What this run's transfer steps offered through the TFTP server: the name each offer gave
    // (the name the device was told), with the file it stands for as the step was given it (a
    // path, or an upload's bare name), so that a retry names the same file; and, per MAC address,
    // the names of what the device was to fetch, so that the done steps can tell whether it did.
    // Both begin empty with each run.
    std::map<std::string, std::string> OfferedFiles;
    std::map<std::string, std::vector<std::string>> DeviceFetches;
    // Per MAC address, the names of the configuration uploads this run asked of the device: a
    // write over the device after them runs only when they landed.
    std::map<std::string, std::vector<std::string>> DeviceUploads;
    // Called by Run before the first command executes, with the whole batch still queued (tests
    // look at what a workflow built through it).
    std::function<void(const CommandQueue& queue)> OnRun;

    // Appends a command; the queue owns it from here on. Refused while the queue runs.
    void Add(Command* command);
    template <class... Texts>
    void AddCommand(uint8_t type, TListItem* item, int ticks, const Texts&... texts) {
        AddCommandArgs(type, item, ticks, {std::string(texts)...});
    }
    void AddCommandArgs(uint8_t type, TListItem* item, int ticks, const std::vector<std::string>& args);

    // Executes the queued commands until the queue is empty, waiting in 100 ms steps while it
    // is held. An exception out of a command clears the rest of the queue and is passed on.
    // Refused while the queue already runs. A run is one operation: the files its transfer steps
    // offered through the main window's TFTP server are withdrawn when it has ended, no hold
    // waits for a device and no request of its steps waits for an answer any more.
    void Run();
    int ExecuteNext();
    // The first command, taken out of the queue (the caller owns it), or nullptr.
    Command* PopFront();
    bool IsEmpty() const { return FItems.empty(); }
    int Count() const { return static_cast<int>(FItems.size()); }
    Command* Items(int index) const { return FItems.at(static_cast<size_t>(index)); }

    // A workflow is running the queue: a second one must not start meanwhile.
    bool IsRunning() const { return FRunning; }
    // Throws the refusal when the queue runs; workflows call it before they touch any row.
    void CheckIdle() const;

    // Frees every queued command, sets Retry "0" on the selected rows and ends a hold.
    void Clear();
    // Waits ticks x 10 ms pumping messages, as Delay does, but ends at once when the operation is
    // aborted meanwhile. False when an abort ended it.
    bool Wait(int ticks);
    // How many aborts there have been: a wait that sees this change was aborted.
    uint64_t Aborts() const { return FAborts; }
    // Holds the queue for the row's acknowledgement; after ticks x 10 ms (0: never) the row
    // reads "No Response!" and the hold ends. When a hold on a row ends, so does what its step
    // offered the device by TFTP.
    void Block(TListItem* item, int ticks);
    void UnBlock();
    // Keeps the hold on past the device's answer until arrived() (asked at once and then every
    // 20 ms) returns true, having marked the row: the hold ends there. ticks: the longest the hold
    // lasts from now (x 10 ms), or StepTimeLeft for what its step's time has left. When that time
    // runs out first, missed() runs before the row reads "No Response!". An abort ends it as any
    // hold.
    static constexpr int StepTimeLeft = -1;
    void HoldUntil(std::function<bool()> arrived, std::function<void()> missed, int ticks = StepTimeLeft);
    void ResponseTimerTimer(TObject* Sender);

    // A row leaves the device list: the commands queued for it go, and no hold waits on it.
    void ForgetItem(TListItem* item);

    void ResetDoneCount() { FDoneCount = 0; }
    uint64_t GetDoneCount() const { return FDoneCount; }
    uint64_t IncDoneCount() { return ++FDoneCount; }
    uint64_t DecDoneCount() { return --FDoneCount; }
    bool IsBlocked() const { return FBlocked; }
    bool Executing() const { return FExecuting; }
    TListItem* AwaitedItem() const { return FAwaitedItem; }
    TTimer* ResponseTimer() const { return FResponseTimer.get(); }

    // The progress window's close handler: asks whether to abort; Yes empties the queue, runs
    // the window's own close handler and marks every selected row that is not "OK" "Aborted!".
    void ProgressFormClose(TObject* Sender, TCloseAction& Action);

private:
    void EndOffersWhenDone();

    std::deque<Command*> FItems;
    bool FBlocked = false;
    bool FExecuting = false;
    bool FRunning = false;
    bool FOffersOutlive = false;  // the run has ended; its offers end when nothing waits any more
    uint64_t FDoneCount = 0;
    uint64_t FAborts = 0;
    TListItem* FAwaitedItem = nullptr;
    std::string FAwaitedAddress;  // of the row held for, whose offers end with the hold
    std::unique_ptr<TTimer> FResponseTimer;
    std::unique_ptr<TTimer> FOfferTimer;
    std::unique_ptr<TTimer> FArrivalTimer;
    std::function<bool()> FArrived;  // of HoldUntil
    std::function<void()> FMissed;
};

// The text of the refusal of a second operation while one runs.
extern const char* const QueueBusyText;
// The Status of a row whose write or upgrade the device did not fetch whole from the program's
// TFTP server, whatever it answered.
extern const char* const NotFetchedText;

extern CommandQueue* CommandQueue1;
extern KsQUMPClient* CommandClient;  // the client every engine request goes through
extern std::string CountryId;        // the setting "CountryId"
extern std::string AutoWizardIP;     // the setting "AutoWizardIP"
// The sub-list {102 "Channel" octetstr} of the "Channellist" variable.
extern KsQUMPResponseVarList ChannelVarList;
// Forgets the channel-list requests still waiting for an answer: a late answer or time-out of one
// then changes nothing.
void DropChannelListRequests();

// Executes one command (the queue's, or one an acknowledgement re-issues) and returns 0. Throws
// "Command Queue: Unknown command!" for an unknown type. Does not free the command.
int ExecuteCommand(Command* command);

// ---- Device rows ----
// A row of the device list: caption "Product Code", then the sub-items "Model Name",
// "Mac Address", "IP Address", "Netmask", "F/W Version", "Device Name", "Action", "Status",
// "Retry". A discovered row has six sub-items; the first write of Status or Action adds the
// last three.

// The selected rows of a list, in list order.
std::vector<TListItem*> SelectedRows(const TListView* view);
// The first selected row whose "Mac Address" is exactly mac, or nullptr.
TListItem* FindSelectedDevice(const std::string& mac);
// "TIMEOUT!" in any letter case is written as "No Response!".
void SetDeviceStatus(TListItem* item, const std::string& text);
std::string GetDeviceStatus(TListItem* item);  // throws on a row without progress columns
// A row's status while its steps run ("....." between steps, ".." while a device is awaited): no
// outcome, so never a reason to show.
bool IsWorkingStatus(const std::string& status);
void SetDeviceAction(TListItem* item, const std::string& text);
std::string GetDeviceAction(TListItem* item);
// "Unknown Field!" for a name that is not a field.
std::string GetDeviceField(TListItem* item, const std::string& field);
// The folder of the program folder that holds the files kept for each device.
inline constexpr const char* DeviceFilesFolder = "Config/Temp/";
// A device's file there: <appDir>Config/Temp/<MAC><extension> (".WR" a configuration written for
// it, ".RD" one it uploaded, ".ORI" the one saved before a firmware upgrade).
std::string DeviceFile(const std::string& appDir, TListItem* row, const std::string& extension);
// 0, or -1 for an unknown name (nothing written).
int SetDeviceField(TListItem* item, const std::string& field, const std::string& value);
// The network part of a dotted address under a dotted mask ("10.1.2.3", "255.0.0.0" gives
// "10.0.0.0"); a part that is not a number counts as 0 and only its low 8 bits count.
std::string NetworkAddress(const std::string& address, const std::string& mask);
int HexCharToValue(char c);

// A row that has the Action, Status and Retry columns.
bool HasProgressColumns(const TListItem* item);
// A row that is still in the device list.
bool IsListedDevice(const TListItem* item);

// ---- The PC's interfaces, for the TFTP steps ----
// GetNetInterfaces, or the source a test put in its place.
using TNetInterfaceSource = std::function<int(KsNetInterface out[10])>;
int ReadNetInterfaces(KsNetInterface out[10]);
void SetNetInterfaceSource(TNetInterfaceSource source);  // empty: the system's list
