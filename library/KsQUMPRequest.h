// KsQUMPRequest: one QUMP exchange described once and run as often as wanted: the target device,
// the variable list that is sent and receives the answer, a reply time-out and a filter over the
// reply values. Discover and get requests go through DefaultQUMPClient, either blocking (the call
// pumps the message loop until the completion arrives) or asynchronously (the caller's handler
// receives every reply).
//
// Filters: ExpandExpression replaces references such as "$0.1" (sub-value 1 of variable 0) by
// reply values, and CheckFilterExpression evaluates the result with EvaluateBoolean.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "KsQUMPClient.h"
#include "KsQUMPVars.h"
#include "SyncObjs.h"

class KsQUMPRequest {
public:
    KsQUMPRequest();
    // Handlers of runs still pending at the client are withdrawn: their completions are dropped.
    virtual ~KsQUMPRequest();
    KsQUMPRequest(const KsQUMPRequest&) = delete;
    KsQUMPRequest& operator=(const KsQUMPRequest&) = delete;

    int Timeout = 100;  // reply time-out in ticks of 10 ms
    KsQUMPDevice Device;
    KsQUMPVarList Vars;  // sent with the request; replaced by the reply values
    std::string Filter;  // empty accepts every reply
    TCriticalSection Lock;
    bool Busy = false;  // a blocking run waits for its completion
    KsQUMPError LastResult;
    std::vector<std::unique_ptr<KsQUMPVarList>> Results;  // one per device of the last blocking discover
    int ResultIndex = 0;

    // Device := DefaultQUMPDevice.
    void ResetDevice();

    // start true: runs a blocking discover, collecting every answer until its time-out. Then (and
    // on every call with start false) puts the next collected answer into Vars and returns true,
    // or returns false when none is left. A throwing send throws the library exception.
    bool Discover(bool start);
    // Sends a discover; handler receives each reply and, last, the time-out completion (-1014).
    void DiscoverAsync(TQUMPResponseEvent handler);
    // Blocking get; on return Vars holds the reply. Throws the library exception of any failed
    // completion (-1014 "(KsQUMP) Timeout!" when the device did not answer).
    void Get();
    // Sends a get; handler receives its single completion.
    void GetAsync(TQUMPResponseEvent handler);

    bool MatchesFilter();
    // Every marker reference ("$N" or "$N.M") replaced by its value text. With quote, texts go
    // between double quotes; without, a text value throws -1017. A bad index throws -1016. A
    // value that cannot stand as one quoted operand (it holds a double quote or a relational
    // operator character) throws -1017 too.
    virtual std::string ExpandExpression(const std::string& expr, bool quote, char marker);
    // True for an empty filter; otherwise EvaluateBoolean of the quoted expansion. A reply whose
    // value cannot be quoted safely does not match.
    virtual bool CheckFilterExpression(const std::string& filter);

    // The completion handlers of the blocking runs.
    void OnDiscoverResponse(KsQUMPError* result, KsQUMPVarList* values);
    void OnGetResponse(KsQUMPError* result, KsQUMPVarList* values);

private:
    void Send(uint8_t command, TQUMPResponseEvent handler);
    void RunBlocking(uint8_t command, void (KsQUMPRequest::*handler)(KsQUMPError*, KsQUMPVarList*));
    std::string ReferenceText(int index, int subIndex, bool hasSub, bool quote) const;

    // Cleared by the destructor; handlers given to the client hold it weakly.
    std::shared_ptr<KsQUMPRequest*> FAlive;
    unsigned FRun = 0;  // the blocking run whose completions count
};
