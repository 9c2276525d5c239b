// KsQUMPRequest2Controls: runs a KsQUMPRequest on behalf of a window. Every reply that passes the
// request's filter goes to ProcessResult, which a subclass fills in; BeginExecute and EndExecute
// bracket each run. Asynchronous runs are counted until their completion so that destruction can
// wait for them, and blocking runs and asynchronous gets write a one-line account into a log
// control of the window (a memo, a status bar or a status-bar panel).
#pragma once

#include <cstdint>
#include <string>

#include "KsQUMPRequest.h"

class TObject;
class TWinControl;

class KsQUMPRequest2Controls {
public:
    explicit KsQUMPRequest2Controls(TWinControl* owner);
    // Pumps the message loop while runs are pending, for at most 6 s; completions that come
    // later are dropped.
    virtual ~KsQUMPRequest2Controls();
    KsQUMPRequest2Controls(const KsQUMPRequest2Controls&) = delete;
    KsQUMPRequest2Controls& operator=(const KsQUMPRequest2Controls&) = delete;

    // The steps of a run.
    virtual void BeginExecute(int command);
    virtual void ReservedHook1();
    // Once for each reply that passes the filter; Request.Vars holds its values.
    virtual void ProcessResult(int command) = 0;
    virtual void CollectValues();
    virtual void EndExecute(int command);
    virtual void ReservedHook5();

    // nullptr switches logging off.
    void SetLogControl(TObject* control);
    // A memo gets the line appended, a status bar its simple text, a status-bar panel its text;
    // anything else ignores it.
    void Log(const std::string& line);
    // Command 1 discovers, any other value gets. A send that throws propagates.
    void Execute(int command);

    // The completion handlers of asynchronous runs.
    void OnDiscoverResponse(KsQUMPError* result, KsQUMPVarList* values);
    void OnGetResponse(KsQUMPError* result, KsQUMPVarList* values);

    KsQUMPRequest Request;
    uint8_t Mode = 1;  // 0 blocking, 1 asynchronous
    TWinControl* Owner;
    TObject* LogControl = nullptr;
    unsigned PendingCount = 0;  // asynchronous runs started and not yet ended

protected:
    // The destructor's wait. A subclass whose ProcessResult or EndExecute uses its own members
    // calls it first in its destructor, so that late completions still reach it whole.
    void WaitForPending();

private:
    std::string FillLogLine(int templateIndex, const std::string& error) const;
    void EndPending();
    bool FWaited = false;
    bool FTearingDown = false;  // in the base destructor: the subclass is gone
};
