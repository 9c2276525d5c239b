#include "KsTFTPServer.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sys/random.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "Application.h"
#include "FileWalk.h"
#include "KsFileLimits.h"
#include "KsMessages.h"
#include "KsTFTPTransfer.h"
#include "ScopeExit.h"
#include "SocketNotifier.h"
#include "SysUtils.h"
#include "Timer.h"

namespace {

enum Opcode { RRQ = 1, WRQ = 2 };
constexpr int RequestsPerTurn = 64;         // datagrams taken from the listening socket per notification
constexpr uint64_t RecordsTurn = 10;        // ms the workers' records are told for at a go while more come
constexpr int ListenBufferBytes = 4 << 20;  // the listening socket's receive buffer
constexpr size_t RefusedPerOffer = 16;      // other askers of one offer reported each; the rest as any refusal

int PortOverride = -2;  // -2: not taken from the environment yet

unsigned Get16(const uint8_t* p) { return static_cast<unsigned>(p[0]) << 8 | p[1]; }

// A file's path as its folder (with its "/"; "" for the current folder) and its name in it.
struct TPathParts {
    std::string Folder;
    std::string Base;
};
TPathParts SplitPath(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {std::string(), path};
    return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

// The folder of a path opened (the current folder for none); -1 when it cannot be.
int OpenFolder(const std::string& folder) {
    return ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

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

// The name a device is told to ask for an offered file by: a random tag no one else can guess,
// from the system's secure source (OfferTagLength letters and digits, about 6 bits each), then
// the letters and digits of the end of the file's own name, so that the name still says what it
// carries; letters and digits only, at most MaxOfferNameLength characters.
constexpr size_t OfferTagLength = 22;  // 130 random bits
constexpr size_t OfferHintLength = MaxOfferNameLength - OfferTagLength;

std::string RandomTag() {
    static const char Alphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    std::string tag;
    uint8_t bytes[64];
    while (tag.size() < OfferTagLength) {
        const ssize_t n = ::getrandom(bytes, sizeof bytes, 0);
        if (n < 0 && errno == EINTR) continue;
        // Without the system's source no name is safe to give: nothing is offered at all.
        if (n <= 0) throw std::runtime_error("no secure random source for the offered names");
        for (ssize_t i = 0; i < n && tag.size() < OfferTagLength; ++i) {
            if (bytes[i] < 248) tag += Alphabet[bytes[i] % 62];  // 248 = 4 x 62: every letter as likely
        }
    }
    return tag;
}

std::string OfferName(const std::string& fileName) {
    std::string hint;
    for (auto c = fileName.rbegin(); c != fileName.rend() && hint.size() < OfferHintLength; ++c) {
        if (std::isalnum(static_cast<unsigned char>(*c)) && static_cast<unsigned char>(*c) < 128) hint.insert(0, 1, *c);
    }
    return RandomTag() + hint;
}

}  // namespace

// A request's file, opened for its session.
struct KsTFTPServer::TOpened {
    int File = -1;
    int Folder = -1;       // uploads: the target's folder
    std::string TempName;  // uploads without unnamed files: the temporary name beside the target
    std::string TargetName;
    TTFTPLanding Landing;
    bool InMemory = false;
    ~TOpened() {
        if (Folder >= 0 && !TempName.empty()) ::unlinkat(Folder, TempName.c_str(), 0);
        CloseTFTPFile(File);
        CloseTFTPFile(Folder);
    }
};

// A request not admitted: the ERROR to send, the status code, why (empty: admitted, but its file
// cannot be opened or created) and how the refusal is reported.
struct KsTFTPServer::TRefusal {
    enum Report { Counted, Always, Never };  // within the reports a second, at once, or not
    int Error = 2;
    int Code = -1103;
    std::string Reason;
    std::string Message;  // a failure's own status message, when it has one
    Report Reporting = Counted;
};

int TFTPPortOverride() {
    if (PortOverride == -2) {
        const char* env = std::getenv("VANTREL_TFTP_PORT");
        const int port = env ? StrToIntDef(env, 0) : 0;
        PortOverride = port > 0 && port < 65536 ? port : 0;
    }
    return PortOverride;
}

std::function<void(const char* step)> TFTPUploadStep;

void SetTFTPPortOverride(int port) { PortOverride = port == TFTPAnyPort || (port > 0 && port < 65536) ? port : 0; }

// ---- Server ----

KsTFTPServer::KsTFTPServer(TComponent* AOwner) : TComponent(AOwner), FWorkerCount(DefaultTFTPWorkers()) {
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
    // The workers end the transfers they still serve (an unfinished upload leaves no temporary
    // file) and are joined; what they reported before is told to the sessions' handlers.
    FWorkers.clear();
    for (_TFTPSession* s : FSessions) s->FWorker = nullptr;
    if (FRecords) {
        TTFTPRecords::TRecord r;
        while (FRecords->Next(r)) {
            if (_TFTPSession* s = SessionOf(r.Id)) s->Deliver(r.Status);
        }
    }
    // Sessions still open end as cancelled; every listed one is freed (status 0). One at a time:
    // a handler may free others meanwhile.
    while (!FSessions.empty()) {
        _TFTPSession* s = FSessions.front();
        FSessions.erase(FSessions.begin());
        s->FServer = nullptr;
        s->FTransfer.reset();
        if (s->FState == _TFTPSession::Running) s->SetStatus(-1114);
        delete s;
    }
    FRecordsNotifier.reset();
    delete FTimer;
    FTimer = nullptr;
}

void KsTFTPServer::SetTimeout(int timeout, int retries) {
    Info.Timeout = timeout;
    Retries = retries;
}

void KsTFTPServer::SetStatusCallback(TTFTPStatusEvent handler, TTFTPHandler kind) {
    OnStatus = std::move(handler);
    FHandlerKind = kind;
}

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
    // Room for the requests of a flood while this thread is busy elsewhere, so that a device's
    // own request is not dropped (beyond the system's bound only with the right to exceed it).
    FSocket.SetReceiveBufferSize(ListenBufferBytes);
    // Each request's arrival time: whether it repeats a completed transfer's depends on it.
    FSocket.StampArrivals();
    FSocket.SetOnReadable([this] { ReceiveRequest(); });
    StartWorkers();
    if (FRecords) FRecords->Listening = true;
    FTimer->SetEnabled(true);
}

void KsTFTPServer::Stop() {
    FSocket.Close();
    if (FRecords) FRecords->Listening = false;
    FFinalAcks.clear();
    for (const auto& worker : FWorkers) worker->DropAnswering();
    const uint64_t start = GetTickCount64();
    while (!FSessions.empty() && Application && GetTickCount64() - start < 10000) Application->WaitMessage(20);
    if (FTimer) FTimer->SetEnabled(false);
}

void KsTFTPServer::SetWorkerThreads(int count) {
    if (!FWorkersStarted) FWorkerCount = std::max(count, 0);
}

// The workers, once: a worker that cannot be made leaves the sessions to the ones made before,
// or, with none, to this thread. They are made here rather than as transfers come: a thread's
// start at a request would delay the records of the transfers already running.
void KsTFTPServer::StartWorkers() {
    if (FWorkersStarted) return;
    FWorkersStarted = true;
    if (FWorkerCount == 0) return;
    FRecords = std::make_unique<TTFTPRecords>();
    if (FRecords->Handle() < 0) return;
    try {
        for (int i = 0; i < FWorkerCount; ++i) FWorkers.push_back(std::make_unique<TTFTPWorker>(*FRecords));
    } catch (const std::exception&) {
    }
    if (!FWorkers.empty())
        FRecordsNotifier = std::make_unique<TSocketNotifier>(FRecords->Handle(), [this] { DrainRecords(); });
}

// Sessions are listed in the order they were made, so by id.
_TFTPSession* KsTFTPServer::SessionOf(uint64_t id) const {
    const auto it = std::lower_bound(FSessions.begin(), FSessions.end(), id,
                                     [](const _TFTPSession* s, uint64_t wanted) { return s->FId < wanted; });
    return it != FSessions.end() && (*it)->FId == id ? *it : nullptr;
}

// The status changes the workers reported, each to its session's handler, whose verdict lets the
// transfer go on (or cancels it at its next packet); a worker that parked transfers meanwhile is
// told once per batch. A handler may pump messages (this runs again inside it with what came
// later), delete sessions, or delete the server.
void KsTFTPServer::DrainRecords(bool all) {
    const std::weak_ptr<bool> life = FLife;
    std::vector<std::vector<uint64_t>> parked(FWorkers.size());
    const uint64_t until = GetTickCount64() + RecordsTurn;
    const uint64_t taken = FRecords->Taken();
    TTFTPRecords::TRecord r;
    for (unsigned told = 1; FRecords->Next(r, !all || FRecords->Taken() == taken); ++told) {
        _TFTPSession* s = SessionOf(r.Id);
        if (s) {
            s->Deliver(r.Status);
            if (life.expired()) return;
            s = SessionOf(r.Id);
            // A handler that only watches is not waited for; its cancel is told all the same.
            if (s && s->FWorker && s->FVerdict && (r.Waits || s->FCancel) && s->FVerdict->Give(s->FCancel)) {
                for (size_t w = 0; w < FWorkers.size(); ++w) {
                    if (FWorkers[w].get() == s->FWorker) parked[w].push_back(r.Id);
                }
            }
        }  // else freed meanwhile, and its transfer with it
        if (!all && told % 64 == 0 && GetTickCount64() >= until) {
            FRecords->WakeAgain();  // the rest at the next turn
            break;
        }
    }
    for (size_t w = 0; w < FWorkers.size(); ++w) {
        if (!parked[w].empty()) FWorkers[w]->Resume(parked[w]);
    }
}

// What a read offer serves, open since the offer was made.
struct KsTFTPServer::TContent {
    int File = -1;
    struct stat Status {};
    explicit TContent(int file) : File(file) {
        if (File >= 0 && ::fstat(File, &Status) != 0) CloseTFTPFile(File);
    }
    TContent(const TContent&) = delete;
    TContent& operator=(const TContent&) = delete;
    ~TContent() { CloseTFTPFile(File); }
    // A descriptor of its own for one fetch (its own position in the file): the content opened
    // again through the descriptor, never through a name; -1 when that fails or it is no
    // regular file.
    int OpenForFetch() const {
        if (File < 0) return -1;
        const std::string self = "/proc/self/fd/" + std::to_string(File);
        int fd = ::open(self.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        struct stat st {};
        if (fd >= 0 &&
            (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_dev != Status.st_dev || st.st_ino != Status.st_ino))
            CloseTFTPFile(fd);
        return fd;
    }
};

KsTFTPServer::TOffer& KsTFTPServer::AddOffer(int mode, const std::string& folder, const std::string& name,
                                             const std::string& peerIP) {
    const std::string path = RootFolder(folder) + Trim(name);
    const std::string device = Trim(peerIP);
    if (TOffer* offer = OfferTo(mode, path, device)) return *offer;
    std::string sent = OfferName(Trim(name));
    while (OfferNamed(mode, sent, device)) sent = OfferName(Trim(name));
    auto movers = std::make_shared<TTFTPMovers>();
    if (FOfferRecords.size() >= MaxCompletedOffers) FOfferRecords.pop_front();
    TOfferRecord& record = FOfferRecords.emplace_back();
    record.Mode = mode;
    record.Path = path;
    record.PeerIP = device;
    record.SentName = sent;
    record.Movers = movers;
    FOffers.push_back({mode, path, device, sent, nullptr, {}, {}, {}, movers});
    return FOffers.back();
}

std::string KsTFTPServer::Offer(int mode, const std::string& folder, const std::string& name, const std::string& peerIP,
                                TTFTPLanding landing) {
    TOffer& offer = AddOffer(mode, folder, name, peerIP);
    offer.Landing = std::move(landing);
    return offer.SentName;
}

std::string KsTFTPServer::Offer(const std::string& folder, const std::string& name, const std::string& peerIP,
                                int content) {
    auto opened = std::make_shared<TContent>(content);
    TOffer& offer = AddOffer(RRQ, folder, name, peerIP);
    offer.Content = std::move(opened);
    return offer.SentName;
}

std::string KsTFTPServer::OfferOpened(const std::string& folder, const std::string& name, const std::string& peerIP,
                                      std::string& refusal) {
    const std::string path = RootFolder(folder) + Trim(name);
    filewalk::WalkedFile file;
    const char* reason = nullptr;
    switch (filewalk::WalkToFile(path, MaxTFTPReadBytes, file)) {
        case filewalk::Walked::Opened:
            break;
        case filewalk::Walked::LinkOut:
            reason = "it is a link out of its folder";
            break;
        case filewalk::Walked::NotRegular:
            reason = "it is not a regular file";
            break;
        case filewalk::Walked::OtherNames:
            reason = "it has more than one name";
            break;
        case filewalk::Walked::TooLarge:
            reason = "it is larger than a transfer can carry";
            break;
        case filewalk::Walked::Unreadable:
        default:
            reason = "it cannot be opened";
            break;
    }
    if (reason) {
        refusal = "The file \"" + path + "\" was not offered: " + reason + ".";
        return {};
    }
    refusal.clear();
    return Offer(folder, name, peerIP, file.TakeFile());
}

void KsTFTPServer::WithdrawOffers() {
    FOffers.clear();
    EndRecords({});
}

void KsTFTPServer::WithdrawOffers(const std::string& peerIP) {
    const std::string device = Trim(peerIP);
    std::erase_if(FOffers, [&device](const TOffer& o) { return o.PeerIP == device; });
    EndRecords(device);
}

// A contest the workers saw before the withdrawal still counts (and is settled now); what
// happens to the offer after it no longer does.
void KsTFTPServer::EndRecords(const std::string& peerIP) {
    for (TOfferRecord& record : FOfferRecords) {
        if (!record.Live || (!peerIP.empty() && record.PeerIP != peerIP)) continue;
        SettleContest(record.SentName);
        record.ContestedAtEnd = record.Movers->IsContested();
        record.Live = false;
    }
}

void KsTFTPServer::UseUpOffer(int mode, const std::string& path, const std::string& peerIP) {
    std::erase_if(FOffers, [&](const TOffer& o) { return o.Mode == mode && o.Path == path && o.PeerIP == peerIP; });
}

bool KsTFTPServer::Offered(int mode, const std::string& path, const std::string& peerIP) const {
    return std::any_of(FOffers.begin(), FOffers.end(),
                       [&](const TOffer& o) { return o.Mode == mode && o.Path == path && o.PeerIP == peerIP; });
}

KsTFTPServer::TOffer* KsTFTPServer::OfferTo(int mode, const std::string& path, const std::string& peerIP) {
    for (TOffer& o : FOffers) {
        if (o.Mode == mode && o.Path == path && o.PeerIP == peerIP) return &o;
    }
    return nullptr;
}

// The offer of this mode that gave the name: the one to peerIP when there is one.
KsTFTPServer::TOffer* KsTFTPServer::OfferNamed(int mode, const std::string& sent, const std::string& peerIP) {
    TOffer* found = nullptr;
    for (TOffer& o : FOffers) {
        if (o.Mode != mode || o.SentName != sent) continue;
        if (o.PeerIP == peerIP) return &o;
        if (!found) found = &o;
    }
    return found;
}

const KsTFTPServer::TOffer* KsTFTPServer::OfferNamed(int mode, const std::string& sent,
                                                     const std::string& peerIP) const {
    return const_cast<KsTFTPServer*>(this)->OfferNamed(mode, sent, peerIP);
}

std::string KsTFTPServer::PathOf(const KsTFTPMsg& request) const {
    if (const TOffer* offer = OfferNamed(request.Mode, request.FileName, request.PeerIP)) return offer->Path;
    // A repeat of a request whose offer its session has used up meanwhile.
    for (const _TFTPSession* s : FSessions) {
        if (!s->FOfferName.empty() && s->FMsg.Mode == request.Mode && s->FOfferName == request.FileName)
            return s->FPath;
    }
    return RootDir + Trim(request.FileName);
}

void KsTFTPServer::NoteCompleted(const std::string& sent) {
    if (sent.empty()) return;
    if (FCompletedOffers.size() >= MaxCompletedOffers) FCompletedOffers.pop_front();
    FCompletedOffers.push_back(sent);
}

bool KsTFTPServer::Transferring(const std::string& sent) const {
    return !sent.empty() && std::any_of(FSessions.begin(), FSessions.end(), [&](const _TFTPSession* s) {
        return s->FOfferName == sent && s->FState == _TFTPSession::Running;
    });
}

bool KsTFTPServer::HeardFromDevice(const std::string& sent) const {
    const TOfferRecord* record = RecordOf(sent);
    return record && record->Heard;
}

bool KsTFTPServer::Completed(const std::string& sent) const {
    return !sent.empty() && !Contested(sent) &&
           std::find(FCompletedOffers.begin(), FCompletedOffers.end(), sent) != FCompletedOffers.end();
}

bool KsTFTPServer::Contested(const std::string& sent) const {
    const TOfferRecord* record = RecordOf(sent);
    // A fetch lands nothing: one that another peer asks for after its transfer completed stays
    // in doubt, also once its offer has ended.
    return record && (record->Live || record->Mode == RRQ ? record->Movers->IsContested() : record->ContestedAtEnd);
}

std::vector<TInetAddress> KsTFTPServer::ContestedBy(const std::string& sent) const {
    const TOfferRecord* record = RecordOf(sent);
    return record && Contested(sent) ? record->Movers->ContestedBy() : std::vector<TInetAddress>();
}

KsTFTPServer::TOfferRecord* KsTFTPServer::RecordOf(const std::string& sent) {
    if (sent.empty()) return nullptr;
    const auto it = std::find_if(FOfferRecords.rbegin(), FOfferRecords.rend(),
                                 [&](const TOfferRecord& r) { return r.SentName == sent; });
    return it == FOfferRecords.rend() ? nullptr : &*it;
}

const KsTFTPServer::TOfferRecord* KsTFTPServer::RecordOf(const std::string& sent) const {
    return const_cast<KsTFTPServer*>(this)->RecordOf(sent);
}

void KsTFTPServer::NoteAsked(const KsTFTPMsg& request, const TInetAddress& from) {
    TOfferRecord* record = RecordOf(request.FileName);
    if (!record || record->Mode != request.Mode || record->PeerIP != request.PeerIP) return;
    record->Heard = true;
    if (record->Mode == WRQ) {
        // What landed may be the device's or another host's: it stays, and the owner is told.
        if (record->Movers->CompletedByAnother(from)) NoteSecondUpload(*record, request);
    } else {
        record->Movers->Asked(from);
    }
}

void KsTFTPServer::NoteMovedLate(const std::string& sent, const KsTFTPMsg& request) {
    TOfferRecord* record = RecordOf(sent);
    if (record && !record->Live) NoteSecondUpload(*record, request);
}

void KsTFTPServer::NoteSecondUpload(TOfferRecord& record, const KsTFTPMsg& request) {
    std::vector<int>& ports = record.AskedAgainFrom;
    if (std::find(ports.begin(), ports.end(), request.PeerPort) != ports.end() || ports.size() >= RefusedPerOffer)
        return;
    ports.push_back(request.PeerPort);
    if (!OnSecondUpload) return;
    const auto handler = OnSecondUpload;
    const std::string sent = record.SentName;  // the handler may make offers meanwhile
    if (Application)
        Application->Guard([&] { handler(sent, request); });
    else
        handler(sent, request);
}

// The upload of a contested offer was put in place before the contest showed: while the offer
// stands it goes, as nothing of such an offer is kept; only the file it became, never one that
// a later upload put at the same name.
void KsTFTPServer::SettleContest(const std::string& sent) {
    TOfferRecord* record = RecordOf(sent);
    if (!record || !record->Live || record->Removed || record->Mode != WRQ || !record->Movers->IsContested()) return;
    const TTFTPMovers::TFileId placed = record->Movers->Placed();
    if (!placed.Known) return;
    record->Removed = true;
    const TPathParts parts = SplitPath(record->Path);
    const int folder = OpenFolder(parts.Folder);
    if (folder < 0) return;
    struct stat st {};
    if (::fstatat(folder, parts.Base.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
        static_cast<uint64_t>(st.st_dev) == placed.Device && static_cast<uint64_t>(st.st_ino) == placed.Inode)
        ::unlinkat(folder, parts.Base.c_str(), 0);
    ::close(folder);
}

void KsTFTPServer::ReceiveRequest() {
    uint8_t buffer[2048];
    for (int i = 0; i < RequestsPerTurn && FSocket.IsOpen(); ++i) {
        TInetAddress from;
        bool truncated = false;
        int64_t arrival = 0;
        const long n = FSocket.ReceiveStamped(buffer, sizeof buffer, from, truncated, arrival);
        if (n < 0 && !truncated) return;
        if (n >= 4) OnRequest(buffer, static_cast<size_t>(n), from, arrival);
    }
}

void KsTFTPServer::OnRequest(const uint8_t* data, size_t length, const TInetAddress& from, int64_t arrival) {
    if (arrival == 0) arrival = ArrivalClockNow();
    if (!ParseRequest(data, length, from) || AskedBefore(from, arrival)) return;
    // The request as it came: a handler that pumps messages meanwhile may take the next.
    const KsTFTPMsg request = Info;
    const std::weak_ptr<bool> life = FLife;
    NoteAsked(request, from);
    if (life.expired()) return;
    const int number = Info.SessionNumber;
    Info = request;
    Info.SessionNumber = number;
    TOpened opened;
    TRefusal refusal;
    const bool admitted = OpenFor(request, opened, refusal);
    if (life.expired()) return;  // a handler of a session ended to make room deleted the server
    if (!admitted) {
        TurnAway(request, from, refusal);
        return;
    }
    // A repeat of a request whose transfer completed (it arrived before the transfer's last
    // packet went out) would be admitted again: it starts nothing (what was opened for it is let
    // go). A request that arrived later is a new transfer from the same port.
    if (RecentlyCompleted(request, arrival, GetTickCount64())) return;
    StartSession(request, from, opened);
}

// The request's opcode, file name and mode (each name ending in a zero byte within the
// datagram) into Info; false for a datagram that is no request.
bool KsTFTPServer::ParseRequest(const uint8_t* data, size_t length, const TInetAddress& from) {
    if (length < 4) return false;
    const unsigned opcode = Get16(data);
    if (opcode != RRQ && opcode != WRQ) return false;
    const char* name = reinterpret_cast<const char*>(data + 2);
    const char* end = reinterpret_cast<const char*>(data + length);
    const char* nameEnd = static_cast<const char*>(std::memchr(name, 0, static_cast<size_t>(end - name)));
    if (!nameEnd) return false;
    const char* mode = nameEnd + 1;
    const char* modeEnd = static_cast<const char*>(std::memchr(mode, 0, static_cast<size_t>(end - mode)));
    if (!modeEnd) return false;
    Info.Code = 1;
    Info.Message = GetTFTPMessage(1);
    Info.Mode = static_cast<int>(opcode);
    Info.FileName.assign(name, nameEnd);
    Info.TransferMode.assign(mode, modeEnd);
    Info.PeerIP = InetAddressToString(from.Address);
    Info.PeerPort = from.Port;
    Info.SendCount = 0;
    return true;
}

// The request in Info starts nothing: it repeats a listed session's, or it comes from a port whose
// session of the offer was ended to make room.
bool KsTFTPServer::AskedBefore(const TInetAddress& from, int64_t arrival) const {
    if (FindSession(Info, arrival)) return true;
    const TOffer* offer = FRestricted ? OfferNamed(Info.Mode, Info.FileName, Info.PeerIP) : nullptr;
    return offer && offer->PeerIP == Info.PeerIP && !offer->EndedPorts.empty() && offer->EndedPorts[from.Port];
}

// A request not admitted: refused, or failed at once when its file cannot be had.
void KsTFTPServer::TurnAway(const KsTFTPMsg& request, const TInetAddress& from, const TRefusal& refusal) {
    const int number = Info.SessionNumber;
    Info = request;
    Info.SessionNumber = number;
    if (refusal.Reason.empty())
        FailAtOnce(from, refusal.Error, refusal.Code, refusal.Message);
    else
        Refuse(from, refusal);
}

// Uploads of one file beside each other, not by an offer's name, share one claim to it: the first
// whole one is kept. An upload asked for once that one was taken (its end may still be on its way
// from a worker) is a new one.
std::shared_ptr<std::atomic<bool>> KsTFTPServer::ClaimOf(const std::string& path) const {
    std::shared_ptr<std::atomic<bool>> claim;
    for (const _TFTPSession* s : FSessions) {
        if (s->FClaim && s->FState == _TFTPSession::Running && s->FPath == path && !s->FClaim->load())
            claim = s->FClaim;
    }
    return claim ? claim : std::make_shared<std::atomic<bool>>(false);
}

// The admitted request's session, with what was opened for it, started.
void KsTFTPServer::StartSession(const KsTFTPMsg& request, const TInetAddress& from, TOpened& opened) {
    const std::string path = PathOf(request);
    const TOffer* admittedBy = OfferNamed(request.Mode, request.FileName, request.PeerIP);
    const std::string offerName = admittedBy ? admittedBy->SentName : std::string();
    // Uploads by an offer's name go beside each other without a claim: a second one that moves
    // data makes the offer contested, whichever is whole first.
    const std::shared_ptr<std::atomic<bool>> claim = request.Mode == WRQ && !admittedBy ? ClaimOf(path) : nullptr;
    Info.SessionNumber += 1;
    KsTFTPMsg numbered = request;
    numbered.SessionNumber = Info.SessionNumber;
    auto* session = new _TFTPSession(Owner() ? Owner() : this, from, numbered, OnStatus, RootDir);
    session->FServer = this;
    session->FHandlerKind = FHandlerKind;
    session->FPath = path;
    session->FClaim = claim;
    session->FOfferName = offerName;
    session->FMovers = admittedBy ? admittedBy->Movers : nullptr;
    if (TTFTPTransfer* t = session->FTransfer.get()) {  // none when its socket could not be set up
        const uint64_t timeout = static_cast<uint64_t>(std::max(Info.Timeout, 0)) * 10;
        t->Clock.SetLimits(timeout, timeout * static_cast<uint64_t>(std::max(Retries, 1)),
                           static_cast<uint64_t>(std::max(MinResendWait, 0)));
        t->MaxUploadBytes = FMaxUploadBytes;
        t->Claim = claim;
        t->Movers = session->FMovers;
        std::swap(t->File, opened.File);
        std::swap(t->Folder, opened.Folder);
        std::swap(t->TempName, opened.TempName);
        std::swap(t->TargetName, opened.TargetName);
        std::swap(t->Landing, opened.Landing);
        t->InMemory = opened.InMemory;
    }
    FSessions.push_back(session);
    session->Start();
}

// Admits the request and opens its file: the file to read, or a new file beside the one to
// write. false with the refusal: the ERROR to send, the status code and, for a request that is
// refused rather than failed, the reason. What the checks may change (a status handler of a
// session ended to make room may withdraw offers) is taken before them.
bool KsTFTPServer::OpenFor(const KsTFTPMsg& request, TOpened& opened, TRefusal& refusal) {
    const bool reading = request.Mode == RRQ;
    // An offer is asked for by the exact name it gave, and stands for its own file.
    TOffer* named = OfferNamed(request.Mode, request.FileName, request.PeerIP);
    const std::string path = named ? named->Path : RootDir + Trim(request.FileName);
    const bool offered = FRestricted && named && named->PeerIP == request.PeerIP;
    const bool byOffer = named != nullptr;
    const std::shared_ptr<TContent> content = named ? named->Content : nullptr;
    const TTFTPLanding landing = offered ? named->Landing : TTFTPLanding();
    if (OutsideRoot(request, byOffer, refusal) || NotOffered(request, named, offered, refusal) ||
        BeingWrittenBeside(request, offered, path, refusal) || TooManySessions(request, offered, path, refusal))
        return false;
    // From here on a failure is the file's own: not found, or not to be created.
    refusal.Error = reading ? 1 : 2;
    refusal.Code = reading ? -1102 : -1103;
    if (reading && content) {
        // Served from what was opened when the offer was made, whatever the name stands for now.
        opened.File = content->OpenForFetch();
        return opened.File >= 0;
    }
    std::string base;
    if (!OpenFolderOf(path, byOffer, opened, base, refusal)) return false;
    if (reading) return OpenToRead(base, opened, refusal);
    errno = 0;
    if (OpenUpload(base, landing, opened, refusal)) return true;
    // The file's own failure (a read-only folder, no room): the file and the system's reason.
    if (refusal.Reason.empty() && errno != 0) refusal.Message = TFTPStoreFailure(path, errno);
    return false;
}

// A name that leads out of the root folder (an offer's name stands for its own file).
bool KsTFTPServer::OutsideRoot(const KsTFTPMsg& request, bool byOffer, TRefusal& refusal) {
    if (byOffer || InsideRoot(request.FileName)) return false;
    refusal.Reason = "outside the folder";
    return true;
}

// A restricted server admits only what is offered to the asker. Someone else asking for what a
// device is to fetch or upload (other: that offer) is reported once per asker.
bool KsTFTPServer::NotOffered(const KsTFTPMsg& request, TOffer* other, bool offered, TRefusal& refusal) const {
    if (!FRestricted || offered) return false;
    refusal.Reason = "not offered";
    if (!other) return true;
    refusal.Reason = TFTPOfferedToAnother;
    std::vector<std::string>& askers = other->Refused;
    if (std::find(askers.begin(), askers.end(), request.PeerIP) != askers.end()) {
        refusal.Reporting = TRefusal::Never;
    } else if (askers.size() < RefusedPerOffer) {
        askers.push_back(request.PeerIP);
        refusal.Reporting = TRefusal::Always;
    }
    return true;
}

// Another upload of the file runs whose peer has sent a block. An offered upload goes beside it:
// should it move data too, the offer is contested and neither is kept.
bool KsTFTPServer::BeingWrittenBeside(const KsTFTPMsg& request, bool offered, const std::string& path,
                                      TRefusal& refusal) const {
    if ((offered && request.Mode == WRQ) || !BeingWritten(path)) return false;
    refusal.Reason = "being written";
    return true;
}

// The bounds are reached. An offered request takes the place of the oldest session counted that
// has not moved a block: that one may have been asked for in the device's name by anyone. The
// status handlers of the sessions so ended may delete the server (then true as well).
bool KsTFTPServer::TooManySessions(const KsTFTPMsg& request, bool offered, const std::string& path, TRefusal& refusal) {
    const int mode = request.Mode;
    const std::string& peer = request.PeerIP;
    const std::weak_ptr<bool> life = FLife;
    const bool full = (offered && Bounded(MaxTFTPSessionsPerOffer, true,
                                          [&](const _TFTPSession& s) {
                                              return s.FMsg.Mode == mode && s.FPath == path && s.FMsg.PeerIP == peer;
                                          })) ||
                      (!life.expired() && Bounded(MaxTFTPSessionsPerPeer, offered,
                                                  [&](const _TFTPSession& s) { return s.FMsg.PeerIP == peer; })) ||
                      (!life.expired() && Bounded(MaxTFTPSessions, offered, [](const _TFTPSession&) { return true; }));
    if (life.expired()) return true;
    if (!full) return false;
    refusal.Error = 3;
    refusal.Code = -1104;
    refusal.Reason = "too many sessions";
    return true;
}

// The file's folder opened (base: the file's name in it); false when it cannot be, or when it
// lies outside the root folder (an offered file: outside the offer's own folder), refused.
bool KsTFTPServer::OpenFolderOf(const std::string& path, bool byOffer, TOpened& opened, std::string& base,
                                TRefusal& refusal) const {
    TPathParts parts = SplitPath(path);
    base = std::move(parts.Base);
    const std::string& folder = parts.Folder;
    if (base.empty()) return false;
    opened.Folder = OpenFolder(folder);
    if (opened.Folder < 0) return false;
    if (FolderInside(opened.Folder, RealPathOf(byOffer ? folder : RootDir))) return true;
    refusal.Error = 2;
    refusal.Code = -1103;
    refusal.Reason = "outside the folder";
    return false;
}

// The file to read, opened in its folder: no symbolic link (refused), only a regular file (a
// folder, a pipe or a device is nothing to serve).
bool KsTFTPServer::OpenToRead(const std::string& base, TOpened& opened, TRefusal& refusal) {
    opened.File = ::openat(opened.Folder, base.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (opened.File < 0 && errno == ELOOP) {
        refusal.Error = 2;
        refusal.Code = -1103;
        refusal.Reason = "a symbolic link";
        return false;
    }
    struct stat st {};
    if (opened.File < 0 || ::fstat(opened.File, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    CloseTFTPFile(opened.Folder);
    return true;
}

// The file an upload is received into, beside a target that is a regular file or none (a
// symbolic link is refused). An upload with a landing (a device's configuration, plain text until
// landed) goes into memory: no byte of it reaches a file of the folder before its landing made
// what is kept, and that is written there without a name until whole. Any other upload goes into
// an unnamed file of the target's folder (a temporary name beside its target where there are
// none): what a kill leaves of an unfinished upload is nothing under any name.
bool KsTFTPServer::OpenUpload(const std::string& base, const TTFTPLanding& landing, TOpened& opened,
                              TRefusal& refusal) {
    struct stat st {};
    if (::fstatat(opened.Folder, base.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(st.st_mode)) {
        if (S_ISLNK(st.st_mode)) refusal.Reason = "a symbolic link";
        return false;
    }
    opened.Landing = landing;
    if (opened.Landing) {
        opened.File = ::memfd_create("upload", MFD_CLOEXEC);
        opened.InMemory = opened.File >= 0;
    } else {
        opened.File = ::openat(opened.Folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    }
    if (opened.File < 0 && (opened.Landing || !OpenBeside(base, opened))) return false;
    opened.TargetName = base;
    return true;
}

// A new file under a temporary name beside the target; false when none can be made.
bool KsTFTPServer::OpenBeside(const std::string& base, TOpened& opened) {
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 8; ++attempt) {
        opened.TempName = "." + base + ".part-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
        opened.File =
            ::openat(opened.Folder, opened.TempName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (opened.File >= 0) return true;
        if (errno != EEXIST) break;
    }
    opened.TempName.clear();
    return false;
}

// A request not admitted: ERROR from the listening socket, no session, and a report to the owner
// unless this second's reports are used up.
void KsTFTPServer::Refuse(const TInetAddress& to, const TRefusal& refusal) {
    SendTFTPError(FSocket, refusal.Error, to);
    if (!OnRefused) return;
    const uint64_t now = GetTickCount64();
    if (now - FRefusalWindow >= 1000) {
        FRefusalWindow = now;
        FRefusalsReported = 0;
    }
    if (refusal.Reporting == TRefusal::Never ||
        (refusal.Reporting == TRefusal::Counted && FRefusalsReported >= RefusalReports)) {
        ++FRefusalsUnreported;
        return;
    }
    ++FRefusalsReported;
    const std::string& reason = refusal.Reason;
    KsTFTPMsg request = Info;
    request.Code = refusal.Code;
    request.Message = GetTFTPMessage(refusal.Code);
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
void KsTFTPServer::FailAtOnce(const TInetAddress& to, int error, int code, const std::string& message) {
    SendTFTPError(FSocket, error, to);
    Info.SessionNumber += 1;
    KsTFTPMsg msg = Info;
    msg.BytesTransferred = 0;
    msg.LastBlockSize = -1;
    if (!OnStatus) return;
    const TTFTPStatusEvent handler = OnStatus;
    for (int status : {1, code, 0}) {
        msg.Code = status;
        msg.Message = status == code && !message.empty() ? message : GetTFTPMessage(status);
        bool cancel = false;
        if (Application)
            Application->Guard([&] { handler(&msg, &cancel); });
        else
            handler(&msg, &cancel);
    }
}

bool KsTFTPServer::FindSession(const KsTFTPMsg& request, int64_t arrival) const {
    const std::string path = PathOf(request);
    return std::any_of(FSessions.begin(), FSessions.end(),
                       [&](const _TFTPSession* s) { return s->Matches(request, path) && s->Repeats(arrival); });
}

// An upload of the file runs whose peer has sent a block (and that is not in place yet, its end
// on its way from a worker).
bool KsTFTPServer::BeingWritten(const std::string& path) const {
    return std::any_of(FSessions.begin(), FSessions.end(), [&](const _TFTPSession* s) {
        return s->FMsg.Mode == WRQ && s->FState == _TFTPSession::Running && s->FPath == path && s->Moved() &&
               !s->LastPacketWent();
    });
}

// True when bound running sessions that counted picks are there already. With makeRoom, the
// oldest of them whose peer has not answered a block is ended first (its peer told ERROR 3), as
// often as that makes room. The status handlers of the ended ones may delete the server.
bool KsTFTPServer::Bounded(int bound, bool makeRoom, const std::function<bool(const _TFTPSession&)>& counted) {
    const std::weak_ptr<bool> life = FLife;
    bool drained = false;
    for (;;) {
        const auto running = std::count_if(FSessions.begin(), FSessions.end(), [&](const _TFTPSession* s) {
            return s->FState == _TFTPSession::Running && counted(*s);
        });
        if (running < bound) return false;
        if (!makeRoom) return true;
        // First what the workers have reported: sessions whose peer is gone have ended there,
        // and none of them should cost a newer session its place.
        if (!drained && FRecordsNotifier) {
            drained = true;
            DrainRecords(true);
            if (life.expired()) return true;
            continue;
        }
        const auto oldest = std::find_if(FSessions.begin(), FSessions.end(), [&](const _TFTPSession* s) {
            return s->FState == _TFTPSession::Running && !s->Moved() && !s->Busy() && counted(*s);
        });
        if (oldest == FSessions.end()) return true;
        const int mode = (*oldest)->FMsg.Mode;
        const std::string path = (*oldest)->FPath, peer = (*oldest)->FMsg.PeerIP;
        const auto port = static_cast<uint16_t>((*oldest)->FMsg.PeerPort);
        if (!(*oldest)->End(-1104, 3, true)) continue;  // its peer has answered meanwhile: marked as moved
        if (life.expired()) return true;
        if (TOffer* offer = OfferTo(mode, path, peer)) {
            offer->EndedPorts.resize(65536);
            offer->EndedPorts[port] = true;
        }
    }
}

// The first whole upload of a file is in place: the others of that file beside it are ended, and
// their peers told that the file exists.
void KsTFTPServer::EndUploadsBeside(_TFTPSession& kept) {
    const std::weak_ptr<bool> life = FLife;
    const std::vector<_TFTPSession*> snapshot = FSessions;
    for (_TFTPSession* s : snapshot) {
        if (s == &kept || !s->FClaim || s->FClaim != kept.FClaim) continue;
        if (std::find(FSessions.begin(), FSessions.end(), s) == FSessions.end()) continue;
        s->End(-1107, 6);
        if (life.expired()) return;
    }
}

void KsTFTPServer::Forget(_TFTPSession* session) {
    FSessions.erase(std::remove(FSessions.begin(), FSessions.end(), session), FSessions.end());
}

void KsTFTPServer::OnTimer() {
    if (FInTick) return;  // a status handler pumping inside a tick
    FInTick = true;
    const std::weak_ptr<bool> life = FLife;
    const ScopeExit reset([this, life] {
        if (!life.expired()) FInTick = false;
    });
    // The workers' records that did not wake this thread.
    if (FRecordsNotifier) {
        DrainRecords();
        if (life.expired()) return;
    }
    const uint64_t now = GetTickCount64();
    std::erase_if(FFinalAcks, [now](const std::unique_ptr<TTFTPTransfer>& t) { return !t->Answering(now); });
    // Without workers the sessions' time-outs run here. Status handlers may pump messages: new
    // sessions may come and listed ones go meanwhile.
    const std::vector<_TFTPSession*> snapshot = FSessions;
    for (_TFTPSession* s : snapshot) {
        if (std::find(FSessions.begin(), FSessions.end(), s) == FSessions.end()) continue;
        if (s->Busy() || s->State() != _TFTPSession::Running || !s->FTransfer) continue;
        s->FTransfer->Expire(now);
        if (life.expired()) return;
    }
    FreeEnded();
}

bool KsTFTPServer::RecentlyCompleted(const KsTFTPMsg& request, int64_t arrival, uint64_t now) {
    while (!FCompleted.empty() && FCompleted.front().Until <= now) FCompleted.pop_front();
    const std::string path = PathOf(request);
    return std::any_of(FCompleted.begin(), FCompleted.end(), [&](const TCompleted& c) {
        return c.Mode == request.Mode && c.PeerIP == request.PeerIP && c.PeerPort == request.PeerPort &&
               c.Path == path && arrival < c.LastPacketSent;
    });
}

// True when another running session is already served on the server's own loop.
bool KsTFTPServer::LoopIsTaken(const _TFTPSession* except) const {
    return std::any_of(FSessions.begin(), FSessions.end(), [except](const _TFTPSession* s) {
        return s != except && s->FState == _TFTPSession::Running && s->FTransfer && !s->FWorker;
    });
}

// Frees every ended session that is not inside its status handler.
void KsTFTPServer::FreeEnded() {
    for (;;) {
        auto it = std::find_if(FSessions.begin(), FSessions.end(),
                               [](const _TFTPSession* s) { return !s->Busy() && s->State() != _TFTPSession::Running; });
        if (it == FSessions.end()) return;
        _TFTPSession* s = *it;
        FSessions.erase(it);
        if (s->FState == _TFTPSession::Done) {
            if (FCompleted.size() >= static_cast<size_t>(MaxTFTPSessions)) FCompleted.pop_front();
            const uint64_t wait = static_cast<uint64_t>(std::max(Info.Timeout, 1)) * 10 * std::max(Retries, 1);
            FCompleted.push_back({s->FMsg.Mode, s->FMsg.PeerIP, s->FMsg.PeerPort, s->FPath,
                                  s->FLastPacketSent->load(std::memory_order_acquire), GetTickCount64() + wait});
        }
        s->FServer = nullptr;
        KeepFinalAck(*s);
        delete s;
    }
}

// A device whose last ACK was lost sends its last block again after its own time-out: the ended
// upload's socket answers it for as long as a download would wait for an ACK. (A worker keeps
// the uploads it served itself.)
void KsTFTPServer::KeepFinalAck(_TFTPSession& session) {
    TTFTPTransfer* t = session.FTransfer.get();
    if (!FSocket.IsOpen() || !t || !t->Answering(GetTickCount64()) || !t->Socket->IsOpen()) return;
    if (FFinalAcks.size() >= static_cast<size_t>(MaxTFTPSessions)) FFinalAcks.erase(FFinalAcks.begin());
    t->OnStatus = nullptr;
    FFinalAcks.push_back(std::move(session.FTransfer));
}

// ---- Session ----

namespace {
uint64_t LastSessionId = 0;
}

_TFTPSession::_TFTPSession(TComponent* AOwner, const TInetAddress& peer, const KsTFTPMsg& request,
                           TTFTPStatusEvent onStatus, const std::string& rootDir)
    : TComponent(AOwner), FMsg(request), FOnStatus(std::move(onStatus)), FRootDir(rootDir), FId(++LastSessionId) {
    FMsg.BytesTransferred = 0;
    FMsg.LastBlockSize = -1;
    FTransfer = std::make_unique<TTFTPTransfer>(FId, peer, FMsg);
    FTransfer->Place = FPlace;
    FTransfer->LastPacketSent = FLastPacketSent;
    FPeer = peer;
    FSocket = FTransfer->Socket;
    SetStatus(1);
    if (!FTransfer->Socket->Open(0, 0)) {
        FTransfer.reset();
        SetStatus(-1109);
        return;
    }
    // The socket hears of the ICMP errors its sends meet: the peer's host saying that nothing
    // listens at the peer's port ends the transfer at once. (Not connected to the peer: a stranger
    // inside the session is still told ERROR 5 by the session.)
    const int on = 1;
    ::setsockopt(FTransfer->Socket->Handle(), IPPROTO_IP, IP_RECVERR, &on, sizeof on);
    FLocalPort = FTransfer->Socket->LocalPort();
}

_TFTPSession::~_TFTPSession() {
    if (FServer) FServer->Forget(this);
    if (FWorker && FState == Running) FWorker->DropNow(FId);
    FTransfer.reset();
    SetStatus(0);
}

bool _TFTPSession::Repeats(int64_t arrival) const {
    if (FState == Failed) return false;
    const int64_t last = FLastPacketSent->load(std::memory_order_acquire);
    return last == 0 || arrival < last;
}

bool _TFTPSession::Matches(const KsTFTPMsg& request, const std::string& path) const {
    return FMsg.Mode == request.Mode && FMsg.PeerIP == request.PeerIP && FMsg.PeerPort == request.PeerPort &&
           FPath == path;
}

bool _TFTPSession::End(int code, int error, bool onlyUnmoved) {
    if (FState != Running) return true;
    if (onlyUnmoved && !GiveUpPlace()) {
        FMoved = true;
        return false;
    }
    // A worker ends the transfer when it comes to it: the session has ended here already, and
    // what the worker reports of it meanwhile is let go.
    if (FWorker) {
        FWorker->Drop(FId, error);
    } else if (FTransfer) {
        if (error >= 0) FTransfer->Abandon(error);
        FTransfer.reset();
    }
    SetStatus(code);
    return true;
}

bool _TFTPSession::GiveUpPlace() {
    if (Moved() || AnswerWaiting()) return false;
    uint8_t open = PlaceOpen;
    return FPlace->compare_exchange_strong(open, PlaceGiven, std::memory_order_acq_rel) || open == PlaceGiven;
}

// The peer's answer to the first packet is the next datagram in the session's socket: its thread
// has not come to it yet (a loaded machine), but the peer has answered.
bool _TFTPSession::AnswerWaiting() const {
    uint8_t head[4];
    TInetAddress sender;
    if (!FSocket || !PeekTFTPHead(*FSocket, head, sender)) return false;
    const unsigned answer = FMsg.Mode == RRQ ? 4 : 3;  // ACK of DATA 1, or DATA 1
    return sender == FPeer && Get16(head) == answer && Get16(head + 2) == 1;
}

void _TFTPSession::SetStatus(int code, const std::string& message) {
    FMsg.Code = code;
    // Every block of a transfer reports the same status: its text (the table's entries of 3..0
    // come first) is made again only when it differs.
    if (!message.empty())
        FMsg.Message = message;
    else if (code < 0 || code > 3 || FMsg.Message != TFTPMessages[3 - code])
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
    FState = code == 3 ? Done : code < 0 ? Failed : Running;
}

void _TFTPSession::Deliver(const TTFTPStatus& status) {
    if (FState != Running) return;  // ended by the server meanwhile (a record still on its way)
    FMsg.BytesTransferred = status.BytesTransferred;
    FMsg.LastBlockSize = status.LastBlockSize;
    FMsg.SendCount = status.SendCount;
    FMoved = status.Moved;
    // The completed transfer uses its offer up before anyone hears of it, and an upload ends
    // those of its file beside it.
    if (status.Code == 3 && FServer) {
        FServer->NoteCompleted(FOfferName);
        FServer->UseUpOffer(FMsg.Mode, FPath, FMsg.PeerIP);
        if (FClaim) FServer->EndUploadsBeside(*this);
        if (FState != Running) return;
    }
    if (FServer && FMovers && FMovers->IsContested()) {
        FServer->SettleContest(FOfferName);
        // Moving data only after another's upload was in place: once the offer has ended, that
        // is a second upload, as a request that came then.
        if (FMsg.Mode == WRQ && status.Code < 0 && FMovers->MovedLate(FPeer)) {
            const std::weak_ptr<bool> life = FServer->FLife;  // its handler may delete the server
            FServer->NoteMovedLate(FOfferName, FMsg);
            if (life.expired() || FState != Running) return;
        }
    }
    SetStatus(status.Code, status.StoreError != 0 ? TFTPStoreFailure(FPath, status.StoreError) : std::string());
}

void _TFTPSession::Start() {
    if (FState != Running || !FTransfer) return;  // its socket could not be set up
    if (FCancel) {
        FTransfer.reset();
        SetStatus(-1114);
        return;
    }
    // Under a status handler that may cancel, one transfer at a time is served on the server's
    // own loop: each of its blocks waits for the handler, which runs there, so a lone transfer (the
    // common case) needs no hand-over between threads at every block, which would cost twice the
    // CPU time per block. Every other transfer goes to the least loaded worker, which need not
    // wait for a handler that only watches: a lone download there costs less CPU time per block
    // than on the loop, whose every turn is heavier than a worker's.
    const bool loopHelps = FOnStatus && FServer && FServer->FOneOnTheLoop && FHandlerKind == TTFTPHandler::MayCancel;
    if (FServer && !FServer->FWorkers.empty() && (!loopHelps || FServer->LoopIsTaken(this))) {
        const auto& workers = FServer->FWorkers;
        FWorker = std::min_element(workers.begin(), workers.end(), [](const auto& a, const auto& b) {
                      return a->Load() < b->Load();
                  })->get();
        if (FOnStatus) {
            FVerdict = std::make_shared<TTFTPVerdict>();
            FTransfer->Verdict = FVerdict;
            FTransfer->WaitsForVerdicts = FHandlerKind == TTFTPHandler::MayCancel;
        }
        FWorker->Adopt(std::move(FTransfer));
        return;
    }
    TTFTPTransfer* t = FTransfer.get();
    t->OnStatus = [this](TTFTPTransfer& transfer) {
        Deliver(transfer.Status());
        transfer.Cancel = FCancel;
    };
    t->Socket->SetOnReadable([t] { t->ReceivePending(); });
    t->Start();
}

void _TFTPSession::OnReceive(const uint8_t* data, size_t length, const TInetAddress& from) {
    if (FTransfer && !FWorker) FTransfer->Receive(data, length, from);
}
