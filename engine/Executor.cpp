// ExecuteCommand: the table from command type to its step, the gate, the queue's control steps and
// the local steps (loading fetched files into the current editor, enciphering, Retry, the final
// marks of a batch).

#include "CmdQueue.h"
#include "ComCtrls.h"
#include "ConfigForm.h"
#include "ConfigText.h"
#include "Dialogs.h"
#include "EditorLinks.h"
#include "EngineInternal.h"
#include "MainFormBase.h"
#include "SysUtils.h"

namespace engine {

void Log(const std::string& line) {
    if (MainForm) MainForm->AddActionMessage(line);
}

bool EngineeringView() { return MainForm && MainForm->EngineeringView; }

std::string MacOf(TListItem* row) { return GetDeviceField(row, "Mac Address"); }

std::string CleanMessage(const std::string& message) {
    static const std::string tag = "(KsQUMP) ";
    if (message.find(tag) != std::string::npos) return message.substr(std::min(message.size(), tag.size()));
    return message;
}

int RetryCount(TListItem* row) {
    const std::string text = GetDeviceField(row, "Retry");
    size_t at = text.size() > 0 && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (at == text.size() || text.size() - at > 9) return 0;
    for (size_t i = at; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return 0;
    }
    return StrToInt(text);
}

void ReadyIfWaiting(TListItem* row) {
    if (GetDeviceStatus(row) == "..") SetDeviceStatus(row, ".....");
}

void FailIfWaiting(TListItem* row, const std::string& message) {
    if (GetDeviceStatus(row) == "..") SetDeviceStatus(row, CleanMessage(message));
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

void ShowSendFailure(TListItem* row, bool holds, const std::exception& e) {
    ShowMessage(e.what());
    SetDeviceStatus(row, "Unsuccess!");
    if (holds) CommandQueue1->UnBlock();
}

TListItem* AckRow(const KsQUMPError& result, bool releaseWhenMissing) {
    TListItem* row = FindSelectedDevice(result.Mac);
    // A row that never had a step has nothing to acknowledge.
    if (row && HasProgressColumns(row)) return row;
    if (releaseWhenMissing) ReleaseHoldFor(result.Mac);
    if (EngineeringView()) throw Exception("Error: Unknown device: " + result.Mac);
    return nullptr;
}

void ReleaseHoldFor(const std::string& mac) {
    TListItem* awaited = CommandQueue1 ? CommandQueue1->AwaitedItem() : nullptr;
    if (awaited && (!IsListedDevice(awaited) || MacOf(awaited) == mac)) CommandQueue1->UnBlock();
}

void Reissue(TListItem* row, uint8_t type, int ticks, const std::vector<std::string>& args) {
    Command command(type, row, ticks);
    for (const std::string& text : args) command.Args->Add(text);
    ReadyIfWaiting(row);
    ExecuteCommand(&command);
}

}  // namespace engine

using namespace engine;

namespace {

// Types that work on a device row: the marks and every type after them (also one the table does
// not know).
bool NeedsRow(uint8_t type) { return type >= CmdReplaceAction; }

void WaitAll(Command* command) {
    const std::string awaited = command->Args->Strings(0);
    CommandQueue1->Block(nullptr, command->Ticks);
    // The selected rows that still show the awaited status.
    auto waiting = [&awaited] {
        std::vector<TListItem*> rows;
        if (!MainForm || !MainForm->DeviceListView) return rows;
        for (TListItem* row : SelectedRows(MainForm->DeviceListView)) {
            if (HasProgressColumns(row) && GetDeviceStatus(row) == awaited) rows.push_back(row);
        }
        return rows;
    };
    for (;;) {
        // An abort ends the barrier at once; it has marked the rows and ended the hold itself.
        if (!CommandQueue1->Wait(20)) return;
        if (waiting().empty()) {
            CommandQueue1->UnBlock();
            return;
        }
        if (!CommandQueue1->IsBlocked()) {
            for (TListItem* row : waiting()) SetDeviceStatus(row, "No Response!");
            return;
        }
    }
}

// A load step of the current editor: 0 from the loader is success.
void LoadStep(Command* command, int (TConfig_Form::*load)(const std::string&), const std::string& successLog,
              const std::string& failureLog) {
    TListItem* row = command->Item;
    const std::string file = command->Args->Strings(0);
    TConfig_Form* editor = MainForm ? MainForm->CurrentEditor : nullptr;
    const int result = editor ? (editor->*load)(file) : -1;
    if (result == 0) {
        if (EngineeringView()) Log(successLog + file);
        SetDeviceStatus(row, "OK");
    } else if (GetDeviceStatus(row) == ".....") {
        Log(MacOf(row) + failureLog);
        SetDeviceStatus(row, "Unsuccess!");
    }
}

void WizardLoad(Command* command) {
    TListItem* row = command->Item;
    const std::string file = command->Args->Strings(0);
    const int result = WizardLoadConfigFile ? WizardLoadConfigFile(file) : -1;
    if (result == 0) {
        if (EngineeringView()) Log("Load config :" + file);
        SetDeviceStatus(row, "OK");
    } else if (GetDeviceStatus(row) == ".....") {
        Log(MacOf(row) + " Config file not exist!");
        SetDeviceStatus(row, "Unsuccess!");
    }
}

void LoadRogueAndApList(Command* command) {
    TListItem* row = command->Item;
    TConfig_Form* editor = MainForm ? MainForm->CurrentEditor : nullptr;
    const std::string rogue = command->Args->Strings(0);
    const std::string apList = command->Args->Strings(1);
    if (editor && editor->LoadRogueApListFile(rogue) == 0) {
        if (EngineeringView()) Log("Load file :" + rogue);
        SetDeviceStatus(row, "OK");
    }
    if (editor && editor->LoadApListFile(apList) == 0) {
        if (EngineeringView()) Log("Load file :" + apList);
        SetDeviceStatus(row, "OK");
    } else if (GetDeviceStatus(row) == ".....") {
        Log(MacOf(row) + " Log file not exist!");
        SetDeviceStatus(row, "Unsuccess!");
    }
}

void StoreConfigFile(Command* command) {
    TListItem* row = command->Item;
    const std::string file = command->Args->Strings(0);
    TConfig_Form* editor = MainForm ? MainForm->CurrentEditor : nullptr;
    const int result = editor ? editor->EncipherConfigFile(file) : -1;
    if (result == 0) {
        if (EngineeringView()) Log("Load config :" + file);
    } else if (GetDeviceStatus(row) == ".....") {
        Log(MacOf(row) + " Config file not exist!");
        SetDeviceStatus(row, "Unsuccess!");
    }
}

// The last step of a configuration write or a firmware upgrade. The answers of the device prove
// nothing (anyone on the LAN can send them in its name); that the device fetched its file whole
// from our server, and no other host moved data for what the run offered it, is the one thing
// the program sees itself: without it the row fails.
void Done(Command* command) {
    TListItem* row = command->Item;
    const std::string mac = MacOf(row);
    const bool firmware = command->Type == CmdFirmwareDone;
    try {
        if (AnyOfferContested(row)) {
            SetDeviceAction(row, firmware ? "Update F/W" : "Config");
            FailContested(row, firmware ? "Update F/W" : "Config");
            return;
        }
        if (!DeviceFetchedItsFile(row)) {
            SetDeviceAction(row, firmware ? "Update F/W" : "Config");
            SetDeviceStatus(row, NotFetchedText);
            Log(mac + (firmware ? " Update F/W failed: the device did not fetch its image."
                                : " Config failed: the device did not fetch its file."));
            return;
        }
        SetDeviceStatus(row, "..");
        SetDeviceAction(row, "Config");
        Log(mac + (firmware ? " Update F/W OK." : " Config OK."));
        if (firmware) SetDeviceAction(row, "Update F/W");
        SetDeviceStatus(row, "OK");
        // The name the editor wrote belongs to the device it was written for; a firmware
        // upgrade writes no name at all.
        if (!firmware && !WrittenDeviceName.empty() && WrittenDeviceMac == mac) {
            const std::string name = WrittenDeviceNameCoded ? DecodeCharCodes(WrittenDeviceName) : WrittenDeviceName;
            if (!name.empty()) SetDeviceField(row, "Device Name", name);
        }
    } catch (const std::exception& e) {
        Log(mac + " " + e.what());
    }
}

// ---- The table of steps ----

// How a step runs: the queue's own steps always; a mark only on a row still in the list; every
// other step only on a listed row that is ready (Status ".....") and counts as done.
enum class StepKind { Queue, Mark, Gated };

struct Step {
    uint8_t Type;
    StepKind Kind;
    void (*Run)(Command* command);
};

void Delay(Command* command) {
    // Ends early when the operation is aborted.
    CommandQueue1->Wait(command->Ticks);
}

void BlockOnRow(Command* command) {
    if (IsListedDevice(command->Item)) CommandQueue1->Block(command->Item, command->Ticks);
}

void ClearIfCount(Command* command) {
    if (static_cast<int64_t>(StrToInt(command->Args->Strings(0))) ==
        static_cast<int64_t>(CommandQueue1->GetDoneCount())) {
        CommandQueue1->Clear();
    }
}

void ReplaceAction(Command* command) {
    TListItem* row = command->Item;
    if (HasProgressColumns(row) && GetDeviceAction(row) == command->Args->Strings(0)) {
        SetDeviceAction(row, command->Args->Strings(1));
    }
}

void ReplaceStatus(Command* command) {
    TListItem* row = command->Item;
    if (HasProgressColumns(row) && GetDeviceStatus(row) == command->Args->Strings(0)) {
        SetDeviceStatus(row, command->Args->Strings(1));
    }
}

// The requests to a device, each built by its type (DeviceRequests.cpp, ListRequests.cpp).
void DeviceRequest(Command* command) { ExecuteDeviceRequest(command); }
void ListRequest(Command* command) { ExecuteListRequest(command); }

const Step Steps[] = {
    {CmdDelay, StepKind::Queue, Delay},
    {CmdWaitAll, StepKind::Queue, WaitAll},
    {CmdBlock, StepKind::Queue, BlockOnRow},
    {CmdUnblock, StepKind::Queue, [](Command*) { CommandQueue1->UnBlock(); }},
    {CmdResetCount, StepKind::Queue, [](Command*) { CommandQueue1->ResetDoneCount(); }},
    {CmdClearIfCount, StepKind::Queue, ClearIfCount},
    {CmdDeleteFile, StepKind::Queue, [](Command* c) { DeleteFile(c->Args->Strings(0)); }},
    {CmdReplaceAction, StepKind::Mark, ReplaceAction},
    {CmdReplaceStatus, StepKind::Mark, ReplaceStatus},
    {CmdSetRetry, StepKind::Gated, [](Command* c) { SetDeviceField(c->Item, "Retry", c->Args->Strings(0)); }},
    {CmdLoadConfig, StepKind::Gated,
     [](Command* c) { LoadStep(c, &TConfig_Form::LoadConfigFile, "Load config :", " Config file not exist!"); }},
    {CmdLoadSiteSurvey, StepKind::Gated,
     [](Command* c) {
         LoadStep(c, &TConfig_Form::LoadSiteSurveyFile, "Load config :", " Site Survey file not exist!");
     }},
    {CmdLoadClientInfo, StepKind::Gated,
     [](Command* c) {
         LoadStep(c, &TConfig_Form::LoadClientInfoFile, "Load config :", " Client Info file not exist!");
     }},
    {CmdWizardLoadConfig, StepKind::Gated, WizardLoad},
    {CmdLoadDetect, StepKind::Gated,
     [](Command* c) { LoadStep(c, &TConfig_Form::LoadRogueApListFile, "Load detect :", " Detect file not exist!"); }},
    {CmdLoadRogueList, StepKind::Gated,
     [](Command* c) { LoadStep(c, &TConfig_Form::LoadRogueApListFile, "Load rogue :", " Rogue file not exist!"); }},
    {CmdLoadAPList, StepKind::Gated,
     [](Command* c) { LoadStep(c, &TConfig_Form::LoadApListFile, "Load rogue :", " AP List file not exist!"); }},
    {CmdLoadAPListOnRead, StepKind::Gated,
     [](Command* c) { LoadStep(c, &TConfig_Form::LoadApListFile, "Load rogue :", " AP List file not exist!"); }},
    {CmdLoadLog, StepKind::Gated,
     [](Command* c) { LoadStep(c, &TConfig_Form::LoadLogFile, "Load log :", " Log file not exist!"); }},
    {CmdLoadRogueAndAPList, StepKind::Gated, LoadRogueAndApList},
    {CmdStoreConfigFile, StepKind::Gated, StoreConfigFile},
    {CmdConfigDone, StepKind::Gated, Done},
    {CmdFirmwareDone, StepKind::Gated, Done},
    {CmdGetVersion, StepKind::Gated, DeviceRequest},
    {CmdSetIP, StepKind::Gated, DeviceRequest},
    {CmdWriteConfig, StepKind::Gated, DeviceRequest},
    {CmdUpdateFirmware, StepKind::Gated, DeviceRequest},
    {CmdReadConfig, StepKind::Gated, DeviceRequest},
    {CmdPutSiteSurvey, StepKind::Gated, DeviceRequest},
    {CmdPutClientInfo, StepKind::Gated, DeviceRequest},
    {CmdFlashConfig, StepKind::Gated, DeviceRequest},
    {CmdFlashFirmware, StepKind::Gated, DeviceRequest},
    {CmdSaveConfig, StepKind::Gated, DeviceRequest},
    {CmdReset, StepKind::Gated, DeviceRequest},
    {CmdFactoryReset, StepKind::Gated, DeviceRequest},
    {CmdGetChannelList, StepKind::Gated, DeviceRequest},
    {CmdDetectRogue, StepKind::Gated, ListRequest},
    {CmdGetAPList, StepKind::Gated, ListRequest},
    {CmdAddRogueAP, StepKind::Gated, ListRequest},
    {CmdDeleteRogueAP, StepKind::Gated, ListRequest},
    {CmdDeleteAPListEntry, StepKind::Gated, ListRequest},
    {CmdPutSystemLog, StepKind::Gated, ListRequest},
    {CmdDeleteSystemLog, StepKind::Gated, ListRequest},
};

// A type the table does not know is a step of a row that fails once the row is ready.
void UnknownStep(Command*) {
    CommandQueue1->DecDoneCount();
    throw Exception("Command Queue: Unknown command!");
}

Step StepOf(uint8_t type) {
    for (const Step& step : Steps) {
        if (step.Type == type) return step;
    }
    return {type, StepKind::Gated, UnknownStep};
}

}  // namespace

int ExecuteCommand(Command* command) {
    const uint8_t type = command->Type;
    DebugTrace("id:%d\n", type);
    TListItem* row = command->Item;
    const Step step = StepOf(type);
    if (step.Kind != StepKind::Queue) {
        // Everything else works on a row that is still in the list.
        if (NeedsRow(type) && !IsListedDevice(row)) return 0;
        if (step.Kind == StepKind::Gated) {
            // The gate: only a row that is ready runs its next step, and each step that runs counts.
            if (!HasProgressColumns(row) || GetDeviceStatus(row) != ".....") return 0;
            CommandQueue1->IncDoneCount();
        }
    }
    step.Run(command);
    return 0;
}
