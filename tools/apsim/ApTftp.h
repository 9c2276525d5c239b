// The device side of TFTP (512-byte blocks, octet mode, no options): a simulated device fetches
// a file from the PC's server with a read request and uploads one with a write request, each on
// a socket of its own, on the message loop.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "ApWire.h"
#include "UdpSocket.h"

class TTimer;

namespace apsim {

class TftpTransfer {
public:
    // ok, and for a failure what went wrong. Called once, from the message loop; the transfer
    // must not be destroyed inside the call.
    using Done = std::function<void(bool ok, const std::string& error)>;

    // A read request for name; the bytes received end up in Data(). local: the address the
    // device sends from (host byte order); a transfer that cannot send from it fails with
    // "cannot send from ADDRESS: reason".
    static std::unique_ptr<TftpTransfer> Read(uint32_t local, const TInetAddress& server, const std::string& name,
                                              Done done);
    // A write request for name with these bytes.
    static std::unique_ptr<TftpTransfer> Write(uint32_t local, const TInetAddress& server, const std::string& name,
                                               Bytes data, Done done);
    ~TftpTransfer();
    TftpTransfer(const TftpTransfer&) = delete;
    TftpTransfer& operator=(const TftpTransfer&) = delete;

    bool Finished() const { return FFinished; }
    // Finished, and no longer answering a repeat of the last block: it may be freed.
    bool Ended() const;

    // The next count uploads from the device at local break off as a device's do when its flash
    // cannot be read: the first block is sent and acknowledged (unless it is the last one), then
    // an ERROR goes to the server, and the device asks again at once from a new port, as its
    // firmware retries.
    static void BreakOffUploads(uint32_t local, int count);
    const Bytes& Data() const { return FData; }

    // Resends after this long without an answer, and gives up after this many sends.
    static constexpr unsigned RetryMs = 500;
    static constexpr int MaxSends = 6;
    // A fetch that has received its last block still acknowledges that block again for this long,
    // should the server send it again (its acknowledgement was lost), as a TFTP client dallies.
    static constexpr uint64_t DallyMs = RetryMs * MaxSends;

private:
    TftpTransfer(bool writing, Bytes data, Done done);
    bool Start(uint32_t local, const TInetAddress& server, const std::string& name);
    bool Request();
    void BreakOff();
    void OnReadable();
    void OnPacket(const uint8_t* p, size_t n, const TInetAddress& from);
    void OnTimer();
    void SendCurrent();
    void SendData();
    void SendAck(uint16_t block);
    void Finish(bool ok, const std::string& error);

    bool FWriting;
    Bytes FData;
    Done FDone;
    TUdpSocket FSocket;
    std::unique_ptr<TTimer> FTimer;
    TInetAddress FServer;  // where the request went
    TInetAddress FPeer;    // the server's session (its transfer identifier), once known
    bool FHavePeer = false;
    Bytes FPacket;  // the packet to resend on a time-out
    int FSends = 0;
    uint64_t FBlock = 0;     // reads: the last block received; writes: the block in flight
    bool FLastSent = false;  // writes: the block in flight is the last one
    bool FFinished = false;
    uint64_t FDallyUntil = 0;  // monotonic milliseconds
    std::string FFailure;      // why the transfer could not start
    uint32_t FLocal = 0;
    std::string FName;
    bool FBreaksOff = false;  // this upload breaks off after its first block and starts again
    bool FRestart = false;    // it has broken off: the timer starts it again
};

}  // namespace apsim
