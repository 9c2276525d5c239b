// ICMP echo (with a scripted socket, on loopback, and inside a network namespace of our own),
// the pumped delay and the local interface list.
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Application.h"
#include "KsNet.h"
#include "SysUtils.h"
#include "Timer.h"

namespace {

constexpr uint32_t Target = 0x7F000001;

// An IP packet from the address carrying an ICMP message of the type with the given identifier
// and sequence bytes.
std::string IcmpPacket(uint8_t type, const unsigned char* idSeq) {
    std::string p(20 + 12, '\0');
    p[0] = 0x45;
    p[20] = static_cast<char>(type);
    std::memcpy(&p[24], idSeq, 4);
    return p;
}

// A presence pass run to its end, the message loop served meanwhile.
TEchoPass RunPass(const std::vector<std::string>& hosts) {
    TAsyncEchoPass pass(hosts);
    bool ended = pass.Ended();
    pass.OnEnded = [&ended] { ended = true; };
    const uint64_t end = GetTickCount64() + 30000;
    while (!ended && GetTickCount64() < end) Application->WaitMessage(100);
    EXPECT_TRUE(ended);
    return pass.Result();
}

// A scripted socket: for every request it is sent, the next entry of the script says what
// arrives within the second: nothing, the reply, or other ICMP traffic followed by the reply.
class ScriptedSocket : public TEchoSocket {
public:
    enum Answer { Silent, Reply, StrayOnly, StrayThenReply, ReplyFromElsewhere };
    ScriptedSocket(std::deque<Answer> script, int& sends) : FScript(std::move(script)), FSends(sends) {}
    bool Send(const void* icmp, size_t length, uint32_t address) override {
        ++FSends;
        EXPECT_EQ(length, 12u);
        EXPECT_EQ(address, Target);
        const auto* r = static_cast<const unsigned char*>(icmp);
        const Answer a = FScript.empty() ? Silent : FScript.front();
        if (!FScript.empty()) FScript.pop_front();
        unsigned char other[4] = {r[4], r[5], static_cast<unsigned char>(r[6] + 1), r[7]};
        unsigned char otherId[4] = {static_cast<unsigned char>(r[4] + 1), r[5], r[6], r[7]};
        if (a == StrayOnly || a == StrayThenReply) {
            FQueue.push_back({IcmpPacket(0, other), Target});    // an old sequence
            FQueue.push_back({IcmpPacket(0, otherId), Target});  // another program's
            FQueue.push_back({IcmpPacket(3, r + 4), Target});    // unreachable
            FQueue.push_back({IcmpPacket(8, r + 4), Target});    // our own request
        }
        if (a == Reply || a == StrayThenReply) FQueue.push_back({IcmpPacket(0, r + 4), Target});
        if (a == ReplyFromElsewhere) FQueue.push_back({IcmpPacket(0, r + 4), Target + 1});
        return true;
    }
    bool WaitReadable(unsigned) override { return !FQueue.empty(); }
    int Handle() const override { return -1; }
    long Receive(void* buffer, size_t capacity, uint32_t& from) override {
        const auto [packet, sender] = FQueue.front();
        FQueue.pop_front();
        EXPECT_LE(packet.size(), capacity);
        std::memcpy(buffer, packet.data(), packet.size());
        from = sender;
        return static_cast<long>(packet.size());
    }

private:
    std::deque<Answer> FScript;
    int& FSends;
    std::deque<std::pair<std::string, uint32_t>> FQueue;
};

class EchoScripted : public ::testing::Test {
protected:
    void Script(std::deque<ScriptedSocket::Answer> script) {
        sends = 0;
        opened = 0;
        SetEchoSocketFactory([this, script] {
            ++opened;
            return std::make_unique<ScriptedSocket>(script, sends);
        });
    }
    void TearDown() override { SetEchoSocketFactory(nullptr); }
    int sends = 0, opened = 0;
};

using A = ScriptedSocket::Answer;

TEST_F(EchoScripted, PingHostCountsOnlyItsOwnReply) {
    const struct {
        A answer;
        bool expected;
    } cases[] = {
        {A::Reply, true},      {A::StrayThenReply, true},      {A::Silent, false},
        {A::StrayOnly, false}, {A::ReplyFromElsewhere, false},
    };
    for (const auto& c : cases) {
        Script({c.answer});
        EXPECT_EQ(PingHost("127.0.0.1"), c.expected) << c.answer;
        EXPECT_EQ(sends, 1);
    }
}

TEST_F(EchoScripted, PingWithReplyMakesThreeAttempts) {
    const struct {
        std::deque<A> script;
        bool expected;
    } cases[] = {
        {{A::Reply, A::Reply, A::Reply}, true},
        {{A::Reply, A::Reply, A::Silent}, true},  // the third request lost: still in use
        {{A::Silent, A::Silent, A::Reply}, true},
        {{A::StrayOnly, A::Silent, A::StrayOnly}, false},
        {{A::Silent, A::Silent, A::Silent}, false},
    };
    for (const auto& c : cases) {
        Script(c.script);
        EXPECT_EQ(PingWithReply("localhost"), c.expected);
        EXPECT_EQ(sends, 3);
        EXPECT_EQ(opened, 1);
    }
}

TEST_F(EchoScripted, UnresolvableHostOrNoSocket) {
    std::vector<std::string> shown;
    Application->OnShowException = [&](const std::string& m) { shown.push_back(m); };
    Script({A::Reply});
    // A name with a blank cannot be a host name: refused without asking a name server.
    EXPECT_FALSE(PingHost("no host"));
    EXPECT_FALSE(PingWithReply("no host"));
    Application->OnShowException = nullptr;
    EXPECT_EQ(shown, std::vector<std::string>(2, "Unable to resolve "));
    EXPECT_EQ(opened, 0);
    SetEchoSocketFactory([] { return std::unique_ptr<TEchoSocket>(); });
    EXPECT_FALSE(PingHost("127.0.0.1"));
    EXPECT_FALSE(PingWithReply("127.0.0.1"));
}

// Several hosts at once: each address has its own answer, and the replies of requests sent
// together wait in turn on the socket.
class ScriptedHosts : public TEchoSocket {
public:
    explicit ScriptedHosts(std::vector<uint32_t>& sentTo) : FSentTo(sentTo) {}
    bool Send(const void* icmp, size_t, uint32_t address) override {
        FSentTo.push_back(address);
        const auto* r = static_cast<const unsigned char*>(icmp);
        unsigned char old[4] = {r[4], r[5], static_cast<unsigned char>(r[6] - 1), r[7]};
        switch (address & 0xFF) {
            case 1:
                FQueue.push_back({IcmpPacket(0, r + 4), address});
                break;  // answers
            case 2:
                break;  // silent
            case 3:
                FQueue.push_back({IcmpPacket(3, r + 4), address});
                break;  // unreachable
            case 4:
                FQueue.push_back({IcmpPacket(0, r + 4), address + 100});
                break;  // reply from elsewhere
            case 5:
                FQueue.push_back({IcmpPacket(0, old), address});
                break;  // an older request's reply
            default:
                FQueue.push_front({IcmpPacket(0, r + 4), address});
                break;  // out of order
        }
        return true;
    }
    bool WaitReadable(unsigned ms) override {
        if (FQueue.empty()) ::usleep(std::min(ms, 20u) * 1000);
        return !FQueue.empty();
    }
    int Handle() const override { return -1; }
    long Receive(void* buffer, size_t, uint32_t& from) override {
        const auto [packet, sender] = FQueue.front();
        FQueue.pop_front();
        std::memcpy(buffer, packet.data(), packet.size());
        from = sender;
        return static_cast<long>(packet.size());
    }

private:
    std::vector<uint32_t>& FSentTo;
    std::deque<std::pair<std::string, uint32_t>> FQueue;
};

TEST(EchoPass, EachHostGetsWhatItsOwnCheckWouldGive) {
    std::vector<uint32_t> sentTo;
    SetEchoSocketFactory([&sentTo] { return std::make_unique<ScriptedHosts>(sentTo); });
    using R = TEchoResult;
    const struct {
        const char* host;
        R expected;
    } cases[] = {
        {"10.0.0.1", R::Answered}, {"10.0.0.2", R::NoAnswer},  {"10.0.0.3", R::NoAnswer}, {"10.0.0.4", R::NoAnswer},
        {"10.0.0.5", R::NoAnswer}, {"no host", R::Unresolved}, {"10.0.0.9", R::Answered}, {"10.0.0.1", R::Answered},
        {"10.0.1.2", R::NoAnswer}, {"10.0.0.10", R::Answered},
    };
    std::vector<std::string> hosts;
    std::vector<R> expected;
    for (const auto& c : cases) {
        hosts.push_back(c.host);
        expected.push_back(c.expected);
    }
    const uint64_t start = GetTickCount64();
    const TEchoPass pass = RunPass(hosts);
    const uint64_t elapsed = GetTickCount64() - start;
    EXPECT_TRUE(pass.Available);
    EXPECT_EQ(pass.Results, expected);
    // Nothing to the name that does not resolve, and one echo to the address two hosts name.
    EXPECT_EQ(sentTo.size(), hosts.size() - 2);
    // The silent ones had their second, together.
    EXPECT_GE(elapsed, 1000u);
    EXPECT_LT(elapsed, 20000u);  // together, not a second each

    // When everyone answers the pass ends at once; with no host it sends nothing.
    sentTo.clear();
    EXPECT_EQ(RunPass({"10.0.0.1", "10.0.0.9"}).Results, (std::vector<R>{R::Answered, R::Answered}));
    EXPECT_LT(GetTickCount64() - start - elapsed, 900u);
    EXPECT_TRUE(RunPass({}).Results.empty());
    EXPECT_EQ(sentTo.size(), 2u);

    // No socket: unknown, not absent, and why.
    SetEchoSocketFactory([] { return std::unique_ptr<TEchoSocket>(); });
    const TEchoPass none = RunPass({"10.0.0.1", "no host"});
    EXPECT_FALSE(none.Available);
    EXPECT_FALSE(none.Reason.empty());
    SetEchoSocketFactory(nullptr);
}

// A pass over many thousand addresses (forged discovery replies can list 65,536 rows) leaves the
// message loop between its sends: the constructor returns before they have all gone out, each
// address is asked once, and every host gets its answer.
TEST(EchoPass, ManyAddressesAreAskedFromTurnsOfTheLoop) {
    std::vector<uint32_t> sentTo;
    SetEchoSocketFactory([&sentTo] { return std::make_unique<ScriptedHosts>(sentTo); });
    std::vector<std::string> hosts;
    for (int i = 0; i < 20000; ++i)
        hosts.push_back("10." + std::to_string(i / 250) + "." + std::to_string(i % 250) + ".1");
    hosts.push_back(hosts.front());
    TAsyncEchoPass pass(hosts);
    EXPECT_LT(sentTo.size(), 20000u);
    const uint64_t end = GetTickCount64() + 60000;
    while (!pass.Ended() && GetTickCount64() < end) Application->WaitMessage(5);
    Application->PumpFor(20);
    ASSERT_TRUE(pass.Ended());
    EXPECT_EQ(sentTo.size(), 20000u);
    EXPECT_EQ(std::set<uint32_t>(sentTo.begin(), sentTo.end()).size(), 20000u);
    EXPECT_EQ(pass.Result().Results, std::vector<TEchoResult>(hosts.size(), TEchoResult::Answered));
    SetEchoSocketFactory(nullptr);
}

// A pass freed while it waits never reports its end; one may be freed from its own report.
TEST(EchoPass, FreedWhileWaitingOrFromItsOwnEnd) {
    std::vector<uint32_t> sentTo;
    SetEchoSocketFactory([&sentTo] { return std::make_unique<ScriptedHosts>(sentTo); });
    int ended = 0;
    auto waiting = std::make_unique<TAsyncEchoPass>(std::vector<std::string>{"10.0.0.1", "10.0.0.2"});
    ASSERT_FALSE(waiting->Ended());
    waiting->OnEnded = [&ended] { ++ended; };
    Application->PumpFor(100);
    waiting.reset();
    Application->PumpFor(1300);
    EXPECT_EQ(ended, 0);

    auto self = std::make_unique<TAsyncEchoPass>(std::vector<std::string>{"10.0.0.2", "10.0.0.1"});
    self->OnEnded = [&] {
        ++ended;
        EXPECT_TRUE(self->Ended());
        EXPECT_EQ(self->Result().Results, (std::vector<TEchoResult>{TEchoResult::NoAnswer, TEchoResult::Answered}));
        self.reset();
    };
    const uint64_t end = GetTickCount64() + 30000;
    while (self && GetTickCount64() < end) Application->WaitMessage(100);
    EXPECT_EQ(self, nullptr);
    Application->PumpFor(50);
    EXPECT_EQ(ended, 1);
    SetEchoSocketFactory(nullptr);
}

TEST(EchoPacket, RequestLayoutAndChecksum) {
    unsigned char a[12], b[12];
    BuildEchoRequest(a, 0);
    BuildEchoRequest(b, 0);
    EXPECT_EQ(a[0], 8);
    EXPECT_EQ(a[1], 0);
    EXPECT_EQ(InternetChecksum(a, 12), 0);  // a correct checksum sums to zero
    const unsigned pid = static_cast<unsigned>(::getpid()) & 0xFFFF;
    EXPECT_EQ(a[4] | a[5] << 8, pid);
    EXPECT_EQ(static_cast<uint16_t>((b[6] | b[7] << 8) - (a[6] | a[7] << 8)), 1);
    const uint32_t tick = a[8] | a[9] << 8 | a[10] << 16 | static_cast<uint32_t>(a[11]) << 24;
    EXPECT_LE(static_cast<uint32_t>(GetTickCount64()) - tick, 60000u);

    const unsigned char odd[3] = {0x01, 0x02, 0x03};  // the last byte is the low half of a word
    EXPECT_EQ(InternetChecksum(odd, 3), static_cast<uint16_t>(~(0x0201 + 0x0003)));
    const unsigned char carry[4] = {0xFF, 0xFF, 0x02, 0x00};
    EXPECT_EQ(InternetChecksum(carry, 4), static_cast<uint16_t>(~0x0002));
}

TEST(EchoPacket, IsEchoReply) {
    std::string p(20 + 12, '\0');
    p[0] = 0x45;
    const auto* b = reinterpret_cast<const unsigned char*>(p.data());
    EXPECT_FALSE(IsEchoReply(nullptr, 32));
    EXPECT_FALSE(IsEchoReply(b, 31));
    EXPECT_TRUE(IsEchoReply(b, 32));
    p[20] = 3;
    EXPECT_FALSE(IsEchoReply(b, 32));
    p[0] = 0x46;  // a 24-byte header: the type is further on
    p[20] = 3;
    p.append(4, '\0');
    EXPECT_TRUE(IsEchoReply(b = reinterpret_cast<const unsigned char*>(p.data()), 36));
}

std::vector<std::string> LoopbackHosts(int count) {
    std::vector<std::string> hosts;
    for (int i = 1; i <= count; ++i)
        hosts.push_back("127.0." + std::to_string(i / 200) + "." + std::to_string(1 + i % 200));
    return hosts;
}

bool CanOpenIcmp() {
    TIcmpSocket s;
    return s.Open();
}

TEST(EchoLoopback, LoopbackAnswers) {
    if (!CanOpenIcmp()) GTEST_SKIP() << "no ICMP socket: needs root or cap_net_raw";
    EXPECT_TRUE(PingHost("127.0.0.1"));
    EXPECT_TRUE(PingWithReply("127.0.0.1"));
    // Every address of 127/8 answers on loopback: a pass over many gets every reply.
    EXPECT_EQ(RunPass(LoopbackHosts(300)).Results, std::vector<TEchoResult>(300, TEchoResult::Answered));
}

// Runs body on a thread of its own inside a fresh network namespace with its loopback up;
// false when such a namespace cannot be made here.
bool InOwnNetworkNamespace(const std::function<void()>& body) {
    bool made = false;
    std::thread t([&] {
        if (::unshare(CLONE_NEWNET) != 0) return;
        const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        ifreq ifr{};
        std::strcpy(ifr.ifr_name, "lo");
        ifr.ifr_flags = IFF_UP | IFF_LOOPBACK | IFF_RUNNING;
        made = fd >= 0 && ::ioctl(fd, SIOCSIFFLAGS, &ifr) == 0;
        if (fd >= 0) ::close(fd);
        if (made) body();
    });
    t.join();
    return made;
}

void SetSysctl(const char* path, const char* value) { std::ofstream(path) << value; }

// A pass run on this thread with the socket given (opened inside a namespace of its own).
TEchoPass RunPassWith(std::unique_ptr<TEchoSocket>& socket, const std::vector<std::string>& hosts) {
    SetEchoSocketFactory([&socket] { return std::move(socket); });
    TEchoPass pass = RunPass(hosts);
    SetEchoSocketFactory(nullptr);
    return pass;
}

TEST(EchoNamespace, SilentHostAndStrayTrafficGiveFalse) {
    if (!CanOpenIcmp()) GTEST_SKIP() << "no ICMP socket: needs root or cap_net_raw";
    std::unique_ptr<TEchoSocket> inside;  // a socket of the namespace, for a pass on this thread
    const bool made = InOwnNetworkNamespace([&inside] {
        EXPECT_TRUE(PingHost("127.0.0.1"));
        // Nobody answers echo requests now, but other ICMP traffic keeps arriving meanwhile.
        SetSysctl("/proc/sys/net/ipv4/icmp_echo_ignore_all", "1");
        std::thread noise([] {
            TIcmpSocket s;
            if (!s.Open()) return;
            for (int i = 0; i < 8; ++i) {
                unsigned char reply[12] = {0, 0, 0, 0, 0x34, 0x12, 0x99, 0x99};
                const uint16_t sum = InternetChecksum(reply, 12);
                reply[2] = static_cast<unsigned char>(sum);
                reply[3] = static_cast<unsigned char>(sum >> 8);
                s.Send(reply, sizeof reply, Target);
                ::usleep(100000);
            }
        });
        const uint64_t start = GetTickCount64();
        EXPECT_FALSE(PingHost("127.0.0.1"));
        EXPECT_GE(GetTickCount64() - start, 950u);
        noise.join();
        EXPECT_FALSE(PingWithReply("127.0.0.1"));
        auto socket = std::make_unique<TIcmpSocket>();
        if (socket->Open()) inside = std::move(socket);
    });
    if (!made) GTEST_SKIP() << "cannot create a network namespace here";
    // A pass over many silent hosts: the socket (its own requests come back on it) is watched by
    // the message loop for a whole second, then every host is absent.
    ASSERT_NE(inside, nullptr);
    const uint64_t passStart = GetTickCount64();
    EXPECT_EQ(RunPassWith(inside, LoopbackHosts(60)).Results, std::vector<TEchoResult>(60, TEchoResult::NoAnswer));
    EXPECT_GE(GetTickCount64() - passStart, 1000u);
    EXPECT_LT(GetTickCount64() - passStart, 30000u);  // not a second per host
}

// Drops CAP_NET_RAW from this thread alone, as a program without the capability runs.
bool DropRawCapability() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    if (::syscall(SYS_capget, &header, data) != 0) return false;
    data[0].effective &= ~(1u << CAP_NET_RAW);
    return ::syscall(SYS_capset, &header, data) == 0;
}

TEST(EchoNamespace, DatagramSocketWhenRawIsRefused) {
    std::unique_ptr<TEchoSocket> inside;  // a datagram socket of the namespace, for a pass on this thread
    const bool made = InOwnNetworkNamespace([&inside] {
        ASSERT_TRUE(DropRawCapability());
        SetSysctl("/proc/sys/net/ipv4/ping_group_range", "1 0");  // nobody may: no socket at all
        TIcmpSocket none;
        EXPECT_FALSE(none.Open());
        EXPECT_NE(none.LastError().find("raw ICMP socket"), std::string::npos);
        EXPECT_FALSE(PingHost("127.0.0.1"));
        const std::string group = std::to_string(::getgid());
        SetSysctl("/proc/sys/net/ipv4/ping_group_range", (group + " " + group).c_str());
        TIcmpSocket datagram;
        ASSERT_TRUE(datagram.Open());
        EXPECT_FALSE(datagram.IsRaw());
        EXPECT_TRUE(PingHost("127.0.0.1"));
        EXPECT_TRUE(PingWithReply("127.0.0.1"));
        auto socket = std::make_unique<TIcmpSocket>();
        if (socket->Open() && !socket->IsRaw()) inside = std::move(socket);
        SetSysctl("/proc/sys/net/ipv4/icmp_echo_ignore_all", "1");
        EXPECT_FALSE(PingHost("127.0.0.1"));
        SetSysctl("/proc/sys/net/ipv4/icmp_echo_ignore_all", "0");
    });
    if (!made) GTEST_SKIP() << "cannot create a network namespace here";
    ASSERT_NE(inside, nullptr);
    EXPECT_EQ(RunPassWith(inside, LoopbackHosts(50)).Results, std::vector<TEchoResult>(50, TEchoResult::Answered));
}

TEST(NetInterfaces, LoopbackIsListed) {
    KsNetInterface list[10];
    list[9].Address = "stale";
    const int n = GetNetInterfaces(list);
    ASSERT_GE(n, 1);
    ASSERT_LE(n, 10);
    bool found = false;
    for (int i = 0; i < n; ++i) {
        if (list[i].Address != "127.0.0.1") continue;
        found = true;
        EXPECT_EQ(list[i].Netmask, "255.0.0.0");
        EXPECT_TRUE(list[i].IsUp);
        EXPECT_TRUE(list[i].IsLoopback);
        EXPECT_FALSE(list[i].IsPointToPoint);
    }
    EXPECT_TRUE(found);
    for (int i = n; i < 10; ++i) EXPECT_TRUE(list[i].Address.empty() && list[i].Netmask.empty()) << i;
}

TEST(NetInterfaces, MoreThanTenGiveTheFirstTen) {
    const bool made = InOwnNetworkNamespace([] {
        const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        for (int i = 1; i <= 12; ++i) {
            ifreq ifr{};
            std::snprintf(ifr.ifr_name, IFNAMSIZ, "lo:%d", i);
            auto* sa = reinterpret_cast<sockaddr_in*>(&ifr.ifr_addr);
            sa->sin_family = AF_INET;
            sa->sin_addr.s_addr = htonl(0x7F000100u + static_cast<uint32_t>(i));
            ASSERT_EQ(::ioctl(fd, SIOCSIFADDR, &ifr), 0) << std::strerror(errno);
        }
        ::close(fd);
        KsNetInterface list[10];
        EXPECT_EQ(GetNetInterfaces(list), 10);
        EXPECT_EQ(list[0].Address, "127.0.0.1");
        EXPECT_EQ(list[1].Address, "127.0.1.1");
    });
    if (!made) GTEST_SKIP() << "cannot create a network namespace here";
}

TEST(Delay, PumpsMessagesForTheWholeTime) {
    TTimer timer(nullptr);
    int ticks = 0;
    timer.OnTimer = [&](TObject*) { ++ticks; };
    timer.SetInterval(1);
    DelaySeconds(0);
    EXPECT_EQ(ticks, 0);
    timer.SetInterval(100);
    const uint64_t start = GetTickCount64();
    DelaySeconds(1);
    const uint64_t elapsed = GetTickCount64() - start;
    EXPECT_GE(elapsed, 1000u);
    EXPECT_LT(elapsed, 10000u);
    EXPECT_GE(ticks, 5);
}

}  // namespace
