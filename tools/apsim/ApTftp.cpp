/*
 * Runs one file transfer as a small state machine driven by a socket and a timer. Read and Write
 * create the object and send the request; after that OnReadable hands each packet to OnPacket,
 * which moves FBlock forward, while OnTimer resends, gives up or starts a broken-off upload again.
 * FPacket and FSends hold what to resend and how often it went out. Finish reports the result
 * once, and the object has to stay alive until Ended() is true, because a completed read goes on
 * answering repeats of its last block.
 */
#include "ApTftp.h"

#include <cerrno>
#include <cstring>
#include <map>

#include "SysUtils.h"
#include "Timer.h"

namespace apsim {

namespace {

enum Opcode : uint16_t { OpRrq = 1, OpWrq = 2, OpData = 3, OpAck = 4, OpError = 5 };
constexpr size_t BlockSize = 512;

void Put16(Bytes& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }

// Shared by all transfers of the process. An entry exists only while its count is above zero:
// BreakOffUploads erases it for zero or less, Write when it uses up the last one.
std::map<uint32_t, int>& BreakingOff() {
    static std::map<uint32_t, int> uploads;  // by device address: uploads still to break off
    return uploads;
}

}  // namespace

void TftpTransfer::BreakOffUploads(uint32_t local, int count) {
    if (count > 0)
        BreakingOff()[local] = count;
    else
        BreakingOff().erase(local);
}

TftpTransfer::TftpTransfer(bool writing, Bytes data, Done done)
    : FWriting(writing), FData(std::move(data)), FDone(std::move(done)) {}

TftpTransfer::~TftpTransfer() = default;

std::unique_ptr<TftpTransfer> TftpTransfer::Read(uint32_t local, const TInetAddress& server, const std::string& name,
                                                 Done done) {
    std::unique_ptr<TftpTransfer> t(new TftpTransfer(false, {}, std::move(done)));
    t->Start(local, server, name);
    return t;
}

std::unique_ptr<TftpTransfer> TftpTransfer::Write(uint32_t local, const TInetAddress& server, const std::string& name,
                                                  Bytes data, Done done) {
    std::unique_ptr<TftpTransfer> t(new TftpTransfer(true, std::move(data), std::move(done)));
    const auto it = BreakingOff().find(local);
    // The count is taken when the upload is created, whether or not its request can be sent. With
    // a count of 2 the next two uploads from this address are marked, and the second removes the
    // entry.
    if (it != BreakingOff().end()) {
        t->FBreaksOff = true;
        if (--it->second <= 0) BreakingOff().erase(it);
    }
    t->Start(local, server, name);
    return t;
}

bool TftpTransfer::Start(uint32_t local, const TInetAddress& server, const std::string& name) {
    FServer = server;
    FLocal = local;
    FName = name;
    FTimer = std::make_unique<TTimer>(nullptr);
    FTimer->SetEnabled(false);
    FTimer->SetInterval(RetryMs);
    FTimer->OnTimer = [this](TObject*) { OnTimer(); };
    return Request();
}

// A socket of the transfer's own and the request sent from it.
bool TftpTransfer::Request() {
    // A device sends from its own address, as on a LAN: the server tells devices apart by it.
    if (!FSocket.Open(FLocal, 0)) {
        // Reported from the loop, never inside the caller's own call.
        FFailure = "cannot send from " + InetAddressToString(FLocal) + ": " + std::strerror(FSocket.LastOpenError());
        // An empty packet with FSends at its limit makes the next OnTimer go straight to Finish
        // with FFailure, so Done runs after Read or Write has returned.
        FTimer->SetInterval(1);
        FTimer->SetEnabled(true);
        FPacket.clear();
        FSends = MaxSends;
        return false;
    }
    FSocket.SetOnReadable([this] { OnReadable(); });
    FPacket.clear();
    Put16(FPacket, FWriting ? OpWrq : OpRrq);
    FPacket.insert(FPacket.end(), FName.begin(), FName.end());
    FPacket.push_back(0);
    static const std::string mode = "octet";
    FPacket.insert(FPacket.end(), mode.begin(), mode.end());
    FPacket.push_back(0);
    SendCurrent();
    return true;
}

void TftpTransfer::SendCurrent() {
    // With MaxSends 6 and RetryMs 500, an unanswered request goes out at 0, 500 and so on up to
    // 2500 ms, and the tick at 3000 ms gives up.
    ++FSends;
    FSocket.SendTo(FPacket.data(), FPacket.size(), FHavePeer ? FPeer : FServer);
    // Off and on again starts the full waiting time anew from this send.
    FTimer->SetEnabled(false);
    FTimer->SetEnabled(true);
}

void TftpTransfer::SendData() {
    // FBlock must be at least 1 here. It is wider than the 16-bit number on the wire, so the
    // offset keeps growing when that number wraps from 65535 to 0.
    const uint64_t offset = (FBlock - 1) * BlockSize;
    // A block shorter than 512 bytes ends the file. 1300 bytes go as 512, 512 and 276; 1024 bytes
    // need a third, empty block, for which the offset equals the size and this gives 0.
    const size_t size = offset < FData.size() ? std::min(BlockSize, FData.size() - static_cast<size_t>(offset)) : 0;
    FLastSent = size < BlockSize;
    FPacket.clear();
    Put16(FPacket, OpData);
    Put16(FPacket, static_cast<uint16_t>(FBlock));
    FPacket.insert(FPacket.end(), FData.begin() + static_cast<long>(offset),
                   FData.begin() + static_cast<long>(offset + size));
    FSends = 0;
    SendCurrent();
}

// Leaves FPacket and the timer alone: during a read FPacket still holds the request, and the
// callers decide about the timer.
void TftpTransfer::SendAck(uint16_t block) {
    Bytes ack;
    Put16(ack, OpAck);
    Put16(ack, block);
    FSocket.SendTo(ack.data(), ack.size(), FPeer);
}

bool TftpTransfer::Ended() const { return FFinished && GetTickCount64() >= FDallyUntil; }

void TftpTransfer::OnReadable() {
    uint8_t buffer[2048];
    for (;;) {
        // Asked before each packet, since the previous one may have ended the transfer. Uploads
        // and failures leave FDallyUntil at 0 and so end at once; only a completed read keeps
        // listening.
        if (Ended()) return;
        TInetAddress from;
        bool truncated = false;
        const long n = FSocket.ReceiveFrom(buffer, sizeof buffer, from, truncated);
        if (n < 0) {
            if (truncated) continue;
            return;
        }
        OnPacket(buffer, static_cast<size_t>(n), from);
    }
}

void TftpTransfer::OnPacket(const uint8_t* p, size_t n, const TInetAddress& from) {
    // Four bytes hold the opcode and the block number or error code. After a break-off, whatever
    // still arrives on the old socket is dropped until the timer has restarted the upload.
    if (n < 4 || FRestart) return;
    if (FHavePeer && !(from == FPeer)) return;  // another transfer's packet
    const uint16_t opcode = Get16(p);
    if (opcode == OpError) {
        const char* message = reinterpret_cast<const char*>(p + 4);
        // The message may lack its closing zero, so the search for it stops at the end of the
        // packet.
        const std::string text(message, n > 4 ? strnlen(message, n - 4) : 0);
        Finish(false, "error " + std::to_string(Get16(p + 2)) + ": " + text);
        return;
    }
    const uint16_t block = Get16(p + 2);
    if (FFinished) {
        // Dallying: the server did not get the acknowledgement of the last block.
        if (!FWriting && opcode == OpData && block == static_cast<uint16_t>(FBlock)) SendAck(block);
        return;
    }
    // The server answers from a port of its own for each session, so the first answer fixes where
    // all later packets go and come from.
    if (!FHavePeer) {
        FPeer = from;
        FHavePeer = true;
    }
    if (!FWriting && opcode == OpData) {
        // Compared in 16 bits, as the number wraps: after block 65535 the next one expected is 0.
        if (block == static_cast<uint16_t>(FBlock + 1)) {
            ++FBlock;
            FData.insert(FData.end(), p + 4, p + n);
            SendAck(block);
            FSends = 0;
            FTimer->SetEnabled(false);
            if (n - 4 < BlockSize) {
                // Set before Finish, so that Ended() is already false if Done asks for it.
                FDallyUntil = GetTickCount64() + DallyMs;
                Finish(true, "");
                return;
            }
            FTimer->SetEnabled(true);
        } else if (block == static_cast<uint16_t>(FBlock)) {
            SendAck(block);  // our acknowledgement was lost
        }
        return;
    }
    // Only the acknowledgement of the block in flight moves on. A repeated older one is ignored,
    // otherwise each duplicate would send a further block.
    if (FWriting && opcode == OpAck && block == static_cast<uint16_t>(FBlock)) {
        // A break-off comes after the first block, or before it when that one would be the last.
        if (FBreaksOff && (FBlock == 1 ? !FLastSent : FBlock == 0 && FData.size() < BlockSize)) {
            BreakOff();
            return;
        }
        // Acknowledgement 0 answers the write request itself and leads to block 1.
        if (FBlock > 0 && FLastSent) {
            Finish(true, "");
            return;
        }
        ++FBlock;
        SendData();
    }
}

// The ERROR to the server's session; the same upload starts again from the loop at once, on a
// new socket (the old one closed, as the device's stack frees it).
void TftpTransfer::BreakOff() {
    static const uint8_t error[] = {0, OpError, 0, 0, 'f', 'l', 'a', 's', 'h', ' ', 'r', 'e', 'a', 'd', 0};
    FSocket.SendTo(error, sizeof error, FPeer);
    // Cleared so that the second attempt runs through to the end.
    FBreaksOff = false;
    // This runs inside OnReadable's loop over the same socket, so opening the new one is left to
    // OnTimer.
    FRestart = true;
    FTimer->SetEnabled(false);
    FTimer->SetInterval(1);
    FTimer->SetEnabled(true);
}

void TftpTransfer::OnTimer() {
    if (FFinished) return;
    if (FRestart) {
        FRestart = false;
        FTimer->SetInterval(RetryMs);
        // The new request must go to the server's request address again, and its answer comes from
        // a new session. FData and FDone are kept, so the caller sees a single transfer.
        FHavePeer = false;
        FBlock = 0;
        FLastSent = false;
        FSends = 0;
        Request();
        return;
    }
    if (FSends >= MaxSends || FPacket.empty()) {
        Finish(false, FFailure.empty() ? "no answer from the TFTP server" : FFailure);
        return;
    }
    if (!FWriting && FBlock > 0) {
        // A read resends its last acknowledgement.
        ++FSends;
        SendAck(static_cast<uint16_t>(FBlock));
        return;
    }
    SendCurrent();
}

void TftpTransfer::Finish(bool ok, const std::string& error) {
    if (FFinished) return;
    FFinished = true;
    FTimer->SetEnabled(false);
    if (FDone) {
        // Moved out first, so the callback cannot be called a second time through this object.
        Done done = std::move(FDone);
        done(ok, error);
    }
}

}  // namespace apsim
