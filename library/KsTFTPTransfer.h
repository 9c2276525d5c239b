// The inside of the TFTP server: one transfer's packets (TTFTPTransfer) and the worker threads
// that serve transfers (TTFTPWorker). Only KsTFTPServer uses these.
//
// A transfer belongs to exactly one thread at a time: its session's (the GUI thread) until it is
// handed to a worker, then that worker's. A worker never waits for the GUI thread: it tells the
// GUI thread of every status change through TTFTPRecords and, while the session's status handler
// may still cancel, handles no packet of the transfer until the verdict comes back (TTFTPVerdict).
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <vector>

#include "KsTFTPServer.h"
#include "UdpSocket.h"

// The verdict of a session's status handler on the transfer's last status: go on, or cancel at the
// next packet. The GUI thread gives it without waking the worker; only a worker that already holds
// a packet for the transfer parks it and is woken by the verdict.
class TTFTPVerdict {
public:
    enum : uint8_t { Awaited, Go, Cancel, Parked };
    // Worker: a status that waits for its verdict is about to be reported.
    void Await() { FState.store(Awaited, std::memory_order_release); }
    // Worker: Go or Cancel once given, else Awaited or Parked.
    uint8_t Look() const { return FState.load(std::memory_order_acquire); }
    // Worker: a packet came before the verdict; true when parked, false when the verdict came
    // meanwhile.
    bool Park() {
        uint8_t awaited = Awaited;
        return FState.compare_exchange_strong(awaited, Parked, std::memory_order_acq_rel);
    }
    // GUI thread: true when the worker parked the transfer and is to be told.
    bool Give(bool cancel) { return FState.exchange(cancel ? Cancel : Go, std::memory_order_acq_rel) == Parked; }

private:
    std::atomic<uint8_t> FState{Go};
};

// The peers (address and port) that move data for one offer, shared by the offer's sessions on
// whatever threads serve them. A peer moves data once it has answered a block. Two peers that
// move data for one offer make it contested: the device and another host that answers in its
// name cannot be told apart, so nothing of the offer is kept or counted. A session that moved
// data counts while it runs and, once whole, for good; one that ended without its file (its
// peer's ERROR, its peer's host saying the port is closed, a time-out) no longer counts, so that
// a device that gave up and asks again from a new port is served.
class TTFTPMovers {
public:
    enum TEnd : uint8_t { Kept, Contested, Failed };
    // The file an upload was put in place as (its device and inode numbers), so that what
    // another upload put at the same name later is told apart from it.
    struct TFileId {
        uint64_t Device = 0;
        uint64_t Inode = 0;
        bool Known = false;
    };
    // The peer has answered its first block on the transfer's socket; false when the offer is
    // (now) contested. A peer whose ERROR waits unread in its own transfer's socket has left
    // already (a device gives up with an ERROR and asks again at once: the new request's data may
    // be handled before the ERROR is).
    bool Moved(const TInetAddress& peer, const std::shared_ptr<TUdpSocket>& socket);
    // The peer's session ended without its file.
    void Left(const TInetAddress& peer);
    // The peer's transfer is whole: keep (an upload put in place, which tells the file it
    // became; none for a fetch) runs unless the offer is contested, and the transfer counts as
    // completed when it succeeds.
    TEnd Complete(const TInetAddress& peer, const std::function<bool(TFileId& placed)>& keep);
    // A request for a fetch's offer from peer: after another peer's transfer completed, that
    // makes the offer contested (the peer that completed it asking again from its own port does
    // not).
    void Asked(const TInetAddress& peer);
    bool IsContested() const { return FContested.load(std::memory_order_acquire); }
    // A transfer of the offer completed (an upload: was put in place), contested since or not.
    bool Completed() const;
    // A transfer of the offer completed, by another peer than this one.
    bool CompletedByAnother(const TInetAddress& peer) const;
    // The file the offer's upload was put in place as; not Known before.
    TFileId Placed() const;
    // The peer answered its first block only after another peer's transfer had completed.
    bool MovedLate(const TInetAddress& peer) const;
    // The two peers whose transfers made the offer contested (the first, then the second); none
    // while it is not.
    std::vector<TInetAddress> ContestedBy() const;

private:
    mutable std::mutex FLock;
    struct TMover {
        TInetAddress Peer;
        std::weak_ptr<TUdpSocket> Socket;  // its transfer's
    };
    std::vector<TMover> FMoving;  // the peers whose sessions moved data and still run
    bool FCompleted = false;
    TInetAddress FCompletedBy;
    TFileId FPlaced;
    std::vector<TInetAddress> FLate;  // the peers that MovedLate (a few: each is told once)
    std::vector<TInetAddress> FContestedBy;
    std::atomic<bool> FContested{false};
    void Contest(const TInetAddress& first, const TInetAddress& second);
};

// When a transfer sends its packet again, and when it gives up. The wait for an answer comes from
// the round trips measured on the transfer, smoothed with their spread as TCP times its resends (a
// LAN's round trip is far under a millisecond: the wait there is the floor, MinWait), FirstWait
// before the first answer; each resend of the packet doubles its wait, up to the time-out. The
// transfer gives up when its packet has gone unanswered for the give-up time (time-out x retries)
// since it first went out, however many sends that took. An answer to a packet that went more
// than once measures nothing (which of the sends it answers is not known), so the wait a resend
// doubled holds for the next packets too, until one that went once is answered and measures the
// round trip again: a peer slower than the wait would otherwise get every packet two to four
// times, none of its answers measured. Times in monotonic ms.
class TTFTPResendClock {
public:
    static constexpr uint64_t FirstWait = 200;
    // The longest wait for one answer, the give-up time, and the floor of the waits.
    void SetLimits(uint64_t timeout, uint64_t giveUp, uint64_t minWait);
    uint64_t GiveUpTime() const { return FGiveUp; }
    // A new packet went out at now: when to send it again (after Wait(), or the wait a resend
    // doubled while no answer has measured since).
    uint64_t Sent(uint64_t now);
    // Its answer came at now.
    void Answered(uint64_t now);
    // The packet went again at the peer's asking (its repeat): its answer measures nothing.
    void SentAgain() { FSentAgain = true; }
    // The packet's deadline has come at now: false when the transfer gives up; else the packet
    // goes again now, and next is when to send it after that.
    bool Resend(uint64_t now, uint64_t& next);
    // What a new packet waits for its answer, from the round trips measured.
    uint64_t Wait() const;

private:
    uint64_t FTimeout = 5000;
    uint64_t FGiveUp = 15000;
    uint64_t FMinWait = TFTPMinResendWait;
    bool FMeasured = false;
    double FSmoothed = 0;  // the round trip
    double FSpread = 0;    // its mean deviation
    uint64_t FFirstSent = 0;
    uint64_t FWait = 0;  // the current packet's
    bool FSentAgain = false;
    bool FBackedOff = false;  // a resend doubled FWait, and no answer has measured since
};

// What a status change changes in a session's record.
struct TTFTPStatus {
    int Code;
    int64_t BytesTransferred;
    int LastBlockSize;
    int SendCount;
    bool Moved;      // the peer has answered a block: it receives what the transfer sends
    int StoreError;  // an upload that could not be stored: the system's error number; else 0
};

// The status message of an upload that could not be stored: the file on disk (path) and the
// system's reason (error, an errno value).
std::string TFTPStoreFailure(const std::string& path, int error);

// One transfer with one device: the file, the socket, block numbers and the time-out.
class TTFTPTransfer {
public:
    TTFTPTransfer(uint64_t id, const TInetAddress& peer, const KsTFTPMsg& request);
    ~TTFTPTransfer();  // closes the file; an unfinished upload leaves no temporary file behind
    TTFTPTransfer(const TTFTPTransfer&) = delete;
    TTFTPTransfer& operator=(const TTFTPTransfer&) = delete;

    // Sends the first packet (the first data block, or the ACK of block 0).
    void Start();
    // Reads one datagram from the socket and handles it; false when none was waiting.
    bool ReceivePending();
    // Reads one datagram from the socket and keeps it for HandleHeld; false when none was waiting.
    // With none waiting, reads the socket's errors instead: the peer's host telling that nothing
    // listens at the peer's port (the peer is gone, or never asked) is kept for HandleHeld too.
    bool Hold();
    // Handles the datagram that Hold kept, if any, or ends the transfer whose peer is gone.
    void HandleHeld();
    bool Holds() const { return FHeldLength > 0 || (FPeerGone && !Ended()); }
    // Tells the peer why with an ERROR and closes the file, without a status (the owner reports it).
    void Abandon(int error);
    // The peer has answered a block (a read's ACK, a write's DATA).
    bool Moved() const { return FLastBlock >= 1; }
    // One datagram from the transfer's socket.
    void Receive(const uint8_t* data, size_t length, const TInetAddress& from);
    // The time-out of the current packet ran out by now: resends the data block or gives up.
    void Expire(uint64_t now);
    // An ended upload keeps answering its repeated last block until then (monotonic ms).
    bool Answering(uint64_t now) const { return State == _TFTPSession::Done && Msg.Mode == 2 && now < KeepUntil; }
    bool Ended() const { return State != _TFTPSession::Running; }
    TTFTPStatus Status() const {
        return {Msg.Code, Msg.BytesTransferred, Msg.LastBlockSize, Msg.SendCount, Moved(), FStoreError};
    }

    // Called at every status change, Msg.Code holding the new status.
    std::function<void(TTFTPTransfer&)> OnStatus;

    const uint64_t Id;
    KsTFTPMsg Msg;
    int State = _TFTPSession::Running;
    bool Cancel = false;                    // ends the transfer with -1114 at its next packet
    bool Waiting = false;                   // for the verdict on its last status: no packet is handled meanwhile
    bool Parked = false;                    // waiting with a packet in hand (Hold)
    std::shared_ptr<TTFTPVerdict> Verdict;  // shared with the session, whose handler gives it
    bool WaitsForVerdicts = true;           // else its handler only watches (a cancel still counts)
    bool Reported = false;                  // a worker has reported its first status
    bool MovedReported = false;             // and the first status after the peer answered a block
    uint64_t SeenAt = 0;                    // the worker's: TTFTPRecords::Taken() at its last record
    int Unseen = 0;                         // its records since then
    uint64_t Deadline = 0;                  // monotonic ms, 0 = none pending
    uint64_t KeepUntil = 0;
    TInetAddress Peer;
    // Shared with the session, which looks into it for an answer not yet handled (see
    // _TFTPSession::AnswerWaiting).
    std::shared_ptr<TUdpSocket> Socket = std::make_shared<TUdpSocket>();
    int File = -1;
    // Uploads: the folder, the temporary name beside the target (none: File is unnamed), the
    // target's name, and what the upload becomes before it gets that name.
    int Folder = -1;
    std::string TempName;
    std::string TargetName;
    TTFTPLanding Landing;
    bool InMemory = false;  // received into memory (an upload with a landing) until it has landed
    // Uploads of one file beside each other share it: the first whole one takes it and is put in
    // place; the others are ended and leave nothing.
    std::shared_ptr<std::atomic<bool>> Claim;
    // The peers that move data for the offer that admitted the transfer (none without an offer).
    std::shared_ptr<TTFTPMovers> Movers;
    // The session's place (_TFTPSession::PlaceOpen, PlaceMoved, PlaceGiven), shared with the
    // session: taken the moment the peer answers a block, before we answer it, unless the server
    // gave the place to a newer request first; then the transfer answers nothing more and waits
    // for its end (TTFTPWorker::Drop). Neither thread waits for the other.
    std::shared_ptr<std::atomic<uint8_t>> Place;
    // When the transfer's last packet (a read's short DATA block, the ACK of a write's last block)
    // first went out, on the clock of the listening socket's arrival times (ArrivalClockNow, the
    // monotonic clock: a setting of the time moves neither); 0 before. Shared with the session:
    // its peer cannot have finished the transfer before then, so a request from that peer that
    // arrived at the listening socket earlier repeats this transfer's, and any later one is new.
    std::shared_ptr<std::atomic<int64_t>> LastPacketSent;
    TTFTPResendClock Clock;                              // when the packet goes again, and when the transfer gives up
    std::uintmax_t MaxUploadBytes = MaxDeviceFileBytes;  // an upload that grows past this is ended

private:
    void SetStatus(int code);
    bool Send(size_t length);
    bool SendToPeer(const uint8_t* data, size_t length);
    bool PeerRefused();
    void SendError(int error, const char* text = "");
    void TellPeer(const char* why);
    void CloseFile();
    long ReadBlock(uint8_t* out);
    bool WriteAll(const uint8_t* data, size_t length);
    bool FlushWrites();
    int FinishUpload();
    int StoreFailed();
    bool Land();
    bool PutInPlace();
    int64_t BlockOf(unsigned number) const;
    void ArmDeadline();
    void NoteLastPacket();
    // The steps of Receive.
    bool AnsweredOutside(const uint8_t* data, size_t length, const TInetAddress& from);
    void EndAtPeersError(unsigned error);
    void AcknowledgeAgain(unsigned number);
    bool KeepPlace(int64_t block);
    bool KeepMoving();
    void EndContested();
    void LeaveMovers();
    void SendNextBlock(int64_t block);
    void StoreBlock(const uint8_t* bytes, size_t size, unsigned number);

    // Block numbers count on past 65535 (the wire carries them modulo 65536).
    int64_t FLastBlock = -1;  // highest block handled
    int64_t FSentBlock = 0;   // read transfers: the data block last sent
    size_t FSendLength = 0;
    uint8_t FSendBuf[2048];
    uint8_t FRecvBuf[2048];
    size_t FHeldLength = 0;    // of the datagram in FRecvBuf that Hold kept
    bool FPeerGone = false;    // the peer's host said that nothing listens at the peer's port
    bool FPeerTold = false;    // the transfer's end: sent an ERROR, or ended by the peer's
    int FStoreError = 0;       // why the upload could not be stored (an errno value)
    bool FPlaceKept = false;   // the peer answered a block before the place was given away
    bool FPlaceGiven = false;  // the place was given to a newer request: nothing more is answered
    bool FMoving = false;      // counted among the offer's movers (until it left them)
    TInetAddress FHeldFrom;
    std::unique_ptr<uint8_t[]> FReadBuf;
    std::vector<uint8_t> FWriteBuf;  // received data not yet written
    size_t FReadPos = 0;
    size_t FReadEnd = 0;
};

// The status changes the workers send to the GUI thread, each as the record's fields were when
// the status changed. The GUI thread is woken through an event descriptor only for a record that
// needs it at once (a transfer's first status, its end, one that waits for a verdict); the others
// wait for the server's 20 ms tick, or the next wake-up for another transfer, so that one wake-up
// carries many records. Should the tick come late (a busy machine, a handler that takes its time),
// a transfer that has gathered WakeAfter records since the GUI thread last took them wakes it, so
// that records do not pile up. (Measured: a wake-up every 16 records of a lone download cost a
// tenth more CPU time per block than the tick alone, and with 50 downloads at once, a wake-up
// every 16 records of all of them together cost about a fifth more.) Each worker queues its records
// in a lane of its own, so that workers never wait for one another; a transfer keeps its worker,
// so its records stay in order.
class TTFTPRecords {
public:
    struct TRecord {
        uint64_t Id;
        TTFTPStatus Status;
        bool Waits;  // the transfer waits for the verdict
        bool Wakes;  // the GUI thread is to see it at once
    };
    class TLane {
        friend class TTFTPRecords;
        std::mutex FLock;
        std::vector<TRecord> FList;
    };
    static constexpr int WakeAfter = 1024;  // a lone download makes about 700 in a tick
    TTFTPRecords();
    ~TTFTPRecords();
    int Handle() const { return FEvent; }
    // A lane for one more worker (GUI thread, before that worker runs).
    TLane& NewLane();
    // Appends the records to the lane (and clears the list); wakes the GUI thread when one of
    // them wakes it, unless it was woken already and has not taken them yet.
    void Push(TLane& lane, std::vector<TRecord>& records);
    // The GUI thread's reading: the next record it took and has not yet told, what is queued
    // taken first when there is none (with takeMore); false when there is none. Taking clears
    // the wake-up first, so that nothing pushed later is missed, and swaps each lane's list for
    // an empty one: nothing is copied, however many have gathered.
    bool Next(TRecord& record, bool takeMore = true);
    // Wakes the GUI thread again: it left records it took for its next turn.
    void WakeAgain();
    // How often the GUI thread has taken the records: a transfer counts its records from there.
    uint64_t Taken() const { return FTaken.load(std::memory_order_relaxed); }
    std::atomic<bool> Listening{false};  // the server listens: ended uploads answer repeats

private:
    int FEvent = -1;
    std::vector<std::unique_ptr<TLane>> FLanes;  // the GUI thread's
    std::atomic<bool> FWoken{false};             // the event is signalled and the lanes not yet taken
    std::atomic<uint64_t> FTaken{0};
    void Take();
    std::vector<std::vector<TRecord>> FTold;  // the GUI thread's: taken, a list a lane, told up to
    size_t FToldLane = 0, FToldAt = 0;        // FToldAt of FTold[FToldLane]
};

// One worker thread with its own readiness loop over the transfers it serves.
class TTFTPWorker {
public:
    explicit TTFTPWorker(TTFTPRecords& records);
    ~TTFTPWorker();  // ends every transfer it holds and joins the thread
    TTFTPWorker(const TTFTPWorker&) = delete;
    TTFTPWorker& operator=(const TTFTPWorker&) = delete;

    // Takes the transfer over and starts it; with a verdict, each status waits for its session's
    // status handler.
    void Adopt(std::unique_ptr<TTFTPTransfer> transfer);
    // The parked transfers have their verdicts: they go on, or are cancelled at their next packet.
    void Resume(const std::vector<uint64_t>& ids);
    // Ends the transfer when the worker comes to it, without waiting for that: with an error
    // code, the peer is told by an ERROR of it.
    void Drop(uint64_t id, int error = -1);
    // Ends the transfer at once; returns when it is gone (its temporary upload removed).
    void DropNow(uint64_t id);
    // Ended uploads stop answering their repeated last block.
    void DropAnswering();
    // Transfers held, for picking the least busy worker.
    int Load() const { return FLoad.load(std::memory_order_relaxed); }

private:
    struct TCommand {
        enum Kind { Adopt, Resume, Drop, DropAnswering, Quit } What;
        uint64_t Id = 0;
        std::unique_ptr<TTFTPTransfer> Transfer;
        int Error = -1;       // Drop: the ERROR the peer is told, -1 none
        bool Waited = false;  // Drop: the asker waits until it is done
        explicit TCommand(Kind what, uint64_t id = 0) : What(what), Id(id) {}
    };
    struct THeld {
        std::unique_ptr<TTFTPTransfer> Transfer;
        bool Unwatched = false;  // its socket is not watched until its verdict comes
    };
    void Post(TCommand command);
    void Run();
    void RunCommands();
    // The steps of RunCommands, one a command.
    void Report(TTFTPTransfer& transfer);
    void TakeOver(TCommand& c);
    void GoOn(uint64_t id);
    void Remove(const TCommand& c);
    void ReleaseEnded();
    void Serve(uint64_t id);
    bool Decided(TTFTPTransfer& transfer);
    void Watch(const TTFTPTransfer& transfer, int op, bool readable);
    void Release(uint64_t id);
    void CheckSoon();
    uint64_t Check(uint64_t now);

    TTFTPRecords& FRecords;
    TTFTPRecords::TLane& FLane;
    int FEpoll = -1;
    int FWake = -1;
    std::mutex FLock;
    std::condition_variable FDropped;
    std::vector<TCommand> FCommands;  // under FLock
    uint64_t FDropsAsked = 0;         // under FLock
    uint64_t FDropsDone = 0;          // under FLock
    std::atomic<int> FLoad{0};
    bool FQuit = false;
    std::unordered_map<uint64_t, THeld> FHeld;   // the worker thread's own
    std::vector<TTFTPRecords::TRecord> FOutbox;  // this turn's records, sent before the loop waits
    uint64_t FNextCheck = 0;                     // monotonic ms of the next look at the time-outs
    std::thread FThread;
};

// A server's worker threads: as many as one address may hold sessions, so that up to that many
// transfers each have a thread of their own and a larger batch shares each worker among a few.
// The scheduler shares the processors among threads, not transfers: beside other work a worker
// serving several lockstep transfers fell behind (in one sitting beside builds, two a processor
// took 1.15 times atftpd's time, a thread per transfer 1.01), and so did workers that take turns
// at any transfer's next packet from a shared readiness set (1.2 to 3.3 times: every packet
// queues on that set's lock). An idle worker sleeps until it is given a transfer.
int DefaultTFTPWorkers();
// An ERROR packet with the given error code and text (none by default).
void SendTFTPError(TUdpSocket& socket, int error, const TInetAddress& to, const char* text = "");
// Closes the descriptor unless it is -1, and sets it to -1.
void CloseTFTPFile(int& fd);
// The first four bytes of the next datagram waiting in the socket, and its sender, without
// taking it (the socket may be another thread's); false when none of four bytes waits.
bool PeekTFTPHead(const TUdpSocket& socket, uint8_t head[4], TInetAddress& from);
