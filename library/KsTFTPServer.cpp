#include "KsTFTPServer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "Application.h"
#include "KsMessages.h"
#include "ScopeExit.h"
#include "SysUtils.h"
#include "Timer.h"

namespace {

enum Opcode { RRQ = 1, WRQ = 2, DATA = 3, ACK = 4, ERROR = 5 };
constexpr size_t BlockSize = 512;
constexpr size_t ReadAhead = 64 * 1024;

int PortOverride = -1;  // -1: not taken from the environment yet

void Put16(uint8_t* p, unsigned value) {
    p[0] = static_cast<uint8_t>(value >> 8);
    p[1] = static_cast<uint8_t>(value);
}

unsigned Get16(const uint8_t* p) { return static_cast<unsigned>(p[0]) << 8 | p[1]; }

// A requested name stays inside the root folder: not absolute and no step to a parent.
bool InsideRoot(const std::string& requested) {
    const std::string name = Trim(requested);
    if (!name.empty() && (name[0] == '/' || name[0] == '\\')) return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        start = end + 1;
    }
    return true;
}

// The device missed the ACK of its last block and sends that block again: the ACK goes again to
// the sender, when that is the device.
void AnswerRepeat(TUdpSocket& socket, const uint8_t* data, size_t length, const TInetAddress& from, uint32_t device,
                  const uint8_t* ack) {
    if (length >= 4 && from.Address == device && Get16(data) == DATA && Get16(data + 2) == Get16(ack + 2))
        socket.SendTo(ack, 4, from);
}

}  // namespace

// An ended upload's socket with its last ACK.
struct KsTFTPServer::TFinalAck {
    std::unique_ptr<TUdpSocket> Socket;
    uint32_t Device = 0;
    uint8_t Ack[4] = {};
    uint64_t Until = 0;

    void Receive() {
        uint8_t buffer[2048];
        TInetAddress from;
        bool truncated = false;
        const long n = Socket->ReceiveFrom(buffer, sizeof buffer, from, truncated);
        if (n >= 0) AnswerRepeat(*Socket, buffer, static_cast<size_t>(n), from, Device, Ack);
    }
};

int TFTPPortOverride() {
    if (PortOverride < 0) {
        const char* env = std::getenv("VANTREL_TFTP_PORT");
        const int port = env ? StrToIntDef(env, 0) : 0;
        PortOverride = port > 0 && port < 65536 ? port : 0;
    }
    return PortOverride;
}

void SetTFTPPortOverride(int port) { PortOverride = port > 0 && port < 65536 ? port : 0; }

// ---- Server ----

KsTFTPServer::KsTFTPServer(TComponent* AOwner) : TComponent(AOwner) {
    Info.Message = GetTFTPMessage(Info.Code);
    FTimer = new TTimer(this);
    FTimer->SetEnabled(false);
    FTimer->SetInterval(20);
    FTimer->OnTimer = [this](TObject*) { OnTimer(); };
    char host[256] = {};
    uint32_t address = 0;
    if (::gethostname(host, sizeof host - 1) == 0 && ResolveHost(host, address)) {
        Info.LocalIP = InetAddressToString(address);
    }
}

KsTFTPServer::~KsTFTPServer() {
    Stop();
    // Sessions still listed belong to their owner; they no longer report to us.
    for (_TFTPSession* s : FSessions) s->FServer = nullptr;
    FSessions.clear();
    delete FTimer;
    FTimer = nullptr;
}

void KsTFTPServer::SetTimeout(int timeout, int retries) {
    Info.Timeout = timeout;
    Retries = retries;
}

void KsTFTPServer::SetStatusCallback(TTFTPStatusEvent handler) { OnStatus = std::move(handler); }

void KsTFTPServer::Start(const std::string& rootDir, int port) {
    RootDir = rootDir;
    if (!RootDir.empty() && RootDir.back() != '/' && RootDir.back() != '\\') RootDir += '/';
    if (TFTPPortOverride() > 0) port = TFTPPortOverride();
    Info.ServerPort = port == 0 && FSocket.IsOpen() ? FSocket.LocalPort() : port;
    if (FSocket.IsOpen()) return;
    FStartFailure.clear();
    FStartErrorNumber = 0;
    if (port < 0 || port > 65535 || !FSocket.Open(0, static_cast<uint16_t>(port))) {
        FStartErrorNumber = port < 0 || port > 65535 ? EINVAL : FSocket.LastOpenError();
        FStartFailure = "port " + std::to_string(port) + ": " + std::strerror(FStartErrorNumber);
        Stop();
        ThrowLibraryError(-1109, GetTFTPMessage(-1109));
    }
    if (port == 0) Info.ServerPort = FSocket.LocalPort();
    FSocket.SetOnReadable([this] { ReceiveRequest(); });
    FTimer->SetEnabled(true);
}

void KsTFTPServer::Stop() {
    FSocket.Close();
    FFinalAcks.clear();
    const uint64_t start = GetTickCount64();
    while (!FSessions.empty() && Application && GetTickCount64() - start < 10000) Application->WaitMessage(20);
    if (FTimer) FTimer->SetEnabled(false);
}

void KsTFTPServer::ReceiveRequest() {
    uint8_t buffer[2048];
    TInetAddress from;
    bool truncated = false;
    const long n = FSocket.ReceiveFrom(buffer, sizeof buffer, from, truncated);
    if (n >= 4) OnRequest(buffer, static_cast<size_t>(n), from);
}

void KsTFTPServer::OnRequest(const uint8_t* data, size_t length, const TInetAddress& from) {
    if (length < 4) return;
    const unsigned opcode = Get16(data);
    if (opcode != RRQ && opcode != WRQ) return;
    // File name and mode, each ending in a zero byte within the datagram.
    const char* name = reinterpret_cast<const char*>(data + 2);
    const char* end = reinterpret_cast<const char*>(data + length);
    const char* nameEnd = static_cast<const char*>(std::memchr(name, 0, static_cast<size_t>(end - name)));
    if (!nameEnd) return;
    const char* mode = nameEnd + 1;
    const char* modeEnd = static_cast<const char*>(std::memchr(mode, 0, static_cast<size_t>(end - mode)));
    if (!modeEnd) return;

    Info.Code = 1;
    Info.Message = GetTFTPMessage(1);
    Info.Mode = static_cast<int>(opcode);
    Info.FileName.assign(name, nameEnd);
    Info.TransferMode.assign(mode, modeEnd);
    Info.PeerIP = InetAddressToString(from.Address);
    Info.PeerPort = from.Port;
    if (FindSession(Info)) return;  // a repeated request of a live session
    Info.SendCount = 0;
    Info.SessionNumber += 1;
    auto* session = new _TFTPSession(Owner() ? Owner() : this, from, Info, OnStatus, RootDir);
    session->FServer = this;
    FSessions.push_back(session);
    session->Start();
}

bool KsTFTPServer::FindSession(const KsTFTPMsg& request) const {
    return std::any_of(FSessions.begin(), FSessions.end(), [&](const _TFTPSession* s) { return s->Matches(request); });
}

void KsTFTPServer::Forget(_TFTPSession* session) {
    FSessions.erase(std::remove(FSessions.begin(), FSessions.end(), session), FSessions.end());
}

void KsTFTPServer::OnTimer() {
    if (FInTick) return;  // a status handler pumping inside a tick
    FInTick = true;
    const ScopeExit reset([this] { FInTick = false; });
    const uint64_t now = GetTickCount64();
    std::erase_if(FFinalAcks, [now](const std::unique_ptr<TFinalAck>& f) { return f->Until <= now; });
    for (size_t i = 0; i < FSessions.size(); ++i) {
        _TFTPSession* s = FSessions[i];
        if (s->Busy()) continue;
        if (s->State() == _TFTPSession::Running) {
            if (s->Deadline() == 0 || s->Deadline() >= now || !s->Retransmit(Retries)) continue;
            Forget(s);
            s->FServer = nullptr;
            s->SetStatus(-1113);
            delete s;
            return;
        }
        Forget(s);
        s->FServer = nullptr;
        KeepFinalAck(*s);
        delete s;
        return;
    }
}

// A device whose last ACK was lost sends its last block again after its own time-out: the ended
// upload's socket answers it for as long as a download would wait for an ACK.
void KsTFTPServer::KeepFinalAck(_TFTPSession& session) {
    if (!FSocket.IsOpen() || session.FMsg.Mode != WRQ || session.FState != _TFTPSession::Done || !session.FSocket ||
        !session.FSocket->IsOpen())
        return;
    auto kept = std::make_unique<TFinalAck>();
    kept->Socket = std::move(session.FSocket);
    kept->Device = session.FPeer.Address;
    std::memcpy(kept->Ack, session.FSendBuf, sizeof kept->Ack);
    kept->Until = GetTickCount64() + static_cast<uint64_t>(std::max(session.FMsg.Timeout, 0)) * 10 *
                                         static_cast<uint64_t>(std::max(Retries, 1));
    TFinalAck* raw = kept.get();
    raw->Socket->SetOnReadable([raw] { raw->Receive(); });
    FFinalAcks.push_back(std::move(kept));
}

// ---- Session ----

_TFTPSession::_TFTPSession(TComponent* AOwner, const TInetAddress& peer, const KsTFTPMsg& request,
                           TTFTPStatusEvent onStatus, const std::string& rootDir)
    : TComponent(AOwner), FPeer(peer), FMsg(request), FOnStatus(std::move(onStatus)), FRootDir(rootDir) {
    FMsg.BytesTransferred = 0;
    FMsg.LastBlockSize = -1;
    SetStatus(1);
    if (!FSocket->Open(0, 0)) {
        SetStatus(-1109);
        return;
    }
    FSocket->SetOnReadable([this] { ReceivePending(); });
}

_TFTPSession::~_TFTPSession() {
    if (FServer) FServer->Forget(this);
    if (FSocket) FSocket->Close();
    SetStatus(0);
    CloseFile();
}

bool _TFTPSession::Matches(const KsTFTPMsg& request) const {
    return FMsg.Mode == request.Mode && FMsg.TransferMode == request.TransferMode && FMsg.PeerIP == request.PeerIP &&
           FMsg.PeerPort == request.PeerPort && FMsg.FileName == request.FileName;
}

void _TFTPSession::SetStatus(int code) {
    FMsg.Code = code;
    FMsg.Message = GetTFTPMessage(code);
    if (FOnStatus) {
        ++FBusy;
        // An exception of the handler is shown and does not disturb the transfer's bookkeeping.
        if (Application)
            Application->Guard([this] { FOnStatus(&FMsg, &FCancel); });
        else
            FOnStatus(&FMsg, &FCancel);
        --FBusy;
    }
    if (code == 3) {
        CloseFile();
        FState = Done;
    } else if (code < 0) {
        CloseFile();
        FState = Failed;
    } else {
        FState = Running;
    }
}

void _TFTPSession::CloseFile() {
    if (FFile >= 0) ::close(FFile);
    FFile = -1;
}

bool _TFTPSession::Send(size_t length) {
    FSendLength = length;
    return FSocket->SendTo(FSendBuf, length, FPeer);
}

void _TFTPSession::SendError(int error) {
    const uint8_t packet[5] = {0, ERROR, 0, static_cast<uint8_t>(error), 0};
    FSocket->SendTo(packet, sizeof packet, FPeer);
}

void _TFTPSession::ArmDeadline() { FDeadline = GetTickCount64() + static_cast<uint64_t>(FMsg.Timeout) * 10; }

long _TFTPSession::ReadBlock(uint8_t* out) {
    size_t got = 0;
    while (got < BlockSize) {
        if (FReadPos == FReadEnd) {
            if (FReadBuf.empty()) FReadBuf.resize(ReadAhead);
            ssize_t n;
            do {
                n = ::read(FFile, FReadBuf.data(), FReadBuf.size());
            } while (n < 0 && errno == EINTR);
            if (n < 0) return -1;
            if (n == 0) break;
            FReadPos = 0;
            FReadEnd = static_cast<size_t>(n);
        }
        const size_t take = std::min(BlockSize - got, FReadEnd - FReadPos);
        std::memcpy(out + got, FReadBuf.data() + FReadPos, take);
        FReadPos += take;
        got += take;
    }
    return static_cast<long>(got);
}

bool _TFTPSession::WriteAll(const uint8_t* data, size_t length) {
    while (length > 0) {
        const ssize_t n = ::write(FFile, data, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        length -= static_cast<size_t>(n);
    }
    return true;
}

void _TFTPSession::Start() {
    if (FState != Running || !FSocket->IsOpen()) return;  // its socket could not be set up
    if (FCancel) {
        SetStatus(-1114);
        return;
    }
    const std::string path = Trim(FRootDir + FMsg.FileName);
    const bool inside = InsideRoot(FMsg.FileName);
    size_t length;
    if (FMsg.Mode == RRQ) {
        if (!inside) {
            SendError(2);
            SetStatus(-1103);
            return;
        }
        FFile = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st {};
        if (FFile >= 0 && (::fstat(FFile, &st) != 0 || S_ISDIR(st.st_mode))) CloseFile();
        if (FFile < 0) {
            SendError(1);
            SetStatus(-1102);
            return;
        }
        const long n = ReadBlock(FSendBuf + 4);
        if (n < 0) {
            SendError(0);
            SetStatus(-1101);
            return;
        }
        FMsg.LastBlockSize = static_cast<int>(n);
        FMsg.BytesTransferred += n;
        FSentBlock = 1;
        // An acknowledgement of block 0 would acknowledge nothing we sent.
        FLastBlock = 0;
        Put16(FSendBuf, DATA);
        Put16(FSendBuf + 2, 1);
        length = 4 + static_cast<size_t>(n);
        FMsg.SendCount = 1;
    } else {
        if (inside) FFile = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (FFile < 0) {
            SendError(2);
            SetStatus(-1103);
            return;
        }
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

void _TFTPSession::ReceivePending() {
    TInetAddress from;
    bool truncated = false;
    const long n = FSocket->ReceiveFrom(FRecvBuf, sizeof FRecvBuf, from, truncated);
    if (n >= 4) OnReceive(FRecvBuf, static_cast<size_t>(n), from);
}

// The block a received number stands for, -1 for none: the next block with that number above
// the last one handled. Among the first 65536 blocks any higher number counts; beyond them a
// read accepts only the acknowledgement of a block it has sent and a write only the very next
// block, so that a late repeat from the round before is not taken for a new block.
int64_t _TFTPSession::BlockOf(unsigned number) const {
    const int64_t round = FLastBlock < 0 ? 0 : FLastBlock & ~int64_t{0xFFFF};
    int64_t block = round + number;
    if (block <= FLastBlock) block += 0x10000;
    if (block <= 0xFFFF) return block;
    if (FMsg.Mode == RRQ) return block <= FSentBlock ? block : -1;
    return block == FLastBlock + 1 ? block : -1;
}

void _TFTPSession::OnReceive(const uint8_t* data, size_t length, const TInetAddress& from) {
    if (length < 4 || from.Address != FPeer.Address) return;  // only the device that asked
    if (FFile < 0) {
        if (FMsg.Mode == WRQ && FState == Done) AnswerRepeat(*FSocket, data, length, from, FPeer.Address, FSendBuf);
        return;
    }
    const bool reading = FMsg.Mode == RRQ;
    if (Get16(data) != (reading ? ACK : DATA)) return;
    const unsigned number = Get16(data + 2);
    const int64_t block = BlockOf(number);
    if (block < 0) {
        // The device did not get our last ACK and sends its block again: acknowledge it again.
        if (!reading && FLastBlock >= 0 && number == (FLastBlock & 0xFFFF) && FDeadline != 0) {
            FPeer.Port = from.Port;
            if (!Send(4)) {
                SetStatus(-1110);
                return;
            }
            ArmDeadline();
            SetStatus(2);
        }
        return;
    }
    FDeadline = 0;
    FPeer.Port = from.Port;
    FMsg.PeerPort = from.Port;
    FLastBlock = block;
    if (FCancel) {
        SetStatus(-1114);
        return;
    }
    if (reading) {
        const long n = ReadBlock(FSendBuf + 4);
        if (n < 0) {
            SendError(0);
            SetStatus(-1101);
            return;
        }
        if (n == 0 && FMsg.LastBlockSize < static_cast<int>(BlockSize)) {
            SetStatus(3);
            return;
        }
        FMsg.LastBlockSize = static_cast<int>(n);
        FMsg.BytesTransferred += n;
        FSentBlock = block + 1;
        Put16(FSendBuf, DATA);
        Put16(FSendBuf + 2, static_cast<unsigned>(FSentBlock & 0xFFFF));
        FMsg.SendCount = 1;
        if (!Send(4 + static_cast<size_t>(n))) {
            SetStatus(-1110);
            return;
        }
        ArmDeadline();
        SetStatus(2);
        return;
    }
    const size_t bytes = length - 4;
    if (!WriteAll(data + 4, bytes)) {
        SendError(3);
        SetStatus(-1104);
        return;
    }
    FMsg.LastBlockSize = static_cast<int>(bytes);
    FMsg.BytesTransferred += static_cast<int64_t>(bytes);
    Put16(FSendBuf, ACK);
    Put16(FSendBuf + 2, number);
    if (!Send(4)) {
        SetStatus(-1110);
        return;
    }
    if (bytes >= BlockSize) {
        ArmDeadline();
        SetStatus(2);
    } else {
        SetStatus(3);
    }
}

bool _TFTPSession::Retransmit(int retries) {
    if (FMsg.Mode != RRQ) return true;  // we never repeat an ACK: the device repeats its DATA
    if (FMsg.SendCount >= retries) return true;
    ++FMsg.SendCount;
    if (!FSocket->SendTo(FSendBuf, FSendLength, FPeer)) {
        SetStatus(-1110);
        return false;
    }
    ArmDeadline();
    SetStatus(2);
    return false;
}
