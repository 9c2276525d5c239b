/*
 * Sends QUMP requests as UDP datagrams through one socket and pairs replies with pending records
 * by sequence number. A request is encoded and sent, then stored in one of two lists, plain or
 * extended, with a copy of its variables. From there either the socket callback decodes a matching
 * reply into that copy, or the timer repeats the datagram and finally ends the request. Both ways
 * meet in one completion routine, which takes the record out before it calls the handler. The two
 * lists share the sequence counter, the socket and the timer, and the code takes no locks, so it
 * expects to run on the message loop's thread.
 */
#include "KsQUMPClient.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "Application.h"
#include "KsMessages.h"
#include "SnmpValues.h"
#include "SysUtils.h"
#include "Timer.h"

namespace {

constexpr int QUMP_SOCKET_NOT_READY = -1008;
constexpr int QUMP_SOCKET_ERROR = -1009;
constexpr int QUMP_BAD_MAC = -1010;
constexpr int QUMP_TIMEOUT = -1014;

constexpr unsigned TimerInterval = 20;       // ms
constexpr uint64_t DestroyWait = 6000;       // ms per list
constexpr int ReceiveBufferBytes = 8 << 20;  // room for the replies of a large LAN to one discover
constexpr int ReceiveBatch = 1024;           // datagrams read per readiness notification, at most
constexpr uint64_t FirstResendMost = 1000;   // ms: the longest wait before a request goes again
constexpr uint8_t AllDevices[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// The setting lives inside the function so that it is constructed on first use, even when another
// file's static initialiser asks for it.
std::string& AddressSetting() {
    static std::string setting;
    return setting;
}

// Turns a time-out in ticks of 10 ms into an absolute time: 300 becomes now + 3000. The product is
// taken in 64 bits, so a large int cannot overflow. A negative time-out gives a moment already
// past, held at 0 rather than wrapping round, and the next timer tick ends such a request.
uint64_t DeadlineOf(int timeout) {
    const int64_t span = static_cast<int64_t>(timeout) * 10;
    const uint64_t now = GetTickCount64();
    return span < 0 ? (now > static_cast<uint64_t>(-span) ? now - static_cast<uint64_t>(-span) : 0)
                    : now + static_cast<uint64_t>(span);
}

// A get to one device, and a set its caller lets go again, goes again while unanswered: a tenth
// of its time-out after the first send (at most FirstResendMost), then after twice each wait
// before, within the time-out. A discover (which every device answers) and a request to every
// device (whose answers never match it) go once.
template <class Record>
void PlanResends(Record& record, std::vector<uint8_t> datagram, int timeout, TQUMPRepeatable repeatable) {
    // A time-out of zero or less leaves no room for a repeat, and a negative one would turn into a
    // huge span in the unsigned arithmetic below.
    if (record.Command == QUMP_DISCOVER || std::memcmp(record.Mac.data(), AllDevices, 6) == 0 || timeout <= 0) return;
    if (record.Command != QUMP_GET && !repeatable) return;
    record.Repeatable = std::move(repeatable);
    const uint64_t span = static_cast<uint64_t>(timeout) * 10;  // ms
    // With a time-out of 300 ticks the span is 3000 ms and the first gap 300 ms; from 1000 ticks
    // upwards the gap stays at 1000 ms.
    const uint64_t gap = std::clamp<uint64_t>(span / 10, 1, FirstResendMost);
    const uint64_t at = GetTickCount64() + gap;
    // Leaving here keeps Resend at 0, which ResendDue reads as "never", and the datagram is not
    // stored.
    if (at >= record.Deadline) return;
    record.Datagram = std::move(datagram);
    record.ResendGap = gap;
    record.Resend = at;
}

// The oldest record wins when two carry the same number, which can happen once the 8-bit counter
// has gone round while a request is still pending.
template <class List, class Record>
Record* FindRecord(const List& list, unsigned seq) {
    for (const auto& record : list) {
        if (record->Seq == seq) return record.get();
    }
    return nullptr;
}

// Finds the record by address, not by number, so a duplicate sequence number cannot remove the
// wrong one. Erasing destroys the record; a pointer that is not in the list changes nothing.
template <class List, class Record>
void RemoveRecord(List& list, Record* record) {
    const auto it = std::find_if(list.begin(), list.end(), [record](const auto& r) { return r.get() == record; });
    if (it != list.end()) list.erase(it);
}

// Lets the message loop run until the list is empty or the wait is over.
template <class List>
void WaitForReplies(const List& list) {
    // The destructor calls this with the timer off, so records leave the list through replies
    // alone. A pending discover is not removed by its replies and therefore holds the wait for the
    // full 6 seconds.
    const uint64_t start = GetTickCount64();
    while (!list.empty() && Application) {
        const uint64_t waited = GetTickCount64() - start;
        if (waited >= DestroyWait) break;
        // Passing the time that remains, not the full wait, keeps the total within DestroyWait
        // however often messages wake the loop.
        Application->WaitMessage(static_cast<unsigned>(DestroyWait - waited));
    }
}

// The two overloads let the Answer template pick the right parser from the type of the record's
// variable list.
int ParseInto(KsQUMPVarList& vars, uint8_t command, const uint8_t* body, size_t size) {
    return ParseQUMPBody(vars, command, body, size);
}

int ParseInto(KsQUMPVarListEx& vars, uint8_t command, const uint8_t* body, size_t size) {
    return ParseQUMPBodyEx(vars, command, body, size);
}

}  // namespace

KsQUMPDevice DefaultQUMPDevice;
KsQUMPClient* DefaultQUMPClient = nullptr;

bool QUMPAlwaysRepeatable() { return true; }

// ---- Pending records ----

_QUMPReqData* AddQUMPReqData(TQUMPReqList& list, uint8_t seq, const uint8_t mac[6], const std::string& password,
                             uint8_t command, const KsQUMPVarList& vars, TQUMPResponseEvent handler, int timeout) {
    // The variables are copied, so the caller's list may change or go while the request is
    // pending. The returned pointer stays valid until this record is removed, because adding or
    // erasing other records does not move it.
    auto record = std::make_unique<_QUMPReqData>();
    record->Seq = seq;
    std::memcpy(record->Mac.data(), mac, 6);
    record->Password = password;
    record->Command = command;
    record->Vars = vars;
    record->Handler = std::move(handler);
    record->Deadline = DeadlineOf(timeout);
    list.push_back(std::move(record));
    return list.back().get();
}

_QUMPReqDataEx* AddQUMPReqDataEx(TQUMPReqListEx& list, uint16_t seq, const uint8_t mac[6], const std::string& password,
                                 uint8_t command, const KsQUMPVarListEx& vars, TQUMPResponseExEvent handler,
                                 int timeout) {
    auto record = std::make_unique<_QUMPReqDataEx>();
    record->Seq = seq;
    std::memcpy(record->Mac.data(), mac, 6);
    record->Password = password;
    record->Command = command;
    record->Vars = vars;
    record->Handler = std::move(handler);
    record->Deadline = DeadlineOf(timeout);
    list.push_back(std::move(record));
    return list.back().get();
}

_QUMPReqData* FindQUMPReqData(const TQUMPReqList& list, uint8_t seq) {
    return FindRecord<TQUMPReqList, _QUMPReqData>(list, seq);
}

_QUMPReqDataEx* FindQUMPReqDataEx(const TQUMPReqListEx& list, uint16_t seq) {
    return FindRecord<TQUMPReqListEx, _QUMPReqDataEx>(list, seq);
}

void RemoveQUMPReqData(TQUMPReqList& list, _QUMPReqData* record) { RemoveRecord(list, record); }

void RemoveQUMPReqDataEx(TQUMPReqListEx& list, _QUMPReqDataEx* record) { RemoveRecord(list, record); }

// ---- Destination ----

void SetQUMPAddress(const std::string& hostAndPort) { AddressSetting() = hostAndPort; }

// An environment variable that is set but empty counts as unset, since both end as "" and lead to
// the broadcast default.
std::string GetQUMPAddress() {
    if (!AddressSetting().empty()) return AddressSetting();
    const char* env = std::getenv("VANTREL_QUMP_ADDRESS");
    return env ? env : "";
}

// The destination is written on success only. The text is split at its last colon, so "unit:7000"
// gives host "unit" and port 7000; a port that is no number or lies outside 1 to 65535 fails
// before the host is looked up.
bool ResolveQUMPAddress(TInetAddress& destination) {
    const std::string text = GetQUMPAddress();
    if (text.empty()) {
        destination = {0xFFFFFFFFu, QUMPPort};
        return true;
    }
    std::string host = text;
    uint16_t port = QUMPPort;
    const size_t colon = text.rfind(':');
    if (colon != std::string::npos) {
        host = text.substr(0, colon);
        int value = 0;
        if (!TryStrToInt(text.substr(colon + 1), value) || value < 1 || value > 65535) return false;
        port = static_cast<uint16_t>(value);
    }
    uint32_t address = 0;
    if (!ResolveHost(host, address)) return false;
    destination = {address, port};
    return true;
}

// ---- Client ----

KsQUMPClient::KsQUMPClient(TComponent* AOwner) : TComponent(AOwner), FBuffer(new uint8_t[QUMPReplyBufferSize]) {
    // The timer stays off until the socket is in place, so no tick can meet a half-built client.
    Timer = std::make_unique<TTimer>(nullptr);
    Timer->SetEnabled(false);
    Timer->SetInterval(TimerInterval);
    Timer->OnTimer = [this](TObject* Sender) { OnTimer(Sender); };

    // An address that does not resolve is no error here: the client is still built, and each later
    // send throws -1009.
    HasDestination = ResolveQUMPAddress(Destination);

    auto socket = std::make_unique<TUdpSocket>();
    if (!socket->Open(0, 0, true)) ThrowQUMPError(QUMP_SOCKET_NOT_READY);
    // Root may pass the system's limit; others get what the system allows.
    socket->SetReceiveBufferSize(ReceiveBufferBytes);
    socket->SetOnReadable([this] { OnReceive(); });
    Socket = std::move(socket);
    Timer->SetEnabled(true);
}

KsQUMPClient::~KsQUMPClient() {
    // The timer goes first, so no time-out or repeat happens during the waits below. Handlers of
    // replies that arrive in those waits still run.
    Timer->SetEnabled(false);
    WaitForReplies(Pending);
    Pending.clear();
    WaitForReplies(PendingEx);
    PendingEx.clear();
    *FAlive = false;  // replies are no longer read (the waits above still read them)
    Socket.reset();
    // Another client may have become the default meanwhile; its pointer must stay.
    if (DefaultQUMPClient == this) DefaultQUMPClient = nullptr;
}

void KsQUMPClient::Send(const std::vector<uint8_t>& datagram) {
    if (!Socket || !HasDestination || !Socket->SendTo(datagram.data(), datagram.size(), Destination)) {
        ThrowQUMPError(QUMP_SOCKET_ERROR);
    }
}

uint8_t KsQUMPClient::SendRequest(const std::string& mac, const std::string& password, KsQUMPVarList* vars,
                                  uint8_t command, TQUMPResponseEvent handler, int timeout,
                                  TQUMPRepeatable repeatable) {
    // The order of steps carries the promise about exceptions: MAC, body, datagram and send can
    // throw, and they come before the record is added and the counter moves.
    uint8_t mac6[6];
    if (!QUMPMacFromText(mac, mac6)) ThrowQUMPError(QUMP_BAD_MAC);
    const KsQUMPVarList none;
    const KsQUMPVarList& list = vars ? *vars : none;
    std::vector<uint8_t> body;
    int r = BuildQUMPBody(list, command, body);
    if (r < 0) ThrowQUMPError(r);
    std::vector<uint8_t> datagram;
    r = BuildQUMPDatagram(command, Sequence, mac6, password, body, datagram);
    if (r < 0) ThrowQUMPError(r);
    Send(datagram);
    _QUMPReqData* record =
        AddQUMPReqData(Pending, Sequence, mac6, password, command, list, std::move(handler), timeout);
    // The record gets the finished datagram, digest included, so a repeat needs no new encoding.
    // The move must follow Send, which still reads it.
    PlanResends(*record, std::move(datagram), timeout, std::move(repeatable));
    // Returns the number just used; the 8-bit counter then steps on, from 255 back to 0.
    return Sequence++;
}

uint8_t KsQUMPClient::SendRequestEx(const std::string& mac, const std::string& password, KsQUMPVarListEx* vars,
                                    uint8_t command, TQUMPResponseExEvent handler, int timeout,
                                    TQUMPRepeatable repeatable) {
    // Follows the same order as SendRequest, with the extended encoder and list. The record's
    // number is 16 bits wide, but the values stay within 0 to 255 because the counter and the wire
    // field are one byte.
    uint8_t mac6[6];
    if (!QUMPMacFromText(mac, mac6)) ThrowQUMPError(QUMP_BAD_MAC);
    const KsQUMPVarListEx none;
    const KsQUMPVarListEx& list = vars ? *vars : none;
    std::vector<uint8_t> body;
    int r = BuildQUMPBodyEx(list, command, body);
    if (r < 0) ThrowQUMPError(r);
    std::vector<uint8_t> datagram;
    r = BuildQUMPDatagram(command, Sequence, mac6, password, body, datagram);
    if (r < 0) ThrowQUMPError(r);
    Send(datagram);
    _QUMPReqDataEx* record =
        AddQUMPReqDataEx(PendingEx, Sequence, mac6, password, command, list, std::move(handler), timeout);
    PlanResends(*record, std::move(datagram), timeout, std::move(repeatable));
    return Sequence++;
}

void KsQUMPClient::OnReceive() {
    // Every datagram waiting is read at once (a discovery's replies arrive together), up to a
    // bound that lets the rest of the program run between the batches of a flood; the socket
    // is still readable then and reports again.
    const std::shared_ptr<bool> alive = FAlive;
    // The flag is tested before Socket because a handler may have destroyed the client, and Socket
    // is then gone too. The local shared pointer keeps the flag itself alive.
    for (int read = 0; read < ReceiveBatch && *alive && Socket; ++read) {
        TInetAddress from;
        bool truncated = false;
        // A datagram larger than the buffer is dropped; a read error or an empty queue ends the
        // batch.
        const long n = Socket->ReceiveFrom(FBuffer.get(), QUMPReplyBufferSize, from, truncated);
        if (n < 0) {
            if (truncated) continue;
            return;
        }
        // An empty datagram also comes here with size 0 and is turned away by the header check.
        ProcessDatagram(FBuffer.get(), static_cast<size_t>(n), from.Port);
    }
}

void KsQUMPClient::ProcessDatagram(const uint8_t* data, size_t size, uint16_t sourcePort) {
    // The sender's port is compared but not its IP address: after a broadcast the replies come
    // from addresses that differ from the destination.
    if (sourcePort != Destination.Port) return;
    QUMPReplyHeader header;
    if (!ReadQUMPReplyHeader(data, size, header)) return;
    // A number found among the extended requests is not looked for among the plain ones, even if
    // Answer then ignores the reply.
    if (_QUMPReqDataEx* record = FindQUMPReqDataEx(PendingEx, header.Seq)) {
        Answer(PendingEx, record, header, data, size);
    } else if (_QUMPReqData* record = FindQUMPReqData(Pending, header.Seq)) {
        Answer(Pending, record, header, data, size);
    }
}

template <class List, class Record>
void KsQUMPClient::Answer(List& list, Record* record, const QUMPReplyHeader& header, const uint8_t* data, size_t size) {
    // A discover takes replies from any MAC and is never marked answered, so its time-out still
    // comes. For other commands a reply from another device is ignored and the request stays
    // pending.
    if (record->Command != QUMP_DISCOVER) {
        if (std::memcmp(header.Mac, record->Mac.data(), 6) != 0) return;
        record->Answered = true;
    }
    int code = QUMPStatusResult(header.Status);
    if (code == 0 && record->Command != QUMP_SET) {
        // The subtraction cannot wrap, because ReadQUMPReplyHeader has refused anything shorter
        // than a header. If decoding stops at a bad item, the variables before it already hold new
        // values, and the handler gets them along with the error.
        const int r = ParseInto(record->Vars, record->Command, data + QUMPHeaderSize, size - QUMPHeaderSize);
        if (r < 0) code = r;
    }
    // Chosen at compile time, since in each instantiation the list type fits just one of the two
    // calls.
    if constexpr (std::is_same_v<Record, _QUMPReqData>) {
        CompleteQUMPRequest(list, code, record);
    } else {
        CompleteQUMPRequestEx(list, code, record);
    }
}

namespace {

// Copies what the handler gets, takes the record out unless it is a discover that goes on, then
// calls the handler with the error and the copied values.
template <class List, class Record>
void Complete(List& list, int code, Record* record, void (*remove)(List&, Record*)) {
    // Values and handler are copied first because remove destroys the record, and a handler must
    // not be destroyed while it runs.
    auto values = std::make_unique<decltype(record->Vars)>(record->Vars);
    auto handler = record->Handler;
    KsQUMPError error;
    error.Code = code;
    error.Message = GetQUMPMessage(code);
    error.Seq = static_cast<uint8_t>(record->Seq);
    error.Command = record->Command;
    error.Mac = OctetStr::ToHexText(record->Mac.data(), record->Mac.size());
    error.Password = record->Password;
    if (record->Command != QUMP_DISCOVER || code == QUMP_TIMEOUT) remove(list, record);
    // Must stay the last step: the handler may send again or destroy the client, so neither list
    // nor record may be touched after it.
    if (handler) handler(&error, values.get());
}

}  // namespace

void KsQUMPClient::CompleteQUMPRequest(TQUMPReqList& list, int code, _QUMPReqData* record) {
    Complete(list, code, record, &RemoveQUMPReqData);
}

void KsQUMPClient::CompleteQUMPRequestEx(TQUMPReqListEx& list, int code, _QUMPReqDataEx* record) {
    Complete(list, code, record, &RemoveQUMPReqDataEx);
}

template <class List>
void KsQUMPClient::ResendDue(List& list, uint64_t now) {
    // The list is being walked while Repeatable runs, so that callback must not remove records.
    for (const auto& record : list) {
        if (record->Answered || record->Resend == 0 || now < record->Resend || now >= record->Deadline) continue;
        if (record->Repeatable && !record->Repeatable()) {
            record->Resend = 0;  // and never again
            continue;
        }
        // A send that fails is as a datagram lost: the next one, or the time-out, follows.
        if (Socket && HasDestination) Socket->SendTo(record->Datagram.data(), record->Datagram.size(), Destination);
        record->ResendGap *= 2;
        // The next wait counts from this tick, not from the planned time, so a late tick causes no
        // burst. With a 3000 ms span the repeats fall near 300, 900 and 2100 ms; the next, at
        // 4500, is past the deadline and is cancelled.
        record->Resend = now + record->ResendGap;
        if (record->Resend >= record->Deadline) record->Resend = 0;
    }
}

void KsQUMPClient::OnTimer(TObject*) {
    const uint64_t now = GetTickCount64();
    ResendDue(Pending, now);
    ResendDue(PendingEx, now);
    for (const auto& record : Pending) {
        if (!record->Answered && now > record->Deadline) {
            record->Answered = true;
            CompleteQUMPRequest(Pending, QUMP_TIMEOUT, record.get());
            // The handler may have changed the list or destroyed the client, so the loop cannot go
            // on. Five overdue requests thus need five ticks, about 100 ms.
            return;
        }
    }
    for (const auto& record : PendingEx) {
        if (!record->Answered && now > record->Deadline) {
            record->Answered = true;
            CompleteQUMPRequestEx(PendingEx, QUMP_TIMEOUT, record.get());
            return;
        }
    }
}

void CreateDefaultQUMPClient(TComponent* owner) {
    // If the constructor throws, the previous default client and device settings stay as they
    // were.
    DefaultQUMPClient = new KsQUMPClient(owner);
    DefaultQUMPDevice.Mac.clear();
    DefaultQUMPDevice.Password.clear();
}

void InitQUMPClientGlobals() { DefaultQUMPDevice = KsQUMPDevice(); }

void FinalizeQUMPClientGlobals() { DefaultQUMPDevice = KsQUMPDevice(); }
