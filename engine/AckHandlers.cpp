// The acknowledgement handlers of the plain device requests: the second half of a step. Each
// finds the device's row among the selected rows, moves its Status and Retry on, writes its log
// line, releases the queue for the steps that hold it and, while Retry allows, runs the step
// again at once.
#include "CmdQueue.h"
#include "EngineInternal.h"
#include "MainFormBase.h"
#include "SysUtils.h"

using namespace engine;

namespace {

double Tolerance() { return SettingTicks(MainForm ? MainForm->TimingTolerance : 0); }

// The handlers of the save, reset and factory reset requests share one shape.
void ActionAck(KsQUMPError* result, uint8_t type) {
    TListItem* row = AckRow(*result, false);
    if (!row) return;
    if (result->Code == 0) {
        SetDeviceField(row, "Retry", "0");
        return;
    }
    const int retry = RetryCount(row);
    if (retry > 0) {
        SetDeviceField(row, "Retry", IntToStr(retry - 1));
        Reissue(row, type, 0, {result->Password});
    } else if (type == CmdSaveConfig) {
        SetDeviceStatus(row, ".....");
    }
}

}  // namespace

void Command::OnGetVersionAck(KsQUMPError* result, KsQUMPVarList* values) {
    TListItem* row = AckRow(*result, false);
    if (!row) return;
    // The version the device tells is the row's from now on: after an upgrade the row shows none.
    if (result->Code == 0 && values && values->GetCount() > 0 && !values->Var(0)->Value.empty()) {
        SetDeviceField(row, "F/W Version", values->Var(0)->Value);
    }
    if (result->Code == 0 || result->Code == -1012) {
        Log(result->Mac +
            (result->Code == 0 ? " Qump Ack: Get Version OK." : " Qump Ack: Get Version not done, but alive."));
        ReadyIfWaiting(row);
        SetDeviceField(row, "Retry", "0");
        ReleaseHoldFor(result->Mac);
        return;
    }
    const int retry = RetryCount(row);
    if (retry > 0) {
        SetDeviceField(row, "Retry", IntToStr(retry - 1));
        Command command(CmdGetVersion, row, SettingTicks(1000.0, Tolerance()));
        command.Args->Add(result->Password);
        ReadyIfWaiting(row);
        Delay(500);
        ExecuteCommand(&command);
        return;
    }
    ReadyIfWaiting(row);
    ReleaseHoldFor(result->Mac);
}

void Command::OnSetIPAck(KsQUMPError* result, KsQUMPVarList* values) {
    TListItem* row = AckRow(*result, false);
    if (!row) return;
    const std::string address = values->Var(0)->Value;
    const std::string netmask = values->Var(1)->Value;
    if (result->Code == 0) {
        ReadyIfWaiting(row);
        SetDeviceField(row, "Retry", "0");
        SetDeviceField(row, "IP Address", address);
        SetDeviceField(row, "Netmask", netmask);
        return;
    }
    const int retry = RetryCount(row);
    if (retry > 0) {
        SetDeviceField(row, "Retry", IntToStr(retry - 1));
        Reissue(row, CmdSetIP, 0, {result->Password, address, netmask});
        return;
    }
    FailIfWaiting(row, result->Message);
    Log(result->Mac + " Qump Ack: Set IP " + CleanMessage(result->Message));
}

void Command::OnFileTransferAck(KsQUMPError* result, KsQUMPVarList* values) {
    TListItem* row = AckRow(*result, true);
    if (!row) return;
    struct Kind {
        const char* Action;
        const char* Label;
        uint8_t Type;
        const char* Step;  // its name in the log's failures
        bool Upload;
    };
    static const Kind kinds[] = {
        {"Write Config:1", "Get config ", CmdWriteConfig, "Config", false},
        {"Read Config", "Put config ", CmdReadConfig, "Read Config", true},
        {"Put SitSurvey", "Put sitesurvey ", CmdPutSiteSurvey, "Put SitSurvey", true},
        {"Put Client Info", "Put Client Info ", CmdPutClientInfo, "Put Client Info", true},
    };
    const std::string action = GetDeviceAction(row);
    Kind kind{"", "Get firmware ", CmdUpdateFirmware, "Update F/W", false};
    for (const Kind& k : kinds) {
        if (action == k.Action) kind = k;
    }
    // The name the offer gave, as the request carried it.
    const std::string sent = values && values->GetCount() > 1 ? values->Var(1)->Value : std::string();

    // Whatever the answer says: a contested transfer holds nothing.
    if (GetDeviceStatus(row) == ".." && OfferContested(sent)) {
        FailContested(row, kind.Step);
        ReleaseHoldFor(result->Mac);
        return;
    }
    // The request went again only until the device asked for its file: an answer lost after that
    // is not asked for again, and the transfer tells what it would have said.
    const int code = TransferOutcome(*result, {sent});
    if (code == 0 && kind.Upload) {
        // The answer proves nothing (anyone can send it in the device's name): the upload itself,
        // landed through its offer, does.
        AwaitUpload(row, {sent}, kind.Step, kind.Type);
        return;
    }
    if (code == 0) {
        ReadyIfWaiting(row);
        SetDeviceField(row, "Retry", "0");
        ReleaseHoldFor(result->Mac);
        return;
    }
    const int retry = RetryCount(row);
    if (retry > 0) {
        SetDeviceField(row, "Retry", IntToStr(retry - 1));
        const double tolerance = Tolerance();
        double time = MainForm->FWDownloadTime;
        if (kind.Type == CmdWriteConfig)
            time = MainForm->ConfigDownloadTime;
        else if (kind.Type != CmdUpdateFirmware)
            time = MainForm->ConfigUploadTime;
        // The same file as the step was given it (the uploads of 17 and 27 name it bare, as the
        // device writes it into the server's folder; the others by its path on the PC), found
        // from the name the offer gave, not from that name.
        const bool bare = kind.Type == CmdPutSiteSurvey || kind.Type == CmdPutClientInfo;
        const std::string file = OfferedFile(sent, bare);
        Reissue(row, kind.Type, SettingTicks(time, tolerance), {result->Password, file});
        return;
    }
    FailIfWaiting(row, result->Message);
    Log(result->Mac + " Qump Ack:" + kind.Label + CleanMessage(result->Message));
    ReleaseHoldFor(result->Mac);
}

void Command::OnSaveConfigAck(KsQUMPError* result, KsQUMPVarList*) { ActionAck(result, CmdSaveConfig); }

void Command::OnResetAck(KsQUMPError* result, KsQUMPVarList*) { ActionAck(result, CmdReset); }

void Command::OnFactoryResetAck(KsQUMPError* result, KsQUMPVarList*) { ActionAck(result, CmdFactoryReset); }

void engine::FlashWritten(TListItem* row) {
    SetDeviceField(row, "F/W Version", "Updated:" + CountryId);
    ReadyIfWaiting(row);
}

void engine::FlashFailed(TListItem* row, const KsQUMPError& result) {
    FailIfWaiting(row, result.Message);
    Log(result.Mac + " Qump Ack: Firmware update " + CleanMessage(result.Message));
}

void Command::OnFlashFirmwareAck(KsQUMPError* result, KsQUMPVarList*) {
    TListItem* row = AckRow(*result, false);
    if (!row) return;
    if (result->Code == 0) {
        FlashWritten(row);
    } else if (result->Code == QUMPTimedOut && GetDeviceStatus(row) == "..") {
        // No answer at all: the flash may have run and only its answer been lost.
        AskFlashEvidence(row, *result);
    } else {
        FlashFailed(row, *result);
    }
}

void Command::OnFlashConfigAck(KsQUMPError* result, KsQUMPVarList*) {
    TListItem* row = AckRow(*result, false);
    if (!row) return;
    if (result->Code == 0) {
        ReadyIfWaiting(row);
        return;
    }
    FailIfWaiting(row, result->Message);
    Log(result->Mac + " Qump Ack: Config update " + CleanMessage(result->Message));
}
