/*
 * Runs device commands one after another while the program goes on handling messages. Commands are
 * added while the queue is idle; Run takes them from the front, and a step that calls Block keeps
 * the next one back until an answer, the arrival check, the response timer or an abort ends the
 * hold through UnBlock. These arrive as messages inside Run's own loop, so handlers here can run
 * while a step is still waiting. A tick is 10 ms throughout.
 */
#include "CmdQueue.h"

#include <algorithm>
#include <climits>

#include "ComCtrls.h"
#include "Dialogs.h"
#include "KsTFTPServer.h"
#include "MainFormBase.h"
#include "ScopeExit.h"
#include "SysUtils.h"
#include "Timer.h"

const char* const QueueBusyText = "Another operation is still running. Please try again when it has finished.";
const char* const NotFetchedText = "Not Fetched!";

CommandQueue* CommandQueue1 = nullptr;
// Made and deleted by CommandQueue, so it is null before the queue exists and after it has gone.
KsQUMPClient* CommandClient = nullptr;
std::string CountryId;
std::string AutoWizardIP;

namespace {
const _QUMPResponseVar ChannelRows[] = {
    {102, "Channel", QUMP_OCTETSTR, nullptr, nullptr},
    {0, nullptr, 0, nullptr, nullptr},
};
}  // namespace

KsQUMPResponseVarList ChannelVarList(ChannelRows);

// The command owns its argument list but only points at the row, so a row being deleted must first
// go through ForgetItem.
Command::Command(uint8_t type, TListItem* item, int ticks)
    : Type(type), Item(item), Ticks(ticks), Args(new TStringList) {}

Command::~Command() { delete Args; }

// Adds the two times and cuts the fraction off, held to the range of int because converting a
// double outside it is undefined: 2.9 and 0 give 2, 1e10 gives INT_MAX.
int SettingTicks(double first, double second) {
    const double sum = first + second;
    if (!(sum > INT_MIN)) return sum != sum ? 0 : INT_MIN;  // NaN gives 0
    if (sum >= INT_MAX) return INT_MAX;
    return static_cast<int>(sum);
}

CommandQueue::CommandQueue(TComponent* Owner) {
    FResponseTimer = std::make_unique<TTimer>(nullptr);
    FResponseTimer->SetEnabled(false);
    FResponseTimer->OnTimer = [this](TObject* sender) { ResponseTimerTimer(sender); };
    FOfferTimer = std::make_unique<TTimer>(nullptr);
    FOfferTimer->SetEnabled(false);
    FOfferTimer->SetInterval(100);
    FOfferTimer->OnTimer = [this](TObject*) { EndOffersWhenDone(); };
    FArrivalTimer = std::make_unique<TTimer>(nullptr);
    FArrivalTimer->SetEnabled(false);
    FArrivalTimer->SetInterval(20);
    FArrivalTimer->OnTimer = [this](TObject*) {
        if (FArrived && FArrived()) UnBlock();
    };
    CommandClient = new KsQUMPClient(Owner);
}

// The timers go before the client, since the offer timer's handler reads the client's pending
// requests.
CommandQueue::~CommandQueue() {
    for (Command* command : FItems) delete command;
    FItems.clear();
    FResponseTimer.reset();
    FOfferTimer.reset();
    FArrivalTimer.reset();
    delete CommandClient;
    CommandClient = nullptr;
}

void CommandQueue::CheckIdle() const {
    if (FRunning) throw Exception(QueueBusyText);
}

// Takes ownership in either case: a command refused because the queue is running is deleted before
// the exception leaves.
void CommandQueue::Add(Command* command) {
    if (FRunning) {
        delete command;
        CheckIdle();
    }
    FItems.push_back(command);
}

void CommandQueue::AddCommandArgs(uint8_t type, TListItem* item, int ticks, const std::vector<std::string>& args) {
    // Checked before the allocation, so a refusal leaves nothing to free.
    CheckIdle();
    auto* command = new Command(type, item, ticks);
    for (const std::string& text : args) command->Args->Add(text);
    Add(command);
}

void CommandQueue::Run() {
    CheckIdle();
    FRunning = true;
    FOffersOutlive = false;  // this operation takes over the offers of one still finishing
    FOfferTimer->SetEnabled(false);
    // What the operation offered the devices by TFTP ends with it: once the queue has run, no
    // hold waits for a device and no request of its steps waits for an answer.
    const ScopeExit reset([this] {
        FRunning = false;
        FOffersOutlive = true;
        EndOffersWhenDone();
    });
    OfferedFiles.clear();
    DeviceFetches.clear();
    DeviceUploads.clear();
    // FRunning is already set here, so an OnRun handler that calls Add gets the busy exception.
    if (OnRun) OnRun(*this);
    while (!IsEmpty()) {
        if (IsBlocked()) {
            // Up to 100 ms of messages at a time (answers, the response timer, the progress
            // window), going on as soon as the hold has ended.
            const uint64_t until = GetTickCount64() + 100;
            for (uint64_t now = GetTickCount64(); IsBlocked() && now < until; now = GetTickCount64()) {
                Application->WaitMessage(static_cast<unsigned>(until - now));
            }
            continue;
        }
        ExecuteNext();
    }
}

int CommandQueue::ExecuteNext() {
    FExecuting = true;
    std::unique_ptr<Command> command(PopFront());
    if (command) {
        try {
            ExecuteCommand(command.get());
        } catch (...) {
            // A half-run batch must not survive into the next operation.
            command.reset();
            // Reset by hand, as the rethrow skips the line at the end.
            FExecuting = false;
            Clear();
            throw;
        }
    }
    FExecuting = false;
    return 0;
}

Command* CommandQueue::PopFront() {
    if (FItems.empty()) return nullptr;
    Command* command = FItems.front();
    FItems.pop_front();
    return command;
}

void CommandQueue::Clear() {
    std::deque<Command*> items;
    items.swap(FItems);
    for (Command* command : items) delete command;
    // With no retries left, an answer that still comes in for a dropped step does not send its
    // request again.
    if (MainForm && MainForm->DeviceListView) {
        for (TListItem* row : SelectedRows(MainForm->DeviceListView)) {
            if (HasProgressColumns(row)) SetDeviceField(row, "Retry", "0");
        }
    }
    UnBlock();
}

// Handles messages for the given time, so 50 ticks wait 500 ms. The abort count is compared with
// its value at the start, so every wait under way, nested ones too, returns false after an abort,
// while a later wait is not affected.
bool CommandQueue::Wait(int ticks) {
    if (ticks <= 0) return true;
    const uint64_t aborts = FAborts;
    const uint64_t deadline = GetTickCount64() + static_cast<uint64_t>(ticks) * 10;
    for (uint64_t now = GetTickCount64(); now < deadline; now = GetTickCount64()) {
        Application->WaitMessage(static_cast<unsigned>(deadline - now));
        if (FAborts != aborts) return false;
    }
    return true;
}

void CommandQueue::Block(TListItem* item, int ticks) {
    DebugTrace("Block\n");
    FResponseTimer->SetEnabled(false);
    FArrivalTimer->SetEnabled(false);
    FArrived = nullptr;
    FMissed = nullptr;
    FAwaitedItem = item;
    // Kept as text because UnBlock needs the address even when the row has been forgotten.
    FAwaitedAddress = item ? GetDeviceField(item, "IP Address") : std::string();
    FBlocked = true;
    // The timer counts in milliseconds up to the largest int.
    const int64_t milliseconds = std::min<int64_t>(ticks > 0 ? int64_t{ticks} * 10 : 0, INT_MAX);
    FResponseTimer->SetInterval(static_cast<unsigned>(milliseconds));
    FResponseTimer->SetEnabled(true);
}

// Refines a hold that Block has begun and does nothing without one. The condition is tested at
// once and then every 20 ms; StepTimeLeft leaves the response timer running on from Block.
void CommandQueue::HoldUntil(std::function<bool()> arrived, std::function<void()> missed, int ticks) {
    if (!FBlocked) return;
    if (arrived()) {
        UnBlock();
        return;
    }
    FArrived = std::move(arrived);
    FMissed = std::move(missed);
    if (ticks != StepTimeLeft) {
        // Counted from now; no time at all still ends it on the next turn of the loop.
        FResponseTimer->SetEnabled(false);
        FResponseTimer->SetInterval(static_cast<unsigned>(std::clamp<int64_t>(int64_t{ticks} * 10, 1, INT_MAX)));
        FResponseTimer->SetEnabled(true);
    }
    FArrivalTimer->SetEnabled(true);
}

// May be called again without harm: the address is emptied at the end, so a second call withdraws
// nothing.
void CommandQueue::UnBlock() {
    DebugTrace("UnBlock\n");
    FResponseTimer->SetEnabled(false);
    FArrivalTimer->SetEnabled(false);
    FArrived = nullptr;
    FMissed = nullptr;
    FBlocked = false;
    // The step that held for the device has ended: a late fetch or upload of it is refused.
    if (!FAwaitedAddress.empty() && MainForm && MainForm->TftpServer)
        MainForm->TftpServer->WithdrawOffers(FAwaitedAddress);
    FAwaitedAddress.clear();
}

void CommandQueue::EndOffersWhenDone() {
    // A new Run clears FOffersOutlive, so a late look by the timer cannot withdraw the new
    // operation's offers.
    if (!FOffersOutlive || FRunning) return;
    const bool waiting =
        FBlocked || (CommandClient && (!CommandClient->Pending.empty() || !CommandClient->PendingEx.empty()));
    if (waiting) {
        FOfferTimer->SetEnabled(true);  // looks again shortly
        return;
    }
    FOffersOutlive = false;
    FOfferTimer->SetEnabled(false);
    if (MainForm && MainForm->TftpServer) MainForm->TftpServer->WithdrawOffers();
}

void CommandQueue::ResponseTimerTimer(TObject*) {
    // Moved out first, because the callback may end the hold or begin another, which clears
    // FMissed while it runs.
    const std::function<void()> missed = std::move(FMissed);
    FMissed = nullptr;
    const bool listed = FAwaitedItem && IsListedDevice(FAwaitedItem);
    // Runs before the status changes, so it still finds the one the row had during the hold.
    if (missed && listed) missed();
    if (listed) SetDeviceStatus(FAwaitedItem, "No Response!");
    UnBlock();
}

// Called for a row that is going away: its queued commands are deleted and a hold on it ends, so
// that no step or timer touches the row afterwards.
void CommandQueue::ForgetItem(TListItem* item) {
    if (!item) return;
    for (auto it = FItems.begin(); it != FItems.end();) {
        if ((*it)->Item == item) {
            delete *it;
            it = FItems.erase(it);
        } else {
            ++it;
        }
    }
    if (FAwaitedItem == item) {
        FAwaitedItem = nullptr;
        UnBlock();
    }
}

void CommandQueue::ProgressFormClose(TObject* Sender, TCloseAction& Action) {
    if (Application->MessageBox("Are you sure to abort the operations?", "Warning", MB_YESNO) != IDYES) {
        Action = caNone;
        return;
    }
    // A delay or a wait for all that runs at this moment ends as soon as this handler returns.
    ++FAborts;
    // Empties the queue and ends the hold, so Run's loop finds nothing more to do.
    Clear();
    // Rows already at "OK" keep it. This runs after the saved close handler, even when that
    // throws, and ends any hold begun meanwhile.
    auto markRows = [this] {
        if (MainForm && MainForm->DeviceListView) {
            for (TListItem* row : SelectedRows(MainForm->DeviceListView)) {
                if (HasProgressColumns(row) && GetDeviceStatus(row) != "OK") SetDeviceStatus(row, "Aborted!");
            }
        }
        UnBlock();
    };
    try {
        if (SavedProgressClose) SavedProgressClose(Sender, Action);
    } catch (...) {
        markRows();
        throw;
    }
    markRows();
}
