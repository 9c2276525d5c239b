// The requests of the rogue-AP and log pages: one extended set request each, carrying the
// command's values, the PC's address and the names under which the device uploads its lists,
// and one or two "Action" codes that the device performs in order.
#include <algorithm>

#include "CmdQueue.h"
#include "EngineInternal.h"
#include "MainFormBase.h"
#include "SysUtils.h"

using namespace engine;

namespace {

// Fills the first four members of a table entry and leaves the last three null; the macros built
// on it are undefined after the tables.
#define VAR_EX(group, id, name, type, access) \
    { QUMPExId(group, id), name, type, access, nullptr, nullptr, nullptr }
#define SERVER VAR_EX(0, 92, "Remote Server IP", QUMP_IPADDRESS, QUMP_WRITEONLY)
#define FILE_NAME VAR_EX(0, 93, "Remote File Name", QUMP_DISPLAYSTR, QUMP_WRITEONLY)
#define ACTION VAR_EX(0, 5, "Action", QUMP_INT8, QUMP_WRITEONLY)
#define END \
    { 0, nullptr, 0, 0, nullptr, nullptr, nullptr }

// Positions matter: ExecuteListRequest fills a request by index and the answer handlers read it
// back by the same index. Here 0 to 2 are the filters, 3 the first action, 4 the server, 5 the
// file name and 6 the second action, so moving an entry means changing both places.
const _QUMPVarEx DetectTable[] = {
    VAR_EX(1, 18, "Rogue Bss Type", QUMP_INT8, QUMP_READWRITE),
    VAR_EX(1, 19, "Rogue AP Security", QUMP_INT8, QUMP_READWRITE),
    VAR_EX(1, 20, "Rogue AP Band", QUMP_INT8, QUMP_READWRITE),
    ACTION,
    SERVER,
    FILE_NAME,
    ACTION,
    END,
};
// The file name and the action each occur twice under the same id, so only their position tells
// the two uploads apart: names at 2 and 4, actions at 3 and 5.
const _QUMPVarEx AddRogueTable[] = {
    VAR_EX(1, 15, "Add to AP List", QUMP_INT8, QUMP_READWRITE), SERVER, FILE_NAME, ACTION, FILE_NAME, ACTION, END,
};
// Has the same layout as DeleteApListTable, which lets one case fill either and lets ListAck read
// the name at index 2 for both.
const _QUMPVarEx DeleteRogueTable[] = {
    VAR_EX(1, 16, "Delect from Rogue AP", QUMP_INT8, QUMP_READWRITE), SERVER, FILE_NAME, ACTION, END,
};
const _QUMPVarEx DeleteApListTable[] = {
    VAR_EX(1, 17, "Delect from Rogue AP", QUMP_INT8, QUMP_READWRITE), SERVER, FILE_NAME, ACTION, END,
};
// Three level values come first here, so the file name sits at index 4, where OnPutSystemLogAck
// looks for it.
const _QUMPVarEx PutLogTable[] = {
    VAR_EX(1, 21, "System Level Log", QUMP_INT8, QUMP_READWRITE),
    VAR_EX(1, 22, "Wireless Level Log", QUMP_INT8, QUMP_READWRITE),
    VAR_EX(1, 23, "Notice Level Log", QUMP_INT8, QUMP_READWRITE),
    SERVER,
    FILE_NAME,
    ACTION,
    END,
};
const _QUMPVarEx DeleteLogTable[] = {
    VAR_EX(1, 24, "Delete System Log", QUMP_INT8, QUMP_READWRITE),
    END,
};
const _QUMPVarEx ApListTable[] = {SERVER, FILE_NAME, ACTION, END};

#undef VAR_EX
#undef SERVER
#undef FILE_NAME
#undef ACTION
#undef END

// offered: the names the step's offers gave.
void SendEx(Command* command, KsQUMPVarListEx& vars, TQUMPResponseExEvent handler, int timeout, bool holds,
            std::vector<std::string> offered = {}) {
    TListItem* row = command->Item;
    // The lambda borrows vars, password handling and the row by reference and moves handler and
    // offered out, so it has to run before SendEx returns and at most once.
    GuardedSend(row, holds, [&] {
        // Argument 0 is the password for each command sent here; the command's own values start at
        // argument 1.
        const std::string password = command->Args->Strings(0);
        CommandClient->SendRequestEx(MacOf(row), password, &vars, QUMP_SET, std::move(handler), timeout,
                                     RepeatableFor(command->Type, std::move(offered)));
    });
}

std::string Arg(Command* command, int index) { return command->Args->Strings(index); }

// The text of an answer's variable, the request's as sent; empty for one the answer lacks.
std::string VarText(const KsQUMPVarListEx* values, int index) {
    // A missing list and an index past its end both give an empty string, so callers may ask
    // before they know the answer's length. Index 4 of a four-variable delete request, for
    // example, gives an empty string.
    return values && index < values->GetCount() ? values->Var(index)->Value : std::string();
}

// The handlers of the add and delete requests and of the log clearing share one shape. An add or
// delete has the device upload the lists it changed (step: its log name): the step ends when they
// have landed.
void ListAck(KsQUMPError* result, KsQUMPVarListEx* values, uint8_t type, const std::string& step = {}) {
    const bool uploads = type != CmdDeleteSystemLog;
    TListItem* row = AckRow(*result, uploads);
    // Without a row there is nothing to update, and the answer is dropped.
    if (!row) return;
    if (result->Code == 0 && uploads) {
        // Index 2 holds the first file name of an add and the only one of a delete. An add also
        // waits for the name at index 4, so its step covers both lists.
        std::vector<std::string> sent{VarText(values, 2)};
        if (type == CmdAddRogueAP) sent.push_back(VarText(values, 4));
        AwaitUpload(row, sent, step, type);
        return;
    }
    // Only the log clearing gets here: no file follows, so the answer itself completes the work
    // and the retry count is cleared.
    if (result->Code == 0) {
        ReadyIfWaiting(row);
        SetDeviceField(row, "Retry", "0");
        return;
    }
    const int retry = RetryCount(row);
    // The count is checked before it is lowered: with 1 left, this failure stores 0 and sends
    // again, and the next failure ends here.
    if (retry <= 0) {
        FailIfWaiting(row, result->Message);
        // The log clearing is sent without holding the queue, so it has no hold to release.
        if (uploads) ReleaseHoldFor(result->Mac);
        return;
    }
    SetDeviceField(row, "Retry", IntToStr(retry - 1));
    // Rebuilds the arguments in the order ExecuteListRequest reads them: password, value, then the
    // file names. An add gets four, a delete three and the log clearing two.
    std::vector<std::string> args{result->Password, values->Var(0)->Value};
    if (type == CmdAddRogueAP) {
        args.push_back(OfferedFile(values->Var(2)->Value));
        args.push_back(OfferedFile(values->Var(4)->Value));
    } else if (type != CmdDeleteSystemLog) {
        args.push_back(OfferedFile(values->Var(2)->Value));
    }
    // Zero ticks make hold() fall back on StepTicks when the repeated add or delete runs.
    Reissue(row, type, 0, args);
}

}  // namespace

namespace engine {

// True means the command's type belongs here, even when no server address was found and nothing
// was sent; false leaves the command to the caller.
bool ExecuteListRequest(Command* command) {
    TListItem* row = command->Item;
    const TMainFormBase& m = *MainForm;
    const int setTimeout = SettingTicks(m.QumpSetTimeout, 500.0);
    // An add, a delete and the log's upload hold the queue for their ticks or, with none given,
    // for the step's own time (StepTicks): the answer and the uploads it asks for all come within
    // it, or the step ends there. The request waits for its answer no longer than its step.
    int stepTicks = 0;
    // Must run before within(): stepTicks starts at 0, and the smaller of any positive timeout and
    // 0 would leave no time for the answer.
    const auto hold = [&] {
        stepTicks = command->Ticks > 0 ? command->Ticks : StepTicks(command->Type);
        CommandQueue1->Block(row, stepTicks);
    };
    // With a timeout of 500 ticks, a step of 300 waits 300 and a step of 4000 waits 500.
    const auto within = [&](int timeout) { return std::min(timeout, stepTicks); };
    std::string server;
    switch (command->Type) {
        case CmdDetectRogue: {
            CommandQueue1->Block(row, command->Ticks);
            KsQUMPVarListEx vars(DetectTable);
            vars.Var(0)->Value = Arg(command, 1);
            vars.Var(1)->Value = Arg(command, 2);
            vars.Var(2)->Value = Arg(command, 3);
            vars.Var(3)->Value = "18";
            // The address has to be known before the file is prepared and the request sent;
            // without it the case ends here.
            if (!FindServerAddress(row, server)) return true;
            vars.Var(4)->Value = server;
            // The name PrepareTransferFile returns, not the raw argument, goes into the request,
            // and the same string is passed to SendEx as the offered name.
            vars.Var(5)->Value = PrepareTransferFile(Arg(command, 4), true, row);
            vars.Var(6)->Value = "19";
            SetDeviceStatus(row, "..");
            SetDeviceAction(row, "Detect");
            // The answer may take the configuration upload time, by default 3000 ticks (30 s),
            // instead of the set timeout's 500.
            SendEx(command, vars, &Command::OnDetectAck, SettingTicks(m.ConfigUploadTime), true, {vars.Var(5)->Value});
            return true;
        }
        case CmdGetAPList: {
            CommandQueue1->Block(row, command->Ticks);
            KsQUMPVarListEx vars(ApListTable);
            if (!FindServerAddress(row, server)) return true;
            vars.Var(0)->Value = server;
            vars.Var(1)->Value = PrepareTransferFile(Arg(command, 1), true, row);
            vars.Var(2)->Value = "20";
            SetDeviceStatus(row, "..");
            SetDeviceAction(row, "Detect");
            // Shares its handler with the scan; OnDetectAck tells the two apart by the number of
            // variables, three here against seven.
            SendEx(command, vars, &Command::OnDetectAck, SettingTicks(m.ConfigUploadTime), true, {vars.Var(1)->Value});
            return true;
        }
        case CmdAddRogueAP: {
            hold();
            SetDeviceStatus(row, "..");
            SetDeviceAction(row, "Add Rogue AP");
            KsQUMPVarListEx vars(AddRogueTable);
            vars.Var(0)->Value = Arg(command, 1);
            if (!FindServerAddress(row, server)) return true;
            vars.Var(1)->Value = server;
            vars.Var(2)->Value = PrepareTransferFile(Arg(command, 2), true, row);
            vars.Var(3)->Value = "19";
            vars.Var(4)->Value = PrepareTransferFile(Arg(command, 3), true, row);
            vars.Var(5)->Value = "20";
            // Both names are handed over, since one request offers two files.
            SendEx(command, vars, &Command::OnAddRogueAPAck, within(setTimeout), true,
                   {vars.Var(2)->Value, vars.Var(4)->Value});
            return true;
        }
        case CmdDeleteRogueAP:
        case CmdDeleteAPListEntry: {
            const bool rogue = command->Type == CmdDeleteRogueAP;
            hold();
            SetDeviceStatus(row, "..");
            SetDeviceAction(row, rogue ? "Delect form Rogue AP" : "Delect form AP List");
            KsQUMPVarListEx vars(rogue ? DeleteRogueTable : DeleteApListTable);
            vars.Var(0)->Value = Arg(command, 1);
            if (!FindServerAddress(row, server)) return true;
            vars.Var(1)->Value = server;
            vars.Var(2)->Value = PrepareTransferFile(Arg(command, 2), true, row);
            // The action follows the list being changed: the scan also ends with 19 and the AP
            // list upload with 20, while an add sends both.
            vars.Var(3)->Value = rogue ? "19" : "20";
            SendEx(command, vars, rogue ? &Command::OnDeleteRogueAPAck : &Command::OnDeleteAPListAck,
                   within(setTimeout), true, {vars.Var(2)->Value});
            return true;
        }
        case CmdPutSystemLog: {
            hold();
            KsQUMPVarListEx vars(PutLogTable);
            vars.Var(0)->Value = Arg(command, 1);
            vars.Var(1)->Value = Arg(command, 2);
            vars.Var(2)->Value = Arg(command, 3);
            if (!FindServerAddress(row, server)) return true;
            vars.Var(3)->Value = server;
            vars.Var(4)->Value = PrepareTransferFile(Arg(command, 4), true, row);
            vars.Var(5)->Value = "21";
            SetDeviceStatus(row, "..");
            SetDeviceAction(row, "Put System Log");
            // Waits for the upload time, but no longer than the step that hold() has just set.
            SendEx(command, vars, &Command::OnPutSystemLogAck, within(SettingTicks(m.ConfigUploadTime)), true,
                   {vars.Var(4)->Value});
            return true;
        }
        case CmdDeleteSystemLog: {
            SetDeviceStatus(row, "..");
            SetDeviceAction(row, "Delect syslog");
            KsQUMPVarListEx vars(DeleteLogTable);
            vars.Var(0)->Value = Arg(command, 1);
            // Uses setTimeout directly because this case never calls hold(), so stepTicks is still
            // 0 and within() would return 0.
            SendEx(command, vars, &Command::OnDeleteSystemLogAck, setTimeout, false);
            return true;
        }
        default:
            return false;
    }
}

}  // namespace engine

void Command::OnDetectAck(KsQUMPError* result, KsQUMPVarListEx* values) {
    TListItem* row = AckRow(*result, true);
    if (!row) return;
    // A scan carries seven variables (three filters, its actions, the result's name), an AP list
    // upload three.
    const bool scan = values && values->GetCount() >= 7;
    // With no list, scan is false and VarText returns an empty name, so this line needs no null
    // check of its own.
    const std::string sent = VarText(values, scan ? 5 : 1);
    if (TransferOutcome(*result, {sent}) == 0) {
        AwaitUpload(row, {sent}, scan ? "Detect" : "AP List", scan ? CmdDetectRogue : CmdGetAPList);
        return;
    }
    const int retry = RetryCount(row);
    if (retry > 0) {
        SetDeviceField(row, "Retry", IntToStr(retry - 1));
        const int ticks = SettingTicks(MainForm->ConfigUploadTime, SettingTicks(MainForm->TimingTolerance));
        if (scan) {
            // Five arguments in the order the scan case reads them: password, three filters, file
            // name. The name passes through OfferedFile because that case prepares the file again.
            Reissue(row, CmdDetectRogue, ticks,
                    {result->Password, values->Var(0)->Value, values->Var(1)->Value, values->Var(2)->Value,
                     OfferedFile(values->Var(5)->Value)});
        } else {
            Reissue(row, CmdGetAPList, ticks, {result->Password, OfferedFile(VarText(values, 1))});
        }
        return;
    }
    // Reached once the retries are used up; the row is marked before the hold on the queue is
    // released.
    FailIfWaiting(row, result->Message);
    Log(result->Mac + CleanMessage(result->Message));
    ReleaseHoldFor(result->Mac);
}

void Command::OnAddRogueAPAck(KsQUMPError* result, KsQUMPVarListEx* values) {
    ListAck(result, values, CmdAddRogueAP, "Add Rogue AP");
}

void Command::OnDeleteRogueAPAck(KsQUMPError* result, KsQUMPVarListEx* values) {
    ListAck(result, values, CmdDeleteRogueAP, "Delete from Rogue AP");
}

void Command::OnDeleteAPListAck(KsQUMPError* result, KsQUMPVarListEx* values) {
    ListAck(result, values, CmdDeleteAPListEntry, "Delete from AP List");
}

void Command::OnDeleteSystemLogAck(KsQUMPError* result, KsQUMPVarListEx* values) {
    // Passes no step name, as ListAck uses it only when an upload follows.
    ListAck(result, values, CmdDeleteSystemLog);
}

void Command::OnPutSystemLogAck(KsQUMPError* result, KsQUMPVarListEx* values) {
    TListItem* row = AckRow(*result, true);
    if (!row) return;
    // Success only starts the wait for the file; the hold is released here just on failure.
    if (TransferOutcome(*result, {VarText(values, 4)}) == 0) {
        AwaitUpload(row, {VarText(values, 4)}, "Put System Log", CmdPutSystemLog);
        return;
    }
    // No retry: the failure shows in the row and the log, as for the sibling requests.
    FailIfWaiting(row, result->Message);
    Log(result->Mac + " Qump Ack: Put System Log " + CleanMessage(result->Message));
    ReleaseHoldFor(result->Mac);
}
