#include "KsTFTPServer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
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
constexpr size_t WriteChunk = 64 * 1024;  // uploads are written in pieces of at least this size
constexpr int RequestsPerTurn = 64;        // datagrams taken from the listening socket per notification

int PortOverride = -2;  // -2: not taken from the environment yet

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

// The root folder as Start keeps it: "/" appended unless empty or already there.
std::string RootFolder(const std::string& folder) {
    std::string root = folder;
    if (!root.empty() && root.back() != '/' && root.back() != '\\') root += '/';
    return root;
}

// The folder's path with every symbolic link resolved; empty when it cannot be resolved.
std::string RealPathOf(const std::string& path) {
    char resolved[PATH_MAX];
    if (!::realpath(path.empty() ? "." : path.c_str(), resolved)) return {};
    return resolved;
}

// The open folder lies inside realRoot (itself a resolved path).
bool FolderInside(int folder, const std::string& realRoot) {
    const std::string real = RealPathOf("/proc/self/fd/" + std::to_string(folder));
    if (real.empty() || realRoot.empty()) return false;
    if (real == realRoot || realRoot == "/") return true;
    return real.size() > realRoot.size() && real.compare(0, realRoot.size(), realRoot) == 0 &&
           real[realRoot.size()] == '/';
}

void CloseFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// The device missed the ACK of its last block and sends that block again: the ACK goes again to
// the sender, when that is the device.
void AnswerRepeat(TUdpSocket& socket, const uint8_t* data, size_t length, const TInetAddress& from,
                  const TInetAddress& device, const uint8_t* ack) {
    if (length >= 4 && from == device && Get16(data) == DATA && Get16(data + 2) == Get16(ack + 2))
        socket.SendTo(ack, 4, from);
}

void SendErrorPacket(TUdpSocket& socket, int error, const TInetAddress& to) {
    const uint8_t packet[5] = {0, ERROR, 0, static_cast<uint8_t>(error), 0};
    socket.SendTo(packet, sizeof packet, to);
}

}  // namespace

// An ended upload's socket with its last ACK.
struct KsTFTPServer::TFinalAck {
    std::unique_ptr<TUdpSocket> Socket;
    TInetAddress Device;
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

// A request's file, opened for its session.
struct KsTFTPServer::TOpened {
    int File = -1;
    int Folder = -1;  // uploads: the target's folder
    std::string TempName;
    std::string TargetName;
    ~TOpened() {
        if (Folder >= 0 && !TempName.empty()) ::unlinkat(Folder, TempName.c_str(), 0);
        CloseFd(File);
        CloseFd(Folder);
    }
};

int TFTPPortOverride() {
    if (PortOverride == -2) {
        const char* env = std::getenv("VANTREL_TFTP_PORT");
        const int port = env ? StrToIntDef(env, 0) : 0;
        PortOverride = port > 0 && port < 65536 ? port : 0;
    }
    return PortOverride;
}

void SetTFTPPortOverride(int port) { PortOverride = port == TFTPAnyPort || (port > 0 && port < 65536) ? port : 0; }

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
    RootDir = RootFolder(rootDir);
    if (TFTPPortOverride() != 0) port = std::max(TFTPPortOverride(), 0);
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

void KsTFTPServer::Offer(int mode, const std::string& folder, const std::string& name) {
    const std::string path = RootFolder(folder) + Trim(name);
    if (!Offered(mode, path)) FOffers.emplace_back(mode, path);
}

void KsTFTPServer::WithdrawOffers() { FOffers.clear(); }

void KsTFTPServer::UseUpOffer(int mode, const std::string& path) {
    std::erase(FOffers, std::make_pair(mode, path));
}

bool KsTFTPServer::Offered(int mode, const std::string& path) const {
    return std::find(FOffers.begin(), FOffers.end(), std::make_pair(mode, path)) != FOffers.end();
}

void KsTFTPServer::ReceiveRequest() {
    uint8_t buffer[2048];
    for (int i = 0; i < RequestsPerTurn && FSocket.IsOpen(); ++i) {
        TInetAddress from;
        bool truncated = false;
        const long n = FSocket.ReceiveFrom(buffer, sizeof buffer, from, truncated);
        if (n < 0 && !truncated) return;
        if (n >= 4) OnRequest(buffer, static_cast<size_t>(n), from);
    }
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
    Info.SendCount = 0;
    if (FindSession(Info)) return;  // a repeated request of a live session

    TOpened opened;
    int error = 0, code = 0;
    std::string reason;
    if (!OpenFor(Info.FileName, opened, error, code, reason)) {
        if (reason.empty())
            FailAtOnce(from, error, code);
        else
            Refuse(from, error, code, reason);
        return;
    }
    Info.SessionNumber += 1;
    auto* session = new _TFTPSession(Owner() ? Owner() : this, from, Info, OnStatus, RootDir);
    session->FServer = this;
    session->FPath = RootDir + Trim(Info.FileName);
    std::swap(session->FFile, opened.File);
    std::swap(session->FFolder, opened.Folder);
    std::swap(session->FTempName, opened.TempName);
    std::swap(session->FTargetName, opened.TargetName);
    FSessions.push_back(session);
    if (session->FState != _TFTPSession::Running) session->CloseFile();  // its socket could not be set up
    session->Start();
}

// Admits the request in Info and opens its file: the file to read, or a new temporary file beside
// the one to write. false with the ERROR to send, the status code and, for a request that is
// refused rather than failed, the reason.
bool KsTFTPServer::OpenFor(const std::string& requested, TOpened& opened, int& error, int& code,
                           std::string& reason) {
    const bool reading = Info.Mode == RRQ;
    const std::string name = Trim(requested);
    const std::string path = RootDir + name;
    error = 2;
    code = -1103;
    if (!InsideRoot(name)) {
        reason = "outside the folder";
        return false;
    }
    if (FRestricted && !Offered(Info.Mode, path)) {
        reason = "not offered";
        return false;
    }
    if (BeingWritten(path)) {
        reason = "being written";
        return false;
    }
    if (LiveSessions() >= MaxTFTPSessions || SessionsFrom(Info.PeerIP) >= MaxTFTPSessionsPerPeer) {
        error = 3;
        code = -1104;
        reason = "too many sessions";
        return false;
    }
    // From here on a failure is the file's own: not found, or not to be created.
    error = reading ? 1 : 2;
    code = reading ? -1102 : -1103;
    const size_t slash = name.rfind('/');
    const std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    const std::string folder = RootDir + (slash == std::string::npos ? std::string() : name.substr(0, slash + 1));
    if (base.empty()) return false;
    opened.Folder = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (opened.Folder < 0) return false;
    if (!FolderInside(opened.Folder, RealPathOf(RootDir))) {
        error = 2;
        code = -1103;
        reason = "outside the folder";
        return false;
    }
    struct stat st {};
    if (reading) {
        opened.File = ::openat(opened.Folder, base.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (opened.File < 0 && errno == ELOOP) {
            error = 2;
            code = -1103;
            reason = "a symbolic link";
            return false;
        }
        // Only a regular file: a folder, a pipe or a device is nothing to serve.
        if (opened.File < 0 || ::fstat(opened.File, &st) != 0 || !S_ISREG(st.st_mode)) return false;
        CloseFd(opened.Folder);
        return true;
    }
    if (::fstatat(opened.Folder, base.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(st.st_mode)) {
        if (S_ISLNK(st.st_mode)) reason = "a symbolic link";
        return false;
    }
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 8 && opened.File < 0; ++attempt) {
        opened.TempName = "." + base + ".part-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
        opened.File = ::openat(opened.Folder, opened.TempName.c_str(),
                               O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (opened.File < 0 && errno != EEXIST) break;
    }
    if (opened.File < 0) {
        opened.TempName.clear();
        return false;
    }
    opened.TargetName = base;
    return true;
}

// A request not admitted: ERROR from the listening socket, no session, and a report to the owner
// unless this second's reports are used up.
void KsTFTPServer::Refuse(const TInetAddress& to, int error, int code, const std::string& reason) {
    SendErrorPacket(FSocket, error, to);
    if (!OnRefused) return;
    const uint64_t now = GetTickCount64();
    if (now - FRefusalWindow >= 1000) {
        FRefusalWindow = now;
        FRefusalsReported = 0;
    }
    if (FRefusalsReported >= RefusalReports) {
        ++FRefusalsUnreported;
        return;
    }
    ++FRefusalsReported;
    KsTFTPMsg request = Info;
    request.Code = code;
    request.Message = GetTFTPMessage(code);
    const int unreported = FRefusalsUnreported;
    FRefusalsUnreported = 0;
    if (Application)
        Application->Guard([&] { OnRefused(request, reason, unreported); });
    else
        OnRefused(request, reason, unreported);
}

// An admitted request whose file cannot be opened or created: told to the device from the
// listening socket and reported as a session's life (connected, the failure, disconnected)
// without making one.
void KsTFTPServer::FailAtOnce(const TInetAddress& to, int error, int code) {
    SendErrorPacket(FSocket, error, to);
    Info.SessionNumber += 1;
    KsTFTPMsg msg = Info;
    msg.BytesTransferred = 0;
    msg.LastBlockSize = -1;
    if (!OnStatus) return;
    const TTFTPStatusEvent handler = OnStatus;
    for (int status : {1, code, 0}) {
        msg.Code = status;
        msg.Message = GetTFTPMessage(status);
        bool cancel = false;
        if (Application)
            Application->Guard([&] { handler(&msg, &cancel); });
        else
            handler(&msg, &cancel);
    }
}

bool KsTFTPServer::FindSession(const KsTFTPMsg& request) const {
    return std::any_of(FSessions.begin(), FSessions.end(), [&](const _TFTPSession* s) { return s->Matches(request); });
}

bool KsTFTPServer::BeingWritten(const std::string& path) const {
    return std::any_of(FSessions.begin(), FSessions.end(), [&](const _TFTPSession* s) {
        return s->FMsg.Mode == WRQ && s->FState == _TFTPSession::Running && s->FPath == path;
    });
}

int KsTFTPServer::LiveSessions() const { return static_cast<int>(FSessions.size()); }

int KsTFTPServer::SessionsFrom(const std::string& peerIP) const {
    return static_cast<int>(
        std::count_if(FSessions.begin(), FSessions.end(), [&](const _TFTPSession* s) { return s->FMsg.PeerIP == peerIP; }));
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
    // Status handlers may pump messages: new sessions may come and listed ones go meanwhile.
    const std::vector<_TFTPSession*> snapshot = FSessions;
    for (_TFTPSession* s : snapshot) {
        if (std::find(FSessions.begin(), FSessions.end(), s) == FSessions.end()) continue;
        if (s->Busy() || s->State() != _TFTPSession::Running) continue;
        if (s->Deadline() == 0 || s->Deadline() >= now || !s->Retransmit(Retries)) continue;
        if (std::find(FSessions.begin(), FSessions.end(), s) == FSessions.end() || s->Busy()) continue;
        Forget(s);
        s->FServer = nullptr;
        s->SetStatus(-1113);
        delete s;
    }
    FreeEnded();
}

// Frees every ended session that is not inside its status handler.
void KsTFTPServer::FreeEnded() {
    for (;;) {
        auto it = std::find_if(FSessions.begin(), FSessions.end(),
                               [](const _TFTPSession* s) { return !s->Busy() && s->State() != _TFTPSession::Running; });
        if (it == FSessions.end()) return;
        _TFTPSession* s = *it;
        FSessions.erase(it);
        s->FServer = nullptr;
        KeepFinalAck(*s);
        delete s;
    }
}

// A device whose last ACK was lost sends its last block again after its own time-out: the ended
// upload's socket answers it for as long as a download would wait for an ACK.
void KsTFTPServer::KeepFinalAck(_TFTPSession& session) {
    if (!FSocket.IsOpen() || session.FMsg.Mode != WRQ || session.FState != _TFTPSession::Done || !session.FSocket ||
        !session.FSocket->IsOpen())
        return;
    if (FFinalAcks.size() >= static_cast<size_t>(MaxTFTPSessions)) FFinalAcks.erase(FFinalAcks.begin());
    auto kept = std::make_unique<TFinalAck>();
    kept->Socket = std::move(session.FSocket);
    kept->Device = session.FPeer;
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

// Closes the file; an upload that did not complete leaves no temporary file behind.
void _TFTPSession::CloseFile() {
    CloseFd(FFile);
    DiscardUpload();
}

void _TFTPSession::DiscardUpload() {
    if (FFolder >= 0 && !FTempName.empty()) ::unlinkat(FFolder, FTempName.c_str(), 0);
    FTempName.clear();
    FWriteBuf.clear();
    CloseFd(FFolder);
}

bool _TFTPSession::Send(size_t length) {
    FSendLength = length;
    return FSocket->SendTo(FSendBuf, length, FPeer);
}

void _TFTPSession::SendError(int error) { SendErrorPacket(*FSocket, error, FPeer); }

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

// Gathers received data and writes it in large pieces; false when a write failed.
bool _TFTPSession::WriteAll(const uint8_t* data, size_t length) {
    FWriteBuf.insert(FWriteBuf.end(), data, data + length);
    return FWriteBuf.size() < WriteChunk || FlushWrites();
}

bool _TFTPSession::FlushWrites() {
    const uint8_t* data = FWriteBuf.data();
    size_t length = FWriteBuf.size();
    while (length > 0) {
        const ssize_t n = ::write(FFile, data, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        length -= static_cast<size_t>(n);
    }
    FWriteBuf.clear();
    return true;
}

// The last block has arrived: the whole upload on disk, then in place of the old file.
bool _TFTPSession::FinishUpload() {
    if (!FlushWrites() || ::fdatasync(FFile) != 0) return false;
    if (::renameat(FFolder, FTempName.c_str(), FFolder, FTargetName.c_str()) != 0) return false;
    FTempName.clear();
    return true;
}

void _TFTPSession::Start() {
    if (FState != Running || !FSocket->IsOpen()) return;  // its socket could not be set up
    if (FCancel) {
        SetStatus(-1114);
        return;
    }
    size_t length;
    if (FMsg.Mode == RRQ) {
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
    if (length < 4) return;
    // The transfer identifier is the device's address and port of its request: anyone else is
    // told so and changes nothing (an ERROR is never answered, so two servers cannot ping-pong).
    if (!(from == FPeer)) {
        if (Get16(data) != ERROR) SendErrorPacket(*FSocket, 5, from);
        return;
    }
    if (FFile < 0) {
        if (FMsg.Mode == WRQ && FState == Done) AnswerRepeat(*FSocket, data, length, from, FPeer, FSendBuf);
        return;
    }
    const bool reading = FMsg.Mode == RRQ;
    if (Get16(data) != (reading ? ACK : DATA)) return;
    const unsigned number = Get16(data + 2);
    const int64_t block = BlockOf(number);
    if (block < 0) {
        // The device did not get our last ACK and sends its block again: acknowledge it again.
        if (!reading && FLastBlock >= 0 && number == (FLastBlock & 0xFFFF) && FDeadline != 0) {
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
    const bool last = bytes < BlockSize;
    if (!WriteAll(data + 4, bytes) || (last && !FinishUpload())) {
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
    if (!last) {
        ArmDeadline();
        SetStatus(2);
    } else {
        if (FServer) FServer->UseUpOffer(WRQ, FPath);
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
