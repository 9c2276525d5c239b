#include "KsTFTPTransfer.h"

#include <fcntl.h>
#include <linux/errqueue.h>
#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <system_error>

#include "SysUtils.h"
#include "ThreadSlice.h"
#include "WakeEvent.h"

namespace {

enum Opcode { RRQ = 1, WRQ = 2, DATA = 3, ACK = 4, ERROR = 5 };
constexpr size_t BlockSize = 512;
constexpr size_t ReadAhead = 64 * 1024;
constexpr size_t FirstRead = 4 * 1024;
constexpr size_t WriteChunk = 64 * 1024;  // uploads are written in pieces of at least this size
constexpr uint64_t CheckInterval = 20;    // ms at least between two looks at the time-outs

void Put16(uint8_t* p, unsigned value) {
    p[0] = static_cast<uint8_t>(value >> 8);
    p[1] = static_cast<uint8_t>(value);
}

unsigned Get16(const uint8_t* p) { return static_cast<unsigned>(p[0]) << 8 | p[1]; }

// The device missed the ACK of its last block and sends that block again: the ACK goes again to
// the sender, when that is the device.
void AnswerRepeat(TUdpSocket& socket, const uint8_t* data, size_t length, const TInetAddress& from,
                  const TInetAddress& device, const uint8_t* ack) {
    if (length >= 4 && from == device && Get16(data) == DATA && Get16(data + 2) == Get16(ack + 2))
        socket.SendTo(ack, 4, from);
}

}  // namespace

void SendTFTPError(TUdpSocket& socket, int error, const TInetAddress& to, const char* text) {
    uint8_t packet[128] = {0, ERROR, 0, static_cast<uint8_t>(error)};
    const size_t length = std::min(std::strlen(text), sizeof packet - 5);
    std::memcpy(packet + 4, text, length);
    packet[4 + length] = 0;
    socket.SendTo(packet, 5 + length, to);
}

bool PeekTFTPHead(const TUdpSocket& socket, uint8_t head[4], TInetAddress& from) {
    if (!socket.IsOpen()) return false;
    sockaddr_in sender{};
    socklen_t length = sizeof sender;
    const ssize_t n =
        ::recvfrom(socket.Handle(), head, 4, MSG_PEEK | MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&sender), &length);
    if (n < 4 || sender.sin_family != AF_INET) return false;
    from = TInetAddress{ntohl(sender.sin_addr.s_addr), ntohs(sender.sin_port)};
    return true;
}

void CloseTFTPFile(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

int DefaultTFTPWorkers() { return MaxTFTPSessionsPerPeer; }

// ---- Movers of an offer ----

namespace {

constexpr size_t MaxLateMovers = 16;

// The next datagram waiting in the socket is an ERROR from peer.
bool ErrorWaiting(const std::weak_ptr<TUdpSocket>& weak, const TInetAddress& peer) {
    const std::shared_ptr<TUdpSocket> socket = weak.lock();
    uint8_t head[4];
    TInetAddress from;
    return socket && PeekTFTPHead(*socket, head, from) && from == peer && Get16(head) == ERROR;
}

}  // namespace

bool TTFTPMovers::Moved(const TInetAddress& peer, const std::shared_ptr<TUdpSocket>& socket) {
    const std::lock_guard<std::mutex> lock(FLock);
    if (FContested.load(std::memory_order_relaxed)) return false;
    std::erase_if(FMoving, [&](const TMover& m) { return !(m.Peer == peer) && ErrorWaiting(m.Socket, m.Peer); });
    const bool other = (FCompleted && !(FCompletedBy == peer)) ||
                       std::any_of(FMoving.begin(), FMoving.end(), [&](const TMover& m) { return !(m.Peer == peer); });
    if (other) {
        const bool late = FCompleted && !(FCompletedBy == peer);
        if (late && FLate.size() < MaxLateMovers) FLate.push_back(peer);
        const auto mover =
            std::find_if(FMoving.begin(), FMoving.end(), [&](const TMover& m) { return !(m.Peer == peer); });
        Contest(late ? FCompletedBy : mover->Peer, peer);
        return false;
    }
    FMoving.push_back({peer, socket});
    return true;
}

void TTFTPMovers::Left(const TInetAddress& peer) {
    const std::lock_guard<std::mutex> lock(FLock);
    std::erase_if(FMoving, [&](const TMover& m) { return m.Peer == peer; });
}

TTFTPMovers::TEnd TTFTPMovers::Complete(const TInetAddress& peer, const std::function<bool(TFileId&)>& keep) {
    const std::lock_guard<std::mutex> lock(FLock);
    std::erase_if(FMoving, [&](const TMover& m) { return m.Peer == peer; });
    if (FContested.load(std::memory_order_relaxed)) return Contested;
    if (FCompleted && !(FCompletedBy == peer)) {
        Contest(FCompletedBy, peer);
        return Contested;
    }
    TFileId placed;
    if (keep && !keep(placed)) return Failed;
    FCompleted = true;
    FCompletedBy = peer;
    FPlaced = placed;
    return Kept;
}

void TTFTPMovers::Asked(const TInetAddress& peer) {
    const std::lock_guard<std::mutex> lock(FLock);
    if (FCompleted && !(FCompletedBy == peer)) Contest(FCompletedBy, peer);
}

// Under the lock: the offer is contested, by these two peers.
void TTFTPMovers::Contest(const TInetAddress& first, const TInetAddress& second) {
    if (!FContested.load(std::memory_order_relaxed)) FContestedBy = {first, second};
    FContested.store(true, std::memory_order_release);
}

std::vector<TInetAddress> TTFTPMovers::ContestedBy() const {
    const std::lock_guard<std::mutex> lock(FLock);
    return FContestedBy;
}

bool TTFTPMovers::Completed() const {
    const std::lock_guard<std::mutex> lock(FLock);
    return FCompleted;
}

bool TTFTPMovers::CompletedByAnother(const TInetAddress& peer) const {
    const std::lock_guard<std::mutex> lock(FLock);
    return FCompleted && !(FCompletedBy == peer);
}

bool TTFTPMovers::MovedLate(const TInetAddress& peer) const {
    const std::lock_guard<std::mutex> lock(FLock);
    return std::find(FLate.begin(), FLate.end(), peer) != FLate.end();
}

TTFTPMovers::TFileId TTFTPMovers::Placed() const {
    const std::lock_guard<std::mutex> lock(FLock);
    return FPlaced;
}

// ---- Transfer ----

TTFTPTransfer::TTFTPTransfer(uint64_t id, const TInetAddress& peer, const KsTFTPMsg& request)
    : Id(id), Msg(request), Peer(peer) {}

TTFTPTransfer::~TTFTPTransfer() {
    // Let go while it runs (its session freed, the server closed, a cancel before its start):
    // the peer is told rather than left waiting for its time-out.
    if (!Ended()) TellPeer("transfer ended by the server");
    LeaveMovers();
    CloseFile();
    // The session may keep the socket a while: nothing of it calls this transfer any more.
    Socket->SetOnReadable(nullptr);
}

void TTFTPTransfer::SetStatus(int code) {
    Msg.Code = code;
    if (code == 3) {
        CloseFile();
        State = _TFTPSession::Done;
        KeepUntil = GetTickCount64() + Clock.GiveUpTime();
    } else if (code < 0) {
        TellPeer(code == -1113 ? "timed out" : code == -1114 ? "cancelled" : "transfer failed");
        LeaveMovers();
        CloseFile();
        State = _TFTPSession::Failed;
    }
    if (OnStatus) OnStatus(*this);
}

// A transfer that ends tells its peer why with an ERROR, unless it did already, the peer ended it
// with its own ERROR (never answered) or the peer's host said that nothing listens at its port.
void TTFTPTransfer::TellPeer(const char* why) {
    if (!FPeerTold && !FPeerGone) SendError(0, why);
}

// A transfer that moved data and ended without its file counts no more among the offer's movers.
void TTFTPTransfer::LeaveMovers() {
    if (!FMoving || !Movers) return;
    FMoving = false;
    Movers->Left(Peer);
}

void TTFTPTransfer::CloseFile() {
    CloseTFTPFile(File);
    if (Folder >= 0 && !TempName.empty()) ::unlinkat(Folder, TempName.c_str(), 0);
    TempName.clear();
    FWriteBuf.clear();
    CloseTFTPFile(Folder);
}

bool TTFTPTransfer::Send(size_t length) {
    FSendLength = length;
    return SendToPeer(FSendBuf, length);
}

// false only when the peer is gone (see PeerRefused). A send refused for an error the socket
// holds (the port of a stranger told ERROR 5 is closed) goes once more at once. One the system
// refuses still (a firewall rule, a full connection-tracking table, no buffer room: EPERM,
// ENOBUFS) is a packet lost on its way: the resend clock sends it again, as any lost packet,
// within the same give-up time.
bool TTFTPTransfer::SendToPeer(const uint8_t* data, size_t length) {
    if (Socket->SendTo(data, length, Peer)) return true;
    if (PeerRefused()) return false;
    Socket->SendTo(data, length, Peer);
    return true;
}

// Takes every error the socket holds (IP_RECVERR); true, and the peer gone from then on, when one
// of them is the peer's host saying that nothing listens at the peer's port: what a device's
// stack answers to a packet for a transfer it never asked for, or one it has given up. The error
// must come from the peer's own address and name the packet we sent from this socket to the
// peer's port (the system gives it to this socket only when it names this socket's port); an
// error about anyone else (a stranger told ERROR 5), or one that another host sends in the
// peer's name, changes nothing.
bool TTFTPTransfer::PeerRefused() {
    for (int i = 0; i < 64; ++i) {
        uint8_t data[64];
        alignas(cmsghdr) uint8_t control[256];
        sockaddr_in to{};
        iovec iov{data, sizeof data};
        msghdr msg{};
        msg.msg_name = &to;
        msg.msg_namelen = sizeof to;
        msg.msg_iov = &iov;
        msg.msg_iovlen = 1;
        msg.msg_control = control;
        msg.msg_controllen = sizeof control;
        const ssize_t n = ::recvmsg(Socket->Handle(), &msg, MSG_ERRQUEUE | MSG_DONTWAIT);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        const TInetAddress where{ntohl(to.sin_addr.s_addr), ntohs(to.sin_port)};
        for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c)) {
            if (c->cmsg_level != SOL_IP || c->cmsg_type != IP_RECVERR) continue;
            // The error, then the address of the host that sent it.
            if (c->cmsg_len < CMSG_LEN(sizeof(sock_extended_err) + sizeof(sockaddr_in))) continue;
            sock_extended_err e{};
            sockaddr_in offender{};
            std::memcpy(&e, CMSG_DATA(c), sizeof e);
            std::memcpy(&offender, CMSG_DATA(c) + sizeof e, sizeof offender);
            if (e.ee_origin == SO_EE_ORIGIN_ICMP && e.ee_type == ICMP_DEST_UNREACH && e.ee_code == ICMP_PORT_UNREACH &&
                where == Peer && offender.sin_family == AF_INET && ntohl(offender.sin_addr.s_addr) == Peer.Address)
                FPeerGone = true;
        }
    }
    return FPeerGone;
}

void TTFTPTransfer::SendError(int error, const char* text) {
    FPeerTold = true;
    SendTFTPError(*Socket, error, Peer, text);
}

void TTFTPTransfer::Abandon(int error) {
    if (Ended()) return;
    Deadline = 0;
    LeaveMovers();
    SendError(error);
    CloseFile();
    State = _TFTPSession::Failed;
}

void TTFTPTransfer::ArmDeadline() { Deadline = Clock.Sent(GetTickCount64()); }

// Taken before the last packet goes out: a request that arrived before this time was surely sent
// before the peer had the last packet (one that arrives between this and the send is taken for a
// new transfer, which the peer, done or not, answers with an ERROR or not at all).
void TTFTPTransfer::NoteLastPacket() {
    if (LastPacketSent && LastPacketSent->load(std::memory_order_relaxed) == 0)
        LastPacketSent->store(ArrivalClockNow(), std::memory_order_release);
}

long TTFTPTransfer::ReadBlock(uint8_t* out) {
    size_t got = 0;
    while (got < BlockSize) {
        if (FReadPos == FReadEnd) {
            // The first read fills only what the first blocks need: a request that is never
            // answered (anyone may send one) costs no more than that; the buffer is not cleared.
            const size_t want = FReadBuf ? ReadAhead : FirstRead;
            if (!FReadBuf) FReadBuf.reset(new uint8_t[ReadAhead]);
            ssize_t n;
            do {
                n = ::read(File, FReadBuf.get(), want);
            } while (n < 0 && errno == EINTR);
            if (n < 0) return -1;
            if (n == 0) break;
            FReadPos = 0;
            FReadEnd = static_cast<size_t>(n);
        }
        const size_t take = std::min(BlockSize - got, FReadEnd - FReadPos);
        std::memcpy(out + got, FReadBuf.get() + FReadPos, take);
        FReadPos += take;
        got += take;
    }
    return static_cast<long>(got);
}

// Gathers received data and writes it in large pieces; false when a write failed.
bool TTFTPTransfer::WriteAll(const uint8_t* data, size_t length) {
    FWriteBuf.insert(FWriteBuf.end(), data, data + length);
    return FWriteBuf.size() < WriteChunk || FlushWrites();
}

bool TTFTPTransfer::FlushWrites() {
    const uint8_t* data = FWriteBuf.data();
    size_t length = FWriteBuf.size();
    while (length > 0) {
        const ssize_t n = ::write(File, data, length);
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) errno = ENOSPC;  // nothing written: no room
        if (n <= 0) return false;
        data += n;
        length -= static_cast<size_t>(n);
    }
    if (!FWriteBuf.empty() && TFTPUploadStep) TFTPUploadStep("written");
    FWriteBuf.clear();
    return true;
}

// The last block has arrived: the whole upload landed on disk, then in place of the old file. 0,
// or the TFTP error to end with: 3 when it cannot be written, 6 when another upload of the file
// beside it was whole first (that one is kept).
// An offered upload is put in place only while no other peer has moved data for its offer; a
// contested one ends here (0, the transfer ended).
int TTFTPTransfer::FinishUpload() {
    errno = 0;
    if (!FlushWrites() || !Land() || ::fdatasync(File) != 0) return StoreFailed();
    if (TFTPUploadStep) TFTPUploadStep("landed");
    if (Claim && Claim->exchange(true)) return 6;
    if (Movers) {
        FMoving = false;
        const auto keep = [this](TTFTPMovers::TFileId& placed) {
            if (!PutInPlace()) return false;
            struct stat st {};
            if (::fstat(File, &st) == 0)
                placed = {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino), true};
            return true;
        };
        switch (Movers->Complete(Peer, keep)) {
            case TTFTPMovers::Kept:
                break;
            case TTFTPMovers::Contested:
                EndContested();
                return 0;
            case TTFTPMovers::Failed:
                return StoreFailed();
        }
    } else if (!PutInPlace()) {
        return StoreFailed();
    }
    if (TFTPUploadStep) TFTPUploadStep("named");
    return 0;
}

// The upload cannot be stored: why is kept for the status (the system's error of the call that
// failed, or an input/output error when none said more); the TFTP error to end with, 3.
int TTFTPTransfer::StoreFailed() {
    FStoreError = errno != 0 ? errno : EIO;
    return 3;
}

std::string TFTPStoreFailure(const std::string& path, int error) {
    return "(KsTFTP) The file \"" + path + "\" was not stored: " + std::generic_category().message(error) + ".";
}

namespace {

bool PWriteAll(int fd, const std::string& bytes) {
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// What an upload received into memory keeps, written into a new file of the folder: an unnamed
// one, or one under a temporary name (tempName) where there are none; -1 when that fails.
int FileInFolder(int folder, const std::string& target, const std::string& bytes, std::string& tempName) {
    tempName.clear();
    const int unnamed = ::openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (unnamed >= 0) {
        if (PWriteAll(unnamed, bytes) && ::fdatasync(unnamed) == 0) return unnamed;
        ::close(unnamed);
        return -1;
    }
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 8; ++attempt) {
        tempName = "." + target + ".part-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
        const int fd = ::openat(folder, tempName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            if (PWriteAll(fd, bytes) && ::fdatasync(fd) == 0) return fd;
            ::close(fd);
            ::unlinkat(folder, tempName.c_str(), 0);
            break;
        }
        if (errno != EEXIST) break;
    }
    tempName.clear();
    return -1;
}

}  // namespace

// The whole upload through the offer's landing, still without a name: received into memory, what
// the landing gives goes into a new file of the folder; else it replaces the received bytes in
// the unnamed file.
bool TTFTPTransfer::Land() {
    if (!Landing) return true;
    std::string bytes;
    try {
        struct stat st {};
        if (::fstat(File, &st) != 0 || st.st_size < 0 || static_cast<std::uintmax_t>(st.st_size) > MaxUploadBytes)
            return false;
        bytes.resize(static_cast<size_t>(st.st_size));
        for (size_t done = 0; done < bytes.size();) {
            const ssize_t n = ::pread(File, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            done += static_cast<size_t>(n);
        }
        const std::string received = bytes;
        if (!Landing(bytes)) return false;
        if (InMemory) {
            std::string tempName;
            const int fd = FileInFolder(Folder, TargetName, bytes, tempName);
            if (fd < 0) return false;
            CloseTFTPFile(File);
            File = fd;
            TempName = tempName;
            InMemory = false;
            return true;
        }
        if (bytes == received) return true;
        return ::ftruncate(File, 0) == 0 && PWriteAll(File, bytes);
    } catch (const std::exception&) {
        return false;
    }
}

// The landed upload given the target's name: an unnamed file linked to it when it is free, else
// to a temporary name renamed over the old file.
bool TTFTPTransfer::PutInPlace() {
    if (InMemory) return false;
    if (TempName.empty()) {
        const std::string self = "/proc/self/fd/" + std::to_string(File);
        const auto link = [&](const std::string& name) {
            if (::linkat(AT_FDCWD, self.c_str(), Folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
            // Without /proc, the descriptor itself (a right the process may lack).
            return errno == ENOENT && ::linkat(File, "", Folder, name.c_str(), AT_EMPTY_PATH) == 0;
        };
        if (link(TargetName)) return true;
        if (errno != EEXIST) return false;
        static std::atomic<unsigned> counter{0};
        for (int attempt = 0; attempt < 8 && TempName.empty(); ++attempt) {
            const std::string name =
                "." + TargetName + ".part-" + std::to_string(::getpid()) + "-l" + std::to_string(++counter);
            if (link(name))
                TempName = name;
            else if (errno != EEXIST)
                return false;
        }
        if (TempName.empty()) return false;
    }
    if (::renameat(Folder, TempName.c_str(), Folder, TargetName.c_str()) != 0) return false;
    TempName.clear();
    return true;
}

void TTFTPTransfer::Start() {
    if (Ended()) return;
    size_t length;
    if (Msg.Mode == RRQ) {
        const long n = ReadBlock(FSendBuf + 4);
        if (n < 0) {
            SendError(0);
            SetStatus(-1101);
            return;
        }
        Msg.LastBlockSize = static_cast<int>(n);
        Msg.BytesTransferred += n;
        FSentBlock = 1;
        // An acknowledgement of block 0 would acknowledge nothing we sent.
        FLastBlock = 0;
        Put16(FSendBuf, DATA);
        Put16(FSendBuf + 2, 1);
        length = 4 + static_cast<size_t>(n);
        Msg.SendCount = 1;
        if (length < 4 + BlockSize) NoteLastPacket();
    } else {
        Put16(FSendBuf, ACK);
        Put16(FSendBuf + 2, 0);
        length = 4;
    }
    if (!Send(length)) {
        SetStatus(-1110);
        return;
    }
    ArmDeadline();
    SetStatus(2);
}

bool TTFTPTransfer::ReceivePending() {
    const bool received = Hold();
    HandleHeld();
    return received;
}

bool TTFTPTransfer::Hold() {
    bool truncated = false;
    const long n = Socket->ReceiveFrom(FRecvBuf, sizeof FRecvBuf, FHeldFrom, truncated);
    FHeldLength = n >= 4 ? static_cast<size_t>(n) : 0;  // shorter ones are nothing to handle
    if (n < 0 && !truncated) PeerRefused();             // the socket was ready for an error
    return n >= 0 || truncated;
}

void TTFTPTransfer::HandleHeld() {
    const size_t length = FHeldLength;
    FHeldLength = 0;
    if (length > 0) {
        Receive(FRecvBuf, length, FHeldFrom);
    } else if (FPeerGone && !Ended()) {
        Deadline = 0;
        SetStatus(-1110);
    }
}

// The block a received number stands for, -1 for none: the next block with that number above
// the last one handled. Among the first 65536 blocks any higher number counts; beyond them a
// read accepts only the acknowledgement of a block it has sent and a write only the very next
// block, so that a late repeat from the round before is not taken for a new block.
int64_t TTFTPTransfer::BlockOf(unsigned number) const {
    const int64_t round = FLastBlock < 0 ? 0 : FLastBlock & ~int64_t{0xFFFF};
    int64_t block = round + number;
    if (block <= FLastBlock) block += 0x10000;
    if (block <= 0xFFFF) return block;
    if (Msg.Mode == RRQ) return block <= FSentBlock ? block : -1;
    return block == FLastBlock + 1 ? block : -1;
}

void TTFTPTransfer::Receive(const uint8_t* data, size_t length, const TInetAddress& from) {
    if (length < 4 || FPlaceGiven || AnsweredOutside(data, length, from) || File < 0) return;
    const unsigned opcode = Get16(data);
    if (opcode == ERROR) {
        EndAtPeersError(Get16(data + 2));
        return;
    }
    const bool reading = Msg.Mode == RRQ;
    if (opcode != (reading ? ACK : DATA)) return;
    const unsigned number = Get16(data + 2);
    const int64_t block = BlockOf(number);
    if (block < 0) {
        if (!reading) AcknowledgeAgain(number);
        return;
    }
    if (!KeepPlace(block) || !KeepMoving()) return;
    Deadline = 0;
    Clock.Answered(GetTickCount64());
    FLastBlock = block;
    if (Cancel) {
        SetStatus(-1114);
        return;
    }
    if (reading)
        SendNextBlock(block);
    else
        StoreBlock(data + 4, length - 4, number);
}

// A datagram the transfer does not take from its peer: an ended upload answers only its device's
// repeat of the last block, and anyone but the peer (the transfer identifier is the device's
// address and port of its request) is told so and changes nothing (an ERROR is never answered,
// so two servers cannot ping-pong). True when the datagram was one of these.
bool TTFTPTransfer::AnsweredOutside(const uint8_t* data, size_t length, const TInetAddress& from) {
    if (Msg.Mode == WRQ && State == _TFTPSession::Done) {
        AnswerRepeat(*Socket, data, length, from, Peer, FSendBuf);
        return true;
    }
    if (from == Peer) return false;
    if (Get16(data) != ERROR) SendTFTPError(*Socket, 5, from);
    return true;
}

// The peer gives up (its disk is full, it was cancelled): the transfer ends at once, and an
// upload leaves nothing. Its error code is reported, as TFTP error 0 when it has none of ours.
void TTFTPTransfer::EndAtPeersError(unsigned error) {
    Deadline = 0;
    FPeerTold = true;  // an ERROR is never answered
    SetStatus(error <= 7 ? -1101 - static_cast<int>(error) : -1101);
}

// The device did not get our last ACK and sends its block again: it is acknowledged again (the
// time to give up still runs from the ACK's first send).
void TTFTPTransfer::AcknowledgeAgain(unsigned number) {
    if (FLastBlock < 0 || number != (FLastBlock & 0xFFFF) || Deadline == 0) return;
    if (!Send(4)) {
        SetStatus(-1110);
        return;
    }
    Clock.SentAgain();
    SetStatus(2);
}

// The session's place, taken the moment the peer answers a block, before we answer it; false
// when the server gave it to a newer request first (the transfer's end is then on its way).
bool TTFTPTransfer::KeepPlace(int64_t block) {
    if (FPlaceKept || block < 1 || !Place) return true;
    uint8_t open = _TFTPSession::PlaceOpen;
    if (!Place->compare_exchange_strong(open, _TFTPSession::PlaceMoved, std::memory_order_acq_rel) &&
        open == _TFTPSession::PlaceGiven) {
        FPlaceGiven = true;
        Deadline = 0;
        return false;
    }
    FPlaceKept = true;
    return true;
}

// The peer moves data for the transfer's offer: false, and the transfer ended, when another peer
// moves data for it too (the offer is contested).
bool TTFTPTransfer::KeepMoving() {
    if (!Movers) return true;
    if (FMoving ? !Movers->IsContested() : (FMoving = Movers->Moved(Peer, Socket))) return true;
    EndContested();
    return false;
}

// Nothing of a contested offer is kept: the peer is told, and an upload leaves nothing.
void TTFTPTransfer::EndContested() {
    Deadline = 0;
    SendError(0, "another host answered for this transfer");
    SetStatus(-1101);
}

// A read: the peer acknowledged block, so the next one goes (or the transfer is done).
void TTFTPTransfer::SendNextBlock(int64_t block) {
    const long n = ReadBlock(FSendBuf + 4);
    if (n < 0) {
        SendError(0);
        SetStatus(-1101);
        return;
    }
    if (n == 0 && Msg.LastBlockSize < static_cast<int>(BlockSize)) {
        FMoving = false;
        if (Movers && Movers->Complete(Peer, {}) != TTFTPMovers::Kept) {
            EndContested();
            return;
        }
        SetStatus(3);
        return;
    }
    Msg.LastBlockSize = static_cast<int>(n);
    Msg.BytesTransferred += n;
    FSentBlock = block + 1;
    Put16(FSendBuf, DATA);
    Put16(FSendBuf + 2, static_cast<unsigned>(FSentBlock & 0xFFFF));
    Msg.SendCount = 1;
    if (n < static_cast<long>(BlockSize)) NoteLastPacket();
    if (!Send(4 + static_cast<size_t>(n))) {
        SetStatus(-1110);
        return;
    }
    ArmDeadline();
    SetStatus(2);
}

// A write: the block's bytes stored and acknowledged; a short one is the last, and the whole
// upload goes in place before its ACK.
void TTFTPTransfer::StoreBlock(const uint8_t* bytes, size_t size, unsigned number) {
    const bool last = size < BlockSize;
    // A device's file is small: an upload past the bound is ended, and its temporary file goes.
    if (static_cast<std::uintmax_t>(Msg.BytesTransferred) + size > MaxUploadBytes) {
        SendError(3, "Disk full or allocation exceeded");
        SetStatus(-1104);
        return;
    }
    errno = 0;
    const int failed = !WriteAll(bytes, size) ? StoreFailed() : last ? FinishUpload() : 0;
    if (Ended()) return;  // contested: ended there
    if (failed != 0) {
        SendError(failed);
        SetStatus(-1101 - failed);
        return;
    }
    Msg.LastBlockSize = static_cast<int>(size);
    Msg.BytesTransferred += static_cast<int64_t>(size);
    Put16(FSendBuf, ACK);
    Put16(FSendBuf + 2, number);
    if (last) NoteLastPacket();
    if (!Send(4)) {
        SetStatus(-1110);
        return;
    }
    if (!last) {
        ArmDeadline();
        SetStatus(2);
    } else {
        SetStatus(3);
    }
}

// The packet unanswered (a read's data block, a write's ACK, the first packet too) goes again,
// or the transfer gives up (TTFTPResendClock). Only the time does this: a repeated ACK never makes
// a data block go again (two copies of every block from then on), and a repeated data block is
// answered by its ACK alone.
void TTFTPTransfer::Expire(uint64_t now) {
    if (Ended() || Deadline == 0 || Deadline >= now || FPlaceGiven) return;
    if (!Clock.Resend(now, Deadline)) {
        Deadline = 0;
        SetStatus(-1113);
        return;
    }
    if (Msg.Mode == RRQ) ++Msg.SendCount;
    if (!SendToPeer(FSendBuf, FSendLength)) {
        SetStatus(-1110);
        return;
    }
    SetStatus(2);
}

// ---- Resend clock ----

void TTFTPResendClock::SetLimits(uint64_t timeout, uint64_t giveUp, uint64_t minWait) {
    FTimeout = timeout;
    FGiveUp = giveUp;
    FMinWait = minWait;
}

// As TCP: the smoothed round trip plus four times its mean deviation (at least the clock's
// millisecond), within the floor and the time-out.
uint64_t TTFTPResendClock::Wait() const {
    const double measured = FSmoothed + std::max(1.0, 4 * FSpread);
    const uint64_t wait = FMeasured ? static_cast<uint64_t>(measured + 0.5) : FirstWait;
    return std::min(std::max(wait, FMinWait), FTimeout);
}

uint64_t TTFTPResendClock::Sent(uint64_t now) {
    FFirstSent = now;
    FSentAgain = false;
    if (!FBackedOff) FWait = Wait();
    return now + std::min(FWait, FGiveUp);
}

void TTFTPResendClock::Answered(uint64_t now) {
    if (FSentAgain || now < FFirstSent) return;
    FBackedOff = false;
    const auto sample = static_cast<double>(now - FFirstSent);
    if (!FMeasured) {
        FMeasured = true;
        FSmoothed = sample;
        FSpread = sample / 2;
    } else {
        FSpread = 0.75 * FSpread + 0.25 * std::abs(FSmoothed - sample);
        FSmoothed = 0.875 * FSmoothed + 0.125 * sample;
    }
}

bool TTFTPResendClock::Resend(uint64_t now, uint64_t& next) {
    const uint64_t giveUp = FFirstSent + FGiveUp;
    if (now >= giveUp) return false;
    FSentAgain = true;
    FBackedOff = true;
    FWait = std::min(FWait * 2, FTimeout);
    next = std::min(now + FWait, giveUp);
    return true;
}

// ---- Records ----

TTFTPRecords::TTFTPRecords() : FEvent(MakeWakeEvent()) {}

TTFTPRecords::~TTFTPRecords() { CloseTFTPFile(FEvent); }

TTFTPRecords::TLane& TTFTPRecords::NewLane() {
    FLanes.push_back(std::make_unique<TLane>());
    return *FLanes.back();
}

void TTFTPRecords::Push(TLane& lane, std::vector<TRecord>& records) {
    const bool urgent = std::any_of(records.begin(), records.end(), [](const TRecord& r) { return r.Wakes; });
    {
        const std::lock_guard<std::mutex> lock(lane.FLock);
        lane.FList.insert(lane.FList.end(), records.begin(), records.end());
    }
    records.clear();
    // After the records are in: a Take that cleared the flag before them wakes again.
    if (urgent && !FWoken.exchange(true, std::memory_order_acq_rel)) SignalWakeEvent(FEvent);
}

void TTFTPRecords::Take() {
    ClearWakeEvent(FEvent);
    // An exchange, not a store: the lanes are read after it, and a Push that set the flag before
    // it is seen with its records.
    FWoken.exchange(false, std::memory_order_acq_rel);
    FTold.resize(FLanes.size());
    for (size_t i = 0; i < FLanes.size(); ++i) {
        FTold[i].clear();
        const std::lock_guard<std::mutex> lock(FLanes[i]->FLock);
        FTold[i].swap(FLanes[i]->FList);
    }
    FToldLane = 0;
    FToldAt = 0;
    FTaken.fetch_add(1, std::memory_order_relaxed);
}

// Each transfer reports through one lane only: told lane by lane, its records keep their order.
bool TTFTPRecords::Next(TRecord& record, bool takeMore) {
    for (;;) {
        while (FToldLane < FTold.size() && FToldAt == FTold[FToldLane].size()) {
            ++FToldLane;
            FToldAt = 0;
        }
        if (FToldLane < FTold.size()) {
            // A copy: a handler the caller tells it to may pump messages and read on meanwhile.
            record = FTold[FToldLane][FToldAt++];
            return true;
        }
        if (!takeMore) return false;
        takeMore = false;
        Take();
    }
}

void TTFTPRecords::WakeAgain() {
    if (!FWoken.exchange(true, std::memory_order_acq_rel)) SignalWakeEvent(FEvent);
}

// ---- Worker ----

TTFTPWorker::TTFTPWorker(TTFTPRecords& records) : FRecords(records), FLane(records.NewLane()) {
    FEpoll = ::epoll_create1(EPOLL_CLOEXEC);
    FWake = MakeWakeEvent();
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.u64 = 0;
    if (FEpoll < 0 || FWake < 0 || ::epoll_ctl(FEpoll, EPOLL_CTL_ADD, FWake, &ev) != 0) {
        CloseTFTPFile(FEpoll);
        CloseTFTPFile(FWake);
        throw std::system_error(errno, std::generic_category(), "TFTP worker");
    }
    try {
        FThread = std::thread([this] { Run(); });
    } catch (...) {
        CloseTFTPFile(FEpoll);
        CloseTFTPFile(FWake);
        throw;
    }
}

TTFTPWorker::~TTFTPWorker() {
    Post(TCommand(TCommand::Quit));
    FThread.join();
    CloseTFTPFile(FEpoll);
    CloseTFTPFile(FWake);
}

void TTFTPWorker::Post(TCommand command) {
    bool wake;
    {
        const std::lock_guard<std::mutex> lock(FLock);
        wake = FCommands.empty();
        FCommands.push_back(std::move(command));
    }
    if (wake) SignalWakeEvent(FWake);
}

void TTFTPWorker::Adopt(std::unique_ptr<TTFTPTransfer> transfer) {
    FLoad.fetch_add(1, std::memory_order_relaxed);
    TCommand c(TCommand::Adopt, transfer->Id);
    c.Transfer = std::move(transfer);
    Post(std::move(c));
}

void TTFTPWorker::Resume(const std::vector<uint64_t>& ids) {
    bool wake;
    {
        const std::lock_guard<std::mutex> lock(FLock);
        wake = FCommands.empty();
        for (uint64_t id : ids) FCommands.emplace_back(TCommand::Resume, id);
    }
    if (wake) SignalWakeEvent(FWake);
}

void TTFTPWorker::Drop(uint64_t id, int error) {
    TCommand c(TCommand::Drop, id);
    c.Error = error;
    Post(std::move(c));
}

void TTFTPWorker::DropNow(uint64_t id) {
    TCommand c(TCommand::Drop, id);
    c.Waited = true;
    std::unique_lock<std::mutex> lock(FLock);
    const uint64_t ticket = ++FDropsAsked;
    const bool wake = FCommands.empty();
    FCommands.push_back(std::move(c));
    lock.unlock();
    if (wake) SignalWakeEvent(FWake);
    lock.lock();
    FDropped.wait(lock, [&] { return FDropsDone >= ticket; });
}

void TTFTPWorker::DropAnswering() { Post(TCommand(TCommand::DropAnswering)); }

// The transfer's socket is watched for readable datagrams (level-triggered: one datagram is
// handled per report, and a socket with more is reported again), or no longer watched (at most
// one error report, which finds the transfer parked).
void TTFTPWorker::Watch(const TTFTPTransfer& transfer, int op, bool readable) {
    epoll_event ev{};
    ev.events = readable ? EPOLLIN : EPOLLONESHOT;
    ev.data.u64 = transfer.Id;
    ::epoll_ctl(FEpoll, op, transfer.Socket->Handle(), &ev);
}

// The transfer may handle its next packet: it waits for no verdict, or the verdict has come
// (a cancel then ends it at that packet).
bool TTFTPWorker::Decided(TTFTPTransfer& transfer) {
    if (!transfer.Waiting) {
        // A handler that only watches may have cancelled meanwhile.
        if (transfer.Verdict && !transfer.WaitsForVerdicts && transfer.Verdict->Look() == TTFTPVerdict::Cancel)
            transfer.Cancel = true;
        return true;
    }
    const uint8_t verdict = transfer.Verdict->Look();
    if (verdict != TTFTPVerdict::Go && verdict != TTFTPVerdict::Cancel) return false;
    transfer.Waiting = false;
    transfer.Cancel = transfer.Cancel || verdict == TTFTPVerdict::Cancel;
    return true;
}

void TTFTPWorker::Release(uint64_t id) {
    const auto it = FHeld.find(id);
    if (it == FHeld.end()) return;
    if (it->second.Transfer->Socket->IsOpen())
        ::epoll_ctl(FEpoll, EPOLL_CTL_DEL, it->second.Transfer->Socket->Handle(), nullptr);
    FHeld.erase(it);
    FLoad.fetch_sub(1, std::memory_order_relaxed);
}

// The next look at the time-outs within CheckInterval: a transfer was given, or may go on.
void TTFTPWorker::CheckSoon() { FNextCheck = std::min(FNextCheck, GetTickCount64() + CheckInterval); }

void TTFTPWorker::Run() {
    AskForShortSlices();  // a few microseconds a packet, then a wait again
    FNextCheck = GetTickCount64() + CheckInterval;
    epoll_event events[64];
    while (!FQuit) {
        const uint64_t now = GetTickCount64();
        // A worker without transfers sleeps until it is given one (or told to quit); one with
        // transfers until a packet comes or a time-out may have run out.
        const int timeout = FHeld.empty()      ? -1
                            : FNextCheck > now ? static_cast<int>(std::min<uint64_t>(FNextCheck - now, 60000))
                                               : 0;
        const int n = ::epoll_wait(FEpoll, events, 64, timeout);
        for (int i = 0; i < n; ++i) {
            if (events[i].data.u64 == 0)
                RunCommands();
            else
                Serve(events[i].data.u64);
        }
        const uint64_t after = GetTickCount64();
        if (after >= FNextCheck) FNextCheck = Check(after);
        // The turn's records in one go: the GUI thread is woken once, when this thread's work
        // for the turn is done.
        if (!FOutbox.empty()) FRecords.Push(FLane, FOutbox);
    }
    for (auto& [id, held] : FHeld) held.Transfer->OnStatus = nullptr;
    FHeld.clear();
    FLoad.store(0, std::memory_order_relaxed);
}

void TTFTPWorker::RunCommands() {
    ClearWakeEvent(FWake);
    std::vector<TCommand> commands;
    {
        const std::lock_guard<std::mutex> lock(FLock);
        commands.swap(FCommands);
    }
    uint64_t drops = 0;
    for (TCommand& c : commands) {
        switch (c.What) {
            case TCommand::Adopt:
                TakeOver(c);
                break;
            case TCommand::Resume:
                GoOn(c.Id);
                break;
            case TCommand::Drop:
                Remove(c);
                if (c.Waited) ++drops;
                break;
            case TCommand::DropAnswering:
                ReleaseEnded();
                break;
            case TCommand::Quit:
                FQuit = true;
                break;
        }
    }
    if (drops > 0) {
        const std::lock_guard<std::mutex> lock(FLock);
        FDropsDone += drops;
        FDropped.notify_all();
    }
}

// A status change of a transfer of this worker: a record for the GUI thread, sent when the turn
// is over. The GUI thread sees at once what it must rule on, a transfer's first status and its
// end; the others at its tick or at its next wake-up for another transfer, or once WakeAfter of
// the transfer's have gathered since it last took them.
void TTFTPWorker::Report(TTFTPTransfer& transfer) {
    const bool waits = transfer.Verdict && transfer.WaitsForVerdicts && !transfer.Ended();
    if (waits) {
        transfer.Waiting = true;
        transfer.Verdict->Await();
    }
    const uint64_t taken = FRecords.Taken();
    if (transfer.SeenAt != taken) {
        transfer.SeenAt = taken;
        transfer.Unseen = 0;
    }
    // The first status after the peer answered a block, too: the session is then no longer one
    // that a newer request of its offer may take the place of.
    const bool moved = transfer.Moved() && !transfer.MovedReported;
    const bool wakes =
        waits || !transfer.Reported || transfer.Ended() || moved || ++transfer.Unseen >= TTFTPRecords::WakeAfter;
    transfer.Reported = true;
    transfer.MovedReported = transfer.Moved();
    FOutbox.push_back({transfer.Id, transfer.Status(), waits, wakes});
}

// The transfer given to this worker: started, and watched unless it has ended at once.
void TTFTPWorker::TakeOver(TCommand& c) {
    TTFTPTransfer* t = c.Transfer.get();
    t->OnStatus = [this](TTFTPTransfer& transfer) { Report(transfer); };
    FHeld.emplace(c.Id, THeld{std::move(c.Transfer)});
    CheckSoon();
    t->Start();
    if (t->Ended() && !t->Answering(GetTickCount64()))
        Release(c.Id);
    else
        Watch(*t, EPOLL_CTL_ADD, true);
}

// A parked transfer has its verdict: its held packet is handled, and its socket watched again.
void TTFTPWorker::GoOn(uint64_t id) {
    const auto it = FHeld.find(id);
    if (it == FHeld.end() || !it->second.Transfer->Parked) return;
    TTFTPTransfer& t = *it->second.Transfer;
    t.Parked = false;
    CheckSoon();
    Decided(t);
    if (it->second.Unwatched) Watch(t, EPOLL_CTL_MOD, true);
    it->second.Unwatched = false;
    t.HandleHeld();
    if (t.Ended() && !t.Answering(GetTickCount64())) Release(id);
}

// A transfer the session has ended: let go without a status, its peer told by the ERROR asked for.
void TTFTPWorker::Remove(const TCommand& c) {
    const auto it = FHeld.find(c.Id);
    if (it != FHeld.end()) {
        TTFTPTransfer& t = *it->second.Transfer;
        t.OnStatus = nullptr;
        if (c.Error >= 0) t.Abandon(c.Error);
    }
    Release(c.Id);
}

// Ended uploads that still answer their repeated last block: let go.
void TTFTPWorker::ReleaseEnded() {
    for (auto it = FHeld.begin(); it != FHeld.end();) {
        const uint64_t id = it->first;
        const bool answering = it->second.Transfer->Ended();
        ++it;
        if (answering) Release(id);
    }
}

void TTFTPWorker::Serve(uint64_t id) {
    const auto it = FHeld.find(id);
    if (it == FHeld.end()) return;
    TTFTPTransfer& t = *it->second.Transfer;
    if (t.Parked) {
        // More datagrams while one is held: the socket keeps them until the verdict comes.
        if (!it->second.Unwatched) Watch(t, EPOLL_CTL_MOD, false);
        it->second.Unwatched = true;
        return;
    }
    if (Decided(t)) {
        t.ReceivePending();
    } else {
        // A packet before the verdict on the last status: held until the verdict comes.
        t.Hold();
        if (!t.Holds()) return;
        if (t.Verdict->Park()) {
            t.Parked = true;
            return;
        }
        Decided(t);  // it came meanwhile
        t.HandleHeld();
    }
    if (t.Ended() && !t.Answering(GetTickCount64())) Release(id);
}

// The time-outs: a data block sent again or a transfer given up, and ended uploads that have
// answered long enough. A transfer still waiting for a verdict is left alone, as its session is
// busy. Returns when to look again: when the first time-out may run out (a packet handled meanwhile
// only moves its transfer's later), or within CheckInterval while a transfer waits for a verdict.
uint64_t TTFTPWorker::Check(uint64_t now) {
    std::vector<uint64_t> ended;
    const bool listening = FRecords.Listening.load();
    uint64_t next = UINT64_MAX;
    for (auto& [id, held] : FHeld) {
        TTFTPTransfer& t = *held.Transfer;
        if (t.Parked || !Decided(t)) {
            next = 0;
            continue;
        }
        t.Expire(now);
        if (t.Ended() && !(listening && t.Answering(now)))
            ended.push_back(id);
        else
            next = std::min(next, t.Ended() ? t.KeepUntil : t.Deadline);
    }
    for (uint64_t id : ended) Release(id);
    return std::max(next, now + CheckInterval);
}
