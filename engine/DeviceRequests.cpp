// The plain device requests: one QUMP request per step through CommandClient, addressed by the
// row's MAC. A transfer step only names the file: the PC's TFTP server serves or receives it,
// for the row's address only, and the device's "Action" variable tells it what to fetch or upload.
#include <algorithm>
#include <iterator>

#include "Application.h"
#include "CmdQueue.h"
#include "ComCtrls.h"
#include "ConfigEnvelope.h"
#include "ConfigForm.h"
#include "EngineInternal.h"
#include "FirmwareVersion.h"
#include "KsTFTPServer.h"
#include "MainFormBase.h"
#include "SysUtils.h"

namespace {

// The steps fill the variables by position, not by name: Var(0) is the server address, Var(1) the
// file name and Var(2) the action. Reordering the rows would put values into the wrong variables
// in both Transfer and Upload.
constexpr _QUMPVar TransferTable[] = {
    {92, "Remote Server IP", QUMP_IPADDRESS, QUMP_WRITEONLY, nullptr, nullptr, nullptr},
    {93, "Remote File Name", QUMP_DISPLAYSTR, QUMP_WRITEONLY, nullptr, nullptr, nullptr},
    {5, "Action", QUMP_INT8, QUMP_WRITEONLY, nullptr, nullptr, nullptr},
    {0, nullptr, 0, 0, nullptr, nullptr, nullptr},
};

constexpr _QUMPVar AddressTable[] = {
    {3, "IP Address", QUMP_IPADDRESS, QUMP_READWRITE, nullptr, nullptr, nullptr},
    {4, "IP Netmask", QUMP_IPADDRESS, QUMP_READWRITE, nullptr, nullptr, nullptr},
    {5, "Action", QUMP_INT8, QUMP_WRITEONLY, nullptr, nullptr, nullptr},
    {0, nullptr, 0, 0, nullptr, nullptr, nullptr},
};

constexpr _QUMPVar ActionTable[] = {
    {5, "Action", QUMP_INT8, QUMP_WRITEONLY, nullptr, nullptr, nullptr},
    {0, nullptr, 0, 0, nullptr, nullptr, nullptr},
};

constexpr _QUMPVar VersionTable[] = {
    {12, "Version", QUMP_DISPLAYSTR, QUMP_READONLY, nullptr, nullptr, nullptr},
    {0, nullptr, 0, 0, nullptr, nullptr, nullptr},
};

// The Id in the first row also serves IsChannelListRequest, which recognises pending channel-list
// requests by it.
const _QUMPVar ChannelTable[] = {
    {102, "Channellist", QUMP_INT32, QUMP_READONLY, nullptr, &ChannelVarList, nullptr},
    {0, nullptr, 0, 0, nullptr, nullptr, nullptr},
};

TMainFormBase& Main() { return *MainForm; }

// offered: the names the step's offers gave (a transfer's).
void Send(Command* command, KsQUMPVarList& vars, uint8_t qump, TQUMPResponseEvent handler, int timeout, bool holds,
          std::vector<std::string> offered = {}) {
    TListItem* row = command->Item;
    // holds tells whether the calling step put a hold on the queue first: true from Transfer,
    // Upload and Get Version, which call Block, and false from the steps that do not.
    engine::GuardedSend(row, holds, [&] {
        const std::string password = command->Args->Strings(0);
        CommandClient->SendRequest(engine::MacOf(row), password, &vars, qump, std::move(handler), timeout,
                                   engine::RepeatableFor(command->Type, std::move(offered)));
    });
}

// The four transfers that name a file of the PC: 14, 15 (the device fetches) and 16 (it uploads).
void Transfer(Command* command, const char* action, const char* actionText, int timeout) {
    TListItem* row = command->Item;
    // The hold comes before the checks, because each check that fails ends it again with UnBlock.
    // The early returns below therefore need no clean-up of their own.
    CommandQueue1->Block(row, command->Ticks);
    KsQUMPVarList vars(TransferTable);
    std::string server;
    if (!engine::FindServerAddress(row, server)) return;
    vars.Var(0)->Value = server;
    // A configuration the device uploads is enciphered before it gets its name: its pass
    // phrases are never on disk in plain text.
    const bool upload = command->Type == CmdReadConfig;
    // A write over the device goes ahead only when the configuration uploads this run asked of it
    // have landed whole. An upload skips the test, since it may itself be that backup.
    if (!upload && !engine::BackupLanded(row, command->Type == CmdUpdateFirmware ? "Update F/W" : "Config", true))
        return;
    vars.Var(1)->Value = engine::PrepareTransferFile(command->Args->Strings(1), upload, row,
                                                     upload ? TTFTPLanding(LandDeviceConfig) : TTFTPLanding());
    // An empty name means the server refused the file. PrepareTransferFile has already logged
    // that, marked the row and ended the hold.
    if (vars.Var(1)->Value.empty()) return;
    // Recorded under the name the device is told, since BackupLanded and SecondUploadArrived look
    // the upload up by that name.
    if (upload) CommandQueue1->DeviceUploads[engine::MacOf(row)].push_back(vars.Var(1)->Value);
    vars.Var(2)->Value = action;
    // The status must read ".." before the request goes out: AwaitUpload takes any other text to
    // mean that the row has its outcome already, and stops waiting.
    SetDeviceStatus(row, "..");
    SetDeviceAction(row, actionText);
    Send(command, vars, QUMP_SET, &Command::OnFileTransferAck, timeout, true, {vars.Var(1)->Value});
}

// The uploads of 17 and 27, which land in the folder the server already serves.
void Upload(Command* command, const char* action, const char* actionText, int timeout) {
    // Unlike Transfer, this neither restarts the server on another folder nor enters the name in
    // DeviceUploads, so a survey or client list that fails to arrive does not stop a later write
    // over the device.
    TListItem* row = command->Item;
    CommandQueue1->Block(row, command->Ticks);
    KsQUMPVarList vars(TransferTable);
    std::string server;
    if (!engine::FindServerAddress(row, server)) return;
    vars.Var(0)->Value = server;
    const std::string name = command->Args->Strings(1);
    // The device writes the file into the server's folder: an old copy there must not pass for
    // the new one.
    KsTFTPServer* tftp = Main().TftpServer;
    const std::string folder = tftp && !tftp->RootDir.empty() ? tftp->RootDir : std::string();
    DeleteFile(engine::JoinPath(folder, name));
    const std::string sent = tftp ? tftp->Offer(2, folder, name, GetDeviceField(row, "IP Address")) : name;
    // Links the name the server gave to the bare name of the step, so that OfferedFile can turn
    // the one back into the other.
    CommandQueue1->OfferedFiles[sent] = name;
    vars.Var(1)->Value = sent;
    vars.Var(2)->Value = action;
    SetDeviceStatus(row, "..");
    SetDeviceAction(row, actionText);
    Send(command, vars, QUMP_SET, &Command::OnFileTransferAck, timeout, true, {vars.Var(1)->Value});
}

// Sends a request that carries nothing but an action number. It places no hold and does not use
// the command's Ticks: the queue may go on while the row stays at "..", and timeout limits only
// the request itself.
void DeviceAction(Command* command, const char* action, const char* actionText, TQUMPResponseEvent handler,
                  int timeout) {
    TListItem* row = command->Item;
    KsQUMPVarList vars(ActionTable);
    vars.Var(0)->Value = action;
    SetDeviceStatus(row, "..");
    SetDeviceAction(row, actionText);
    Send(command, vars, QUMP_SET, std::move(handler), timeout, false);
}

}  // namespace

namespace engine {

// Turns the repeat rule of a command type into the test handed to SendRequest with the request.
// The empty result at the end is for requests that go once.
TQUMPRepeatable RepeatableFor(uint8_t type, std::vector<std::string> offered) {
    switch (RepeatOf(type)) {
        case Repeat::Again:
            return QUMPAlwaysRepeatable;
        case Repeat::UntilHeard:
            // The names are moved into the test because it is asked after the step has returned,
            // when the command may be freed. The server is looked up afresh each time; without
            // one, nothing can have been heard and the request may go again.
            return [offered = std::move(offered)] {
                const KsTFTPServer* server = MainForm ? MainForm->TftpServer : nullptr;
                return !server || std::none_of(offered.begin(), offered.end(), [server](const std::string& sent) {
                    return server->HeardFromDevice(sent);
                });
            };
        case Repeat::Once:
            break;
    }
    return {};
}

bool FindServerAddress(TListItem* row, std::string& address) {
    const std::string network = NetworkAddress(GetDeviceField(row, "IP Address"), GetDeviceField(row, "Netmask"));
    address.clear();
    KsNetInterface interfaces[10];
    const int count = ReadNetInterfaces(interfaces);
    for (int i = 0; i < count; ++i) {
        if (NetworkAddress(interfaces[i].Address, interfaces[i].Netmask) == network) {
            address = interfaces[i].Address;
            return true;
        }
    }
    // No interface shares the network, so the step ends here: address stays empty, the row shows
    // the reason and the caller's hold is released.
    SetDeviceStatus(row, "Invalid IP!");
    CommandQueue1->UnBlock();
    return false;
}

// Points the TFTP server at the file's folder, offers the file to the row's device and returns the
// name the device must use. An empty result for a refused file means the row is marked and the
// hold ended. For an upload the caller records the name in DeviceUploads; for a fetch it is
// entered in DeviceFetches here.
std::string PrepareTransferFile(const std::string& path, bool upload, TListItem* row, TTFTPLanding landing) {
    // A file left from an earlier upload would otherwise look like the result of this one if the
    // device sent nothing.
    if (upload) DeleteFile(path);
    KsTFTPServer* server = MainForm ? MainForm->TftpServer : nullptr;
    std::string name;
    const size_t slash = path.rfind('/');
    if (slash != std::string::npos) {
        // Splits at the last slash: "/data/x.WR" gives folder "/data" and name "x.WR". For "/x.WR"
        // the part before the slash is empty, so the root has to be named explicitly.
        const std::string folder = slash == 0 ? std::string("/") : path.substr(0, slash);
        name = path.substr(slash + 1);
        if (server) server->Start(folder, 69);
        CommandQueue1->TftpDir = folder;
    } else {
        name = path;
        if (server) server->Start("", 69);
        // For a path without a folder, TftpDir still gets a real directory, because OfferedFile
        // joins names to it.
        CommandQueue1->TftpDir = GetCurrentDir();
    }
    if (EngineeringView()) Log("Tftp sever path:" + CommandQueue1->TftpDir);
    // Without a server nothing is offered or recorded, and the plain name is returned. OfferedFile
    // then falls back on TftpDir for it.
    if (!server) return name;
    // The server admits this file, for this direction, from this device only, by the name it
    // gives.
    const std::string device = GetDeviceField(row, "IP Address");
    std::string sent;
    if (upload) {
        server->OnSecondUpload = SecondUploadArrived;
        sent = server->Offer(2, server->RootDir, name, device, std::move(landing));
    } else {
        // A configuration written for the device is served from memory: on disk it is only
        // enciphered. Any other file is opened once, through the walk.
        if (const int served = ServedDeviceConfigDescriptor(path); served >= 0) {
            sent = server->Offer(server->RootDir, name, device, served);
        } else {
            std::string refusal;
            sent = server->OfferOpened(server->RootDir, name, device, refusal);
            if (sent.empty()) {
                Log(MacOf(row) + " " + refusal);
                SetDeviceStatus(row, "Unsuccess!");
                CommandQueue1->UnBlock();
                return sent;
            }
        }
        CommandQueue1->DeviceFetches[MacOf(row)].push_back(sent);
    }
    CommandQueue1->OfferedFiles[sent] = path;
    return sent;
}

// Gives the file behind a name the device was told. A name with no record is taken as it stands
// when bare is set, and otherwise as a file in the folder the server was last pointed at.
std::string OfferedFile(const std::string& sent, bool bare) {
    const auto& offered = CommandQueue1->OfferedFiles;
    if (const auto it = offered.find(sent); it != offered.end()) return it->second;
    return bare ? sent : JoinPath(CommandQueue1->TftpDir, sent);
}

// Tells from the server's side whether the device fetched a file whole. One completed offer is
// enough when several were made; no server or no recorded offer counts as not fetched.
bool DeviceFetchedItsFile(TListItem* row) {
    KsTFTPServer* server = MainForm ? MainForm->TftpServer : nullptr;
    const auto& fetches = CommandQueue1->DeviceFetches;
    const auto it = fetches.find(MacOf(row));
    if (!server || it == fetches.end()) return false;
    // A copy, because WaitMessage below lets other handlers run, and they could change the map
    // while the loop still reads the names.
    const std::vector<std::string> names = it->second;
    auto any = [&](auto test) { return std::any_of(names.begin(), names.end(), test); };
    // A fetch still running may have ended at the device already: its end is awaited a moment.
    const uint64_t deadline = GetTickCount64() + 3000;
    for (;;) {
        // Completion is tested before the reasons to give up, so a transfer that has just ended
        // counts. The loop goes on only while some offer is still moving data, for at most 3
        // seconds.
        if (any([server](const std::string& sent) { return server->Completed(sent); })) return true;
        if (!any([server](const std::string& sent) { return server->Transferring(sent); }) ||
            GetTickCount64() >= deadline)
            return false;
        Application->WaitMessage(10);
    }
}

bool OfferContested(const std::string& sent) {
    const KsTFTPServer* server = MainForm ? MainForm->TftpServer : nullptr;
    return server && server->Contested(sent);
}

// Looks at both directions, so a contested backup condemns the row just as a contested fetch of
// the image does.
bool AnyOfferContested(TListItem* row) {
    for (const auto* offers : {&CommandQueue1->DeviceFetches, &CommandQueue1->DeviceUploads}) {
        const auto it = offers->find(MacOf(row));
        if (it != offers->end() && std::any_of(it->second.begin(), it->second.end(), OfferContested)) return true;
    }
    return false;
}

namespace {

// The ports of the two transfers that contested an offer to the row's device (" (ports a and
// b)"); empty when the server does not tell them.
std::string ContestedPorts(TListItem* row) {
    const KsTFTPServer* server = MainForm ? MainForm->TftpServer : nullptr;
    if (!server) return {};
    for (const auto* offers : {&CommandQueue1->DeviceFetches, &CommandQueue1->DeviceUploads}) {
        const auto it = offers->find(MacOf(row));
        if (it == offers->end()) continue;
        for (const std::string& sent : it->second) {
            const std::vector<TInetAddress> peers = server->ContestedBy(sent);
            // Ports are given only when the server names exactly two peers; otherwise the next
            // offer is tried.
            if (peers.size() == 2)
                return " (ports " + IntToStr(peers[0].Port) + " and " + IntToStr(peers[1].Port) + ")";
        }
    }
    return {};
}

}  // namespace

// Marks and logs only; it does not release the queue. BackupLanded calls UnBlock afterwards, and
// in AwaitUpload the hold ends because arrived() returns true.
void FailContested(TListItem* row, const std::string& step) {
    SetDeviceStatus(row, "Unsuccess!");
    Log(MacOf(row) + " " + step + " failed: two transfers from the device's own address " +
        GetDeviceField(row, "IP Address") + ContestedPorts(row) +
        " moved data for one file; nothing of the transfer was kept.");
}

// Called by the TFTP server when a second upload comes for a name it has already taken. The device
// is found through the names in DeviceUploads; the row is changed only while a run is on, and
// otherwise the event is just logged.
void SecondUploadArrived(const std::string& sent, const KsTFTPMsg& request) {
    std::string mac;
    for (const auto& [device, names] : CommandQueue1->DeviceUploads) {
        if (std::find(names.begin(), names.end(), sent) != names.end()) mac = device;
    }
    const std::string asker = request.PeerIP + ":" + IntToStr(request.PeerPort);
    if (mac.empty()) {
        Log("[Tftp] A second upload of " + sent + " from " + asker + " came after its step ended; what landed stays.");
        return;
    }
    // The upgrade's backup, or a configuration read.
    const bool backup = OfferedFile(sent).ends_with(".ORI");
    const std::string step = mac + (backup ? " Update F/W" : " Read Config");
    const std::string what =
        "two uploads arrived for the device at " + request.PeerIP + " (the second from " + asker + ")";
    const std::string doubt =
        std::string(backup ? "the backup" : "the configuration read") + " may not be the device's own.";
    TListItem* row = FindSelectedDevice(mac);
    // Writing a status would add the progress columns to a row that lacks them, so such a row is
    // left alone.
    if (!CommandQueue1->IsRunning() || !row || !HasProgressColumns(row)) {
        Log(step + ": " + what + " after its operation ended; " + doubt);
        return;
    }
    // This replaces whatever the row shows, even a good outcome. As gated steps run only at
    // ".....", the row's remaining ones, such as a write over the device, are passed over.
    SetDeviceStatus(row, "Unsuccess!");
    Log(step + " failed: " + what + "; " + doubt);
}

// Decides whether a write or flash may go ahead. It refuses when an offer to the device was
// contested or a configuration upload of this run is not complete. With no server, or no upload
// asked for, there is nothing to check and the answer is true. holds must be true only when the
// calling step has blocked the queue, as a refusal then ends that hold.
bool BackupLanded(TListItem* row, const std::string& step, bool holds) {
    const KsTFTPServer* server = MainForm ? MainForm->TftpServer : nullptr;
    if (!server) return true;
    if (AnyOfferContested(row)) {
        FailContested(row, step);
        if (holds) CommandQueue1->UnBlock();
        return false;
    }
    const auto it = CommandQueue1->DeviceUploads.find(MacOf(row));
    if (it == CommandQueue1->DeviceUploads.end()) return true;
    const auto landed = [server](const std::string& sent) { return server->Completed(sent); };
    if (std::all_of(it->second.begin(), it->second.end(), landed)) return true;
    SetDeviceStatus(row, "Unsuccess!");
    Log(MacOf(row) + " " + step + " failed: the device's configuration backup did not arrive.");
    if (holds) CommandQueue1->UnBlock();
    return false;
}

namespace {

// The log name of a write over the row's device that the queue holds after the running step.
std::string WriteThatFollows(TListItem* row) {
    for (int i = 0; i < CommandQueue1->Count(); ++i) {
        const Command* c = CommandQueue1->Items(i);
        // The first write queued for the row decides: with an upgrade ahead of a configuration
        // write, the name is "Update F/W".
        if (c->Item != row) continue;
        if (c->Type == CmdUpdateFirmware) return "Update F/W";
        if (c->Type == CmdWriteConfig) return "Config";
    }
    return {};
}

}  // namespace

// Settles a firmware flash whose answer was lost by asking the device for its version: a
// different, readable version proves the flash. Without a readable earlier version there is
// nothing to compare with, so the flash counts as failed at once.
void AskFlashEvidence(TListItem* row, const KsQUMPError& lost) {
    const std::string before = GetDeviceField(row, "F/W Version");
    if (!IsFirmwareVersion(before) || !CommandClient) {
        FlashFailed(row, lost);
        return;
    }
    // lost and before are captured by value, because the answer comes after this function has
    // returned.
    const auto evidence = [lost, before](KsQUMPError* result, KsQUMPVarList* values) {
        TListItem* awaited = AckRow(*result, false);
        if (!awaited) return;
        const std::string now =
            result->Code == 0 && values && values->GetCount() > 0 ? values->Var(0)->Value : std::string();
        // Versions compare by their number: the row may show the same version written otherwise
        // ("V2.50" for "V2.50us"), which is no flash.
        const bool same = FirmwareAtLeast(now, before) && FirmwareAtLeast(before, now);
        // This also covers a request that failed or timed out: now is then empty and is no
        // version.
        if (!IsFirmwareVersion(now) || same) {
            FlashFailed(awaited, lost);
            return;
        }
        Log(result->Mac + " Qump Ack: Firmware update answer lost; the device reports firmware " + now + ".");
        FlashWritten(awaited);
    };
    try {
        KsQUMPVarList vars(VersionTable);
        // Waits at most 500 ticks of 10 ms, that is 5 seconds. The upgrade's wait for its flashes
        // counts on this limit, so the two must change together.
        CommandClient->SendRequest(lost.Mac, lost.Password, &vars, QUMP_GET, evidence, FlashEvidenceTicks);
    } catch (const std::exception&) {
        FlashFailed(row, lost);
    }
}

// Corrects a time-out by what the server saw: when the files offered all went through whole, only
// the answer was lost and the result is 0. Other error codes stand.
int TransferOutcome(const KsQUMPError& result, const std::vector<std::string>& sent) {
    const KsTFTPServer* server = MainForm ? MainForm->TftpServer : nullptr;
    const auto completed = [server](const std::string& name) { return server->Completed(name); };
    // The test for an empty list matters, since all_of is true for no names and would turn a plain
    // time-out into success.
    if (result.Code == QUMPTimedOut && server && !sent.empty() && std::all_of(sent.begin(), sent.end(), completed))
        return 0;
    return result.Code;
}

// The longest the queue is held for the file itself once the device has answered. Surveys and
// client lists have settings of their own; other uploads get what is left of their step's time.
int UploadWait(uint8_t type) {
    switch (type) {
        case CmdPutSiteSurvey:
            return SettingTicks(Main().SiteSurveyTime);
        case CmdPutClientInfo:
            return SettingTicks(Main().ClientInfoTime);
        default:
            return CommandQueue::StepTimeLeft;
    }
}

// Keeps the step open until the uploaded file is whole on the PC, since the device's answer alone
// does not show that it arrived. The row then becomes ready; a contested upload fails it, and
// running out of time logs the reason.
void AwaitUpload(TListItem* row, const std::vector<std::string>& sent, const std::string& step, uint8_t type) {
    auto arrived = [row, sent, step] {
        // The list is asked before the row is read, because the row may have been removed while
        // the queue waited. A status other than ".." means something else has settled the row, and
        // it is left as it is.
        if (!IsListedDevice(row) || GetDeviceStatus(row) != "..") return true;
        if (std::any_of(sent.begin(), sent.end(), OfferContested)) {
            FailContested(row, step);
            return true;
        }
        const KsTFTPServer* server = MainForm ? MainForm->TftpServer : nullptr;
        const auto landed = [server](const std::string& name) { return server->Completed(name); };
        // Without a server there is nothing to ask, and the upload counts as landed.
        if (server && !std::all_of(sent.begin(), sent.end(), landed)) return false;
        ReadyIfWaiting(row);
        SetDeviceField(row, "Retry", "0");
        return true;
    };
    const std::string mac = MacOf(row);
    TListItem* awaited = CommandQueue1->AwaitedItem();
    // The MAC is compared only for a row still in the list, so a removed row is not read.
    if (!awaited || (IsListedDevice(awaited) && MacOf(awaited) != mac)) {
        // A late answer: no hold waits for it any more.
        arrived();
        return;
    }
    // Worked out now and passed on as text, so that the handler for a missed upload needs neither
    // the row nor the queue later. With a write still to come, the upload was its backup and the
    // message names that write.
    const std::string write = WriteThatFollows(row);
    CommandQueue1->HoldUntil(
        arrived,
        [mac, step, write] {
            Log(mac + (write.empty() ? " " + step + " failed: the device's upload did not arrive."
                                     : " " + write + " failed: the device's configuration backup did not arrive."));
        },
        UploadWait(type));
}

// Runs the steps that are a single device request. False means only that the type is not one of
// these; a step that was refused or failed still returns true and shows it in the row.
bool ExecuteDeviceRequest(Command* command) {
    TListItem* row = command->Item;
    const TMainFormBase& m = Main();
    switch (command->Type) {
        case CmdGetVersion: {
            CommandQueue1->Block(row, command->Ticks);
            Log(MacOf(row) + " Qump:Get Version");
            SetDeviceStatus(row, "..");
            KsQUMPVarList vars(VersionTable);
            Send(command, vars, QUMP_GET, &Command::OnGetVersionAck, 500, true);
            return true;
        }
        case CmdSetIP: {
            SetDeviceStatus(row, "..");
            SetDeviceAction(row, "Set IP");
            KsQUMPVarList vars(AddressTable);
            vars.Var(0)->Value = command->Args->Strings(1);
            vars.Var(1)->Value = command->Args->Strings(2);
            vars.Var(2)->Value = "3";
            // The setting is added to a base of 500 ticks: a setting of 300 gives 800 ticks, or 8
            // seconds.
            Send(command, vars, QUMP_SET, &Command::OnSetIPAck, SettingTicks(m.QumpSetTimeout, 500.0), false);
            return true;
        }
        // Configuration and firmware go out with the same action, "10", and are flashed with the
        // same "4" further down; only the file offered and the times differ. The ":1" and ":2" in
        // the row tell the fetch from the flash.
        case CmdWriteConfig:
            Transfer(command, "10", "Write Config:1", SettingTicks(m.ConfigDownloadTime));
            return true;
        case CmdUpdateFirmware:
            Transfer(command, "10", "Update F/W:1", SettingTicks(m.FWDownloadTime));
            return true;
        case CmdReadConfig:
            Transfer(command, "13", "Read Config", SettingTicks(m.ConfigUploadTime));
            return true;
        case CmdPutSiteSurvey:
            // This time limits the wait for the device's answer. The wait for the file after it is
            // set by UploadWait.
            Upload(command, "16", "Put SitSurvey", SettingTicks(m.ConfigUploadTime));
            return true;
        case CmdPutClientInfo:
            Upload(command, "17", "Put Client Info", SettingTicks(m.ConfigUploadTime));
            return true;
        case CmdFlashConfig:
            DeviceAction(command, "4", "Write Config:2", &Command::OnFlashConfigAck,
                         SettingTicks(m.ConfigFlashUpdateTime));
            return true;
        case CmdFlashFirmware:
            // The image goes to flash only while the backup before it still holds.
            if (!engine::BackupLanded(row, "Update F/W", false)) return true;
            DeviceAction(command, "4", "Update F/W:2", &Command::OnFlashFirmwareAck, SettingTicks(m.FWFlashUpdateTime));
            return true;
        case CmdSaveConfig: {
            KsQUMPVarList vars(ActionTable);
            vars.Var(0)->Value = "3";
            SetDeviceStatus(row, "..");
            SetDeviceAction(row, "Save Config");
            Send(command, vars, QUMP_SET, &Command::OnSaveConfigAck, 0, false);
            Log(MacOf(row) + " Qump:Save Config");
            return true;
        }
        case CmdReset:
            DeviceAction(command, "1", "Reset", &Command::OnResetAck, 100);
            return true;
        case CmdFactoryReset:
            DeviceAction(command, "2", "Factory Reset", &Command::OnFactoryResetAck, 100);
            return true;
        case CmdGetChannelList: {
            SetDeviceStatus(row, "..");
            SetDeviceAction(row, "Get ChannelList");
            KsQUMPVarList vars(ChannelTable);
            Send(command, vars, QUMP_GET, &Command::OnGetChannelListAck, SettingTicks(m.QumpSetTimeout, 500.0), false);
            return true;
        }
        default:
            return false;
    }
}

}  // namespace engine

namespace {

// The channel-list request is the one get of the "Channellist" variable.
bool IsChannelListRequest(const _QUMPReqData& request) {
    // The count is tested first, so a request without variables is never indexed.
    return request.Command == QUMP_GET && request.Vars.GetCount() > 0 && request.Vars.Var(0)->Id == ChannelTable[0].Id;
}

}  // namespace

void DropChannelListRequests() {
    if (!CommandClient) return;
    TQUMPReqList& pending = CommandClient->Pending;
    for (auto it = pending.begin(); it != pending.end();) {
        // erase already returns the following element, so the iterator moves on by hand only when
        // the request stays.
        it = IsChannelListRequest(**it) ? pending.erase(it) : std::next(it);
    }
}

// Ends the channel-list step: a failure is tried again while the row's Retry count lasts, and a
// good answer is turned from a bitmap into a list of channel numbers for the open editor.
void Command::OnGetChannelListAck(KsQUMPError* result, KsQUMPVarList* values) {
    using namespace engine;
    TListItem* row = AckRow(*result, false);
    if (!row) return;
    // The answer ends only the row's own channel-list step: one that comes after another
    // operation has taken the row (the wizard's write, a read) leaves that operation's steps alone.
    if (GetDeviceStatus(row) != ".." || GetDeviceAction(row) != "Get ChannelList") {
        Log(result->Mac + " Qump Ack: Get ChannelList came late and was ignored.");
        return;
    }
    if (result->Code != 0) {
        const int retry = RetryCount(row);
        if (retry > 0) {
            // Counted down before the step goes out again, so a Retry of "2" allows two more
            // tries. The password comes from the answer, as the first command may be gone by now.
            SetDeviceField(row, "Retry", IntToStr(retry - 1));
            Reissue(row, CmdGetChannelList, 0, {result->Password});
        } else {
            FailIfWaiting(row, result->Message);
            Log(result->Mac + " Qump Ack: Get ChannelList " + CleanMessage(result->Message));
        }
        return;
    }
    std::string channels;
    for (int i = 0; i < values->GetCount(); ++i) {
        const KsQUMPVar* var = values->Var(i);
        if (var->SubList && i < var->SubList->GetCount()) {
            const std::string bitmap = var->SubList->Item(i)->Value;
            int k = 0;
            // Read from the last hex digit, which holds channels 0 to 3, the one before it 4 to 7,
            // and so on. "0842" gives 1 from the 2, 6 from the 4 (4 x 1 + 2) and 11 from the 8 (4
            // x 2 + 3), so channels becomes "1 6 11 ", with a space after each number.
            for (auto c = bitmap.rbegin(); c != bitmap.rend(); ++c, ++k) {
                const int v = HexCharToValue(*c);
                for (int b = 0; b < 4; ++b) {
                    // The shift binds tighter than the mask, so this tests bit b of the digit.
                    if (v >> b & 1) channels += IntToStr(4 * k + b) + " ";
                }
            }
        }
        if (MainForm && MainForm->CurrentEditor) MainForm->CurrentEditor->SetChannelList(channels);
    }
    SetDeviceStatus(row, "OK");
    Log(result->Mac + " Qump Ack: Get ChannelList  OK.");
}
