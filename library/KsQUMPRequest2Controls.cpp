/*
 * Starts runs of a KsQUMPRequest for a window and passes the filtered replies to the subclass. In
 * mode 0 Execute does the whole run itself, up to EndExecute and the log line. In mode 1 it raises
 * PendingCount and sends; the completion handlers then copy the reply into Request.Vars, filter
 * it, do the remaining steps and lower the count. The destructor waits on that count with
 * FTearingDown set, which keeps the handlers from calling virtual methods of a subclass that is
 * already destroyed.
 */
#include "KsQUMPRequest2Controls.h"

#include "Application.h"
#include "ComCtrls.h"
#include "Dialogs.h"
#include "KsMessages.h"
#include "KsQUMPCodec.h"
#include "KsText.h"
#include "StdCtrls.h"
#include "SysUtils.h"

namespace {

constexpr int QUMP_TIMEOUT = -1014;
constexpr uint64_t DestroyWait = 6000;  // ms
constexpr int DiscoverTemplate = 0;
constexpr int GetTemplate = 1;

}  // namespace

KsQUMPRequest2Controls::KsQUMPRequest2Controls(TWinControl* owner) : Owner(owner) {}

KsQUMPRequest2Controls::~KsQUMPRequest2Controls() {
    FTearingDown = true;
    WaitForPending();
}

void KsQUMPRequest2Controls::WaitForPending() {
    // The wait runs once per object: after a subclass destructor has called it, the base
    // destructor returns here at once, so the two cannot add up to 12 s.
    if (FWaited) return;
    FWaited = true;
    const uint64_t start = GetTickCount64();
    while (PendingCount > 0 && Application) {
        const uint64_t waited = GetTickCount64() - start;
        if (waited >= DestroyWait) break;
        Application->WaitMessage(static_cast<unsigned>(DestroyWait - waited));
    }
}

void KsQUMPRequest2Controls::BeginExecute(int) {}
void KsQUMPRequest2Controls::ReservedHook1() {}
void KsQUMPRequest2Controls::CollectValues() {}
void KsQUMPRequest2Controls::EndExecute(int) {}
void KsQUMPRequest2Controls::ReservedHook5() {}

void KsQUMPRequest2Controls::SetLogControl(TObject* control) { LogControl = control; }

void KsQUMPRequest2Controls::Log(const std::string& line) {
    // A null LogControl fails every cast and the line is dropped; OnGetResponse relies on this
    // when it logs a success without a check.
    if (auto* memo = dynamic_cast<TMemo*>(LogControl)) {
        memo->Lines()->Add(line);
    } else if (auto* bar = dynamic_cast<TStatusBar*>(LogControl)) {
        bar->SetSimpleText(line);
    } else if (auto* panel = dynamic_cast<TStatusPanel*>(LogControl)) {
        panel->SetText(line);
    }
}

std::string KsQUMPRequest2Controls::FillLogLine(int templateIndex, const std::string& error) const {
    std::string line = QUMPLogTemplates[templateIndex];
    line = ReplaceAll(line, "[ERROR]", error);
    line = ReplaceAll(line, "[VARLIST]", Request.Vars.Name);
    return ReplaceAll(line, "[TIME]", FormatDateTime("hh:nn:ss ampm", Now()));
}

void KsQUMPRequest2Controls::Execute(int command) {
    BeginExecute(command);
    if (Mode == 1) {
        ++PendingCount;
        try {
            if (command == QUMP_DISCOVER) {
                // Capturing this is enough because Request is a member: it drops completions once
                // it is destroyed, so the handler is not called on a dead object.
                Request.DiscoverAsync([this](KsQUMPError* r, KsQUMPVarList* v) { OnDiscoverResponse(r, v); });
            } else {
                Request.GetAsync([this](KsQUMPError* r, KsQUMPVarList* v) { OnGetResponse(r, v); });
            }
        } catch (...) {
            // Nothing was sent, so no completion will end this run.
            --PendingCount;
            throw;
        }
    } else if (Mode == 0) {
        if (command == QUMP_DISCOVER) {
            for (bool more = Request.Discover(true); more; more = Request.Discover(false)) {
                if (Request.MatchesFilter()) ProcessResult(command);
            }
        } else {
            Request.Get();
            if (Request.MatchesFilter()) ProcessResult(command);
        }
        EndExecute(command);
        if (LogControl) {
            Log(FillLogLine(command == QUMP_DISCOVER ? DiscoverTemplate : GetTemplate, GetQUMPMessage(0)));
        }
    }
}

namespace {

// Lowers the count when the completion handler ends, also by an exception.
struct PendingEnd {
    explicit PendingEnd(unsigned& count) : Count(count) {}
    ~PendingEnd() {
        // Keeps the unsigned count from wrapping below 0, which would make WaitForPending sit out
        // its full 6 s.
        if (Count > 0) --Count;
    }
    PendingEnd(const PendingEnd&) = delete;
    PendingEnd& operator=(const PendingEnd&) = delete;
    unsigned& Count;
};

}  // namespace

void KsQUMPRequest2Controls::OnDiscoverResponse(KsQUMPError* result, KsQUMPVarList* values) {
    Request.Vars.Assign(*values);
    if (result->Code == 0) {
        if (!FTearingDown && Request.MatchesFilter()) ProcessResult(result->Command);
    } else if (result->Code == QUMP_TIMEOUT) {
        // The time-out completion ends a discover; successful replies leave the count as it is,
        // because more may follow.
        const PendingEnd end(PendingCount);
        if (!FTearingDown) EndExecute(result->Command);
    }
}

void KsQUMPRequest2Controls::OnGetResponse(KsQUMPError* result, KsQUMPVarList* values) {
    const PendingEnd end(PendingCount);
    Request.Vars.Assign(*values);
    // Built before ProcessResult runs, so the line keeps the time and list name from the arrival
    // of the completion, whatever the subclass changes in Request.Vars.
    const std::string line = FillLogLine(GetTemplate, result->Message);
    if (result->Code == 0) {
        if (!FTearingDown) {
            if (Request.MatchesFilter()) ProcessResult(result->Command);
            EndExecute(result->Command);
        }
        Log(line);
    } else if (LogControl) {
        Log(line);
    } else {
        MessageBox(Owner, result->Message, ExtractFileName(Application->ExeName()), MB_OK);
    }
}
