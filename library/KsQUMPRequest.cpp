/*
 * Runs get and discover exchanges through DefaultQUMPClient and turns reply values into operands
 * for filter expressions. Blocking calls hold Lock and pump messages in RunBlocking until a
 * completion handler clears Busy or the deadline passes; asynchronous calls hand the caller's
 * handler straight to Send. FRun ties a completion to the blocking run that started it, and FAlive
 * ties it to a living object. A discover gathers its answers in Results, from which later calls
 * step through into Vars, and a filter is expanded from Vars before it is evaluated.
 */
#include "KsQUMPRequest.h"

#include <algorithm>
#include <climits>

#include "Application.h"
#include "KsMessages.h"
#include "KsQUMPCodec.h"
#include "KsText.h"
#include "SnmpValues.h"
#include "SysUtils.h"

namespace {

constexpr int QUMP_SOCKET_NOT_READY = -1008;
constexpr int QUMP_TIMEOUT = -1014;
constexpr int QUMP_BAD_INDEX = -1016;
constexpr int QUMP_BAD_SYNTAX = -1017;

// A blocking run gives up this long after its time-out when no completion came (the client's
// record was dropped, or its timer is held up).
constexpr uint64_t WaitMargin = 1000;  // ms

// Reads the run of decimal digits at pos (none counts as 0) and moves pos behind it.
int ReadIndex(const std::string& text, size_t& pos) {
    int value = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        const int digit = text[pos] - '0';
        // Tested before multiplying, so the int cannot overflow. With a 32-bit int and value
        // 214748364, digit 7 gives the limit 214748364 and passes as 2147483647, while digit 8
        // gives 214748363 and throws.
        if (value > (INT_MAX - digit) / 10) ThrowQUMPError(QUMP_BAD_INDEX);
        value = value * 10 + digit;
        ++pos;
    }
    return value;
}

// A quoted value must stay one operand of one relation: a double quote would end its span early
// and a relational operator character would split the relation inside it.
bool QuotableOperand(const std::string& value) { return value.find_first_of("\"<>=") == std::string::npos; }

struct LockGuard {
    explicit LockGuard(TCriticalSection& lock) : Lock(lock) { Lock.Enter(); }
    ~LockGuard() { Lock.Leave(); }
    LockGuard(const LockGuard&) = delete;
    LockGuard& operator=(const LockGuard&) = delete;
    TCriticalSection& Lock;
};

}  // namespace

KsQUMPRequest::KsQUMPRequest() : FAlive(std::make_shared<KsQUMPRequest*>(this)) {
    LastResult.Code = 0;
    LastResult.Message = GetQUMPMessage(0);
    ResetDevice();
}

// Cleared before the members go, because a completion may still hold the shared pointer and must
// then find null instead of this object.
KsQUMPRequest::~KsQUMPRequest() { *FAlive = nullptr; }

void KsQUMPRequest::ResetDevice() {
    Device.Mac = DefaultQUMPDevice.Mac;
    Device.Password = DefaultQUMPDevice.Password;
}

void KsQUMPRequest::Send(uint8_t command, TQUMPResponseEvent handler) {
    if (!DefaultQUMPClient) ThrowQUMPError(QUMP_SOCKET_NOT_READY);
    const std::weak_ptr<KsQUMPRequest*> alive = FAlive;
    DefaultQUMPClient->SendRequest(
        Device.Mac, Device.Password, &Vars, command,
        [alive, handler = std::move(handler)](KsQUMPError* result, KsQUMPVarList* values) {
            const auto self = alive.lock();
            if (self && *self && handler) handler(result, values);
        },
        Timeout);
}

void KsQUMPRequest::RunBlocking(uint8_t command, void (KsQUMPRequest::*handler)(KsQUMPError*, KsQUMPVarList*)) {
    // A new number for each run makes late completions of earlier runs fail the comparison in the
    // handler. Busy is set before the send, so that a completion delivered during the send can
    // still clear it.
    const unsigned run = ++FRun;
    Busy = true;
    try {
        Send(command, [this, run, handler](KsQUMPError* result, KsQUMPVarList* values) {
            // A run that was given up, or replaced by a nested one, no longer counts.
            if (run == FRun) (this->*handler)(result, values);
        });
    } catch (const Exception& e) {
        Busy = false;
        ThrowLibraryError(e.HelpContext, e.Message);
    }
    // Timeout counts ticks of 10 ms and a negative one counts as 0: the default 100 gives 100 * 10
    // + 1000 = 2000 ms.
    const uint64_t deadline = GetTickCount64() + static_cast<uint64_t>(std::max(Timeout, 0)) * 10 + WaitMargin;
    while (Busy) {
        const uint64_t now = GetTickCount64();
        if (now >= deadline) {
            // Retires the run number, so a completion arriving after this point cannot change
            // Vars, Results or LastResult.
            ++FRun;
            LastResult = KsQUMPError{};
            LastResult.Code = QUMP_TIMEOUT;
            LastResult.Message = GetQUMPMessage(QUMP_TIMEOUT);
            LastResult.Command = command;
            LastResult.Mac = UpperCase(Device.Mac);
            LastResult.Password = Device.Password;
            Busy = false;
            break;
        }
        Application->WaitMessage(static_cast<unsigned>(deadline - now));
    }
}

bool KsQUMPRequest::Discover(bool start) {
    if (start) {
        const LockGuard guard(Lock);
        // Emptied before the send, so that when it throws, a later call with start false finds no
        // answers of an earlier run.
        Results.clear();
        ResultIndex = 0;
        RunBlocking(QUMP_DISCOVER, &KsQUMPRequest::OnDiscoverResponse);
    }
    if (ResultIndex < static_cast<int>(Results.size())) {
        Vars.Assign(*Results[static_cast<size_t>(ResultIndex)]);
        ++ResultIndex;
        return true;
    }
    return false;
}

void KsQUMPRequest::DiscoverAsync(TQUMPResponseEvent handler) { Send(QUMP_DISCOVER, std::move(handler)); }

void KsQUMPRequest::Get() {
    {
        const LockGuard guard(Lock);
        RunBlocking(QUMP_GET, &KsQUMPRequest::OnGetResponse);
    }
    // Checked after the guard's block has ended, so Lock is already released when this throws.
    if (LastResult.Code != 0) ThrowLibraryError(LastResult.Code, LastResult.Message);
}

void KsQUMPRequest::GetAsync(TQUMPResponseEvent handler) { Send(QUMP_GET, std::move(handler)); }

void KsQUMPRequest::OnDiscoverResponse(KsQUMPError* result, KsQUMPVarList* values) {
    if (result->Code == 0) {
        Results.push_back(std::make_unique<KsQUMPVarList>(*values));
        return;
    }
    LastResult = *result;
    // Several devices may answer, so a reply does not end the run; the time-out completion does. A
    // discover that ran its course therefore leaves -1014 in LastResult, which Discover does not
    // treat as a failure.
    if (result->Code == QUMP_TIMEOUT) Busy = false;
}

void KsQUMPRequest::OnGetResponse(KsQUMPError* result, KsQUMPVarList* values) {
    Vars.Assign(*values);
    LastResult = *result;
    Busy = false;
}

bool KsQUMPRequest::MatchesFilter() { return CheckFilterExpression(Filter); }

std::string KsQUMPRequest::ReferenceText(int index, int subIndex, bool hasSub, bool quote) const {
    if (index >= Vars.GetCount()) ThrowQUMPError(QUMP_BAD_INDEX);
    const KsQUMPVar* var = Vars.Var(index);
    std::string value = var->Value;
    const KsOptionList* options = var->Options;
    uint8_t type = var->Type;
    if (hasSub) {
        if (!var->SubList || subIndex >= var->SubList->GetCount()) ThrowQUMPError(QUMP_BAD_INDEX);
        const KsQUMPResponseVar* item = var->SubList->Item(subIndex);
        value = item->Value;
        options = item->Options;
        type = item->Type;
    }
    // Option texts are turned back into their values first, since the conversions below work on
    // the value and not on its display text.
    if (options) value = options->TextToValue(value);
    switch (type) {
        case QUMP_BOOL8:
        case QUMP_BOOL16:
        case QUMP_BOOL32:
            return value == "true" ? "1" : "0";
        case QUMP_INT8:
        case QUMP_UINT8:
        case QUMP_INT16:
        case QUMP_UINT16:
        case QUMP_INT32:
        case QUMP_UINT32:
        case QUMP_DOUBLE:
            return value;
        case QUMP_TIMETICKS:
            return IntToStr(TimeTicks::FromText(value).Value());
        case QUMP_DATETIME:
            return FloatToStr(StrToDateTime(value));
        default:
            if (!quote || !QuotableOperand(value)) ThrowQUMPError(QUMP_BAD_SYNTAX);
            return "\"" + value + "\"";
    }
}

std::string KsQUMPRequest::ExpandExpression(const std::string& expr, bool quote, char marker) {
    std::string work = expr;
    size_t from = 0;
    for (size_t at = work.find(marker, from); at != std::string::npos; at = work.find(marker, from)) {
        size_t end = at + 1;
        const int index = ReadIndex(work, end);
        // For "$0.1 > 5" with sub-value 7, erasing "$0" leaves ".1 > 5", erasing ".1" leaves " >
        // 5", and the insertion gives "7 > 5". A marker without digits refers to variable 0.
        work.erase(at, end - at);
        int subIndex = 0;
        const bool hasSub = at < work.size() && work[at] == '.';
        if (hasSub) {
            end = at + 1;
            subIndex = ReadIndex(work, end);
            work.erase(at, end - at);
        }
        const std::string text = ReferenceText(index, subIndex, hasSub, quote);
        work.insert(at, text);
        // The search resumes behind the inserted text, so a marker inside a reply value is not
        // taken for another reference.
        from = at + text.size();
    }
    return work;
}

bool KsQUMPRequest::CheckFilterExpression(const std::string& filter) {
    if (filter.empty()) return true;
    std::string expanded;
    try {
        expanded = ExpandExpression(filter, true, '$');
    } catch (const Exception& e) {
        // With quoting on, only a value that cannot be quoted safely gives this code.
        if (e.HelpContext == QUMP_BAD_SYNTAX) return false;
        // A bad index or a failed conversion goes on to the caller and is not taken for a
        // mismatch.
        throw;
    }
    return EvaluateBoolean(expanded);
}
