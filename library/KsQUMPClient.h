// KsQUMPClient: the program's UDP endpoint for QUMP. A caller hands it a target MAC address, the
// device's password, a variable list, a command and a completion handler; the client sends the
// datagram, keeps the request pending, decodes each matching reply into a copy of the list and
// calls the handler once per reply, or once with -1014 when no reply came in time. A discover
// stays pending for its whole time-out and calls its handler once for every device that answers,
// then once more with -1014.
//
// A get to one device whose answer has not come is sent again within its time-out, byte for byte
// (its sequence number with it), first after a tenth of the time-out (at most 1 s), each wait then
// twice the one before: a datagram lost on the LAN costs a moment, not the request. A set goes
// again so only when its caller says that running it twice does no harm (TQUMPRepeatable): a
// device may run every datagram it receives, a repeat as a new request. The first answer to any
// of the sends completes the request, once.
//
// Nothing blocks: incoming datagrams arrive through the socket's readiness callback and
// time-outs through a 20 ms timer, both served by whatever message loop is running. Handlers run
// inside them; the record is removed before its handler runs, so a handler may send again.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "Component.h"
#include "KsQUMPCodec.h"
#include "KsQUMPVars.h"
#include "UdpSocket.h"

class TTimer;

// The target of a request: 12 hex digits ("FFFFFFFFFFFF" for every device) and its password.
struct KsQUMPDevice {
    std::string Mac;
    std::string Password;
};

extern KsQUMPDevice DefaultQUMPDevice;

// The result handed to a completion handler.
struct KsQUMPError {
    int Code = 0;
    std::string Message;  // the QUMP text of Code
    uint8_t Seq = 0;
    uint8_t Command = 0;
    std::string Mac;  // the MAC the request was sent to, 12 upper-case hex digits
    std::string Password;
};

// Both pointers are valid during the call only; a handler that needs the values copies them.
using TQUMPResponseEvent = std::function<void(KsQUMPError* result, KsQUMPVarList* values)>;
using TQUMPResponseExEvent = std::function<void(KsQUMPError* result, KsQUMPVarListEx* values)>;

// Whether a set whose answer has not come may go again: asked before each repeat, and once it says
// no the request goes no more. None: the set goes once. (A get, a read, goes again without one.)
using TQUMPRepeatable = std::function<bool()>;
// A set that may go again for as long as it is unanswered.
bool QUMPAlwaysRepeatable();

// One pending request. Vars is the copy that replies are decoded into.
struct _QUMPReqData {
    uint8_t Seq = 0;
    std::array<uint8_t, 6> Mac{};
    std::string Password;
    uint8_t Command = 0;
    KsQUMPVarList Vars;
    TQUMPResponseEvent Handler;
    uint64_t Deadline = 0;  // monotonic milliseconds
    bool Answered = false;
    // The datagram as sent, and when it goes again (0: never) after how long a wait, if its
    // caller's test allows (none: it does).
    std::vector<uint8_t> Datagram;
    uint64_t Resend = 0;
    uint64_t ResendGap = 0;
    TQUMPRepeatable Repeatable;
};

struct _QUMPReqDataEx {
    uint16_t Seq = 0;
    std::array<uint8_t, 6> Mac{};
    std::string Password;
    uint8_t Command = 0;
    KsQUMPVarListEx Vars;
    TQUMPResponseExEvent Handler;
    uint64_t Deadline = 0;
    bool Answered = false;
    // The datagram as sent, and when it goes again (0: never) after how long a wait, if its
    // caller's test allows (none: it does).
    std::vector<uint8_t> Datagram;
    uint64_t Resend = 0;
    uint64_t ResendGap = 0;
    TQUMPRepeatable Repeatable;
};

// Pending records in sending order.
using TQUMPReqList = std::list<std::unique_ptr<_QUMPReqData>>;
using TQUMPReqListEx = std::list<std::unique_ptr<_QUMPReqDataEx>>;

// Appends a record (deadline: now + timeout x 10 ms); returns it.
_QUMPReqData* AddQUMPReqData(TQUMPReqList& list, uint8_t seq, const uint8_t mac[6], const std::string& password,
                             uint8_t command, const KsQUMPVarList& vars, TQUMPResponseEvent handler, int timeout);
_QUMPReqDataEx* AddQUMPReqDataEx(TQUMPReqListEx& list, uint16_t seq, const uint8_t mac[6], const std::string& password,
                                 uint8_t command, const KsQUMPVarListEx& vars, TQUMPResponseExEvent handler,
                                 int timeout);
// The first record with that sequence number, or nullptr.
_QUMPReqData* FindQUMPReqData(const TQUMPReqList& list, uint8_t seq);
_QUMPReqDataEx* FindQUMPReqDataEx(const TQUMPReqListEx& list, uint16_t seq);
// Takes the record out of the list and destroys it.
void RemoveQUMPReqData(TQUMPReqList& list, _QUMPReqData* record);
void RemoveQUMPReqDataEx(TQUMPReqListEx& list, _QUMPReqDataEx* record);

// Where QUMP datagrams go: 255.255.255.255 port 64512, unless the environment variable
// VANTREL_QUMP_ADDRESS or the in-process setting (which wins) names "host" or "host:port". A port
// given there replaces 64512 both as the destination and as the port replies must come from.
// A client takes the address in force when it is constructed.
void SetQUMPAddress(const std::string& hostAndPort);  // "" returns to the environment or default
std::string GetQUMPAddress();                         // the text in force; "" for the default
// Resolves the address in force; false when its host cannot be resolved.
bool ResolveQUMPAddress(TInetAddress& destination);

class KsQUMPClient : public TComponent {
public:
    // Throws -1008 when the socket cannot be set up.
    explicit KsQUMPClient(TComponent* AOwner);
    // Stops the time-outs, lets the message loop run until the pending requests are answered (at
    // most 6 s per list), then drops what is left without calling its handlers.
    ~KsQUMPClient() override;

    // Sends one request and returns the sequence number it used. Throws -1010 (MAC text that is
    // not 6 bytes), -1006, -1007, -1013 (does not fit the request buffer), -1009 (send failed) or
    // the conversion error of a value text; after a throw nothing was sent, nothing is pending and
    // Sequence is unchanged. timeout: ticks of 10 ms. repeatable: whether a set to one device may
    // go again while unanswered (none: it goes once).
    uint8_t SendRequest(const std::string& mac, const std::string& password, KsQUMPVarList* vars, uint8_t command,
                        TQUMPResponseEvent handler, int timeout, TQUMPRepeatable repeatable = {});
    uint8_t SendRequestEx(const std::string& mac, const std::string& password, KsQUMPVarListEx* vars, uint8_t command,
                          TQUMPResponseExEvent handler, int timeout, TQUMPRepeatable repeatable = {});

    // Reads and processes one datagram (the socket's readiness callback).
    void OnReceive();
    // The checks of one received datagram and the completion of its request.
    void ProcessDatagram(const uint8_t* data, size_t size, uint16_t sourcePort);
    // Sends again what is due, then ends at most one overdue request per tick, plain requests
    // before extended ones.
    void OnTimer(TObject* Sender);

    void CompleteQUMPRequest(TQUMPReqList& list, int code, _QUMPReqData* record);
    void CompleteQUMPRequestEx(TQUMPReqListEx& list, int code, _QUMPReqDataEx* record);

    uint8_t Sequence = 0;  // the next sequence number, shared by plain and extended requests
    TQUMPReqList Pending;
    TQUMPReqListEx PendingEx;
    std::unique_ptr<TTimer> Timer;
    std::unique_ptr<TUdpSocket> Socket;  // none when it could not be set up
    TInetAddress Destination;            // Port is also the port replies must come from
    bool HasDestination = false;

private:
    template <class List, class Record>
    void Answer(List& list, Record* record, const QUMPReplyHeader& header, const uint8_t* data, size_t size);
    void Send(const std::vector<uint8_t>& datagram);
    template <class List>
    void ResendDue(List& list, uint64_t now);
    std::unique_ptr<uint8_t[]> FBuffer;
    // Cleared when the client goes: a completion handler may free it while its socket is read.
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

extern KsQUMPClient* DefaultQUMPClient;

// DefaultQUMPClient := a new client owned by owner; DefaultQUMPDevice is cleared.
void CreateDefaultQUMPClient(TComponent* owner);
void InitQUMPClientGlobals();
void FinalizeQUMPClientGlobals();
