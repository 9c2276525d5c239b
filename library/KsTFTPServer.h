// The TFTP server (512-byte blocks, no options) through which the devices fetch and upload
// files: one listening socket, one session with a socket of its own per request, and every
// change of a session's state reported to the owner's status handler.
//
// The server faces the LAN, so it admits little: names stay inside the root folder, also after
// symbolic links are resolved; only regular files are read; an upload goes to an unnamed file of
// its target's folder and gets the target's name only when its last block has arrived (an offer
// may give it a landing that turns the whole upload into what is kept under the name: the program
// enciphers a configuration there, so that its plain text is never under any name); a file being
// uploaded is neither read nor written by another session meanwhile, once its uploader has sent
// a block; a session answers only the address and port that asked (the transfer identifier);
// at most MaxTFTPSessions run at once; an upload that grows past a bound (MaxDeviceFileBytes) is
// ended and nothing of it is kept. A session ends at once when its peer sends an ERROR or its
// peer's host answers that nothing listens at the peer's port (a host that sent the request in
// another's name, or a device that has given up). A session that ends for any other cause (a
// time-out, a cancel, freed or the server closed while it runs) tells its peer with an ERROR. A
// send the system refuses (a firewall rule, a full connection-tracking table) is a lost packet,
// sent again as any other.
// A request from the address and port of a transfer's peer, for the same file and direction,
// repeats that transfer's request and starts nothing when it arrived at the listening socket
// (the system's arrival time) before the transfer's last packet went out, or while the transfer
// runs without it; one that arrived later is a new transfer (the peer had the last packet and
// asks again, or a new client was given the port) and is answered at once.
// A restricted server (the program's own) admits, besides, only what a running operation offers
// to one device, only by the name the offer gave (a random tag that no one who has not seen it can
// name) and only from that device's address (Offer). Anyone on the LAN can send from
// that address, so a session that has not moved a block yet proves nothing: it never keeps out
// a later request of its offer. Uploads of an offered file run beside each other, but an offer
// that two peers (address and port) move data for is contested (TTFTPMovers): its sessions end
// and nothing of it is kept or counted (Contested), as long as the offer stands (until it is
// withdrawn: its step has ended, and what it landed may be in use); an upload's request that
// comes only after the offer's upload is in place is a second upload (OnSecondUpload), which
// removes nothing. At most MaxTFTPSessionsPerOffer sessions of
// one offer run at once, a newer request taking the place of the oldest whose peer has not
// answered a block (whose port may then not ask for the offer again).
// A request that is not admitted is refused at once with an ERROR packet from the listening
// socket and reported to OnRefused; no session is made for it.
//
// Requests are admitted on the thread that runs the server (the GUI thread); the sessions'
// packets are served by worker threads. Everything the owner sees stays on the server's thread:
// the status handler runs there with a copy of the record taken when the status changed, and,
// under a handler that may cancel, the session's next packet waits until the handler has
// returned, so that a cancel takes effect at once.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Component.h"
#include "KsFileLimits.h"
#include "UdpSocket.h"

class TTimer;

// The status record of one transfer, handed to the status handler.
struct KsTFTPMsg {
    int Code = -1111;                    // 3 done, 2 transferring, 1 connected, 0 disconnected, or -1101..-1114
    std::string Message;                 // GetTFTPMessage(Code)
    int Mode = 1;                        // 1 read request (we send the file), 2 write request (we receive it)
    std::string TransferMode = "octet";  // as sent; never interpreted
    std::string PeerIP = "0.0.0.0";
    std::string LocalIP = "127.0.0.1";
    int ServerPort = 69;
    std::string Reserved;
    std::string FileName;          // as requested, relative to the root folder
    int64_t BytesTransferred = 0;  // data bytes moved so far
    int LastBlockSize = -1;        // data bytes of the last block read or written
    int PeerPort = 0;
    int SessionNumber = -1;
    int Reserved2 = 0;
    int Timeout = 1000;  // reply time-out in 10 ms ticks: the longest wait for one answer
    int SendCount = 0;   // sends of the current data block; 0 in write transfers
};

// The status handler: the session's record and its cancel flag (set it to end the transfer with
// -1114 at its next step).
using TTFTPStatusEvent = std::function<void(KsTFTPMsg* Msg, bool* Cancel)>;

// What the status handler does with the cancel flag. A handler that may cancel holds each transfer
// at its next packet until it has seen the last status, so that a cancel ends the transfer exactly
// there. A handler that only watches (logs, shows progress) sees every status all the same, in
// order and on the owner's thread, but the transfers do not wait for it; should it set the flag
// anyway, the transfer ends at its first packet after the owner's thread has seen the flag.
enum class TTFTPHandler { MayCancel, WatchesOnly };

// The listening port that replaces the one passed to Start, for tests and trials with simulated
// devices: the environment's VANTREL_TFTP_PORT, or the value set here; 0 = none, TFTPAnyPort =
// a free port the system picks (ask the server's Port()).
constexpr int TFTPAnyPort = -1;
int TFTPPortOverride();
void SetTFTPPortOverride(int port);

// The refusal handler: the request (Code -1103 or, for one beyond the sessions' bound, -1104),
// why it was refused, and how many refusals before it went unreported (at most
// RefusalReports a second are reported, so that a flood cannot flood the owner).
using TTFTPRefusalEvent = std::function<void(const KsTFTPMsg& request, const std::string& reason, int unreported)>;

// What an offered upload becomes before it gets its name: the whole upload in, what is kept out
// (the same bytes, or others); false keeps nothing and ends the upload as one that cannot be
// written. Runs on the thread that serves the transfer.
using TTFTPLanding = std::function<bool(std::string& bytes)>;

// Told each step of an upload's way to its name: "written" (received bytes went into its file),
// "landed" (through its offer's landing), "named" (it has the target's name). Empty by default;
// tests stop the program there. Runs on the thread that serves the transfer.
extern std::function<void(const char* step)> TFTPUploadStep;

// The reason given to OnRefused for a request of a name offered to a device at another address.
constexpr const char* TFTPOfferedToAnother = "offered to another device";

// The longest name a device is told to ask for an offered file by (letters and digits only).
constexpr size_t MaxOfferNameLength = 40;

// The shortest wait for an answer before a packet goes again (ms; see MinResendWait).
constexpr int TFTPMinResendWait = 50;

constexpr int MaxTFTPSessions = 256;         // sessions at once, enough for the largest batch
constexpr int MaxTFTPSessionsPerPeer = 64;   // of them from one address, so one host cannot take all
constexpr int MaxTFTPSessionsPerOffer = 32;  // of one offer (a device fetches or uploads a file once)

class _TFTPSession;  // NOLINT(bugprone-reserved-identifier)
class TSocketNotifier;
class TTFTPMovers;
class TTFTPRecords;
class TTFTPTransfer;
class TTFTPVerdict;
struct TTFTPStatus;
class TTFTPWorker;

class KsTFTPServer : public TComponent {
public:
    explicit KsTFTPServer(TComponent* AOwner);
    ~KsTFTPServer() override;

    // The time-out in 10 ms ticks and the retries: a transfer gives up when its packet has gone
    // unanswered for time-out x retries. Meanwhile the packet goes again after a wait from the
    // round trips measured on the transfer (at least MinResendWait, 200 ms before the first
    // answer), doubled at each send, never longer than the time-out, and kept so for the next
    // packets until one sent once is answered: the number of sends is not bounded by the
    // retries, the time is. Applies to sessions created later.
    void SetTimeout(int timeout, int retries);
    // Applies to sessions created later.
    void SetStatusCallback(TTFTPStatusEvent handler, TTFTPHandler kind = TTFTPHandler::MayCancel);
    // Sets the root folder of later sessions and, unless already listening, listens on the port
    // (0: any free port, see Port()). Throws the library exception -1109 when that fails.
    void Start(const std::string& rootDir, int port);
    // Closes the listening socket and waits, pumping messages, up to 10 s for the sessions to end.
    void Stop();
    // The worker threads that serve the sessions, made at the first Start (default:
    // DefaultTFTPWorkers()); 0 serves them on this thread's message loop. A transfer goes to the
    // least loaded worker: each transfer has a thread of its own while there are no more transfers
    // than workers, and beyond that the transfers share them evenly (a worker never waits for one
    // transfer's verdict: the transfer is parked).
    void SetWorkerThreads(int count);
    // Whether, under a status handler that may cancel, one transfer at a time is served on this
    // thread's loop (the default: a lone transfer then waits for no hand-over between threads at
    // every block) or every one on a worker. Under a handler that only watches, or none, every
    // one is on a worker.
    void SetOneTransferOnTheLoop(bool on) { FOneOnTheLoop = on; }
    int WorkerThreads() const { return static_cast<int>(FWorkers.size()); }

    // Why the last Start could not listen ("port 69: Permission denied") and the system's error
    // number; empty and 0 after a Start that listens.
    const std::string& StartFailure() const { return FStartFailure; }
    int StartErrorNumber() const { return FStartErrorNumber; }
    // Admits only what a running operation offers (see Offer); off by default.
    void SetRestricted(bool restricted) { FRestricted = restricted; }
    bool Restricted() const { return FRestricted; }
    // Offers the file name in folder (empty: the current folder) to the device at address
    // peerIP: mode 1 for reading (it fetches the file), 2 for writing (it uploads it), and gives
    // the name the device is to ask for. A restricted server admits a request only from that
    // address, for the name given and an offer of its mode. An offer is used up by the transfer
    // that completes it: the whole file fetched, or the upload in place. A request from another
    // address for an offered name is refused as one for a name not offered, and reported
    // (TFTPOfferedToAnother) once per asker. The same file offered again to the same device for
    // the same direction while its offer stands is the same offer (the same name). An upload's
    // landing, if any, makes what it leaves under the name (see TTFTPLanding).
    std::string Offer(int mode, const std::string& folder, const std::string& name, const std::string& peerIP,
                      TTFTPLanding landing = {});
    // A read offer whose content is the open descriptor content (taken over: closed when the
    // offer ends); name stays the file's logical name (folder + name is what the offer stands
    // for). Every fetch reads the content from its start, beside any other fetch of it, on a
    // descriptor of its own. An offer of the same file to the same device that stands already
    // gets the new content.
    std::string Offer(const std::string& folder, const std::string& name, const std::string& peerIP, int content);
    // A read offer of folder + name opened now, once, by the walk (FileWalk.h: no link out of
    // its folder, no second name, a regular file of at most MaxTFTPReadBytes); every fetch of
    // the offer is served from what was opened here, whatever the name stands for later. Empty,
    // with why (the file's name and the reason, for the log), when the file is not taken.
    std::string OfferOpened(const std::string& folder, const std::string& name, const std::string& peerIP,
                            std::string& refusal);
    // The operation has ended: nothing is offered any more. Running sessions go on, but what
    // they do no longer changes whether an offer is contested, and nothing an offer landed is
    // removed from here on.
    void WithdrawOffers();
    // The step of the device at peerIP has ended: nothing is offered to it any more (as above).
    void WithdrawOffers(const std::string& peerIP);
    bool Offered(int mode, const std::string& path, const std::string& peerIP) const;
    void UseUpOffer(int mode, const std::string& path, const std::string& peerIP);
    // Whether a transfer of the offer that gave this name completed: its device fetched the whole
    // file, or its upload is in place. Still known after the offer has ended (the last
    // MaxCompletedOffers of them).
    bool Completed(const std::string& sentName) const;
    // Whether two peers (address and port) moved data for the offer that gave this name: one
    // beside another's running transfer while the offer stood, or (a fetch, also later) asking
    // for it after another's completed. Nothing of a contested offer is kept or counted as
    // completed: an upload it put in place already is removed, that file only (not one a later
    // offer put at the same name), and only while the offer stands.
    bool Contested(const std::string& sentName) const;
    // The two peers (address and port) whose transfers made that offer contested; none while it
    // is not. A restricted server's are both at the device's own address.
    std::vector<TInetAddress> ContestedBy(const std::string& sentName) const;
    // Whether a transfer admitted by that name still runs (its end may be on its way from a worker).
    bool Transferring(const std::string& sentName) const;
    // Whether a request by the name that offer gave came from its device's address, admitted or
    // not, also after the offer has ended: the device has acted on being told of the file.
    bool HeardFromDevice(const std::string& sentName) const;
    static constexpr size_t MaxCompletedOffers = 4096;
    // An upload that grows past this many bytes is ended with "Disk full or allocation exceeded"
    // (TFTP error 3, status -1104) and nothing of it is kept; applies to sessions created later.
    void SetMaxUploadBytes(std::uintmax_t bytes) { FMaxUploadBytes = bytes; }
    std::uintmax_t MaxUploadBytes() const { return FMaxUploadBytes; }

    bool Listening() const { return FSocket.IsOpen(); }
    uint16_t Port() const { return FSocket.LocalPort(); }  // the bound port, 0 while stopped
    int SessionCount() const { return static_cast<int>(FSessions.size()); }
    _TFTPSession* Sessions(int index) const { return FSessions.at(static_cast<size_t>(index)); }

    int Retries = 3;                        // with the time-out, the give-up time (see SetTimeout)
    int MinResendWait = TFTPMinResendWait;  // ms; the waits never exceed the time-out
    int RefusalReports = 10;                // refusals reported to OnRefused per second at most
    KsTFTPMsg Info;                         // the template of every new session
    TTFTPStatusEvent OnStatus;
    TTFTPRefusalEvent OnRefused;
    // An upload offer whose upload is in place was asked for again from its device's address by
    // another peer (address and port): the device's own upload after another host's landed
    // first, or the device asking again after our last ACK was lost; nothing tells the two
    // apart. The request is refused as one not offered (a session admitted before that moves
    // data only now, once the offer has ended, is ended) and what landed stays. Told with the
    // offer's name, also after the offer has ended, once per asking port (of at most 16 ports per
    // offer).
    std::function<void(const std::string& sentName, const KsTFTPMsg& request)> OnSecondUpload;
    std::string RootDir;  // ends in "/" unless empty (the current folder)

    // One datagram that arrived at the listening socket at arrival (ArrivalClockNow; 0: now).
    void OnRequest(const uint8_t* data, size_t length, const TInetAddress& from, int64_t arrival = 0);
    // The 20 ms tick: hands the workers' records that did not wake this thread to the status
    // handler, and frees the ended sessions; without worker threads, also resends and time-outs.
    void OnTimer();

private:
    friend class _TFTPSession;
    struct TOpened;
    struct TRefusal;
    struct TContent;
    struct TOffer {
        int Mode;
        std::string Path;                   // root folder + name
        std::string PeerIP;                 // the device it is offered to
        std::string SentName;               // the name the device asks for
        std::shared_ptr<TContent> Content;  // reads: what every fetch is served from; none: by name
        std::vector<std::string> Refused;   // other addresses that asked for it, reported once each
        // The device's ports whose sessions were ended to make room: a request from one of them
        // is not admitted again (the device asks anew from a new port).
        std::vector<bool> EndedPorts;
        TTFTPLanding Landing;                 // uploads: what the upload becomes before it gets its name
        std::shared_ptr<TTFTPMovers> Movers;  // the peers that move data for it, shared with its sessions
    };
    // What is known of an offer, also after it was used up or withdrawn (the last
    // MaxCompletedOffers offers): its movers, so that a contest is seen also after a transfer
    // completed, whether it still stands (Live: until withdrawn) or was contested when withdrawn,
    // whether an upload that a contest voided was removed, and the ports that asked for its
    // upload again.
    struct TOfferRecord {
        int Mode;
        std::string Path;
        std::string PeerIP;
        std::string SentName;
        std::shared_ptr<TTFTPMovers> Movers;
        bool Live = true;
        bool ContestedAtEnd = false;
        bool Removed = false;
        bool Heard = false;  // a request by its name came from its device's address
        std::vector<int> AskedAgainFrom;
    };
    TOfferRecord* RecordOf(const std::string& sent);
    const TOfferRecord* RecordOf(const std::string& sent) const;
    // A request by the name of an offer: for a fetch, counts as a second peer when another's
    // transfer of it completed; for an upload in place, a second upload.
    void NoteAsked(const KsTFTPMsg& request, const TInetAddress& from);
    void NoteSecondUpload(TOfferRecord& record, const KsTFTPMsg& request);
    // A session of the offer moved data only after another's upload was in place.
    void NoteMovedLate(const std::string& sent, const KsTFTPMsg& request);
    // A contested offer's upload that was put in place is removed while the offer stands.
    void SettleContest(const std::string& sent);
    // The records of the offers withdrawn (to peerIP; empty: to any) stand no more.
    void EndRecords(const std::string& peerIP);
    TOffer* OfferTo(int mode, const std::string& path, const std::string& peerIP);
    TOffer* OfferNamed(int mode, const std::string& sent, const std::string& peerIP);
    const TOffer* OfferNamed(int mode, const std::string& sent, const std::string& peerIP) const;
    // The file a request stands for: its offer's, or the root folder + the name.
    std::string PathOf(const KsTFTPMsg& request) const;
    void NoteCompleted(const std::string& sent);
    TOffer& AddOffer(int mode, const std::string& folder, const std::string& name, const std::string& peerIP);
    void StartWorkers();
    // The workers' records told to their sessions, for at most RecordsTurn at a go while more
    // keep coming (what is left waits for the next turn: the GUI thread's other work, the
    // requests waiting at the listening socket above all, goes between). With all, what was
    // queued when it was called, whatever the time (a check that must see every end).
    void DrainRecords(bool all = false);
    _TFTPSession* SessionOf(uint64_t id) const;
    void ReceiveRequest();
    bool FindSession(const KsTFTPMsg& request, int64_t arrival) const;
    bool RecentlyCompleted(const KsTFTPMsg& request, int64_t arrival, uint64_t now);
    bool BeingWritten(const std::string& path) const;
    bool Bounded(int bound, bool makeRoom, const std::function<bool(const _TFTPSession&)>& counted);
    void EndUploadsBeside(_TFTPSession& kept);
    void Forget(_TFTPSession* session);
    void FreeEnded();
    bool LoopIsTaken(const _TFTPSession* except) const;
    void KeepFinalAck(_TFTPSession& session);
    void Refuse(const TInetAddress& to, const TRefusal& refusal);
    void FailAtOnce(const TInetAddress& to, int error, int code, const std::string& message = {});
    // The steps of OnRequest.
    bool ParseRequest(const uint8_t* data, size_t length, const TInetAddress& from);
    bool AskedBefore(const TInetAddress& from, int64_t arrival) const;
    void TurnAway(const KsTFTPMsg& request, const TInetAddress& from, const TRefusal& refusal);
    std::shared_ptr<std::atomic<bool>> ClaimOf(const std::string& path) const;
    void StartSession(const KsTFTPMsg& request, const TInetAddress& from, TOpened& opened);
    bool OpenFor(const KsTFTPMsg& request, TOpened& opened, TRefusal& refusal);
    // The checks of OpenFor, each true when it refuses the request, and the opening of its file.
    static bool OutsideRoot(const KsTFTPMsg& request, bool byOffer, TRefusal& refusal);
    bool NotOffered(const KsTFTPMsg& request, TOffer* other, bool offered, TRefusal& refusal) const;
    bool BeingWrittenBeside(const KsTFTPMsg& request, bool offered, const std::string& path, TRefusal& refusal) const;
    bool TooManySessions(const KsTFTPMsg& request, bool offered, const std::string& path, TRefusal& refusal);
    bool OpenFolderOf(const std::string& path, bool byOffer, TOpened& opened, std::string& base,
                      TRefusal& refusal) const;
    static bool OpenToRead(const std::string& base, TOpened& opened, TRefusal& refusal);
    static bool OpenUpload(const std::string& base, const TTFTPLanding& landing, TOpened& opened, TRefusal& refusal);
    static bool OpenBeside(const std::string& base, TOpened& opened);

    TUdpSocket FSocket;
    bool FRestricted = false;
    std::vector<TOffer> FOffers;
    std::deque<std::string> FCompletedOffers;  // the names of offers whose transfer completed
    std::deque<TOfferRecord> FOfferRecords;    // every offer made, the last MaxCompletedOffers
    std::uintmax_t FMaxUploadBytes = MaxDeviceFileBytes;
    uint64_t FRefusalWindow = 0;           // start of the second being counted
    int FRefusalsReported = 0;             // in that second
    int FRefusalsUnreported = 0;           // since the last report
    std::vector<_TFTPSession*> FSessions;  // not owned
    // Without worker threads: ended uploads, still answering a repeated last block for a while.
    std::vector<std::unique_ptr<TTFTPTransfer>> FFinalAcks;
    // Requests whose transfer completed and was freed, with the time its last packet went out: a
    // repeat of one that arrived before then (a client on a busy host that heard our first answer
    // late asks again from the same port) may still wait unread in the listening socket. Kept
    // for time-out x retries (Until, monotonic ms): a repeat read later starts a transfer that
    // its peer refuses.
    struct TCompleted {
        int Mode;
        std::string PeerIP;
        int PeerPort;
        std::string Path;
        int64_t LastPacketSent;
        uint64_t Until;
    };
    std::deque<TCompleted> FCompleted;
    TTimer* FTimer = nullptr;
    bool FInTick = false;
    int FWorkerCount;
    bool FWorkersStarted = false;
    bool FOneOnTheLoop = true;
    TTFTPHandler FHandlerKind = TTFTPHandler::MayCancel;
    std::unique_ptr<TTFTPRecords> FRecords;  // from the workers
    std::unique_ptr<TSocketNotifier> FRecordsNotifier;
    std::vector<std::unique_ptr<TTFTPWorker>> FWorkers;
    std::shared_ptr<bool> FLife = std::make_shared<bool>(true);  // handlers may delete the server
    std::string FStartFailure;
    int FStartErrorNumber = 0;
};

// One transfer with one device, on a socket of its own: what the owner sees of it. The packets
// are served by a worker thread (or, without workers, by this thread's message loop).
class _TFTPSession : public TComponent {  // NOLINT(bugprone-reserved-identifier)
public:
    enum { Failed = 0, Running = 1, Done = 2 };
    // Its place among the sessions of its offer: open, kept (its peer answered a block first) or
    // given to a newer request (the server came first). Whichever thread comes first decides.
    enum : uint8_t { PlaceOpen = 0, PlaceMoved = 1, PlaceGiven = 2 };

    _TFTPSession(TComponent* AOwner, const TInetAddress& peer, const KsTFTPMsg& request, TTFTPStatusEvent onStatus,
                 const std::string& rootDir);
    // Ends a transfer still running at once (status 0 reported).
    ~_TFTPSession() override;

    // Sends the first packet, or hands the transfer to a worker that does.
    void Start();
    // The same request: mode, peer address and port, and the file's path (root folder + name as
    // admitted). The transfer mode is left out: a device asks once from one port, and whoever
    // varies the mode text makes no second session of one request.
    bool Matches(const KsTFTPMsg& request, const std::string& path) const;
    // One datagram for the session's socket, handled at once; only without worker threads.
    void OnReceive(const uint8_t* data, size_t length, const TInetAddress& from);

    int State() const { return FState; }
    const KsTFTPMsg& Msg() const { return FMsg; }
    uint16_t LocalPort() const { return FLocalPort; }
    // Inside its status handler; the tick leaves it alone meanwhile.
    bool Busy() const { return FBusy > 0; }
    // The file's path as the server admitted it (root folder + name).
    const std::string& Path() const { return FPath; }
    // Its peer has answered a block.
    bool Moved() const { return FMoved || FPlace->load(std::memory_order_acquire) == PlaceMoved; }
    // A request that matches it and arrived at arrival (ArrivalClockNow) repeats its own: it was
    // sent before its peer could have had the transfer's last packet. A failed transfer's peer
    // asks anew.
    bool Repeats(int64_t arrival) const;
    // Its last packet went out (an upload's is sent once the upload is in place).
    bool LastPacketWent() const { return FLastPacketSent->load(std::memory_order_acquire) != 0; }

private:
    friend class KsTFTPServer;
    void SetStatus(int code, const std::string& message = {});  // message: GetTFTPMessage(code) when empty
    // A status change of the transfer: the record's fields as they were when the status changed.
    void Deliver(const TTFTPStatus& status);
    // Ends a running transfer at once with this status, its peer told by an ERROR of error.
    // onlyUnmoved: not one whose peer has answered a block; false then. Waits for no worker.
    bool End(int code, int error, bool onlyUnmoved = false);
    // Gives the session's place to a newer request unless its peer has answered a block (also
    // one that waits in its socket, not yet handled); false when it keeps its place.
    bool GiveUpPlace();
    bool AnswerWaiting() const;

    KsTFTPServer* FServer = nullptr;
    int FState = Running;
    KsTFTPMsg FMsg;
    TTFTPStatusEvent FOnStatus;
    TTFTPHandler FHandlerKind = TTFTPHandler::MayCancel;
    std::string FRootDir;
    bool FCancel = false;
    std::string FPath;
    std::string FOfferName;  // the name of the offer that admitted it (a restricted server's)
    int FBusy = 0;
    uint16_t FLocalPort = 0;
    uint64_t FId = 0;
    bool FMoved = false;
    std::shared_ptr<std::atomic<uint8_t>> FPlace = std::make_shared<std::atomic<uint8_t>>(PlaceOpen);  // the transfer's
    std::shared_ptr<std::atomic<int64_t>> FLastPacketSent =
        std::make_shared<std::atomic<int64_t>>(0);  // the transfer's
    TInetAddress FPeer;
    std::shared_ptr<TUdpSocket> FSocket;        // the transfer's, also once a worker has it
    std::shared_ptr<std::atomic<bool>> FClaim;  // uploads: shared with the uploads of its file beside it
    std::shared_ptr<TTFTPMovers> FMovers;       // of the offer that admitted it
    // The transfer until a worker takes it over; for good without workers.
    std::unique_ptr<TTFTPTransfer> FTransfer;
    TTFTPWorker* FWorker = nullptr;          // the worker serving the transfer
    std::shared_ptr<TTFTPVerdict> FVerdict;  // the handler's verdicts to that worker
};
