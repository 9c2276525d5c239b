// The TFTP server against a scripted peer on loopback: exact packets, statuses, duplicates,
// lost packets, time-outs and cancel; and against hostile peers: names that leave the folder,
// uploads that never end, strangers inside a session, more requests than sessions, and a
// restricted server that admits only what is offered. Then many devices at once, each on a
// thread of its own: sessions ending together, Stop and cancels while they run, and the server
// destroyed with sessions open.
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>
#include <set>
#include <thread>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <mutex>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "Application.h"
#include "ConfigEnvelope.h"
#include "KsFileLimits.h"
#include "KsTFTPServer.h"
#include "KsTFTPTransfer.h"
#include "OfferNames.h"
#include "ScopeExit.h"
#include "SysUtils.h"
#include "TestSupport.h"
#include "ThreadSlice.h"
#include "UdpSocket.h"
#include "WriteFailures.h"

namespace {

using Bytes = std::string;
constexpr uint32_t Loopback = 0x7F000001;

Bytes Request(int opcode, const std::string& name, const std::string& mode = "octet") {
    Bytes b{0, static_cast<char>(opcode)};
    b += name;
    b += '\0';
    b += mode;
    b += '\0';
    return b;
}

Bytes Packet(int opcode, unsigned block, const Bytes& payload = "") {
    Bytes b{0, static_cast<char>(opcode), static_cast<char>(block >> 8), static_cast<char>(block & 0xFF)};
    return b + payload;
}

Bytes Ack(unsigned block) { return Packet(4, block); }
Bytes Data(unsigned block, const Bytes& payload) { return Packet(3, block, payload); }
const Bytes ErrorPacket(int code) { return Bytes{0, 5, 0, static_cast<char>(code), 0}; }
// An ERROR of code 0 (not defined), with whatever text says why: how a transfer that ends tells
// its peer, unless a code of its own says more.
bool ToldTheEnd(const std::optional<Bytes>& p) { return p && p->size() >= 5 && p->substr(0, 4) == Bytes({0, 5, 0, 0}); }

Bytes Pattern(size_t n, unsigned seed = 1) {
    Bytes s(n, '\0');
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 131 + seed * 7 + i / 509) & 0xFF);
    return s;
}

// The whole file at once (TempDir::Read goes character by character: slow for 32 MB).
Bytes ReadFile(const std::string& path) {
    Bytes s;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return s;
    char buf[1 << 16];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) s.append(buf, n);
    std::fclose(f);
    return s;
}

// A device on loopback that speaks to the server packet by packet.
class Peer {
public:
    explicit Peer(uint32_t address = Loopback) { EXPECT_TRUE(FSocket.Open(address, 0)); }
    uint16_t Port() const { return FSocket.LocalPort(); }
    void SendTo(const Bytes& b, uint16_t port) {
        ASSERT_TRUE(FSocket.SendTo(b.data(), b.size(), TInetAddress{Loopback, port}));
    }
    // Sends to the port of the session we last heard from.
    void Reply(const Bytes& b) { SendTo(b, From.Port); }
    // Pumps the message loop until a datagram arrives or the time is up (by default long enough
    // for a busy machine: a datagram that is due comes long before).
    std::optional<Bytes> Receive(unsigned ms = 10000) {
        const uint64_t deadline = GetTickCount64() + ms;
        char buf[4096];
        for (;;) {
            Application->ProcessMessages();
            bool truncated = false;
            const long n = FSocket.ReceiveFrom(buf, sizeof buf, From, truncated);
            if (n >= 0) return Bytes(buf, static_cast<size_t>(n));
            if (GetTickCount64() >= deadline) return std::nullopt;
            Application->WaitMessage(1);
        }
    }
    TInetAddress From;

private:
    TUdpSocket FSocket;
};

class TftpServer : public ::testing::Test {
protected:
    void SetUp() override {
        server = std::make_unique<KsTFTPServer>(nullptr);
        server->SetTimeout(20, 3);  // 200 ms, so that failing transfers end quickly
        // Every wait for an answer is the time-out itself, not the measured round trip: a test
        // that listens for silence on a busy machine hears no resend. The tests of the resends
        // set the floor back.
        server->MinResendWait = 60000;
        server->SetStatusCallback([this](KsTFTPMsg* m, bool* cancel) {
            codes.push_back(m->Code);
            last = *m;
            if (onStatus) onStatus(m, cancel);
        });
        server->OnRefused = [this](const KsTFTPMsg& m, const std::string& reason, int unreported) {
            refusals.push_back(m.FileName + ": " + reason);
            unreportedRefusals += unreported;
        };
        // The same tests once more with the sessions served on this thread's loop, and once more
        // with each on a worker thread (see CMakeLists).
        if (const char* workers = std::getenv("VANTREL_TEST_TFTP_WORKERS"))
            server->SetWorkerThreads(std::atoi(workers));
        // And once with every session on a worker thread, the lone ones too.
        if (std::getenv("VANTREL_TEST_TFTP_ALL_ON_WORKERS")) server->SetOneTransferOnTheLoop(false);
        server->Start(dir.Path(), 0);
        port = server->Port();
        ASSERT_NE(port, 0);
    }
    void TearDown() override { server.reset(); }

    // Pumps until the server has freed every session (status 0 reported).
    void Settle(unsigned ms = 30000) {
        const uint64_t deadline = GetTickCount64() + ms;
        while (server->SessionCount() > 0 && GetTickCount64() < deadline) Application->WaitMessage(5);
        Application->PumpFor(30);
    }

    // Downloads a file as a well-behaved client and returns the data block sizes it got;
    // beforeAck runs before each block is acknowledged.
    std::vector<size_t> Download(Peer& peer, const std::string& name, Bytes* content = nullptr,
                                 const std::function<void(unsigned block)>& beforeAck = {}) {
        std::vector<size_t> sizes;
        peer.SendTo(Request(1, name), port);
        for (unsigned block = 1;; ++block) {
            auto p = peer.Receive();
            if (!p || p->size() < 4 || (*p)[1] != 3) break;
            EXPECT_EQ(static_cast<uint8_t>((*p)[2]) << 8 | static_cast<uint8_t>((*p)[3]), block & 0xFFFF);
            sizes.push_back(p->size() - 4);
            if (content) *content += p->substr(4);
            if (beforeAck) beforeAck(block);
            peer.Reply(Ack(block & 0xFFFF));
            if (p->size() < 516) break;
        }
        return sizes;
    }

    vantrel::test::TempDir dir;
    std::unique_ptr<KsTFTPServer> server;
    uint16_t port = 0;
    std::vector<int> codes;
    KsTFTPMsg last;
    TTFTPStatusEvent onStatus;
    std::vector<std::string> refusals;
    int unreportedRefusals = 0;
};

// The names in a folder, hidden ones included (a left-over temporary file shows here).
std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(TftpServer, ReadOfMissingFileGetsErrorOneAtOnceWithoutASession) {
    Peer peer;
    peer.SendTo(Request(1, "missing.bin"), port);
    auto p = peer.Receive();
    ASSERT_TRUE(p);
    EXPECT_EQ(*p, ErrorPacket(1));
    EXPECT_EQ(peer.From.Port, port);  // from the listening socket
    EXPECT_EQ(server->SessionCount(), 0);
    EXPECT_EQ(codes, (std::vector<int>{1, -1102, 0}));
    EXPECT_EQ(last.Message, "(KsTFTP) A TFTP session is disconnected...");
    EXPECT_EQ(last.FileName, "missing.bin");
    EXPECT_EQ(last.SessionNumber, 0);
    EXPECT_TRUE(refusals.empty());
}

TEST_F(TftpServer, ReadSendsBlocksAndEndsWithShortOne) {
    const struct {
        size_t size;
        std::vector<size_t> blocks;
        std::vector<int> codes;
    } cases[] = {
        {0, {0}, {1, 2, 3, 0}},
        {1000, {512, 488}, {1, 2, 2, 3, 0}},
        {1024, {512, 512, 0}, {1, 2, 2, 2, 3, 0}},
    };
    int session = 0;
    for (const auto& c : cases) {
        const std::string name = "f" + std::to_string(c.size);
        dir.Write(name, Pattern(c.size));
        codes.clear();
        Peer peer;
        Bytes got;
        EXPECT_EQ(Download(peer, name, &got), c.blocks) << c.size;
        Settle();
        EXPECT_EQ(got, Pattern(c.size));
        EXPECT_EQ(codes, c.codes) << c.size;
        EXPECT_EQ(last.BytesTransferred, static_cast<int64_t>(c.size));
        EXPECT_EQ(last.SessionNumber, session++);
        EXPECT_EQ(last.Mode, 1);
        EXPECT_EQ(last.FileName, name);
        EXPECT_EQ(last.PeerIP, "127.0.0.1");
        EXPECT_EQ(last.PeerPort, peer.Port());
        EXPECT_EQ(last.ServerPort, port);
    }
}

TEST_F(TftpServer, WriteStoresBlocksAndAcknowledgesEach) {
    const struct {
        std::vector<size_t> blocks;
        std::vector<int> codes;
    } cases[] = {
        {{512, 0}, {1, 2, 2, 3, 0}},
        {{512, 100}, {1, 2, 2, 3, 0}},
        {{700, 10}, {1, 2, 2, 3, 0}},  // a block above 512 bytes is written whole and counts as full
        {{5}, {1, 2, 3, 0}},
    };
    for (const auto& c : cases) {
        codes.clear();
        Peer peer;
        peer.SendTo(Request(2, "up.bin", "OCTET"), port);
        auto p = peer.Receive();
        ASSERT_EQ(p, Ack(0));
        Bytes all;
        for (size_t i = 0; i < c.blocks.size(); ++i) {
            const Bytes chunk = Pattern(c.blocks[i], static_cast<unsigned>(i));
            all += chunk;
            peer.Reply(Data(static_cast<unsigned>(i + 1), chunk));
            EXPECT_EQ(peer.Receive(), Ack(static_cast<unsigned>(i + 1)));
        }
        Settle();
        EXPECT_EQ(dir.Read("up.bin"), all);
        EXPECT_EQ(codes, c.codes);
        EXPECT_EQ(last.Mode, 2);
        EXPECT_EQ(last.TransferMode, "OCTET");
        EXPECT_EQ(last.BytesTransferred, static_cast<int64_t>(all.size()));
        EXPECT_EQ(last.SendCount, 0);
    }
}

// With every wait the time-out (the fixture's floor), the block goes at 0, 0.5 and 1 s (a resend
// that a busy machine makes late may leave no time for the next), and the transfer gives up at
// 1.5 s: time-out x retries after the block first went, and tells its peer.
TEST_F(TftpServer, UnansweredDataBlockIsSentAgainUntilTheTransferGivesUp) {
    server->SetTimeout(50, 3);
    dir.Write("a.bin", Pattern(700));
    Peer peer;
    const uint64_t asked = GetTickCount64();
    peer.SendTo(Request(1, "a.bin"), port);
    std::vector<int> sendCounts;
    uint64_t gaveUp = 0;
    onStatus = [&](KsTFTPMsg* m, bool*) {
        if (m->Code == 2) sendCounts.push_back(m->SendCount);
        if (m->Code == -1113) gaveUp = GetTickCount64();
    };
    for (int i = 0; i < 2; ++i) EXPECT_EQ(peer.Receive(), Data(1, Pattern(512))) << i;
    // The second send comes no sooner than a time-out after the request.
    EXPECT_GE(GetTickCount64() - asked, 500u);
    Settle();
    int sends = 2;
    std::optional<Bytes> p;
    while ((p = peer.Receive(0)) && !ToldTheEnd(p)) ++sends;
    EXPECT_TRUE(ToldTheEnd(p));
    EXPECT_FALSE(peer.Receive(0));
    EXPECT_LE(sends, 3);
    EXPECT_GE(gaveUp - asked, 1500u);
    std::vector<int> expected = {1};
    expected.insert(expected.end(), static_cast<size_t>(sends), 2);
    expected.insert(expected.end(), {-1113, 0});
    EXPECT_EQ(codes, expected);
    std::vector<int> counts;
    for (int i = 1; i <= sends; ++i) counts.push_back(i);
    EXPECT_EQ(sendCounts, counts);
}

// The ACK goes again at each time-out (at 0, 1 and 2 s here; a loaded machine's late resend may
// leave no time for the last), and the upload gives up at time-out x retries and tells its peer.
TEST_F(TftpServer, WriteSendsItsAckAgainThenGivesUpWhenNextBlockDoesNotCome) {
    server->SetTimeout(100, 3);
    Peer peer;
    const uint64_t asked = GetTickCount64();
    peer.SendTo(Request(2, "w.bin"), port);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(peer.Receive(), Ack(0)) << i;
    Settle();
    int sends = 2;
    std::optional<Bytes> p;
    while ((p = peer.Receive(0)) && !ToldTheEnd(p)) ++sends;
    EXPECT_TRUE(ToldTheEnd(p));
    EXPECT_FALSE(peer.Receive(0));
    EXPECT_LE(sends, 3);
    EXPECT_GE(GetTickCount64() - asked, 3000u);
    std::vector<int> expected = {1};
    expected.insert(expected.end(), static_cast<size_t>(sends), 2);
    expected.insert(expected.end(), {-1113, 0});
    EXPECT_EQ(codes, expected);
}

// The wait for an answer: from the round trips measured (the floor on a LAN), 200 ms before the
// first, doubled at each resend up to the time-out, and the transfer given up when its packet has
// gone unanswered for time-out x retries, however many sends that took.
TEST(TftpResendClock, WaitsFromTheRoundTripDoubleAndGiveUpInTime) {
    struct Case {
        const char* what;
        uint64_t minWait;
        std::vector<uint64_t> samples;  // round trips measured before, ms
        std::vector<uint64_t> sends;    // of a packet sent at 1000 and never answered
        uint64_t givesUp;
    };
    const Case cases[] = {
        {"no answer yet, the program's 5 s x 3", 50, {}, {1000, 1200, 1600, 2400, 4000, 7200, 12200}, 16000},
        {"a LAN", 50, {0, 1, 0, 0}, {1000, 1050, 1150, 1350, 1750, 2550, 4150, 7350, 12350}, 16000},
        {"a floor above the time-out: every wait the time-out", 60000, {0, 0}, {1000, 6000, 11000}, 16000},
    };
    for (const Case& c : cases) {
        TTFTPResendClock clock;
        clock.SetLimits(5000, 15000, c.minWait);
        uint64_t now = 0;
        for (uint64_t sample : c.samples) {
            clock.Sent(now);
            clock.Answered(now + sample);
            now += 10;
        }
        std::vector<uint64_t> sends = {1000};
        uint64_t deadline = clock.Sent(1000);
        uint64_t next = 0;
        while (clock.Resend(deadline, next)) {
            sends.push_back(deadline);
            deadline = next;
        }
        EXPECT_EQ(sends, c.sends) << c.what;
        EXPECT_EQ(deadline, c.givesUp) << c.what;
    }
    // Slow answers (300 ms each) lengthen the wait, at first with their spread, then close to
    // the round trip itself.
    TTFTPResendClock clock;
    clock.SetLimits(5000, 15000, TFTPMinResendWait);
    std::vector<uint64_t> waits;
    for (uint64_t i = 0, now = 0; i < 30; ++i, now += 1000) {
        clock.Sent(now);
        clock.Answered(now + 300);
        waits.push_back(clock.Wait());
    }
    EXPECT_EQ(waits.front(), 900u);
    EXPECT_GE(waits.back(), 300u);
    EXPECT_LE(waits.back(), 310u);
    // An answer to a packet sent twice measures nothing (which send it answers is not known).
    uint64_t next = 0;
    clock.Sent(100000);
    ASSERT_TRUE(clock.Resend(100400, next));
    clock.Answered(104000);
    EXPECT_EQ(clock.Wait(), waits.back());
}

// A peer that answers each copy of a packet it gets roundTrip ms after it was sent, the next
// packet going out at the first answer, as a lockstep client keeps a transfer: how often each
// packet went. Empty when the transfer gave up.
std::vector<int> SendsTo(TTFTPResendClock& clock, uint64_t& now, uint64_t roundTrip, int packets) {
    std::vector<int> sends;
    for (int packet = 0; packet < packets; ++packet) {
        uint64_t deadline = clock.Sent(now);
        const uint64_t answer = now + roundTrip;
        int copies = 1;
        for (uint64_t next = 0; deadline < answer; ++copies, deadline = next) {
            if (!clock.Resend(deadline, next)) return {};
        }
        clock.Answered(answer);
        now = answer;
        sends.push_back(copies);
    }
    return sends;
}

// A peer slower than the first wait or the waits measured so far: the wait a resend backed off
// is kept for the next packets until a packet sent once is answered and measures the round trip,
// so that after the first few packets each goes once. On a LAN a lost packet still goes again
// after the floor (50 ms), also the one after a loss once an answer has measured again.
TEST(TftpResendClock, ABackedOffWaitHoldsUntilAnAnswerMeasures) {
    const struct {
        const char* what;
        int lanPackets;  // answered in 1 ms first
        uint64_t roundTrip;
        int packets;
        int extra;  // copies beyond one a packet, all among the first three packets
    } cases[] = {
        {"a client that answers after 1 s", 0, 1000, 21, 3}, {"after 300 ms", 0, 300, 21, 1},
        {"after 80 ms, following a LAN", 20, 80, 100, 1},    {"after 120 ms, following a LAN", 20, 120, 100, 2},
        {"after 400 ms, following a LAN", 20, 400, 100, 3},  {"a LAN", 20, 1, 100, 0},
    };
    for (const auto& c : cases) {
        TTFTPResendClock clock;
        clock.SetLimits(5000, 15000, TFTPMinResendWait);
        uint64_t now = 1000;
        ASSERT_EQ(SendsTo(clock, now, 1, c.lanPackets).size(), static_cast<size_t>(c.lanPackets)) << c.what;
        const std::vector<int> sends = SendsTo(clock, now, c.roundTrip, c.packets);
        ASSERT_EQ(sends.size(), static_cast<size_t>(c.packets)) << c.what;
        EXPECT_EQ(std::accumulate(sends.begin(), sends.begin() + 3, 0), 3 + c.extra) << c.what;
        EXPECT_EQ(std::count(sends.begin() + 3, sends.end(), 1), c.packets - 3) << c.what;
    }
    // A LAN that loses the first copy of every fifth packet: each goes again after the floor,
    // whatever the loss of the packet before.
    TTFTPResendClock clock;
    clock.SetLimits(5000, 15000, TFTPMinResendWait);
    uint64_t now = 1000;
    SendsTo(clock, now, 1, 20);
    for (int packet = 0; packet < 50; ++packet) {
        uint64_t deadline = clock.Sent(now);
        if (packet % 5 == 0) {
            EXPECT_EQ(deadline - now, uint64_t{TFTPMinResendWait}) << packet;
            uint64_t next = 0;
            ASSERT_TRUE(clock.Resend(deadline, next));
            now = deadline;
        }
        clock.Answered(now + 1);
        now += 1;
    }
}

// A lost packet goes again well before a client gives up (one resends every 0.5 s and gives up
// after about 3 s), with the program's own time-out of 5 s: a fetch's first block and a later
// one, an upload's first ACK and a later one. Only the time sends them again: the peer here
// repeats nothing.
TEST_F(TftpServer, ALostPacketGoesAgainWellBeforeAClientGivesUp) {
    server->SetTimeout(500, 3);
    server->MinResendWait = TFTPMinResendWait;
    const Bytes file = Pattern(5 * 512 + 100);
    dir.Write("lossy.bin", file);
    const struct {
        int opcode;
        unsigned lost;  // the block whose DATA (a fetch) or ACK (an upload) the peer misses
    } cases[] = {{1, 1}, {1, 4}, {2, 0}, {2, 3}};
    for (const auto& c : cases) {
        const std::string what = (c.opcode == 1 ? "DATA " : "ACK ") + std::to_string(c.lost);
        Peer peer;
        Bytes previous;
        // The packet expected; a copy of the one before (a resend while our answer was on its way
        // on a busy machine) is passed over. The time it came.
        auto expect = [&](const Bytes& wanted) -> uint64_t {
            for (;;) {
                const auto p = peer.Receive(5000);
                if (p == wanted) {
                    previous = wanted;
                    return GetTickCount64();
                }
                if (!p || *p != previous) {
                    ADD_FAILURE() << what << ": " << (p ? "another packet" : "nothing") << " instead";
                    return 0;
                }
            }
        };
        auto missed = [&](const Bytes& packet) {
            const uint64_t first = expect(packet);
            const uint64_t again = expect(packet);
            // About 50 ms after answers on loopback, 200 ms for a first packet; a loaded
            // machine's pauses aside, before a client's 3 s (the old resend came at 5 s).
            if (first != 0 && again != 0) {
                EXPECT_LT(again - first, 2500u) << what;
            }
        };
        peer.SendTo(Request(c.opcode, c.opcode == 1 ? "lossy.bin" : "lossy.up"), port);
        const unsigned blocks = 6;
        if (c.opcode == 1) {
            for (unsigned block = 1; block <= blocks; ++block) {
                const Bytes data = Data(block, file.substr(512 * (block - 1), 512));
                if (block == c.lost)
                    missed(data);
                else if (!expect(data))
                    break;
                peer.Reply(Ack(block));
            }
        } else {
            for (unsigned block = 0; block <= blocks; ++block) {
                if (block == c.lost)
                    missed(Ack(block));
                else if (!expect(Ack(block)))
                    break;
                if (block < blocks) peer.Reply(Data(block + 1, file.substr(512 * block, 512)));
            }
            Settle();
            EXPECT_EQ(dir.Read("lossy.up"), file) << what;
        }
        Settle();
    }
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 3), 4);
}

// A peer whose datagrams carry the system's arrival time, so that the gaps between them show also
// when a busy test thread reads them late.
class StampedPeer {
public:
    StampedPeer() {
        FSocket.Open(Loopback, 0);
        FSocket.StampArrivals();
    }
    void SendTo(const Bytes& b, uint16_t port) { FSocket.SendTo(b.data(), b.size(), TInetAddress{Loopback, port}); }
    // A datagram waiting, and when it arrived (ms of the real-time clock); none when none waits.
    std::optional<std::pair<Bytes, uint64_t>> Take() {
        char buf[2048];
        TInetAddress from;
        bool truncated = false;
        int64_t arrival = 0;
        const long n = FSocket.ReceiveStamped(buf, sizeof buf, from, truncated, arrival);
        if (n < 0) return std::nullopt;
        return std::pair{Bytes(buf, static_cast<size_t>(n)), static_cast<uint64_t>(arrival / 1000000)};
    }

private:
    TUdpSocket FSocket;
};

// A peer that never answers: the first packet of a fetch and of an upload goes again after
// 200 ms, 400 ms, 800 ms and then the time-out (1 s here), and the transfer gives up when it has
// gone unanswered for time-out x retries (3 s): more sends than retries. Then it tells its peer.
TEST_F(TftpServer, ResendsDoubleTheirWaitUntilTheGiveUpTime) {
    server->SetTimeout(100, 3);
    server->MinResendWait = TFTPMinResendWait;
    dir.Write("silent.bin", Pattern(700));
    std::map<int, uint64_t> gaveUp;
    onStatus = [&](KsTFTPMsg* m, bool*) {
        if (m->Code == -1113) gaveUp[m->Mode] = GetTickCount64();
    };
    StampedPeer fetcher, uploader;
    const uint64_t asked = GetTickCount64();
    fetcher.SendTo(Request(1, "silent.bin"), port);
    uploader.SendTo(Request(2, "silent.up"), port);
    std::map<int, std::vector<uint64_t>> copies;
    std::map<int, int> told;
    auto take = [&] {
        for (auto [mode, peer] : {std::pair{1, &fetcher}, std::pair{2, &uploader}}) {
            while (const auto p = peer->Take()) {
                if (ToldTheEnd(p->first)) {
                    ++told[mode];
                    continue;
                }
                EXPECT_EQ(told[mode], 0) << mode << ": a packet after the end";
                EXPECT_EQ(p->first, mode == 1 ? Data(1, Pattern(512)) : Ack(0)) << mode;
                copies[mode].push_back(p->second);
            }
        }
    };
    while (gaveUp.size() < 2 && GetTickCount64() - asked < 20000) {
        take();
        Application->WaitMessage(1);
    }
    for (int mode : {1, 2}) {
        ASSERT_EQ(gaveUp.count(mode), 1u) << mode;
        const std::vector<uint64_t>& sent = copies[mode];
        EXPECT_GE(sent.size(), 4u) << mode;
        for (size_t i = 1; i < sent.size() && i < 4; ++i) {
            const uint64_t wait = 200u << (i - 1);  // 200, 400, 800 ms; never much earlier
            EXPECT_GE(sent[i] - sent[i - 1], wait * 3 / 4) << mode << " send " << i;
        }
        EXPECT_GE(gaveUp[mode] - asked, 2950u) << mode;
        EXPECT_LT(gaveUp[mode] - asked, 5000u) << mode;
    }
    Settle();
    take();
    EXPECT_EQ(told, (std::map<int, int>{{1, 1}, {2, 1}}));
}

// Clients slower than a LAN, fetching side by side: one whose every answer takes 1 s, one 300 ms.
// Each acknowledges every copy of a block it gets (as a lockstep client does), so a block sent
// again too soon shows as a copy. After the first few blocks, each goes once.
TEST_F(TftpServer, ASlowClientGetsEachBlockOnceAfterTheFirstFew) {
    server->SetTimeout(500, 3);  // the program's own
    server->MinResendWait = TFTPMinResendWait;
    struct TSlowClient {
        TSlowClient(uint64_t delay, unsigned blocks, int maxCopies)
            : Delay(delay), Blocks(blocks), MaxCopies(maxCopies) {}
        uint64_t Delay;
        unsigned Blocks;
        int MaxCopies;  // of all the blocks together
        Peer Socket;
        std::vector<std::pair<uint64_t, unsigned>> Due;  // the ACKs to send, each with when it goes
        std::map<unsigned, int> Copies;                  // of each block
        Bytes Content;
        bool Done = false;  // the last block acknowledged
    };
    TSlowClient clients[] = {{1000, 6, 6 + 4}, {300, 12, 12 + 3}};
    for (TSlowClient& c : clients) {
        const std::string name = "slow" + std::to_string(c.Delay) + ".bin";
        dir.Write(name, Pattern(512 * (c.Blocks - 1) + 100, c.Blocks));
        c.Socket.SendTo(Request(1, name), port);
    }
    const uint64_t start = GetTickCount64();
    while (GetTickCount64() - start < 60000 &&
           !std::all_of(std::begin(clients), std::end(clients), [](const TSlowClient& c) { return c.Done; })) {
        for (TSlowClient& c : clients) {
            while (const auto p = c.Socket.Receive(0)) {
                ASSERT_GE(p->size(), 4u);
                ASSERT_EQ((*p)[1], 3) << "not a DATA block";
                const unsigned block = static_cast<uint8_t>((*p)[2]) << 8 | static_cast<uint8_t>((*p)[3]);
                if (++c.Copies[block] == 1) c.Content += p->substr(4);
                c.Due.emplace_back(GetTickCount64() + c.Delay, block);
            }
            while (!c.Due.empty() && c.Due.front().first <= GetTickCount64()) {
                c.Socket.Reply(Ack(c.Due.front().second));
                c.Done = c.Done || c.Due.front().second == c.Blocks;
                c.Due.erase(c.Due.begin());
            }
        }
        Application->WaitMessage(1);
    }
    Settle();
    for (const TSlowClient& c : clients) {
        const std::string what = "answers after " + std::to_string(c.Delay) + " ms";
        EXPECT_TRUE(c.Done) << what;
        EXPECT_EQ(c.Content, Pattern(512 * (c.Blocks - 1) + 100, c.Blocks)) << what;
        int copies = 0;
        for (const auto& [block, n] : c.Copies) copies += n;
        EXPECT_LE(copies, c.MaxCopies) << what;
    }
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 3), 2);
}

// The sends the system refuses in a test (UdpSendRefusal): those to one port of packets that
// begin as a given one does (opcode and block), the first few times or for good, with one error.
class RefusedSends {
public:
    RefusedSends(uint16_t to, const Bytes& head, int times, int error) {
        const std::lock_guard<std::mutex> lock(Lock);
        To = to;
        Head = head.substr(0, 4);
        Left = times;
        Error = error;
        Refused = 0;
        UdpSendRefusal = &Refuse;
    }
    ~RefusedSends() { UdpSendRefusal = nullptr; }
    RefusedSends(const RefusedSends&) = delete;
    RefusedSends& operator=(const RefusedSends&) = delete;
    static constexpr int Always = -1;
    static int Count() {
        const std::lock_guard<std::mutex> lock(Lock);
        return Refused;
    }

private:
    static int Refuse(const void* data, size_t length, const TInetAddress& to) {
        const std::lock_guard<std::mutex> lock(Lock);
        if (Left == 0 || to.Port != To || length < Head.size() || std::memcmp(data, Head.data(), Head.size()) != 0)
            return 0;
        if (Left > 0) --Left;
        ++Refused;
        return Error;
    }
    static inline std::mutex Lock;
    static inline uint16_t To = 0;
    static inline Bytes Head;
    static inline int Left = 0;
    static inline int Error = 0;
    static inline int Refused = 0;
};

// A send the system refuses (a firewall rule, a full connection-tracking table, no buffer room)
// is a packet lost on its way: it goes again when the clock sends a lost packet again, and the
// transfer goes on: the first packet, a later one, also refused again at its resends, and an
// upload's last ACK (the client sends its last block again, and that is answered).
TEST_F(TftpServer, ARefusedSendIsALostPacket) {
    server->SetTimeout(500, 3);
    server->MinResendWait = TFTPMinResendWait;
    const Bytes file = Pattern(4 * 512 + 100);
    dir.Write("refused.bin", file);
    const struct {
        int opcode;
        Bytes refused;
        int times;  // sends of it refused, the one at once after a refusal included
        int error;
    } cases[] = {
        {1, Data(1, ""), 2, EPERM}, {1, Data(3, ""), 5, ENOBUFS}, {2, Ack(0), 2, ENOBUFS},
        {2, Ack(2), 3, EPERM},      {2, Ack(5), 2, EPERM},
    };
    for (const auto& c : cases) {
        codes.clear();
        Peer peer;
        const std::string what = (c.opcode == 1 ? "DATA " : "ACK ") + std::to_string(c.refused[3]) + ", " +
                                 std::strerror(c.error) + " " + std::to_string(c.times) + " times";
        const RefusedSends refused(peer.Port(), c.refused, c.times, c.error);
        Bytes sent = Request(c.opcode, c.opcode == 1 ? "refused.bin" : "refused.up");
        peer.SendTo(sent, port);
        Bytes previous;
        // The packet wanted: a copy of the one before is passed over, and silence makes the client
        // send its own last packet again, as a client does after its time-out.
        auto expect = [&](const Bytes& wanted) {
            for (int silences = 0; silences < 5;) {
                const auto p = peer.Receive(1500);
                if (p == wanted) {
                    previous = wanted;
                    return true;
                }
                if (p && *p != previous) {
                    ADD_FAILURE() << what << ": another packet instead";
                    return false;
                }
                if (!p) {
                    ++silences;
                    peer.SendTo(sent, peer.From.Port ? peer.From.Port : port);
                }
            }
            ADD_FAILURE() << what << ": nothing came";
            return false;
        };
        auto reply = [&](const Bytes& b) {
            sent = b;
            peer.Reply(b);
        };
        for (unsigned block = 0; block <= 5; ++block) {
            if (c.opcode == 1) {
                if (block == 5) break;
                if (!expect(Data(block + 1, file.substr(512 * block, 512)))) break;
                reply(Ack(block + 1));
            } else {
                if (!expect(Ack(block))) break;
                if (block < 5) reply(Data(block + 1, file.substr(512 * block, 512)));
            }
        }
        Settle();
        if (c.opcode == 2) {
            EXPECT_TRUE(dir.Read("refused.up") == file) << what;
        }
        EXPECT_EQ(RefusedSends::Count(), c.times) << what;
        EXPECT_EQ(std::count(codes.begin(), codes.end(), -1110), 0) << what;
        EXPECT_EQ(std::count(codes.begin(), codes.end(), 3), 1) << what;
        ::unlink(dir.File("refused.up").c_str());
    }
}

// A transfer that ends tells its peer why with an ERROR: one whose peer does not answer, and one
// whose every send is refused, each when it gives up (time-out x retries after its packet first
// went), not before; the ERROR itself is sent where the system lets it go.
TEST_F(TftpServer, ATransferThatGivesUpTellsItsPeer) {
    dir.Write("told.bin", Pattern(700));
    const struct {
        const char* what;
        int opcode;
        Bytes refused;  // for good; none: the peer does not answer
    } cases[] = {
        {"a fetch not answered", 1, ""},
        {"an upload not answered", 2, ""},
        {"a fetch whose sends are refused", 1, Data(1, "")},
        {"an upload whose sends are refused", 2, Ack(0)},
    };
    for (const auto& c : cases) {
        codes.clear();
        Peer peer;
        std::optional<RefusedSends> refused;
        if (!c.refused.empty()) refused.emplace(peer.Port(), c.refused, RefusedSends::Always, EPERM);
        const uint64_t asked = GetTickCount64();
        peer.SendTo(Request(c.opcode, c.opcode == 1 ? "told.bin" : "told.up"), port);
        std::optional<Bytes> p;
        while ((p = peer.Receive()) && (*p)[1] != 5) {
        }
        ASSERT_TRUE(p) << c.what;
        EXPECT_EQ(p->substr(0, 4), Bytes({0, 5, 0, 0})) << c.what;
        EXPECT_GE(GetTickCount64() - asked, 600u) << c.what;  // 200 ms x 3
        Settle();
        ASSERT_GE(codes.size(), 2u) << c.what;
        EXPECT_EQ(codes[codes.size() - 2], -1113) << c.what;
    }
}

TEST_F(TftpServer, RepeatedRequestStartsNoSecondSession) {
    server->SetTimeout(100, 3);  // the unanswered first session outlives a busy machine's pauses
    dir.Write("r.bin", Pattern(600));
    Peer peer, other;
    peer.SendTo(Request(1, "r.bin"), port);
    ASSERT_TRUE(peer.Receive());
    peer.SendTo(Request(1, "r.bin"), port);
    Application->PumpFor(50);
    EXPECT_EQ(server->SessionCount(), 1);
    other.SendTo(Request(1, "r.bin"), port);
    ASSERT_TRUE(other.Receive());
    EXPECT_EQ(server->SessionCount(), 2);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 1), 2);
}

// A client that has not heard our first answer asks again from the same port: that repeat starts
// nothing, also when the server reads it only after the transfer's last packet went out. Once the
// client has the last packet, the same port may ask again at once (a device whose client keeps its
// port, a new client given the port): each request is a new transfer, answered at once, fetches
// and uploads alike.
TEST_F(TftpServer, ARepeatStartsNothingAndTheSamePortIsAnsweredAgainAtOnce) {
    server->SetTimeout(500, 3);  // no answer below comes from a resend
    const Bytes file = Pattern(700);
    dir.Write("again.bin", file);
    constexpr int Rounds = 3;
    for (int opcode : {1, 2}) {
        codes.clear();
        Peer peer;
        for (int round = 0; round < Rounds; ++round) {
            const std::string what = (opcode == 1 ? "fetch " : "upload ") + std::to_string(round);
            const std::string name = opcode == 1 ? "again.bin" : "again.up";
            const uint64_t asked = GetTickCount64();
            peer.SendTo(Request(opcode, name), port);
            const auto first = peer.Receive();
            ASSERT_EQ(first, opcode == 1 ? Data(1, file.substr(0, 512)) : Ack(0)) << what;
            // At once: long before a client asks again (tftp-hpa's after 5 s), a busy machine's
            // pauses aside (a second at most when quiet: a few milliseconds).
            EXPECT_LT(GetTickCount64() - asked, 3000u) << what;
            peer.SendTo(Request(opcode, name), port);  // the repeat, before the last block
            // The first time, the repeat is surely read before the last block goes; later it may
            // be read after.
            if (round == 0) Application->PumpFor(30);
            if (opcode == 1) {
                peer.Reply(Ack(1));
                ASSERT_EQ(peer.Receive(), Data(2, file.substr(512))) << what;
                peer.Reply(Ack(2));
            } else {
                peer.Reply(Data(1, file.substr(0, 512)));
                ASSERT_EQ(peer.Receive(), Ack(1)) << what;
                peer.Reply(Data(2, "round " + std::to_string(round)));
                ASSERT_EQ(peer.Receive(), Ack(2)) << what;
            }
        }
        EXPECT_FALSE(peer.Receive(100));  // nothing from a session the repeats started
        Settle();
        EXPECT_EQ(std::count(codes.begin(), codes.end(), 1), Rounds) << opcode;
        EXPECT_EQ(std::count(codes.begin(), codes.end(), 3), Rounds) << opcode;
    }
    EXPECT_EQ(dir.Read("again.up"), file.substr(0, 512) + "round " + std::to_string(Rounds - 1));
}

// ns of the monotonic clock, which no one steps (the real-time clock is stepped by whoever sets
// the time).
int64_t MonotonicNow() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// A datagram's arrival stamp is on the monotonic clock, taken from the system's stamp (on the
// real-time clock) once at receipt: it tells when the datagram arrived, also when it is read
// long after, and a step of the real-time clock meanwhile moves no arrival against the times the
// server takes itself.
TEST(TftpArrivals, AnArrivalIsStampedOnTheMonotonicClock) {
    TUdpSocket receiver, sender;
    ASSERT_TRUE(receiver.Open(Loopback, 0));
    ASSERT_TRUE(receiver.StampArrivals());
    ASSERT_TRUE(sender.Open(Loopback, 0));
    const int64_t before = MonotonicNow();
    ASSERT_TRUE(sender.SendTo("x", 1, TInetAddress{Loopback, receiver.LocalPort()}));
    // Seen to have arrived (a loaded machine may deliver it late), then read half a second later.
    pollfd ready{receiver.Handle(), POLLIN, 0};
    ASSERT_EQ(::poll(&ready, 1, 30000), 1);
    const int64_t seen = MonotonicNow();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    char buf[16];
    TInetAddress from;
    bool truncated = false;
    int64_t arrival = 0;
    ASSERT_EQ(receiver.ReceiveStamped(buf, sizeof buf, from, truncated, arrival), 1);
    EXPECT_GE(arrival, before);
    EXPECT_LE(arrival, seen);
}

// Whether a request from a finished transfer's port repeats it is judged on that clock: one that
// arrived before the transfer's last packet went out starts nothing, also when read after the
// transfer was freed; one that arrived after it is a new transfer, answered at once.
TEST_F(TftpServer, ARequestIsJudgedByItsArrivalOnTheMonotonicClock) {
    server->SetTimeout(500, 3);  // nothing below comes from a resend
    dir.Write("m.bin", Pattern(100));
    Peer peer;
    const Bytes request = Request(1, "m.bin");
    const TInetAddress from{Loopback, peer.Port()};
    const int64_t asked = MonotonicNow();  // before its only packet, the last, went out
    peer.SendTo(request, port);
    ASSERT_EQ(peer.Receive(), Data(1, Pattern(100)));
    peer.Reply(Ack(1));
    Settle();
    const auto* bytes = reinterpret_cast<const uint8_t*>(request.data());
    server->OnRequest(bytes, request.size(), from, asked);
    EXPECT_FALSE(peer.Receive(200));
    server->OnRequest(bytes, request.size(), from, MonotonicNow());
    ASSERT_EQ(peer.Receive(), Data(1, Pattern(100)));
    peer.Reply(Ack(1));
    Settle();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 3), 2);
}

TEST_F(TftpServer, DuplicatesAndJumpsInReadTransfer) {
    server->SetTimeout(100, 3);  // no resend while we listen for silence
    dir.Write("d.bin", Pattern(2000));
    Peer peer;
    peer.SendTo(Request(1, "d.bin"), port);
    EXPECT_EQ(peer.Receive(), Data(1, Pattern(2000).substr(0, 512)));
    peer.Reply(Ack(0));  // acknowledges nothing that was sent
    EXPECT_FALSE(peer.Receive(100));
    peer.Reply(Ack(1));
    EXPECT_EQ(peer.Receive(), Data(2, Pattern(2000).substr(512, 512)));
    peer.Reply(Ack(1));  // a repeated ACK gets no answer
    EXPECT_FALSE(peer.Receive(100));
    // An ACK beyond the last DATA acknowledges it; the next block is numbered after the ACK.
    peer.Reply(Ack(5));
    EXPECT_EQ(peer.Receive(), Data(6, Pattern(2000).substr(1024, 512)));
    peer.Reply(Ack(6));
    EXPECT_EQ(peer.Receive(), Data(7, Pattern(2000).substr(1536)));
    peer.Reply(Ack(7));
    Settle();
    EXPECT_EQ(codes, (std::vector<int>{1, 2, 2, 2, 2, 3, 0}));
}

TEST_F(TftpServer, LostAckInUploadIsRepeated) {
    Peer peer;
    peer.SendTo(Request(2, "lost.bin"), port);
    EXPECT_EQ(peer.Receive(), Ack(0));
    peer.Reply(Data(1, Pattern(512, 1)));
    EXPECT_EQ(peer.Receive(), Ack(1));
    peer.Reply(Data(1, Pattern(512, 1)));  // as if ACK 1 had been lost
    EXPECT_EQ(peer.Receive(), Ack(1));
    peer.Reply(Data(2, "end"));
    EXPECT_EQ(peer.Receive(), Ack(2));
    Settle();
    EXPECT_EQ(dir.Read("lost.bin"), Pattern(512, 1) + "end");  // the repeat is not written twice
    EXPECT_EQ(codes, (std::vector<int>{1, 2, 2, 2, 3, 0}));
    // The last ACK lost: the ended upload still answers its last block, and only that, from the
    // device only, without further statuses.
    peer.Reply(Data(2, "end"));
    EXPECT_EQ(peer.Receive(), Ack(2));
    Peer stranger(0x7F000002);
    stranger.SendTo(Data(2, "end"), peer.From.Port);
    EXPECT_FALSE(stranger.Receive(50));
    peer.Reply(Data(1, Pattern(512, 1)));
    peer.Reply(Data(3, "more"));
    EXPECT_FALSE(peer.Receive(50));
    EXPECT_EQ(dir.Read("lost.bin"), Pattern(512, 1) + "end");
    EXPECT_EQ(codes, (std::vector<int>{1, 2, 2, 2, 3, 0}));
    // Later the socket is gone (200 ms x 3 here): the repeat is answered no more.
    const uint64_t until = GetTickCount64() + 30000;
    bool answered = true;
    while (answered && GetTickCount64() < until) {
        Application->PumpFor(100);
        peer.Reply(Data(2, "end"));
        answered = peer.Receive(50).has_value();
    }
    EXPECT_FALSE(answered);
}

TEST_F(TftpServer, TheTransferIdIsFixedAtTheRequest) {
    server->SetTimeout(500, 3);  // no resend while the strangers talk, on a busy machine too
    dir.Write("s.bin", Pattern(1500));
    Peer peer;
    peer.SendTo(Request(1, "s.bin"), port);
    ASSERT_EQ(peer.Receive(), Data(1, Pattern(1500).substr(0, 512)));
    const uint16_t session = peer.From.Port;
    // Another address, and the device's own address from another port: ERROR 5 to the sender,
    // nothing to the device, nothing changed.
    Peer stranger(0x7F000002);
    Peer otherPort;
    for (Peer* p : {&stranger, &otherPort}) {
        p->SendTo(Ack(1), session);
        EXPECT_EQ(p->Receive(), ErrorPacket(5));
        EXPECT_EQ(p->From.Port, session);
        p->SendTo(ErrorPacket(0), session);  // an ERROR is not answered
        EXPECT_FALSE(p->Receive(50));
    }
    EXPECT_FALSE(peer.Receive(50));
    EXPECT_EQ(last.PeerPort, peer.Port());
    peer.Reply(Ack(1));
    EXPECT_EQ(peer.Receive(), Data(2, Pattern(1500).substr(512, 512)));
    peer.Reply(Ack(2));
    EXPECT_EQ(peer.Receive(), Data(3, Pattern(1500).substr(1024)));
    peer.Reply(Ack(3));
    Settle();
    EXPECT_EQ(codes, (std::vector<int>{1, 2, 2, 2, 3, 0}));

    // An upload: a stranger's DATA is not written.
    codes.clear();
    peer.SendTo(Request(2, "u.bin"), port);
    ASSERT_EQ(peer.Receive(), Ack(0));
    otherPort.SendTo(Data(1, "forged"), peer.From.Port);
    EXPECT_EQ(otherPort.Receive(), ErrorPacket(5));
    peer.Reply(Data(1, "real"));
    EXPECT_EQ(peer.Receive(), Ack(1));
    Settle();
    EXPECT_EQ(dir.Read("u.bin"), "real");
    EXPECT_EQ(codes, (std::vector<int>{1, 2, 3, 0}));
}

// A cancel ends the transfer at its next packet, which goes no further, and the device is told;
// one cancelled before it started sends nothing but that.
TEST_F(TftpServer, CancelEndsTransferAndTellsTheDevice) {
    dir.Write("c.bin", Pattern(1500));
    onStatus = [](KsTFTPMsg* m, bool* cancel) {
        if (m->Code == 2) *cancel = true;
    };
    Peer peer;
    peer.SendTo(Request(1, "c.bin"), port);
    ASSERT_TRUE(peer.Receive());
    peer.Reply(Ack(1));
    EXPECT_TRUE(ToldTheEnd(peer.Receive()));
    EXPECT_FALSE(peer.Receive(100));
    Settle();
    EXPECT_EQ(codes, (std::vector<int>{1, 2, -1114, 0}));
    codes.clear();
    onStatus = [](KsTFTPMsg* m, bool* cancel) {
        if (m->Code == 1) *cancel = true;
    };
    peer.SendTo(Request(1, "c.bin"), port);
    EXPECT_TRUE(ToldTheEnd(peer.Receive()));
    EXPECT_FALSE(peer.Receive(100));
    Settle();
    EXPECT_EQ(codes, (std::vector<int>{1, -1114, 0}));
}

TEST_F(TftpServer, NamesOutsideTheRootAreRefusedAlsoThroughSymbolicLinks) {
    vantrel::test::TempDir outside;
    outside.Write("secret", "x");
    server->RefusalReports = 1000;  // each refusal reported
    ASSERT_EQ(::symlink(outside.File("secret").c_str(), dir.File("link").c_str()), 0);
    ASSERT_EQ(::symlink(outside.Path().c_str(), dir.File("out").c_str()), 0);
    ASSERT_EQ(::symlink("/proc/self/mem", dir.File("mem").c_str()), 0);
    dir.Write("real", "inside");
    ASSERT_EQ(::symlink("real", dir.File("inner").c_str()), 0);  // even one that stays inside
    const std::string up = "../" + ExtractFileName(outside.Path().substr(0, outside.Path().size() - 1)) + "/secret";
    const struct {
        std::string name;
        std::string reason;
    } cases[] = {
        {up, "outside the folder"},
        {outside.Path() + "secret", "outside the folder"},
        {"sub/../../x", "outside the folder"},
        {"..\\x", "outside the folder"},
        {"link", "a symbolic link"},
        {"out/secret", "outside the folder"},
        {"out/new", "outside the folder"},
        {"mem", "a symbolic link"},
        {"inner", "a symbolic link"},
    };
    for (int opcode : {1, 2}) {
        for (const auto& c : cases) {
            codes.clear();
            refusals.clear();
            Peer peer;
            peer.SendTo(Request(opcode, c.name), port);
            EXPECT_EQ(peer.Receive(), ErrorPacket(2)) << c.name;
            EXPECT_EQ(peer.From.Port, port) << c.name;
            EXPECT_TRUE(codes.empty()) << c.name;  // no session at all
            EXPECT_EQ(refusals, std::vector<std::string>{c.name + ": " + c.reason});
        }
    }
    EXPECT_EQ(server->SessionCount(), 0);
    EXPECT_EQ(Names(outside.Path()), std::vector<std::string>{"secret"});
    EXPECT_EQ(outside.Read("secret"), "x");
    EXPECT_EQ(dir.Read("real"), "inside");
    // Names inside the root, also in a sub-folder, work.
    dir.Write("sub/in.bin", "inside");
    Peer peer;
    Bytes got;
    EXPECT_EQ(Download(peer, "sub/in.bin ", &got), std::vector<size_t>{6});
    EXPECT_EQ(got, "inside");
}

TEST_F(TftpServer, AnUploadReplacesItsFileOnlyWhenComplete) {
    server->SetTimeout(20, 3);
    dir.Write("cfg.RD", "old");
    const struct {
        const char* what;
        bool cancel;  // the status handler cancels after the first block
        bool tail;    // the last block is sent
        bool replaced;
    } cases[] = {
        {"complete", false, true, true},
        {"client vanishes", false, false, false},
        {"cancelled", true, true, false},
    };
    for (const auto& c : cases) {
        dir.Write("cfg.RD", "old");
        codes.clear();
        refusals.clear();
        onStatus = [&c](KsTFTPMsg* m, bool* cancel) {
            if (c.cancel && m->BytesTransferred > 0) *cancel = true;
        };
        Peer peer;
        peer.SendTo(Request(2, "cfg.RD"), port);
        ASSERT_EQ(peer.Receive(), Ack(0)) << c.what;
        peer.Reply(Data(1, Pattern(512)));
        ASSERT_EQ(peer.Receive(), Ack(1)) << c.what;
        EXPECT_EQ(dir.Read("cfg.RD"), "old") << c.what;  // untouched while the upload runs
        // Meanwhile the file is neither read nor written by anyone else, its own device asking
        // from another port included.
        Peer reader, writer;
        reader.SendTo(Request(1, "cfg.RD"), port);
        EXPECT_EQ(reader.Receive(), ErrorPacket(2)) << c.what;
        writer.SendTo(Request(2, "cfg.RD"), port);
        EXPECT_EQ(writer.Receive(), ErrorPacket(2)) << c.what;
        EXPECT_EQ(refusals, (std::vector<std::string>{"cfg.RD: being written", "cfg.RD: being written"}));
        if (c.tail) peer.Reply(Data(2, "tail"));
        Settle();
        EXPECT_EQ(dir.Read("cfg.RD"), c.replaced ? Pattern(512) + "tail" : "old") << c.what;
        EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"cfg.RD"}) << c.what;  // no temporary file left
    }
    // Once it has ended, the file can be read again.
    onStatus = nullptr;
    Peer peer;
    Bytes got;
    Download(peer, "cfg.RD", &got);
    EXPECT_EQ(got, "old");
}

// An upload has no name on disk until it is whole: a kill meanwhile leaves nothing of it under
// any name. An offered upload is kept as its offer's landing makes it (the program enciphers a
// configuration there), in place of an old file or where there was none; a landing that fails
// keeps nothing and leaves the old file.
TEST_F(TftpServer, AnUploadHasNoNameUntilWholeAndIsKeptAsItsOfferLandsIt) {
    server->SetRestricted(true);
    const Bytes whole = Pattern(512) + "tail";
    const TTFTPLanding tagged = [](std::string& b) {
        b = "landed " + std::to_string(b.size());
        return true;
    };
    const struct {
        const char* what;
        TTFTPLanding landing;
        Bytes kept;  // empty: the upload fails and the old file stays
    } cases[] = {
        {"no landing", {}, whole},
        {"landing", tagged, "landed 516"},
        {"landing that keeps the bytes", [](std::string&) { return true; }, whole},
        {"landing that fails", [](std::string&) { return false; }, ""},
    };
    for (const bool old : {false, true}) {
        for (const auto& c : cases) {
            const std::string what = std::string(c.what) + (old ? ", over an old file" : "");
            std::filesystem::remove(dir.File("cfg.RD"));
            if (old) dir.Write("cfg.RD", "old");
            const std::vector<std::string> before = Names(dir.Path());
            const std::string sent = server->Offer(2, dir.Path(), "cfg.RD", "127.0.0.1", c.landing);
            Peer peer;
            peer.SendTo(Request(2, sent), port);
            ASSERT_EQ(peer.Receive(), Ack(0)) << what;
            peer.Reply(Data(1, Pattern(512)));
            ASSERT_EQ(peer.Receive(), Ack(1)) << what;
            EXPECT_EQ(Names(dir.Path()), before) << what;  // nothing named while it runs
            peer.Reply(Data(2, "tail"));
            EXPECT_EQ(peer.Receive(), c.kept.empty() ? ErrorPacket(3) : Ack(2)) << what;
            Settle();
            const bool kept = !c.kept.empty() || old;
            EXPECT_EQ(Names(dir.Path()), kept ? std::vector<std::string>{"cfg.RD"} : std::vector<std::string>{})
                << what;
            if (kept) {
                EXPECT_EQ(dir.Read("cfg.RD"), c.kept.empty() ? "old" : c.kept) << what;
            }
        }
    }
}

// The regular files of the folder the process holds open, unnamed ones included ("#123 (deleted)"
// in /proc), that hold any of the texts.
std::vector<std::string> OpenFilesHolding(const std::string& folder, const std::vector<std::string>& texts) {
    namespace fs = std::filesystem;
    const std::string inside = fs::canonical(folder).string() + "/";
    std::vector<std::string> found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd", ec)) {
        std::error_code unreadable;
        const std::string target = fs::read_symlink(entry.path(), unreadable).string();
        if (unreadable || target.rfind(inside, 0) != 0) continue;
        const int fd = std::atoi(entry.path().filename().c_str());
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) continue;
        std::string bytes(static_cast<size_t>(st.st_size), '\0');
        if (::pread(fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) continue;
        for (const std::string& text : texts) {
            if (bytes.find(text) != std::string::npos) found.push_back(target + ": " + text);
        }
    }
    return found;
}

// A configuration upload holds the device's pass phrases in plain text until its landing has
// enciphered it: it is received into memory, so that no file of the folder (not even an unnamed
// one, whose bytes pass through the disk's page cache) ever holds them, and what is kept is the
// envelope, as before.
TEST_F(TftpServer, AConfigurationUploadReachesTheFolderOnlyAsItsEnvelope) {
    server->SetRestricted(true);
    std::string plain = "VNX-7350AP\r\n";
    for (int i = 0; plain.size() < 3000; ++i) plain += "80211g_passphrase" + std::to_string(i) + " secret-phrase\r\n";
    std::mutex lock;
    std::vector<std::string> steps, found;
    TFTPUploadStep = [&](const char* step) {
        const std::vector<std::string> holding = OpenFilesHolding(dir.Path(), {"VNX-7350AP", "secret-phrase"});
        const std::lock_guard<std::mutex> hold(lock);
        steps.push_back(step);
        found.insert(found.end(), holding.begin(), holding.end());
    };
    const ScopeExit reset([] { TFTPUploadStep = nullptr; });
    for (const bool old : {false, true}) {
        SCOPED_TRACE(old ? "over an old file" : "a new file");
        if (old) dir.Write("cfg.RD", "old");
        const std::string sent = server->Offer(2, dir.Path(), "cfg.RD", "127.0.0.1", LandDeviceConfig);
        Peer peer;
        peer.SendTo(Request(2, sent), port);
        ASSERT_EQ(peer.Receive(), Ack(0));
        for (size_t block = 1, at = 0; at <= plain.size(); ++block, at += 512) {
            peer.Reply(Data(static_cast<unsigned>(block), plain.substr(at, 512)));
            ASSERT_EQ(peer.Receive(), Ack(static_cast<unsigned>(block)));
            EXPECT_EQ(OpenFilesHolding(dir.Path(), {"VNX-7350AP", "secret-phrase"}), std::vector<std::string>{});
        }
        Settle();
        EXPECT_EQ(dir.Read("cfg.RD"), EncipherConfigText(plain));
        EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"cfg.RD"});
    }
    const std::lock_guard<std::mutex> hold(lock);
    EXPECT_NE(std::find(steps.begin(), steps.end(), std::string("written")), steps.end());
    EXPECT_NE(std::find(steps.begin(), steps.end(), std::string("landed")), steps.end());
    EXPECT_EQ(found, std::vector<std::string>{});
}

TEST_F(TftpServer, SessionsAreBoundedAndAllFreedWhenTheyEnd) {
    server->SetTimeout(1500, 1);  // none ends before all have started, on a busy machine too
    dir.Write("x.bin", Pattern(600));
    std::vector<std::unique_ptr<Peer>> peers;
    auto open = [&](uint32_t address) {
        peers.push_back(std::make_unique<Peer>(address));
        peers.back()->SendTo(Request(1, "x.bin"), port);
        return peers.back()->Receive();
    };
    // One address gets its share, then is refused; the others fill the rest.
    for (int i = 0; i < MaxTFTPSessionsPerPeer; ++i) ASSERT_EQ((*open(Loopback))[1], 3) << i;
    EXPECT_EQ(open(Loopback), ErrorPacket(3));
    for (int i = MaxTFTPSessionsPerPeer; i < MaxTFTPSessions; ++i) {
        ASSERT_EQ((*open(Loopback + 1 + static_cast<uint32_t>(i / MaxTFTPSessionsPerPeer)))[1], 3) << i;
    }
    EXPECT_EQ(server->SessionCount(), MaxTFTPSessions);
    Peer late(Loopback + 100);
    late.SendTo(Request(1, "x.bin"), port);
    EXPECT_EQ(late.Receive(), ErrorPacket(3));
    EXPECT_EQ(late.From.Port, port);
    EXPECT_EQ(refusals, (std::vector<std::string>{"x.bin: too many sessions", "x.bin: too many sessions"}));
    // They time out close together and are all freed as they end.
    const uint64_t start = GetTickCount64();
    while (server->SessionCount() > 0 && GetTickCount64() - start < 60000) Application->WaitMessage(5);
    EXPECT_EQ(server->SessionCount(), 0);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), -1113), MaxTFTPSessions);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 0), MaxTFTPSessions);
    Bytes got;
    Download(late, "x.bin", &got);
    EXPECT_EQ(got, Pattern(600));
}

// A restricted server admits a request only by the exact name an offer gave, for the offer's
// direction: the file's own name, the name in another direction, a name a blank or a folder away
// from it, and anything not offered are refused alike.
TEST_F(TftpServer, ARestrictedServerAdmitsOnlyWhatIsOffered) {
    vantrel::test::TempDir other;
    dir.Write("offered.WR", "config");
    dir.Write("system.ini", "secret");
    other.Write("offered.WR", "elsewhere");
    server->SetRestricted(true);
    const std::string wr = server->Offer(1, dir.Path(), "offered.WR", "127.0.0.1");
    const std::string rd = server->Offer(2, dir.Path().substr(0, dir.Path().size() - 1), "device.RD", "127.0.0.1");
    EXPECT_TRUE(vantrel::test::OfferedUnder(wr, "offered.WR")) << wr;
    EXPECT_TRUE(vantrel::test::OfferedUnder(rd, "device.RD")) << rd;
    const struct {
        int opcode;
        std::string name;
        bool admitted;
    } cases[] = {
        {1, wr, true},
        {2, rd, true},
        {2, wr, false},
        {1, rd, false},
        {1, "offered.WR", false},
        {2, "device.RD", false},
        {1, "system.ini", false},
        {2, "system.ini", false},
        {1, "./" + wr, false},
        {1, wr + " ", false},
        {1, wr.substr(1), false},
    };
    for (const auto& c : cases) {
        refusals.clear();
        Peer peer;
        peer.SendTo(Request(c.opcode, c.name), port);
        auto p = peer.Receive();
        ASSERT_TRUE(p) << c.name;
        if (c.admitted) {
            EXPECT_EQ((*p)[1], c.opcode == 1 ? 3 : 4) << c.name;
            peer.Reply(c.opcode == 1 ? Ack(1) : Data(1, "uploaded"));
            if (c.opcode == 2) {
                EXPECT_EQ(peer.Receive(), Ack(1));
            }
        } else {
            EXPECT_EQ(*p, ErrorPacket(2)) << c.name;
            EXPECT_EQ(refusals, std::vector<std::string>{c.name + ": not offered"});
        }
    }
    Settle();
    EXPECT_EQ(dir.Read("device.RD"), "uploaded");
    EXPECT_EQ(dir.Read("system.ini"), "secret");
    EXPECT_TRUE(server->Completed(wr));
    EXPECT_TRUE(server->Completed(rd));
    // The upload and the whole read used their offers up; the file offered again has a new name.
    Peer again;
    again.SendTo(Request(2, rd), port);
    EXPECT_EQ(again.Receive(), ErrorPacket(2));
    again.SendTo(Request(1, wr), port);
    EXPECT_EQ(again.Receive(), ErrorPacket(2));
    const std::string wr2 = server->Offer(1, dir.Path(), "offered.WR", "127.0.0.1");
    EXPECT_NE(wr2, wr);
    EXPECT_FALSE(server->Completed(wr2));
    Bytes got;
    Download(again, wr2, &got);
    EXPECT_EQ(got, "config");
    Settle();
    // An offer stands for its own file, whatever folder the server is pointed at later, and ends
    // with the operation.
    const std::string wr3 = server->Offer(1, dir.Path(), "offered.WR", "127.0.0.1");
    server->Start(other.Path(), 0);
    Peer peer;
    got.clear();
    Download(peer, wr3, &got);
    EXPECT_EQ(got, "config");
    Settle();
    server->Start(dir.Path(), 0);
    const std::string wr4 = server->Offer(1, dir.Path(), "offered.WR", "127.0.0.1");
    server->WithdrawOffers();
    peer.SendTo(Request(1, wr4), port);
    EXPECT_EQ(peer.Receive(), ErrorPacket(2));
    EXPECT_EQ(server->SessionCount(), 0);
}

// A read offer opened when it is made serves that file to every fetch of the offer, whatever its
// name stands for later: a file renamed over it, a link to a secret put in its place, the name
// removed. Each fetch has a position of its own in the file, so a fetch that breaks off leaves the
// next one whole.
TEST_F(TftpServer, AnOfferOpenedOnceServesWhatWasOpenedToEveryFetch) {
    vantrel::test::TempDir outside;
    outside.Write("secret", "mode 600 secret");
    ASSERT_EQ(::chmod(outside.File("secret").c_str(), 0600), 0);
    const struct {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"another file renamed over it",
         [&] {
             dir.Write("other.tfp", "other");
             ASSERT_EQ(std::rename(dir.File("other.tfp").c_str(), dir.File("image.tfp").c_str()), 0);
         }},
        {"a link to a secret in its place",
         [&] {
             ASSERT_EQ(::unlink(dir.File("image.tfp").c_str()), 0);
             ASSERT_EQ(::symlink(outside.File("secret").c_str(), dir.File("image.tfp").c_str()), 0);
         }},
        {"the name removed", [&] { ASSERT_EQ(::unlink(dir.File("image.tfp").c_str()), 0); }},
    };
    server->SetRestricted(true);
    for (const auto& c : cases) {
        std::remove(dir.File("image.tfp").c_str());
        dir.Write("image.tfp", Pattern(1300));
        std::string why;
        const std::string sent = server->OfferOpened(dir.Path(), "image.tfp", "127.0.0.1", why);
        ASSERT_FALSE(sent.empty()) << c.what << ": " << why;
        c.change();
        // A fetch that breaks off after its first block, then one that goes to the end.
        Peer broken, whole;
        broken.SendTo(Request(1, sent), port);
        auto first = broken.Receive();
        ASSERT_TRUE(first) << c.what;
        EXPECT_EQ(first->substr(4), Pattern(1300).substr(0, 512)) << c.what;
        Bytes got;
        Download(whole, sent, &got);
        EXPECT_EQ(got, Pattern(1300)) << c.what;
        Settle();
        server->WithdrawOffers();
    }
}

// What the walk does not take is never offered: a second name (a hard link may be any file of the
// system, a mode-600 one outside the folder too), a link out of the folder, a FIFO, a folder, a
// file past what a transfer can carry, a missing file. The reason names the file.
TEST_F(TftpServer, AnOfferOpenedOnceTakesOnlyWhatTheWalkTakes) {
    vantrel::test::TempDir outside;
    outside.Write("secret", "mode 600 secret");
    ASSERT_EQ(::chmod(outside.File("secret").c_str(), 0600), 0);
    ASSERT_EQ(::link(outside.File("secret").c_str(), dir.File("hard.tfp").c_str()), 0);
    ASSERT_EQ(::symlink(outside.File("secret").c_str(), dir.File("out.tfp").c_str()), 0);
    ASSERT_EQ(::symlink("../secret", dir.File("up.tfp").c_str()), 0);
    ASSERT_EQ(::mkfifo(dir.File("fifo.tfp").c_str(), 0600), 0);
    ASSERT_TRUE(ForceDirectories(dir.File("folder.tfp")));
    {
        FILE* big = std::fopen(dir.File("big.tfp").c_str(), "wb");
        ASSERT_NE(big, nullptr);
        ASSERT_EQ(::ftruncate(::fileno(big), static_cast<off_t>(MaxTFTPReadBytes + 1)), 0);
        std::fclose(big);
    }
    dir.Write("in.tfp", "image");
    ASSERT_EQ(::symlink("in.tfp", dir.File("inside.tfp").c_str()), 0);
    const struct {
        const char* name;
        const char* reason;  // empty: offered
    } cases[] = {
        {"hard.tfp", "it has more than one name"},    {"out.tfp", "it is a link out of its folder"},
        {"up.tfp", "it is a link out of its folder"}, {"fifo.tfp", "it is not a regular file"},
        {"folder.tfp", "it is not a regular file"},   {"big.tfp", "it is larger than a transfer can carry"},
        {"missing.tfp", "it cannot be opened"},       {"inside.tfp", ""},
    };
    server->SetRestricted(true);
    for (const auto& c : cases) {
        std::string why;
        const std::string sent = server->OfferOpened(dir.Path(), c.name, "127.0.0.1", why);
        if (!*c.reason) {
            ASSERT_FALSE(sent.empty()) << why;
            Peer peer;
            Bytes got;
            Download(peer, sent, &got);
            EXPECT_EQ(got, "image");
            continue;
        }
        EXPECT_TRUE(sent.empty()) << c.name;
        EXPECT_EQ(why, "The file \"" + dir.File(c.name) + "\" was not offered: " + c.reason + ".");
        Peer peer;
        peer.SendTo(Request(1, c.name), port);
        EXPECT_EQ(peer.Receive(), ErrorPacket(2)) << c.name;
    }
    Settle();
    EXPECT_EQ(dir.Read("hard.tfp"), "mode 600 secret");  // still there, untouched
}

// A read offer of content the program holds open (an unnamed file, say): the device fetches it
// under the offer's name, whole, as often as it asks while the offer stands; nothing by that name
// need exist on disk, and a file that does is not what is served.
TEST_F(TftpServer, AnOfferOfOpenContentServesThatContent) {
    server->SetRestricted(true);
    const int content = ::open(dir.Path().c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    ASSERT_GE(content, 0);
    const Bytes bytes = Pattern(2000, 4);
    ASSERT_EQ(::write(content, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    dir.Write("dev.WR", "not this");
    const std::string sent = server->Offer(dir.Path(), "dev.WR", "127.0.0.1", content);
    ASSERT_FALSE(sent.empty());
    // Two fetches side by side, each from the start; the first one breaks off.
    Peer broken, whole;
    broken.SendTo(Request(1, sent), port);
    auto first = broken.Receive();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->substr(4), bytes.substr(0, 512));
    Bytes got;
    Download(whole, sent, &got);
    EXPECT_EQ(got, bytes);
    Settle();
    // The whole fetch used the offer up.
    Peer again;
    again.SendTo(Request(1, sent), port);
    EXPECT_EQ(again.Receive(), ErrorPacket(2));
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"dev.WR"});
}

// An offer is for one device's address. Any other host, the PC's own address included, is refused
// as for a name not offered, and each asker of each name is reported once however often it asks.
// The device's read offer lasts until it has fetched the whole file (a fetch that breaks off may
// be tried again), its write offer until one upload is in place; a device's offers may also end
// alone, when its step ends.
TEST_F(TftpServer, AnOfferAdmitsOnlyItsDeviceUntilItsFileHasMoved) {
    dir.Write("dev.WR", "pass phrase");
    dir.Write("image.tfp", Pattern(1300));
    std::vector<std::string> reports;
    server->OnRefused = [&](const KsTFTPMsg& m, const std::string& reason, int) {
        reports.push_back(m.PeerIP + " " + m.FileName + ": " + reason);
    };
    server->SetRestricted(true);
    const std::string wr = server->Offer(1, dir.Path(), "dev.WR", "127.0.0.11");
    const std::string rd = server->Offer(2, dir.Path(), "dev.RD", "127.0.0.11");
    std::map<std::string, std::string> image;  // the name the image's offer gave each device
    for (const char* device : {"127.0.0.11", "127.0.0.12", "127.0.0.13"})
        image[device] = server->Offer(1, dir.Path(), "image.tfp", device);
    EXPECT_EQ(std::set<std::string>({image["127.0.0.11"], image["127.0.0.12"], image["127.0.0.13"]}).size(), 3u);

    Peer stranger(0x7F000002), local;
    for (int round = 0; round < 3; ++round) {
        for (Peer* p : {&stranger, &local}) {
            for (const auto& [opcode, name] : {std::pair{1, wr}, std::pair{2, rd}}) {
                p->SendTo(Request(opcode, name), port);
                EXPECT_EQ(p->Receive(), ErrorPacket(2)) << name;
            }
        }
    }
    EXPECT_EQ(reports, (std::vector<std::string>{"127.0.0.2 " + wr + ": offered to another device",
                                                 "127.0.0.2 " + rd + ": offered to another device",
                                                 "127.0.0.1 " + wr + ": offered to another device",
                                                 "127.0.0.1 " + rd + ": offered to another device"}));
    EXPECT_EQ(server->SessionCount(), 0);
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"dev.WR", "image.tfp"}));

    // The device itself is served, once.
    Peer device(0x7F00000B);
    Bytes got;
    Download(device, wr, &got);
    EXPECT_EQ(got, "pass phrase");
    device.SendTo(Request(2, rd), port);
    EXPECT_EQ(device.Receive(), Ack(0));
    device.Reply(Data(1, "uploaded"));
    EXPECT_EQ(device.Receive(), Ack(1));
    Settle();
    EXPECT_EQ(dir.Read("dev.RD"), "uploaded");
    for (const auto& [opcode, name] : {std::pair{1, wr}, std::pair{2, rd}}) {
        device.SendTo(Request(opcode, name), port);
        EXPECT_EQ(device.Receive(), ErrorPacket(2)) << name;
    }

    // The image for three devices: the third one's step ends; the second one's fetch breaks off
    // after a block and is tried again; each device gets it once.
    server->WithdrawOffers("127.0.0.13");
    Peer broken(0x7F00000C), second(0x7F00000C), third(0x7F00000D);
    third.SendTo(Request(1, image["127.0.0.13"]), port);
    EXPECT_EQ(third.Receive(), ErrorPacket(2));
    broken.SendTo(Request(1, image["127.0.0.12"]), port);
    auto first = broken.Receive();
    ASSERT_TRUE(first);
    EXPECT_EQ((*first)[1], 3);
    Settle();  // the server gives up on the silent device
    for (const auto& [p, name] : {std::pair{&device, image["127.0.0.11"]}, std::pair{&second, image["127.0.0.12"]}}) {
        got.clear();
        Download(*p, name, &got);
        EXPECT_EQ(got, Pattern(1300));
        Settle();
        p->SendTo(Request(1, name), port);
        EXPECT_EQ(p->Receive(), ErrorPacket(2));
    }
    EXPECT_EQ(std::count(codes.begin(), codes.end(), -1113), 1);
}

// An upload that grows past the bound is ended with ERROR 3 at the block that crosses it, its
// temporary file removed and the old file left as it was; one that reaches the bound exactly is
// kept.
TEST_F(TftpServer, AnUploadPastTheBoundIsEndedAndNothingOfItIsKept) {
    EXPECT_EQ(server->MaxUploadBytes(), MaxDeviceFileBytes);
    server->SetMaxUploadBytes(1300);
    const Bytes allocationExceeded = Bytes{0, 5, 0, 3} + "Disk full or allocation exceeded" + '\0';
    const struct {
        const char* what;
        size_t size;
        bool kept;
    } cases[] = {{"at the bound", 1300, true}, {"one byte past it", 1301, false}, {"far past it", 100 * 512, false}};
    for (const auto& c : cases) {
        dir.Write("dev.RD", "old");
        codes.clear();
        const Bytes content = Pattern(c.size);
        Peer peer;
        peer.SendTo(Request(2, "dev.RD"), port);
        ASSERT_EQ(peer.Receive(), Ack(0)) << c.what;
        std::optional<Bytes> answer;
        unsigned block = 1;
        for (size_t at = 0;; at += 512, ++block) {
            peer.Reply(Data(block, content.substr(std::min(at, content.size()), 512)));
            answer = peer.Receive();
            if (answer != Ack(block) || content.size() - std::min(at, content.size()) < 512) break;
        }
        Settle();
        if (c.kept) {
            EXPECT_EQ(answer, Ack(block)) << c.what;
            EXPECT_EQ(dir.Read("dev.RD"), content) << c.what;
        } else {
            EXPECT_EQ(answer, allocationExceeded) << c.what;
            EXPECT_EQ(block, 3u) << c.what;  // the block that crossed the bound
            EXPECT_EQ(std::count(codes.begin(), codes.end(), -1104), 1) << c.what;
            EXPECT_EQ(dir.Read("dev.RD"), "old") << c.what;
        }
        EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"dev.RD"}) << c.what;
    }
}

// An upload that cannot be stored (a folder nothing may be written in, a full disk) ends with a
// TFTP error as before; its failure names the file and the system's reason, and the old file stays.
TEST_F(TftpServer, AnUploadThatCannotBeStoredSaysWhichFileAndWhy) {
    const std::string file = dir.File("dev.RD");
    std::vector<std::string> failures;
    onStatus = [&](KsTFTPMsg* m, bool*) {
        if (m->Code < 0) failures.push_back(m->Message);
    };
    const struct {
        const char* what;
        int error;
        std::function<std::shared_ptr<void>()> fault;
    } cases[] = {
        {"read-only folder", EACCES, [&] { return std::make_shared<vantrel::test::ReadOnlyFolder>(dir.Path()); }},
        {"full disk", EFBIG, [] { return std::make_shared<vantrel::test::DiskFullAfter>(4096); }},
    };
    for (const auto& c : cases) {
        dir.Write("dev.RD", "old");
        failures.clear();
        {
            const std::shared_ptr<void> fault = c.fault();
            Peer peer;
            peer.SendTo(Request(2, "dev.RD"), port);
            for (unsigned block = 1; block <= 20; ++block) {
                const std::optional<Bytes> answer = peer.Receive();
                if (answer != Ack(block - 1)) {
                    EXPECT_TRUE(answer && answer->size() >= 4 && (*answer)[1] == 5) << c.what;
                    break;
                }
                peer.Reply(Data(block, Pattern(block < 20 ? 512 : 100)));
            }
            Settle();
        }
        EXPECT_EQ(failures, std::vector<std::string>{TFTPStoreFailure(file, c.error)}) << c.what;
        EXPECT_EQ(dir.Read("dev.RD"), "old") << c.what;
        EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"dev.RD"}) << c.what;
    }
}

TEST_F(TftpServer, AFloodOfRefusalsIsReportedAtMostTenTimesASecond) {
    server->SetRestricted(true);
    Peer peer;
    for (int i = 0; i < 100; ++i) {
        peer.SendTo(Request(1, "x" + std::to_string(i)), port);
        EXPECT_EQ(peer.Receive(), ErrorPacket(2));
    }
    EXPECT_EQ(refusals.size(), static_cast<size_t>(server->RefusalReports));
    // The next report, a second later, says how many went unreported.
    const uint64_t start = GetTickCount64();
    while (GetTickCount64() - start < 1100) Application->WaitMessage(20);
    peer.SendTo(Request(1, "later"), port);
    EXPECT_EQ(peer.Receive(), ErrorPacket(2));
    EXPECT_EQ(refusals.back(), "later: not offered");
    EXPECT_EQ(unreportedRefusals, 100 - server->RefusalReports);
}

TEST_F(TftpServer, FileErrorsAreToldAndReported) {
    // A write that fails (here: beyond the process's file size limit) fails the upload with
    // ERROR 3 and leaves the old file as it was.
    dir.Write("full", "old");
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 1000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    Peer peer;
    peer.SendTo(Request(2, "full"), port);
    EXPECT_EQ(peer.Receive(), Ack(0));
    peer.Reply(Data(1, Pattern(512)));
    EXPECT_EQ(peer.Receive(), Ack(1));
    peer.Reply(Data(2, Pattern(512)));
    EXPECT_EQ(peer.Receive(), Ack(2));
    peer.Reply(Data(3, "end"));
    EXPECT_EQ(peer.Receive(), ErrorPacket(3));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    Settle();
    EXPECT_EQ(codes, (std::vector<int>{1, 2, 2, 2, -1104, 0}));
    EXPECT_EQ(dir.Read("full"), "old");
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"full"});
    // A folder, a pipe (which would block a reader) and a file in a missing folder.
    codes.clear();
    dir.Write("folder/x", "");
    ASSERT_EQ(::mkfifo(dir.File("pipe").c_str(), 0600), 0);
    for (const char* name : {"folder", "pipe"}) {
        peer.SendTo(Request(1, name), port);
        EXPECT_EQ(peer.Receive(), ErrorPacket(1)) << name;
    }
    EXPECT_EQ(codes, (std::vector<int>{1, -1102, 0, 1, -1102, 0}));
    peer.SendTo(Request(2, "nofolder/x.bin"), port);
    EXPECT_EQ(peer.Receive(), ErrorPacket(2));
    EXPECT_EQ(server->SessionCount(), 0);
}

TEST_F(TftpServer, MalformedRequestsAreIgnored) {
    dir.Write("m.bin", "m");
    const Bytes requests[] = {
        Bytes{0, 1, 'm'},                 // short
        Bytes("\0\x01m.bin", 7),          // no terminator after the name
        Bytes("\0\x01m.bin\0octet", 13),  // none after the mode
        Request(3, "m.bin"),              // other opcodes
        Request(5, "m.bin"),
        Ack(1),
    };
    Peer peer;
    for (const Bytes& r : requests) peer.SendTo(r, port);
    EXPECT_FALSE(peer.Receive(150));
    EXPECT_EQ(server->SessionCount(), 0);
    EXPECT_TRUE(codes.empty());
}

TEST_F(TftpServer, BlockNumbersRollOverInBothDirections) {
    // 65537 full blocks and a short one: the block after 65535 is numbered 0. A late repeat of
    // block 65535's ACK or DATA in the next round is no new block.
    const size_t size = 65537 * 512 + 100;
    server->SetMaxUploadBytes(size);  // larger than a device's file
    // 5 s and no resend: a busy machine may hold either side that long between two of the
    // 131,000 blocks, and a resent block would come where the next one is due.
    server->SetTimeout(500, 1);
    Bytes content = Pattern(size);
    dir.Write("big.bin", content);
    Peer reader;
    Bytes got;
    got.reserve(size);
    std::vector<size_t> sizes = Download(reader, "big.bin", &got, [&](unsigned block) {
        if (block == 65537) reader.Reply(Ack(65535));
    });
    EXPECT_EQ(sizes.size(), 65538u);
    EXPECT_TRUE(got == content);
    Settle();
    ASSERT_GE(codes.size(), 2u);
    EXPECT_EQ(codes[codes.size() - 2], 3);

    codes.clear();
    Peer writer;
    writer.SendTo(Request(2, "up.bin"), port);
    ASSERT_EQ(writer.Receive(), Ack(0));
    for (size_t block = 1, pos = 0; pos <= size; ++block, pos += 512) {
        const size_t n = std::min<size_t>(512, size - pos);
        if (block == 65538) writer.Reply(Data(65535, Pattern(512, 9)));
        writer.Reply(Data(block & 0xFFFF, content.substr(pos, n)));
        const auto ack = writer.Receive();
        ASSERT_EQ(ack, Ack(block & 0xFFFF)) << block;
    }
    Settle();
    EXPECT_EQ(codes[codes.size() - 2], 3);
    EXPECT_TRUE(ReadFile(dir.File("up.bin")) == content);
}

TEST_F(TftpServer, StartAgainChangesFolderForLaterSessionsOnly) {
    vantrel::test::TempDir second;
    dir.Write("x.bin", "first");
    second.Write("x.bin", "second");
    Peer a;
    a.SendTo(Request(1, "x.bin"), port);
    EXPECT_EQ(a.Receive(), Data(1, "first"));
    server->Start(second.Path().substr(0, second.Path().size() - 1), 0);
    EXPECT_EQ(server->RootDir, second.Path());
    EXPECT_EQ(server->Port(), port);
    Peer b;
    b.SendTo(Request(1, "x.bin"), port);
    EXPECT_EQ(b.Receive(), Data(1, "second"));
}

TEST(TftpServerStart, PortOverrideAndBusyPort) {
    TUdpSocket probe;
    ASSERT_TRUE(probe.Open(0, 0));
    const uint16_t busy = probe.LocalPort();
    KsTFTPServer server(nullptr);
    EXPECT_EQ(server.Info.Code, -1111);
    EXPECT_FALSE(server.Info.LocalIP.empty());
    try {
        server.Start("", busy);
        FAIL() << "no throw";
    } catch (const Exception& e) {
        EXPECT_EQ(e.HelpContext, -1109);
        EXPECT_EQ(e.Message, "(KsTFTP) Fail to open socket!Please check if the network is ready.");
    }
    EXPECT_FALSE(server.Listening());
    probe.Close();
    SetTFTPPortOverride(busy);
    server.Start("", 69);
    SetTFTPPortOverride(0);
    EXPECT_EQ(server.Port(), busy);
    EXPECT_EQ(server.Info.ServerPort, busy);
    server.Stop();
    EXPECT_FALSE(server.Listening());
}

TEST(TftpServerOwner, SessionsBelongToTheOwnerAndOutliveTheServer) {
    vantrel::test::TempDir dir;
    dir.Write("o.bin", "owned");
    TComponent form(nullptr);
    auto* server = new KsTFTPServer(&form);
    std::vector<int> codes;
    server->SetStatusCallback([&](KsTFTPMsg* m, bool*) { codes.push_back(m->Code); });
    server->Start(dir.Path(), 0);
    Peer peer;
    peer.SendTo(Request(1, "o.bin"), server->Port());
    ASSERT_TRUE(peer.Receive());
    ASSERT_EQ(server->SessionCount(), 1);
    EXPECT_EQ(server->Sessions(0)->Owner(), &form);
    EXPECT_EQ(server->Sessions(0)->Path(), dir.Path() + "o.bin");
    peer.Reply(Ack(1));
    const uint64_t start = GetTickCount64();
    server->Stop();                               // waits while the ended session is freed by the tick
    EXPECT_LT(GetTickCount64() - start, 10000u);  // not the 30 s an ended session is kept
    EXPECT_EQ(codes, (std::vector<int>{1, 2, 3, 0}));
    delete server;
}

// A device on a thread of its own with a blocking socket: fetches (opcode 1) or uploads
// (opcode 2) one file while the test's thread runs the message loop. It stops when no answer
// comes within a second.
class DeviceThread {
public:
    // A paced device waits that long after each of its packets, as a slow device does.
    DeviceThread(uint16_t port, int opcode, const std::string& name, const Bytes& content = "",
                 std::chrono::microseconds pace = {})
        : FPace(pace), FThread([this, port, opcode, name, content] {
              Run(port, opcode, name, content);
              FDone = true;
          }) {}
    ~DeviceThread() { FThread.join(); }
    bool Done() const { return FDone; }
    // Ends a wait for a packet that will not come (a session that ended without telling it).
    void Stop() { FStop = true; }
    // After Done: the data received, the data blocks received or acknowledged, and whether the
    // transfer ended as the protocol ends it.
    Bytes Got;
    unsigned Blocks = 0;
    bool Complete = false;

private:
    void Run(uint16_t port, int opcode, const std::string& name, const Bytes& content) {
        const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return;
        sockaddr_in self{};
        self.sin_family = AF_INET;
        self.sin_addr.s_addr = htonl(Loopback);
        // Waits in short slices: on a loaded machine the server may be slow to answer, so a device
        // gives up only after 20 s without a packet, or when the test stops it.
        timeval slice{0, 100000};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &slice, sizeof slice);
        if (::bind(fd, reinterpret_cast<sockaddr*>(&self), sizeof self) != 0) {
            ::close(fd);
            return;
        }
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(Loopback);
        to.sin_port = htons(port);
        auto send = [&](const Bytes& b) {
            ::sendto(fd, b.data(), b.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
            if (FPace.count() > 0) std::this_thread::sleep_for(FPace);
        };
        auto receive = [&]() -> std::optional<Bytes> {
            char buf[1024];
            for (int slices = 0; slices < 200 && !FStop; ++slices) {
                socklen_t len = sizeof to;
                const ssize_t n = ::recvfrom(fd, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&to), &len);
                if (n >= 4) return Bytes(buf, static_cast<size_t>(n));
                if (n >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) return std::nullopt;
            }
            return std::nullopt;
        };
        send(Request(opcode, name));
        if (opcode == 1) {
            for (unsigned block = 1;; ++block) {
                const auto p = receive();
                if (!p || *p != Data(block & 0xFFFF, p->substr(4))) break;
                Got += p->substr(4);
                ++Blocks;
                send(Ack(block & 0xFFFF));
                if (p->size() < 516) {
                    Complete = true;
                    break;
                }
            }
        } else if (receive() == Ack(0)) {
            for (size_t pos = 0, block = 1;; pos += 512, ++block) {
                send(Data(block & 0xFFFF, content.substr(pos, 512)));
                if (receive() != Ack(block & 0xFFFF)) break;
                ++Blocks;
                if (content.size() - pos < 512) {
                    Complete = true;
                    break;
                }
            }
        }
        ::close(fd);
    }

    const std::chrono::microseconds FPace;
    std::atomic<bool> FDone{false};
    std::atomic<bool> FStop{false};
    std::thread FThread;
};

// Pumps the message loop until every device has finished and the server has freed its sessions.
bool PumpUntilFinished(const std::vector<std::unique_ptr<DeviceThread>>& devices, const KsTFTPServer& server) {
    const uint64_t deadline = GetTickCount64() + 60000;
    auto finished = [&] {
        return server.SessionCount() == 0 &&
               std::all_of(devices.begin(), devices.end(), [](const auto& d) { return d->Done(); });
    };
    while (!finished() && GetTickCount64() < deadline) Application->WaitMessage(5);
    Application->PumpFor(30);
    return finished();
}

// The statuses of each session by its number, and the file each one is about.
struct SessionLog {
    std::map<int, std::vector<int>> Codes;
    std::map<int, std::string> Files;
    std::map<int, int64_t> Bytes;
    void Add(const KsTFTPMsg& m) {
        Codes[m.SessionNumber].push_back(m.Code);
        if (m.Code == 1) Files[m.SessionNumber] = m.FileName;
        EXPECT_EQ(m.FileName, Files[m.SessionNumber]) << "session " << m.SessionNumber;  // records not mixed up
        Bytes[m.SessionNumber] = m.BytesTransferred;
    }
    // The session of a file.
    int Of(const std::string& name) const {
        for (const auto& [number, file] : Files)
            if (file == name) return number;
        return -1;
    }
};

// A run of statuses: connected, "transferring" count times, then the ending ones.
std::vector<int> Statuses(unsigned transferring, std::vector<int> ending) {
    std::vector<int> codes{1};
    codes.insert(codes.end(), transferring, 2);
    codes.insert(codes.end(), ending.begin(), ending.end());
    return codes;
}

// Files moved at once, one device each: downloads "d0".."d<n-1>" (the file written) and uploads
// "u<n>".. (an "old" file in place of each), every one of the given size plus its number.
struct Fleet {
    std::map<std::string, Bytes> Contents;
    std::vector<std::unique_ptr<DeviceThread>> Devices;
    std::map<std::string, DeviceThread*> DeviceOf;
    Fleet(vantrel::test::TempDir& dir, int downloads, int uploads, size_t size) {
        for (int i = 0; i < downloads + uploads; ++i) {
            const std::string name = (i < downloads ? "d" : "u") + std::to_string(i);
            Contents[name] = Pattern(size + static_cast<size_t>(i) * 3, static_cast<unsigned>(i));
            dir.Write(name, i < downloads ? Contents[name] : "old");
        }
    }
    // Starts the devices (the paced ones slow); true when all have finished and the server has
    // freed every session.
    bool Run(uint16_t port, const KsTFTPServer& server, const std::set<std::string>& paced = {}) {
        for (const auto& [name, content] : Contents) {
            const auto pace = paced.count(name) ? std::chrono::microseconds(1000) : std::chrono::microseconds(0);
            Devices.push_back(std::make_unique<DeviceThread>(port, name[0] == 'd' ? 1 : 2, name, content, pace));
            DeviceOf[name] = Devices.back().get();
        }
        return PumpUntilFinished(Devices, server);
    }
};

TEST_F(TftpServer, ManySessionsEndingTogetherAreEachReportedInOrderAndFreed) {
    server->SetTimeout(1000, 3);
    SessionLog log;
    onStatus = [&](KsTFTPMsg* m, bool*) { log.Add(*m); };
    Fleet fleet(dir, 40, 24, 20 * 512);
    ASSERT_TRUE(fleet.Run(port, *server));
    const auto& contents = fleet.Contents;
    for (const auto& [name, content] : contents) {
        const DeviceThread& device = *fleet.DeviceOf[name];
        EXPECT_TRUE(device.Complete) << name;
        if (name[0] == 'd') {
            EXPECT_TRUE(device.Got == content) << name;
        } else {
            EXPECT_TRUE(ReadFile(dir.File(name)) == content) << name;
        }
        // Every status of every session, in its order: one per data block (a download) or one
        // per ACK (an upload, ACK 0 included), then done and disconnected.
        const int session = log.Of(name);
        EXPECT_EQ(log.Codes[session], Statuses(21, {3, 0})) << name;
        EXPECT_EQ(log.Bytes[session], static_cast<int64_t>(content.size())) << name;
    }
    EXPECT_EQ(log.Codes.size(), contents.size());
    EXPECT_EQ(Names(dir.Path()).size(), contents.size());  // no temporary file left
}

TEST_F(TftpServer, StopWaitsForTheTransfersThatAreRunning) {
    server->SetTimeout(1000, 3);
    const Bytes image = Pattern(256 * 1024 + 7);
    dir.Write("image.bin", image);
    std::vector<std::unique_ptr<DeviceThread>> devices;
    for (int i = 0; i < 12; ++i) {
        devices.push_back(i < 8 ? std::make_unique<DeviceThread>(port, 1, "image.bin")
                                : std::make_unique<DeviceThread>(port, 2, "up" + std::to_string(i), image));
    }
    const uint64_t deadline = GetTickCount64() + 30000;
    while (server->SessionCount() < 12 && GetTickCount64() < deadline) Application->WaitMessage(1);
    ASSERT_EQ(server->SessionCount(), 12);
    server->Stop();
    EXPECT_EQ(server->SessionCount(), 0);
    EXPECT_FALSE(server->Listening());
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 3), 12);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 0), 12);
    for (int i = 0; i < 12; ++i) {
        const DeviceThread& device = *devices[static_cast<size_t>(i)];
        while (!device.Done()) std::this_thread::yield();
        EXPECT_TRUE(device.Complete) << i;
        EXPECT_TRUE((i < 8 ? device.Got : ReadFile(dir.File("up" + std::to_string(i)))) == image) << i;
    }
    // Nobody listens any more.
    Peer peer;
    peer.SendTo(Request(1, "image.bin"), port);
    EXPECT_FALSE(peer.Receive(100));
}

// As many transfers as one address may hold each have a worker of their own, so that the
// scheduler sees each: one held up on its worker (an upload that takes its time to land) holds
// up none of the others beside it. (Workers shared by several transfers stall them all behind one
// another's step, and on a busy machine behind one thread's turn.)
TEST_F(TftpServer, ATransferHeldUpOnItsWorkerHoldsUpNoneBesideIt) {
    const char* workers = std::getenv("VANTREL_TEST_TFTP_WORKERS");
    if (workers && std::atoi(workers) < MaxTFTPSessionsPerPeer) GTEST_SKIP() << "fewer workers than transfers";
    server->SetTimeout(1000, 3);
    server->SetOneTransferOnTheLoop(false);
    std::atomic<bool> landing{false}, release{false};
    TFTPUploadStep = [&](const char* step) {
        if (std::string(step) != "landed") return;
        landing = true;
        const uint64_t deadline = GetTickCount64() + 60000;
        while (!release && GetTickCount64() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    const ScopeExit released([&] {
        release = true;
        TFTPUploadStep = nullptr;
    });
    Peer uploader;
    uploader.SendTo(Request(2, "up.bin"), port);
    ASSERT_EQ(uploader.Receive(), Ack(0));
    uploader.Reply(Data(1, "whole"));
    uint64_t deadline = GetTickCount64() + 30000;
    while (!landing && GetTickCount64() < deadline) Application->WaitMessage(1);
    ASSERT_TRUE(landing);

    const Bytes image = Pattern(8 * 512 + 1);
    dir.Write("image.bin", image);
    std::vector<std::unique_ptr<DeviceThread>> fetches;
    for (int i = 1; i < MaxTFTPSessionsPerPeer; ++i)
        fetches.push_back(std::make_unique<DeviceThread>(port, 1, "image.bin"));
    deadline = GetTickCount64() + 60000;
    const auto done = [&] {
        return std::all_of(fetches.begin(), fetches.end(), [](const auto& d) { return d->Done(); });
    };
    while (!done() && GetTickCount64() < deadline) Application->WaitMessage(5);
    for (size_t i = 0; i < fetches.size(); ++i) {
        EXPECT_TRUE(fetches[i]->Done() && fetches[i]->Complete && fetches[i]->Got == image) << i;
    }
    // The held transfer goes on where it was.
    release = true;
    EXPECT_EQ(uploader.Receive(), Ack(1));
    Settle();
    EXPECT_EQ(dir.Read("up.bin"), "whole");
}

TEST_F(TftpServer, AStatusHandlerCancelsSomeOfManySessionsAtTheirNextPacket) {
    server->SetTimeout(1000, 3);
    SessionLog log;
    // Every second file's session is cancelled once 4 blocks have gone either way.
    auto cancelled = [](const std::string& name) { return std::stoi(name.substr(1)) % 2 == 1; };
    Fleet fleet(dir, 16, 8, 16 * 512 + 100);
    onStatus = [&](KsTFTPMsg* m, bool* cancel) {
        log.Add(*m);
        if (m->Code == 2 && m->BytesTransferred >= 4 * 512 && cancelled(m->FileName)) *cancel = true;
        // A cancelled session sends nothing more: its device need not wait for a packet.
        if (m->Code == 0 && cancelled(m->FileName) && fleet.DeviceOf.count(m->FileName))
            fleet.DeviceOf[m->FileName]->Stop();
    };
    ASSERT_TRUE(fleet.Run(port, *server));
    const auto& contents = fleet.Contents;
    for (const auto& [name, content] : contents) {
        const DeviceThread& device = *fleet.DeviceOf[name];
        const int session = log.Of(name);
        if (!cancelled(name)) {
            EXPECT_TRUE(device.Complete) << name;
            EXPECT_TRUE((name[0] == 'd' ? device.Got : ReadFile(dir.File(name))) == content) << name;
            continue;
        }
        // Not one packet after the one whose status was cancelled; the old file stays.
        EXPECT_FALSE(device.Complete) << name;
        EXPECT_EQ(device.Blocks, 4u) << name;
        if (name[0] == 'd') {
            EXPECT_TRUE(device.Got == content.substr(0, 4 * 512)) << name;
            EXPECT_EQ(log.Codes[session], Statuses(4, {-1114, 0})) << name;
        } else {
            EXPECT_EQ(dir.Read(name), "old") << name;
            EXPECT_EQ(log.Codes[session], Statuses(5, {-1114, 0})) << name;
        }
    }
    EXPECT_EQ(Names(dir.Path()).size(), contents.size());  // no temporary file left
}

// A handler that only watches (as the program's status lines do) is not waited for, yet it sees
// every status of every session in order, and a cancel it sets anyway still ends the transfer.
TEST_F(TftpServer, AHandlerThatOnlyWatchesSeesEveryStatusAndItsCancelStillCounts) {
    server->SetTimeout(1000, 3);
    SessionLog log;
    Fleet fleet(dir, 6, 6, 200 * 512 + 33);
    const std::set<std::string> cancelled = {"d3", "u9"};
    server->SetStatusCallback(
        [&](KsTFTPMsg* m, bool* cancel) {
            log.Add(*m);
            if (m->Code == 2 && m->BytesTransferred >= 4 * 512 && cancelled.count(m->FileName)) *cancel = true;
            if (m->Code == 0 && cancelled.count(m->FileName) && fleet.DeviceOf.count(m->FileName))
                fleet.DeviceOf[m->FileName]->Stop();
        },
        TTFTPHandler::WatchesOnly);
    // The handler is not waited for: its cancel counts from the packet after the GUI thread saw
    // it, so the devices it cancels are slow enough for that to come before their last block,
    // however busy the machine.
    ASSERT_TRUE(fleet.Run(port, *server, cancelled));
    const auto& contents = fleet.Contents;
    for (const auto& [name, content] : contents) {
        const DeviceThread& device = *fleet.DeviceOf[name];
        const std::vector<int>& codes = log.Codes[log.Of(name)];
        if (!cancelled.count(name)) {
            EXPECT_TRUE(device.Complete) << name;
            EXPECT_TRUE((name[0] == 'd' ? device.Got : ReadFile(dir.File(name))) == content) << name;
            EXPECT_EQ(codes, Statuses(201, {3, 0})) << name;
            continue;
        }
        // Ended by the cancel, some packets after the status that set it; the old file stays.
        EXPECT_FALSE(device.Complete) << name;
        EXPECT_GE(device.Blocks, 4u) << name;
        ASSERT_GE(codes.size(), 3u) << name;
        EXPECT_EQ(std::vector<int>(codes.end() - 2, codes.end()), (std::vector<int>{-1114, 0})) << name;
        EXPECT_EQ(std::count(codes.begin(), codes.end(), 3), 0) << name;
        if (name[0] == 'u') {
            EXPECT_EQ(dir.Read(name), "old") << name;
        }
    }
    EXPECT_EQ(Names(dir.Path()).size(), contents.size());  // no temporary file left
}

// The records of a handler that only watches reach it in batches: still every one of each of as
// many sessions as one address may hold, in order, each with the bytes moved when its status
// changed.
TEST_F(TftpServer, AHandlerThatOnlyWatchesSeesEveryRecordOfSixtyFourSessionsInOrder) {
    server->SetTimeout(1000, 3);
    SessionLog log;
    std::map<int, std::vector<int64_t>> bytes;
    server->SetStatusCallback(
        [&](KsTFTPMsg* m, bool*) {
            log.Add(*m);
            bytes[m->SessionNumber].push_back(m->BytesTransferred);
        },
        TTFTPHandler::WatchesOnly);
    Fleet fleet(dir, 32, 32, 100 * 512);
    ASSERT_TRUE(fleet.Run(port, *server));
    for (const auto& [name, content] : fleet.Contents) {
        EXPECT_TRUE(fleet.DeviceOf[name]->Complete) << name;
        EXPECT_TRUE((name[0] == 'd' ? fleet.DeviceOf[name]->Got : ReadFile(dir.File(name))) == content) << name;
        const int session = log.Of(name);
        ASSERT_EQ(log.Codes[session], Statuses(101, {3, 0})) << name;
        // At each "transferring" a download has sent one more block, an upload has received one
        // more (none at its first).
        const auto size = static_cast<int64_t>(content.size());
        std::vector<int64_t> expected{0};
        for (int64_t k = name[0] == 'd' ? 1 : 0; expected.size() < 102; ++k)
            expected.push_back(std::min(512 * k, size));
        expected.insert(expected.end(), {size, size});
        EXPECT_EQ(bytes[session], expected) << name;
    }
    EXPECT_EQ(log.Codes.size(), 64u);
}

// A handler slower than the records its transfers make: a request that comes meanwhile is still
// answered at once, the records told a while at a go with the requests between, and every record
// still reaches the handler in order.
TEST_F(TftpServer, ARequestIsAnsweredWhileRecordsComeFasterThanTheHandlerTakesThem) {
    server->SetTimeout(1000, 3);
    const Bytes big = Pattern(8192 * 512);  // about eight seconds of the slow handler's time
    dir.Write("big.bin", big);
    dir.Write("small.bin", "small");
    std::atomic<bool> slow{true};
    int seen = 0;
    SessionLog log;
    // The request comes while the handler is busy with the records.
    Peer peer;
    uint64_t asked = 0;
    server->SetStatusCallback(
        [&](KsTFTPMsg* m, bool*) {
            log.Add(*m);
            if (m->FileName != "big.bin" || m->Code != 2) return;
            if (++seen == 50) {
                asked = GetTickCount64();
                peer.SendTo(Request(1, "small.bin"), port);
            }
            if (slow) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        },
        TTFTPHandler::WatchesOnly);
    DeviceThread busy(port, 1, "big.bin");
    uint64_t deadline = GetTickCount64() + 30000;
    while (asked == 0 && GetTickCount64() < deadline) Application->WaitMessage(5);
    ASSERT_NE(asked, 0u);
    const auto first = peer.Receive(20000);
    const uint64_t answeredAfter = GetTickCount64() - asked;
    slow = false;
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(*first, Data(1, "small"));
    EXPECT_LT(answeredAfter, 4000u) << "the request waited for the records";
    peer.Reply(Ack(1));

    deadline = GetTickCount64() + 60000;
    while (!busy.Done() && GetTickCount64() < deadline) Application->WaitMessage(5);
    Settle();
    EXPECT_TRUE(busy.Complete && busy.Got == big);
    EXPECT_EQ(log.Codes[log.Of("big.bin")], Statuses(8193, {3, 0}));
    EXPECT_EQ(log.Codes[log.Of("small.bin")], Statuses(1, {3, 0}));
}

// Each worker asks the scheduler for a short slice, where the kernel grants one of a thread's
// choosing (asked for first on a thread of the test's own).
TEST(TftpWorkers, AskForAShortSlice) {
    uint64_t granted = 0;
    std::thread([&] {
        AskForShortSlices();
        granted = thread_slice::SliceOf();
    }).join();
    if (granted != thread_slice::Short) GTEST_SKIP() << "the kernel grants no slice of a thread's choosing";
    vantrel::test::TempDir dir;
    KsTFTPServer server(nullptr);
    server.SetWorkerThreads(3);
    server.Start(dir.Path(), 0);
    const auto shortOnes = [] {
        int count = 0;
        for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
            if (thread_slice::SliceOf(std::stoi(task.path().filename().string())) == thread_slice::Short) ++count;
        }
        return count;
    };
    const uint64_t deadline = GetTickCount64() + 30000;
    while (shortOnes() < 3 && GetTickCount64() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(shortOnes(), 3);  // the workers, and no other thread
}

TEST(TftpServerOwner, SessionsStillOpenEndWhenFreedOrWhenTheServerIsDestroyed) {
    vantrel::test::TempDir dir;
    dir.Write("d.bin", Pattern(2000));
    dir.Write("cfg", "old");
    dir.Write("cfg2", "old");
    TComponent form(nullptr);
    auto* server = new KsTFTPServer(&form);
    server->SetTimeout(3000, 3);    // 30 s: none of them ends on its own meanwhile
    server->MinResendWait = 60000;  // and nothing is sent again (the waits are the time-out)
    std::map<std::string, std::vector<int>> codes;
    server->SetStatusCallback([&](KsTFTPMsg* m, bool*) { codes[m->FileName].push_back(m->Code); });
    server->Start(dir.Path(), 0);
    Peer reader, writer, writer2;
    reader.SendTo(Request(1, "d.bin"), server->Port());
    ASSERT_EQ(reader.Receive(), Data(1, Pattern(2000).substr(0, 512)));
    for (auto [peer, name] : {std::pair{&writer, "cfg"}, std::pair{&writer2, "cfg2"}}) {
        peer->SendTo(Request(2, name), server->Port());
        ASSERT_EQ(peer->Receive(), Ack(0));
        peer->Reply(Data(1, Pattern(512)));
        ASSERT_EQ(peer->Receive(), Ack(1));
    }
    ASSERT_EQ(server->SessionCount(), 3);
    // The uploads run in unnamed files: nothing under a name beside their targets.
    const std::vector<std::string> names = {"cfg", "cfg2", "d.bin"};
    EXPECT_EQ(Names(dir.Path()), names);

    // Freed by its owner while it runs: at once, its peer told, and nothing of it is left.
    delete server->Sessions(2);
    EXPECT_EQ(codes["cfg2"], (std::vector<int>{1, 2, 2, 0}));
    EXPECT_EQ(Names(dir.Path()), names);
    EXPECT_EQ(dir.Read("cfg2"), "old");
    EXPECT_TRUE(ToldTheEnd(writer2.Receive()));
    writer2.Reply(Data(2, "tail"));
    EXPECT_FALSE(writer2.Receive(100));

    // The server destroyed: Stop waits its 10 s, then the sessions end as cancelled, their peers
    // told, and are freed.
    delete server;
    EXPECT_EQ(form.ComponentCount(), 0);
    EXPECT_EQ(codes["d.bin"], (std::vector<int>{1, 2, -1114, 0}));
    EXPECT_EQ(codes["cfg"], (std::vector<int>{1, 2, 2, -1114, 0}));
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"cfg", "cfg2", "d.bin"}));
    EXPECT_EQ(dir.Read("cfg"), "old");
    EXPECT_TRUE(ToldTheEnd(reader.Receive()));
    EXPECT_TRUE(ToldTheEnd(writer.Receive()));
    reader.Reply(Ack(1));
    writer.Reply(Data(2, "tail"));
    EXPECT_FALSE(reader.Receive(100));
    EXPECT_FALSE(writer.Receive(100));
}

// Anyone on the LAN can send in a device's name. A session ends at once when its peer's host says
// that nothing listens at the peer's port (a request sent in another's name, or a device that has
// given up); a stranger inside a session, told ERROR 5 at a port that is closed, changes nothing.
TEST_F(TftpServer, ASessionWhosePeerIsGoneEndsAtOnce) {
    server->SetTimeout(3000, 3);  // 30 s: nothing but the peer's host ends these meanwhile
    dir.Write("g.bin", Pattern(1300));
    for (int opcode : {1, 2}) {
        codes.clear();
        std::optional<Peer> gone(std::in_place);
        gone->SendTo(Request(opcode, "g.bin"), port);
        gone.reset();  // closed before the server answers: it reads requests only as this thread pumps
        const uint64_t deadline = GetTickCount64() + 20000;
        while (std::count(codes.begin(), codes.end(), 0) == 0 && GetTickCount64() < deadline)
            Application->WaitMessage(5);
        EXPECT_EQ(server->SessionCount(), 0) << opcode;
        EXPECT_EQ(codes, (std::vector<int>{1, 2, -1110, 0})) << opcode;
    }
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"g.bin"});

    codes.clear();
    Peer peer;
    peer.SendTo(Request(1, "g.bin"), port);
    ASSERT_EQ(peer.Receive(), Data(1, Pattern(1300).substr(0, 512)));
    {
        Peer stranger(0x7F000002);
        stranger.SendTo(Ack(1), peer.From.Port);
    }
    peer.Reply(Ack(1));
    EXPECT_EQ(peer.Receive(), Data(2, Pattern(1300).substr(512, 512)));
    peer.Reply(Ack(2));
    EXPECT_EQ(peer.Receive(), Data(3, Pattern(1300).substr(1024)));
    peer.Reply(Ack(3));
    Settle();
    EXPECT_EQ(codes, (std::vector<int>{1, 2, 2, 2, 3, 0}));
}

// An ICMP "port unreachable" as a host sends it: from the host at offender, about a UDP datagram
// sent from the server's port to port at the peer's address. Sent through a raw socket (root);
// false when none can be opened.
bool SendPortUnreachable(uint32_t offender, uint16_t serverPort, uint32_t peer, uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (fd < 0) return false;
    const auto checksum = [](const uint8_t* p, size_t n) {
        uint32_t sum = 0;
        for (size_t i = 0; i + 1 < n; i += 2) sum += static_cast<uint32_t>(p[i] << 8 | p[i + 1]);
        while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
        return static_cast<uint16_t>(~sum);
    };
    const auto put16 = [](uint8_t* p, unsigned v) {
        p[0] = static_cast<uint8_t>(v >> 8);
        p[1] = static_cast<uint8_t>(v);
    };
    const auto put32 = [&](uint8_t* p, uint32_t v) {
        put16(p, v >> 16);
        put16(p + 2, v & 0xFFFF);
    };
    uint8_t packet[8 + 20 + 8] = {3, 3};  // destination unreachable, port unreachable
    uint8_t* ip = packet + 8;
    ip[0] = 0x45;
    put16(ip + 2, 20 + 8 + 516);
    ip[8] = 64;
    ip[9] = IPPROTO_UDP;
    put32(ip + 12, Loopback);
    put32(ip + 16, peer);
    put16(ip + 10, checksum(ip, 20));
    uint8_t* udp = ip + 20;
    put16(udp, serverPort);
    put16(udp + 2, port);
    put16(udp + 4, 8 + 516);
    put16(packet + 2, checksum(packet, sizeof packet));
    sockaddr_in from{}, to{};
    from.sin_family = to.sin_family = AF_INET;
    from.sin_addr.s_addr = htonl(offender);
    to.sin_addr.s_addr = htonl(Loopback);
    const bool sent = ::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) == 0 &&
                      ::sendto(fd, packet, sizeof packet, 0, reinterpret_cast<sockaddr*>(&to), sizeof to) ==
                          static_cast<ssize_t>(sizeof packet);
    ::close(fd);
    return sent;
}

// A "port unreachable" ends a download only when it comes from the peer's own host and names the
// peer's port; one that another host sends in the peer's name, or one about another port, leaves
// the download running.
TEST_F(TftpServer, OnlyThePeersHostSayingItsPortIsClosedEndsASession) {
    server->SetTimeout(3000, 3);
    dir.Write("g.bin", Pattern(1300));
    const struct {
        uint32_t offender;
        bool aboutPeerPort;
        bool ends;
    } cases[] = {
        {Loopback, true, true},
        {0x7F000009, true, false},
        {Loopback, false, false},
    };
    for (const auto& c : cases) {
        codes.clear();
        Peer peer;
        peer.SendTo(Request(1, "g.bin"), port);
        ASSERT_EQ(peer.Receive(), Data(1, Pattern(1300).substr(0, 512)));
        const uint16_t aboutPort = c.aboutPeerPort ? peer.Port() : static_cast<uint16_t>(peer.Port() ^ 0x4000);
        if (!SendPortUnreachable(c.offender, peer.From.Port, Loopback, aboutPort))
            GTEST_SKIP() << "no raw socket: " << std::strerror(errno);
        peer.Reply(Ack(1));
        if (c.ends) {
            EXPECT_FALSE(peer.Receive(500));
            Settle();
            EXPECT_EQ(codes, (std::vector<int>{1, 2, -1110, 0}));
            continue;
        }
        EXPECT_EQ(peer.Receive(3000), Data(2, Pattern(1300).substr(512, 512))) << c.offender << " " << c.aboutPeerPort;
        peer.Reply(Ack(2));
        EXPECT_EQ(peer.Receive(), Data(3, Pattern(1300).substr(1024)));
        peer.Reply(Ack(3));
        Settle();
        EXPECT_EQ(codes, (std::vector<int>{1, 2, 2, 2, 3, 0})) << c.offender << " " << c.aboutPeerPort;
    }
}

// An ERROR from the transfer's own peer ends it at once with the peer's error (error 0 for a
// code TFTP does not define) and is not answered; an upload leaves nothing, and the device's
// retry at once is served.
TEST_F(TftpServer, AnErrorFromThePeerEndsItsTransferAtOnce) {
    server->SetTimeout(3000, 3);
    server->SetRestricted(true);
    dir.Write("dev.WR", Pattern(1300));
    dir.Write("dev.RD", "old");
    std::map<int, std::vector<int>> byPort;
    onStatus = [&](KsTFTPMsg* m, bool*) { byPort[m->PeerPort].push_back(m->Code); };
    const struct {
        int opcode;
        const char* name;
        Bytes error;
        std::vector<int> codes;
    } cases[] = {
        {1, "dev.WR", ErrorPacket(0), {1, 2, -1101, 0}},
        {2, "dev.RD", Bytes{0, 5, 0, 3} + "Disk full" + '\0', {1, 2, 2, -1104, 0}},
        {2, "dev.RD", ErrorPacket(42), {1, 2, 2, -1101, 0}},
    };
    for (const auto& c : cases) {
        byPort.clear();
        const std::string sent = server->Offer(c.opcode, dir.Path(), c.name, "127.0.0.1");
        Peer peer, again;
        peer.SendTo(Request(c.opcode, sent), port);
        ASSERT_TRUE(peer.Receive()) << c.name;
        if (c.opcode == 2) {
            peer.Reply(Data(1, Pattern(512)));
            ASSERT_EQ(peer.Receive(), Ack(1));
        }
        peer.Reply(c.error);
        // The device asks again as soon as its transfer has ended (on a loaded machine a worker
        // may serve the retry before it reads the ERROR, and the whole retry would then end the
        // first upload as another's).
        const uint64_t deadline = GetTickCount64() + 20000;
        while ((byPort[peer.Port()].empty() || byPort[peer.Port()].back() > 0) && GetTickCount64() < deadline)
            Application->WaitMessage(5);
        Bytes got;
        if (c.opcode == 1) {
            Download(again, sent, &got);
            EXPECT_EQ(got, Pattern(1300));
        } else {
            again.SendTo(Request(2, sent), port);
            EXPECT_EQ(again.Receive(), Ack(0));
            again.Reply(Data(1, "new"));
            EXPECT_EQ(again.Receive(), Ack(1));
        }
        Settle(20000);
        EXPECT_EQ(server->SessionCount(), 0) << c.name;
        EXPECT_EQ(byPort[peer.Port()], c.codes) << c.name;
        const std::vector<int> retried =
            c.opcode == 1 ? std::vector<int>{1, 2, 2, 2, 3, 0} : std::vector<int>{1, 2, 3, 0};
        EXPECT_EQ(byPort[again.Port()], retried) << c.name;
        EXPECT_FALSE(peer.Receive(50)) << c.name;
        EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"dev.RD", "dev.WR"})) << c.name;
        if (c.opcode == 2) {
            EXPECT_EQ(dir.Read("dev.RD"), "new");
        }
    }
}

// Requests in a device's name from ports that never answer: at most MaxTFTPSessionsPerOffer
// sessions of the offer run, each newer request taking the place of the oldest (its peer told
// ERROR 3, its port not admitted for the offer again), so the device's own fetch is served; once
// the device has answered a block, its session keeps its place. One port's requests with other
// mode texts are repeats.
TEST_F(TftpServer, RequestsInADevicesNameDoNotKeepItsOwnOut) {
    server->SetTimeout(500, 1);  // the unanswered ones are over 5 s after their DATA 1
    server->SetRestricted(true);
    dir.Write("dev.WR", Pattern(1300));
    // Sent by a host that sees the traffic: it knows the name the offer gave.
    const std::string sent = server->Offer(1, dir.Path(), "dev.WR", "127.0.0.11");
    auto running = [this] {
        int n = 0;
        for (int i = 0; i < server->SessionCount(); ++i) n += server->Sessions(i)->State() == _TFTPSession::Running;
        return n;
    };
    int most = 0;
    onStatus = [&](KsTFTPMsg*, bool*) { most = std::max(most, running()); };
    std::vector<std::unique_ptr<Peer>> forged;
    auto forge = [&](int count) {
        for (int i = 0; i < count; ++i) {
            forged.push_back(std::make_unique<Peer>(0x7F00000B));
            for (const char* mode : {"octet", "OCTET", "netascii"}) forged.back()->SendTo(Request(1, sent, mode), port);
        }
        ASSERT_TRUE(forged.back()->Receive(10000));
    };
    forge(64);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 1), 64);
    EXPECT_EQ(forged.front()->Receive(), Data(1, Pattern(1300).substr(0, 512)));
    EXPECT_EQ(forged.front()->Receive(), ErrorPacket(3));
    forged.front()->SendTo(Request(1, sent), port);  // that port may not ask again
    EXPECT_FALSE(forged.front()->Receive(100));

    Peer device(0x7F00000B);
    Bytes got;
    Download(device, sent, &got, [&](unsigned block) {
        if (block == 2) forge(2 * MaxTFTPSessionsPerOffer);
    });
    EXPECT_EQ(got, Pattern(1300));
    EXPECT_EQ(most, MaxTFTPSessionsPerOffer);
    const uint64_t deadline = GetTickCount64() + 20000;
    while (std::count(codes.begin(), codes.end(), 3) == 0 && GetTickCount64() < deadline) Application->WaitMessage(5);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 3), 1);
    onStatus = nullptr;
}

// Sockets at the device's address that ask for the device's offer and never answer: what a host
// that sees the traffic (and so knows the name) can send in the device's name.
class Forger {
public:
    explicit Forger(uint16_t serverPort) : FPort(serverPort) {
        rlimit files{};
        ::getrlimit(RLIMIT_NOFILE, &files);
        FRoom = files.rlim_cur > 512 ? files.rlim_cur - 512 : 0;  // each keeps a descriptor
    }
    // One request from a port of its own; false when no descriptor is left.
    bool Ask(const std::string& name) {
        if (FSockets.size() >= FRoom) return false;
        auto socket = std::make_unique<TUdpSocket>();
        if (!socket->Open(0x7F00000B, 0)) return false;
        const Bytes request = Request(1, name);
        socket->SendTo(request.data(), request.size(), TInetAddress{Loopback, FPort});
        FSockets.push_back(std::move(socket));
        return true;
    }
    size_t Count() const { return FSockets.size(); }

private:
    uint16_t FPort;
    size_t FRoom = 0;
    std::vector<std::unique_ptr<TUdpSocket>> FSockets;
};

// A server as the program runs it (a status handler that only watches), an offer of a 20 KB file
// to the device at 127.0.0.11, and the device's fetch from one request (as a device whose
// request is lost asks again only after a while): the fetch's time in ms, -1 when it failed.
class TftpFlood : public TftpServer {
protected:
    void SetUp() override {
        TftpServer::SetUp();
        server->SetTimeout(500, 1);
        server->SetRestricted(true);
        server->SetStatusCallback([this](KsTFTPMsg* m, bool*) { codes.push_back(m->Code); }, TTFTPHandler::WatchesOnly);
        dir.Write("dev.WR", Pattern(20000));
    }
    // The offer of the device's file: the name a host that sees the traffic learns.
    std::string Offered() { return server->Offer(1, dir.Path(), "dev.WR", "127.0.0.11"); }
    double Fetch() {
        const std::string sent = Offered();
        const auto done = std::count(codes.begin(), codes.end(), 3);
        // The device on a thread of its own, as a device answers whatever this thread does.
        std::atomic<bool> over{false};
        Bytes got;
        double took = -1;
        std::thread device([&] {
            const auto start = std::chrono::steady_clock::now();
            got = DownloadOnThisThread(port, sent);
            took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            over = true;
        });
        while (!over) Application->WaitMessage(5);
        device.join();
        // The completed fetch uses the offer up: the next is offered anew once this thread knows.
        const uint64_t deadline = GetTickCount64() + 20000;
        while (got == Pattern(20000) && std::count(codes.begin(), codes.end(), 3) == done &&
               GetTickCount64() < deadline)
            Application->WaitMessage(5);
        return got == Pattern(20000) ? took : -1;
    }
    // A device's download from 127.0.0.11 that asks once and waits up to 60 s for each block: with
    // the sessions served on this thread's loop, its first block comes only once this thread has
    // answered every forged request before it, which takes some seconds on a loaded machine.
    static Bytes DownloadOnThisThread(uint16_t serverPort, const std::string& name) {
        TUdpSocket socket;
        if (!socket.Open(0x7F00000B, 0)) return {};
        const Bytes request = Request(1, name);
        socket.SendTo(request.data(), request.size(), TInetAddress{Loopback, serverPort});
        Bytes got;
        char buffer[1024];
        for (unsigned block = 1;;) {
            pollfd ready{socket.Handle(), POLLIN, 0};
            if (::poll(&ready, 1, 60000) <= 0) return {};
            TInetAddress from;
            bool truncated = false;
            const long n = socket.ReceiveFrom(buffer, sizeof buffer, from, truncated);
            if (n < 4) continue;
            const Bytes packet(buffer, static_cast<size_t>(n));
            if (packet.substr(0, 4) != Data(block, "")) return {};  // an ERROR: it was shut out
            got += packet.substr(4);
            const Bytes ack = Ack(block);
            socket.SendTo(ack.data(), ack.size(), from);
            if (n < 516) return got;
            ++block;
        }
    }
};

// Beside many unanswered sessions in its name, which came first, the device's own request is
// neither dropped nor kept out, also when they came faster than this thread reads them.
TEST_F(TftpFlood, TheDeviceIsServedBesideManySessionsInItsName) {
    for (int forged : {64, 256, 1000}) {
        Forger forger(port);
        const std::string sent = Offered();
        for (int i = 0; i < forged; ++i) ASSERT_TRUE(forger.Ask(sent));
        EXPECT_GE(Fetch(), 0) << forged;
    }
}

// A burst of requests in the device's name that this thread reads all at once: each past the
// offer's bound ends the oldest unanswered session to make room, and none of that waits for the
// worker threads that serve those sessions (this thread would then sleep once for each); the
// device that asks after them is served.
TEST_F(TftpFlood, MakingRoomWaitsForNoWorker) {
    constexpr int burst = 150;  // within what the listening socket holds by default
    Forger forger(port);
    const std::string sent = Offered();
    for (int i = 0; i < burst; ++i) ASSERT_TRUE(forger.Ask(sent));
    rusage before{}, after{};
    ::getrusage(RUSAGE_THREAD, &before);
    const uint64_t deadline = GetTickCount64() + 60000;
    while (std::count(codes.begin(), codes.end(), 1) < burst && GetTickCount64() < deadline)
        Application->ProcessMessages();
    ::getrusage(RUSAGE_THREAD, &after);
    ASSERT_EQ(std::count(codes.begin(), codes.end(), 1), burst);
    EXPECT_GE(std::count(codes.begin(), codes.end(), -1104), burst - MaxTFTPSessionsPerOffer);
    EXPECT_LT(after.ru_nvcsw - before.ru_nvcsw, burst / 4) << "times this thread waited";
    EXPECT_GE(Fetch(), 0);
}

// The peer answered with a TFTP ERROR (of any code and text).
bool IsError(const std::optional<Bytes>& packet) { return packet && packet->size() >= 4 && (*packet)[1] == 5; }

// Two peers at the device's address (its own socket and a second one bound there) move data for
// one offer: beside each other, the second one's first block after the first one's transfer is
// whole, or (a fetch) the second asking only then. Whichever is the device, nothing of the offer
// is kept or counted: the sessions end with an ERROR, an upload leaves the old file as it was
// (or, whole before the second moved, is removed), and the offer reads contested (by both
// peers), not completed.
TEST_F(TftpServer, AnOfferTwoPeersMoveDataForIsContestedAndKeepsNothing) {
    server->SetTimeout(3000, 3);
    server->SetRestricted(true);
    enum When { Beside, MovesAfterWhole, AsksAfterWhole };
    const struct {
        const char* what;
        int opcode;
        When second;
    } cases[] = {
        {"uploads beside each other", 2, Beside},
        {"fetches beside each other", 1, Beside},
        {"an upload's second peer moving once the first's is whole", 2, MovesAfterWhole},
        {"a fetch's second peer moving once the first's is whole", 1, MovesAfterWhole},
        {"a fetch's second peer asking once the first's is whole", 1, AsksAfterWhole},
    };
    for (const auto& c : cases) {
        dir.Write("dev.RD", "old");
        dir.Write("dev.WR", Pattern(1300));
        const std::string sent = server->Offer(c.opcode, dir.Path(), c.opcode == 1 ? "dev.WR" : "dev.RD", "127.0.0.11");
        Peer first(0x7F00000B), second(0x7F00000B);
        const Bytes firstBlock = c.opcode == 1 ? Ack(1) : Data(1, Pattern(512, 7));
        if (c.second == Beside) {
            // The first one has moved a block and goes on; the second one's first block ends both.
            for (Peer* p : {&first, &second}) {
                p->SendTo(Request(c.opcode, sent), port);
                ASSERT_TRUE(p->Receive()) << c.what;
                p->Reply(firstBlock);
                if (p == &first) {
                    EXPECT_EQ(first.Receive(), c.opcode == 1 ? Data(2, Pattern(1300).substr(512, 512)) : Ack(1))
                        << c.what;
                }
            }
            EXPECT_TRUE(IsError(second.Receive())) << c.what;
            first.Reply(c.opcode == 1 ? Ack(2) : Data(2, "end"));
            EXPECT_TRUE(IsError(first.Receive())) << c.what;
        } else {
            if (c.second == MovesAfterWhole) {
                second.SendTo(Request(c.opcode, sent), port);
                ASSERT_TRUE(second.Receive()) << c.what;
            }
            const auto done = std::count(codes.begin(), codes.end(), 3);
            if (c.opcode == 1) {
                Download(first, sent);
            } else {
                first.SendTo(Request(2, sent), port);
                ASSERT_EQ(first.Receive(), Ack(0)) << c.what;
                first.Reply(Data(1, "whole"));
                ASSERT_EQ(first.Receive(), Ack(1)) << c.what;
            }
            const uint64_t deadline = GetTickCount64() + 20000;
            while (std::count(codes.begin(), codes.end(), 3) == done && GetTickCount64() < deadline)
                Application->WaitMessage(5);
            ASSERT_TRUE(server->Completed(sent)) << c.what;
            if (c.second == AsksAfterWhole) {
                second.SendTo(Request(c.opcode, sent), port);
            } else {
                second.Reply(firstBlock);
            }
            EXPECT_TRUE(IsError(second.Receive())) << c.what;
        }
        Settle();
        EXPECT_TRUE(server->Contested(sent)) << c.what;
        EXPECT_FALSE(server->Completed(sent)) << c.what;
        // Both transfers, named by their peers: two ports of the device's own address.
        const std::vector<TInetAddress> peers = {{0x7F00000B, first.Port()}, {0x7F00000B, second.Port()}};
        EXPECT_EQ(server->ContestedBy(sent), peers) << c.what;
        if (c.opcode == 2 && c.second != Beside) {
            EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"dev.WR"}) << c.what;
        } else {
            EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"dev.RD", "dev.WR"})) << c.what;
            EXPECT_EQ(dir.Read("dev.RD"), "old") << c.what;
        }
        server->WithdrawOffers();
    }
}

// What an upload landed through its offer stays, whatever comes in the offer's name later from
// the device's address: a request from another port (the device asking again after our last
// ACK was lost, or its own upload after another host's landed first) while the offer stands or
// after it was withdrawn, which is told as a second upload; a session admitted before the upload
// landed that moves data only after the offer was withdrawn; and, while the offer stands, such a
// session (a contest) removes only the file its offer landed, not the one a later offer landed
// at the same name.
TEST_F(TftpServer, ALandedUploadStaysWhateverComesInItsNameLater) {
    server->SetTimeout(3000, 3);
    server->SetRestricted(true);
    std::vector<std::pair<std::string, int>> secondUploads;  // the offer's name, the asking port
    server->OnSecondUpload = [&](const std::string& sent, const KsTFTPMsg& request) {
        secondUploads.emplace_back(sent, request.PeerPort);
    };
    enum Later { AsksAgain, MovesLate, MovesAfterALaterOffer };
    const struct {
        const char* what;
        Later later;
        bool withdrawn;
    } cases[] = {
        {"asked again from another port while the offer stands", AsksAgain, false},
        {"asked again from another port once the offer was withdrawn", AsksAgain, true},
        {"a session admitted before moving data once the offer was withdrawn", MovesLate, true},
        {"a session admitted before moving data once a later offer landed", MovesAfterALaterOffer, false},
    };
    for (const auto& c : cases) {
        secondUploads.clear();
        dir.Write("dev.RD", "old");
        const std::string sent = server->Offer(2, dir.Path(), "dev.RD", "127.0.0.11");
        Peer device(0x7F00000B), other(0x7F00000B);
        if (c.later != AsksAgain) {
            other.SendTo(Request(2, sent), port);
            ASSERT_EQ(other.Receive(), Ack(0)) << c.what;
        }
        device.SendTo(Request(2, sent), port);
        ASSERT_EQ(device.Receive(), Ack(0)) << c.what;
        device.Reply(Data(1, "whole"));
        ASSERT_EQ(device.Receive(), Ack(1)) << c.what;
        const uint64_t deadline = GetTickCount64() + 20000;
        while (!server->Completed(sent) && GetTickCount64() < deadline) Application->WaitMessage(5);
        ASSERT_TRUE(server->Completed(sent)) << c.what;
        if (c.withdrawn) server->WithdrawOffers("127.0.0.11");
        std::string kept = "whole";
        if (c.later == MovesAfterALaterOffer) {
            const std::string again = server->Offer(2, dir.Path(), "dev.RD", "127.0.0.11");
            ASSERT_NE(again, sent) << c.what;
            Peer later(0x7F00000B);
            later.SendTo(Request(2, again), port);
            ASSERT_EQ(later.Receive(), Ack(0)) << c.what;
            later.Reply(Data(1, "later"));
            ASSERT_EQ(later.Receive(), Ack(1)) << c.what;
            while (!server->Completed(again) && GetTickCount64() < deadline) Application->WaitMessage(5);
            kept = "later";
        }
        if (c.later == AsksAgain) {
            other.SendTo(Request(2, sent), port);
            other.SendTo(Request(2, sent), port);  // told once per port
        } else {
            other.Reply(Data(1, "forged"));
        }
        EXPECT_TRUE(IsError(other.Receive())) << c.what;
        Settle();
        EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"dev.RD"}) << c.what;
        EXPECT_EQ(dir.Read("dev.RD"), kept) << c.what;
        // Once the offer has ended, data moved for it is told as a second upload too; while it
        // stands, that is a contest.
        if (c.later != MovesAfterALaterOffer) {
            EXPECT_EQ(secondUploads, (std::vector<std::pair<std::string, int>>{{sent, other.Port()}})) << c.what;
        } else {
            EXPECT_TRUE(secondUploads.empty()) << c.what;
        }
        // A contest counts while the offer stands: the one after the withdrawal voids nothing.
        EXPECT_EQ(server->Contested(sent), c.later == MovesAfterALaterOffer) << c.what;
        EXPECT_EQ(server->Completed(sent), c.later != MovesAfterALaterOffer) << c.what;
        server->WithdrawOffers();
    }
}

// What is no second peer: the device's own repeats from its port (of its request, also once its
// transfer is whole, and of its blocks), and requests in its name from other ports that never
// answer a block.
TEST_F(TftpServer, TheDevicesOwnRepeatsAndUnansweredRequestsBesideItAreNoContest) {
    server->SetTimeout(3000, 3);
    server->SetRestricted(true);
    dir.Write("dev.WR", Pattern(1300));
    for (int opcode : {1, 2}) {
        const std::string sent = server->Offer(opcode, dir.Path(), opcode == 1 ? "dev.WR" : "dev.RD", "127.0.0.11");
        Peer device(0x7F00000B), silent(0x7F00000B);
        device.SendTo(Request(opcode, sent), port);
        device.SendTo(Request(opcode, sent), port);
        ASSERT_TRUE(device.Receive()) << opcode;
        silent.SendTo(Request(opcode, sent), port);
        ASSERT_TRUE(silent.Receive()) << opcode;
        if (opcode == 1) {
            for (unsigned block = 1; block <= 3; ++block) {
                device.Reply(Ack(block));
                device.Reply(Ack(block));
                if (block < 3) {
                    EXPECT_EQ(device.Receive(), Data(block + 1, Pattern(1300).substr(512 * block, 512))) << block;
                }
            }
        } else {
            // Block 1 twice, as after a lost ACK.
            const std::pair<unsigned, Bytes> blocks[] = {{1, Pattern(512)}, {1, Pattern(512)}, {2, "end"}};
            for (const auto& [block, bytes] : blocks) {
                device.Reply(Data(block, bytes));
                EXPECT_EQ(device.Receive(), Ack(block)) << block;
            }
        }
        const uint64_t deadline = GetTickCount64() + 20000;
        while (!server->Completed(sent) && GetTickCount64() < deadline) Application->WaitMessage(5);
        device.SendTo(Request(opcode, sent), port);
        device.Receive(200);
        EXPECT_TRUE(server->Completed(sent)) << opcode;
        EXPECT_FALSE(server->Contested(sent)) << opcode;
    }
    EXPECT_EQ(dir.Read("dev.RD"), Pattern(512) + "end");
    server->WithdrawOffers();
    server.reset();
}

// A request that takes an unmoved session's place gets its own offer's landing, also when the
// status handler of the session so ended withdraws other offers (the offers' list changes under
// the request being admitted).
TEST_F(TftpServer, AnUploadThatMakesRoomLandsThroughItsOwnOffer) {
    server->SetTimeout(3000, 3);  // the sessions that never answer outlive a busy machine's pauses
    server->SetRestricted(true);
    auto landing = [](const std::string& tag) {
        return [tag](std::string& bytes) {
            bytes = tag + bytes;
            return true;
        };
    };
    server->Offer(2, dir.Path(), "a.RD", "127.0.0.12", landing("A:"));
    const std::string sent = server->Offer(2, dir.Path(), "b.RD", "127.0.0.1", landing("B:"));
    server->Offer(2, dir.Path(), "c.RD", "127.0.0.13", landing("C:"));
    std::vector<std::unique_ptr<Peer>> silent;
    for (int i = 0; i < MaxTFTPSessionsPerOffer; ++i) {
        silent.push_back(std::make_unique<Peer>());
        silent.back()->SendTo(Request(2, sent), port);
        ASSERT_EQ(silent.back()->Receive(), Ack(0)) << i;
    }
    bool withdrawn = false;
    onStatus = [&](KsTFTPMsg* m, bool*) {
        if (m->Code != -1104 || withdrawn) return;
        withdrawn = true;
        server->WithdrawOffers("127.0.0.12");
    };
    Peer device;
    device.SendTo(Request(2, sent), port);
    ASSERT_EQ(device.Receive(), Ack(0));
    EXPECT_TRUE(withdrawn);
    device.Reply(Data(1, "hello"));
    ASSERT_EQ(device.Receive(), Ack(1));
    EXPECT_EQ(dir.Read("b.RD"), "B:hello");
    onStatus = nullptr;
    silent.clear();
    server.reset();
}

}  // namespace
