// The program's TFTP server against hostile peers on the LAN while a firmware upgrade runs: the
// device saves its configuration (an upload) and fetches the image (a download) in the middle of
// requests for the settings, the program and names outside the folder, symbolic links out of it,
// a second writer and a reader of the file being uploaded, a stranger's packets inside the
// device's session and a flood of requests. Each is refused or harmless and the upgrade succeeds.
// And another host that asks all the time for what the device is to fetch or upload while its
// configuration is read and written and its firmware upgraded: it gets nothing. And a second
// socket at the device's address that moves data for what the device is offered: the upgrade
// fails, named in the log.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <regex>
#include <set>
#include <thread>

#include "ApTftp.h"
#include "ConfigEnvelope.h"
#include "ForgedTraffic.h"
#include "OfferNames.h"
#include "Timer.h"

#include "WorkflowSupport.h"

using namespace vantrel::test;

namespace {

std::string Request(int opcode, const std::string& name) {
    return std::string{0, static_cast<char>(opcode)} + name + '\0' + "octet" + '\0';
}

const std::string AccessViolation("\0\5\0\2\0", 5);
const std::string UnknownTransferId("\0\5\0\5\0", 5);

// A peer that sends requests and keeps the answers it got, each under the name it asked for.
class Attacker {
public:
    explicit Attacker(uint32_t address) { FSocket.Open(address, 0); }

    void Ask(int opcode, const std::string& name, uint16_t port) {
        const std::string bytes = Request(opcode, name);
        Sent.push_back((opcode == 1 ? "read " : "write ") + name);
        FSocket.SendTo(bytes.data(), bytes.size(), {0x7F000001, port});
    }
    void SendTo(const std::string& bytes, uint16_t port) {
        Sent.push_back("packet");
        FSocket.SendTo(bytes.data(), bytes.size(), {0x7F000001, port});
    }
    // Every answer that has arrived, in order.
    std::vector<std::string> Answers() {
        char buffer[1024];
        TInetAddress from;
        bool truncated = false;
        for (long n; (n = FSocket.ReceiveFrom(buffer, sizeof buffer, from, truncated)) >= 0;)
            FAnswers.emplace_back(buffer, static_cast<size_t>(n));
        return FAnswers;
    }

    std::vector<std::string> Sent;

private:
    TUdpSocket FSocket;
    std::vector<std::string> FAnswers;
};

// About 3000 requests a second from one address and many ports, for the offered image and for
// names nobody offered, on a thread of its own until stopped.
class Flood {
public:
    explicit Flood(uint16_t port) : FThread([this, port] { Run(port); }) {}
    ~Flood() { Stop(); }
    void Stop() {
        FStop = true;
        if (FThread.joinable()) FThread.join();
    }
    int Sent() const { return FSent; }

private:
    void Run(uint16_t port) {
        std::vector<int> sockets;
        for (int i = 0; i < 200; ++i) sockets.push_back(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        to.sin_addr.s_addr = htonl(0x7F000001);
        const std::string requests[] = {Request(1, "image.tfp"), Request(1, "nothing"), Request(2, "system.ini")};
        while (!FStop) {
            for (int burst = 0; burst < 30; ++burst, ++FSent) {
                const std::string& r = requests[FSent % 3];
                ::sendto(sockets[static_cast<size_t>(FSent) % sockets.size()], r.data(), r.size(), 0,
                         reinterpret_cast<const sockaddr*>(&to), sizeof to);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        for (int fd : sockets) ::close(fd);
    }

    std::atomic<bool> FStop{false};
    std::atomic<int> FSent{0};
    std::thread FThread;
};

// A host of the LAN that asks, every few milliseconds from an address of its own, for the files a
// device is to fetch or upload, on a thread of its own until stopped, and keeps every answer. It
// asks by the files' own names and, once it has seen them (it sees the traffic), by the names the
// device was told.
class Prober {
public:
    Prober(uint32_t address, uint16_t port, std::vector<std::string> requests)
        : FRequests(std::move(requests)), FThread([this, address, port] { Run(address, port); }) {}
    ~Prober() { Stop(); }
    // "read NAME" or "write NAME", asked from now on as well.
    void Learn(const std::string& request) {
        const std::lock_guard<std::mutex> lock(FLock);
        if (std::find(FRequests.begin(), FRequests.end(), request) == FRequests.end()) FRequests.push_back(request);
    }
    // Stops asking; the answers still on their way are awaited for up to 2 s.
    void Stop() {
        FStop = true;
        if (FThread.joinable()) FThread.join();
    }
    // After Stop.
    int Sent() const { return FSent; }
    const std::vector<std::string>& Answers() const { return FAnswers; }

private:
    void Run(uint32_t address, uint16_t port) {
        const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        sockaddr_in self{};
        self.sin_family = AF_INET;
        self.sin_addr.s_addr = htonl(address);
        if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&self), sizeof self) != 0) {
            if (fd >= 0) ::close(fd);
            return;
        }
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        to.sin_addr.s_addr = htonl(0x7F000001);
        auto collect = [&] {
            char buffer[1024];
            for (long n; (n = ::recv(fd, buffer, sizeof buffer, 0)) >= 0;)
                FAnswers.emplace_back(buffer, static_cast<size_t>(n));
        };
        while (!FStop) {
            std::vector<std::string> requests;
            {
                const std::lock_guard<std::mutex> lock(FLock);
                requests = FRequests;
            }
            for (const std::string& request : requests) {
                const std::string bytes = Request(request[0] == 'r' ? 1 : 2, request.substr(request.find(' ') + 1));
                if (::sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) > 0)
                    ++FSent;
            }
            collect();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (FAnswers.size() < static_cast<size_t>(FSent) && std::chrono::steady_clock::now() < until) {
            collect();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ::close(fd);
    }

    std::vector<std::string> FRequests;  // "read NAME" or "write NAME"
    std::mutex FLock;                    // over FRequests
    std::atomic<bool> FStop{false};
    int FSent = 0;
    std::vector<std::string> FAnswers;
    std::thread FThread;
};

// The process's resident memory in KiB.
long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return 0;
}

class HostilePeers : public WorkflowTest {
protected:
    void SetUp() override {
        WorkflowTest::SetUp();
        ShortTimes();
        Main->FWDownloadTime = 1000;           // the flood shares the machine with the transfer
        Main->TftpServer->SetTimeout(100, 3);  // the flood's sessions end within 3 s
        Main->EngineeringView = true;
    }

    std::vector<std::string> FilesIn(const std::string& folder) const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(HostilePeers, AreRefusedOrHarmlessWhileTheDevicesTransfersSucceed) {
    AddDevice(11);
    std::string image = "2.60\r\n";
    while (image.size() < 200000) image += static_cast<char>(image.size() * 7 % 251);
    Dir.Write("firmware/image.tfp", image);
    Dir.Write("system.ini", "[System]\r\nPassword=secret\r\n");
    Dir.Write("vantrelx", "the program");
    TempDir outside;
    outside.Write("secret", "outside");
    const std::string ori = MacOf(11) + ".ORI";
    Dir.Write("Config/Temp/" + ori, "the old saved configuration");
    for (const char* folder : {"firmware/", "Config/Temp/"}) {
        ASSERT_EQ(::symlink(outside.File("secret").c_str(), Dir.File(std::string(folder) + "link").c_str()), 0);
    }

    const uint64_t testStart = GetTickCount64();
    const uint16_t port = TftpPort;
    Attacker names(0x7F000001), writer(0x7F000001), stranger(0x7F000042), sameHost(0x7F00000B);
    std::unique_ptr<Flood> flood;
    int imageSessionPort = 0;
    size_t mostSessions = 0;
    // The attacks that need the files offered: against whatever folder the server points at.
    auto battery = [&] {
        for (int opcode : {1, 2}) {
            for (const std::string& name :
                 {std::string("system.ini"), std::string("../system.ini"), std::string("../../system.ini"),
                  Dir.File("system.ini"), std::string("vantrelx"), std::string("../../vantrelx"),
                  std::string("../") + ExtractFileName(outside.Path().substr(0, outside.Path().size() - 1)) + "/secret",
                  outside.File("secret"), std::string("link")}) {
                names.Ask(opcode, name, port);
            }
        }
        names.Ask(2, "image.tfp", port);  // offered for reading only: a write request without data
    };
    const TTFTPStatusEvent status = Main->TftpServer->OnStatus;
    Main->TftpServer->SetStatusCallback([&](KsTFTPMsg* msg, bool* cancel) {
        status(msg, cancel);
        mostSessions = std::max(mostSessions, static_cast<size_t>(Main->TftpServer->SessionCount()));
        if (msg->Code != 2 || msg->PeerIP != "127.0.0.11") return;
        if (msg->Mode == 2 && OfferedUnder(msg->FileName, ori) && msg->BytesTransferred == 0) {
            // The device has begun to upload: a second writer and a reader of the same file, by
            // the name the device was told.
            writer.Ask(2, msg->FileName, port);
            writer.Ask(1, msg->FileName, port);
            battery();
        }
        if (msg->Mode == 1 && msg->BytesTransferred == 512) {
            // The device has begun to fetch the image: packets of strangers inside its session,
            // the flood, and the battery against the image's folder.
            for (int i = 0; i < Main->TftpServer->SessionCount(); ++i) {
                const _TFTPSession* s = Main->TftpServer->Sessions(i);
                if (s->Msg().PeerIP == "127.0.0.11" && s->Msg().Mode == 1) imageSessionPort = s->LocalPort();
            }
            const std::string ack("\0\4\0\1", 4), data = std::string("\0\3\0\1", 4) + "forged";
            for (Attacker* a : {&stranger, &sameHost}) {
                a->SendTo(ack, static_cast<uint16_t>(imageSessionPort));
                a->SendTo(data, static_cast<uint16_t>(imageSessionPort));
            }
            battery();
            flood = std::make_unique<Flood>(port);
        }
    });

    // How late the message loop answers meanwhile: the gaps between the ticks of a 10 ms timer.
    uint64_t lastTick = 0, longestGap = 0;
    TTimer ticker(nullptr);
    ticker.SetInterval(10);
    ticker.OnTimer = [&](TObject*) {
        const uint64_t now = GetTickCount64();
        if (lastTick && flood) longestGap = std::max(longestGap, now - lastTick);
        lastTick = now;
    };
    ticker.SetEnabled(true);

    ScriptedDialogs().QueueFile(Dir.File("firmware/image.tfp"));
    ScriptedDialogs().QueueReply(IDOK);
    Main->TB_FWUpdate->UserClick();
    ASSERT_TRUE(flood);
    // The flood goes on for a while after the transfer ended (VANTREL_FLOOD_MS: longer runs by hand).
    const char* floodMs = std::getenv("VANTREL_FLOOD_MS");
    const long memoryBefore = ResidentKiB();
    const uint64_t floodStart = GetTickCount64();
    PumpUntil([] { return false; }, floodMs ? static_cast<unsigned>(std::atol(floodMs)) : 1000);
    flood->Stop();
    const long memoryAfter = ResidentKiB();
    const double seconds = static_cast<double>(GetTickCount64() - floodStart) / 1000.0;
    ticker.SetEnabled(false);
    std::printf(
        "flood: %d requests in %.1f s after the transfer, resident memory %ld -> %ld KiB, longest loop gap %llu ms\n",
        flood->Sent(), seconds, memoryBefore, memoryAfter, static_cast<unsigned long long>(longestGap));
    EXPECT_GT(flood->Sent(), 1000);
    EXPECT_LT(longestGap, 2000u);  // generous: the sanitizer build on a shared machine
    ASSERT_TRUE(PumpUntil([&] { return Main->TftpServer->SessionCount() == 0; }, 30000));

    // The device's transfers succeeded.
    const apsim::Device& device = DeviceOf(11);
    EXPECT_EQ(std::string(device.State().Fetched.begin(), device.State().Fetched.end()), image);
    EXPECT_EQ(device.Settings().Firmware, "2.60");
    EXPECT_EQ(GetDeviceStatus(Row(0)), "OK");
    EXPECT_EQ(Dir.Read("Config/Temp/" + ori), EncipherConfigText(ConfigOf(11)));  // kept enciphered
    // Every request of the attackers was refused at once.
    EXPECT_EQ(names.Answers(), std::vector<std::string>(names.Sent.size(), AccessViolation));
    EXPECT_EQ(writer.Answers(), (std::vector<std::string>{AccessViolation, AccessViolation}));
    EXPECT_NE(imageSessionPort, 0);
    for (Attacker* a : {&stranger, &sameHost})
        EXPECT_EQ(a->Answers(), (std::vector<std::string>{UnknownTransferId, UnknownTransferId}));
    EXPECT_LE(mostSessions, static_cast<size_t>(MaxTFTPSessionsPerPeer + 1));
    // Nothing was changed, created or left behind.
    EXPECT_EQ(Dir.Read("system.ini"), "[System]\r\nPassword=secret\r\n");
    EXPECT_EQ(Dir.Read("vantrelx"), "the program");
    EXPECT_EQ(FilesIn(outside.Path()), std::vector<std::string>{"secret"});
    EXPECT_EQ(outside.Read("secret"), "outside");
    EXPECT_EQ(FilesIn(Dir.File("firmware")), (std::vector<std::string>{"image.tfp", "link"}));
    EXPECT_EQ(Dir.Read("firmware/image.tfp"), image);
    for (const std::string& name : FilesIn(Dir.File("Config/Temp"))) EXPECT_NE(name[0], '.') << name;
    // The engineering view shows refusals, at most ten a second.
    const std::vector<std::string> lines = LogLines();
    const auto refused = std::count_if(
        lines.begin(), lines.end(), [](const std::string& l) { return l.find("[Tftp] Refused") != std::string::npos; });
    EXPECT_GT(refused, 0);
    EXPECT_LE(refused,
              static_cast<long>(Main->TftpServer->RefusalReports * (GetTickCount64() - testStart) / 1000 + 10));
    // With the operation over nothing is served, not even the image.
    Attacker after(0x7F00000B);
    after.Ask(1, "image.tfp", port);
    ASSERT_TRUE(PumpUntil([&] { return !after.Answers().empty(); }, 3000));
    EXPECT_EQ(after.Answers()[0], AccessViolation);
}

// A second socket at the device's own address moves data for what the upgrade offers the device,
// as soon as the device has been told the offer's name: its configuration backup (an upload) or
// the image (a fetch). Which one of the two is the device shows nowhere, so nothing of that
// offer counts: the row fails, the log names the device and its two transfers (by their ports),
// no contested backup is kept and nothing goes to flash after a contested backup. (A backup
// whose upload was whole before the second one asked is a second upload: the row fails all the
// same, and what landed stays.)
TEST_F(HostilePeers, ASecondPeerAtTheDevicesAddressFailsTheUpgradeNamedInTheLog) {
    AddDevice(11);
    std::string image = "2.60\r\n";
    while (image.size() < 20000) image += static_cast<char>(image.size() * 7 % 251);
    Dir.Write("firmware/image.tfp", image);
    apsim::Device& device = DeviceOf(11);
    const std::string ori = Temp(MacOf(11) + ".ORI");
    // The device's own address and both transfers' ports; never "two hosts".
    const std::regex contestLine(
        " failed: two transfers from the device's own address 127\\.0\\.0\\.11 \\(ports [0-9]+ and [0-9]+\\) "
        "moved data for one file; nothing of the transfer was kept\\.$");
    const struct {
        const char* what;
        const char* hint;  // how the offer's name ends
        bool upload;
    } cases[] = {{"the backup", "ORI", true}, {"the image", "imagetfp", false}};
    for (const auto& c : cases) {
        Main->MO_ActionMessage->Items()->Clear();
        device.Settings().Firmware = "V2.50";
        const std::string before = device.State().RemoteFile;
        std::unique_ptr<apsim::TftpTransfer> second;
        bool secondEnded = false;
        TTimer watch(nullptr);
        watch.SetInterval(1);
        watch.OnTimer = [&](TObject*) {
            const std::string name = device.State().RemoteFile;
            if (second || name == before || !name.ends_with(c.hint)) return;
            const TInetAddress server{0x7F000001, TftpPort};
            const auto ended = [&](bool, const std::string&) { secondEnded = true; };
            second = c.upload ? apsim::TftpTransfer::Write(0x7F00000B, server, name, apsim::Bytes(8, 'x'), ended)
                              : apsim::TftpTransfer::Read(0x7F00000B, server, name, ended);
        };
        watch.SetEnabled(true);
        ScriptedDialogs().QueueFile(Dir.File("firmware/image.tfp"));
        ScriptedDialogs().QueueReply(IDOK);
        Main->TB_FWUpdate->UserClick();
        watch.SetEnabled(false);
        ASSERT_TRUE(second) << c.what;
        EXPECT_TRUE(PumpUntil([&] { return secondEnded; }, 30000)) << c.what;
        EXPECT_EQ(GetDeviceStatus(Row(0)), "Unsuccess!") << c.what;
        const std::vector<std::string> lines = LogLines();
        const auto logged = [&](const std::string& start, const std::string& end) {
            return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
                return l.find(start) != std::string::npos && l.ends_with(end);
            });
        };
        const bool contested = std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find(MacOf(11) + " ") != std::string::npos && std::regex_search(l, contestLine);
        });
        if (c.upload && !contested) {
            EXPECT_TRUE(logged(MacOf(11) + " Update F/W failed: two uploads arrived for the device at 127.0.0.11",
                               "; the backup may not be the device's own."))
                << c.what;
            const std::string kept = ReadConfigFileText(ori);
            EXPECT_TRUE(kept == ConfigOf(11) || kept == "xxxxxxxx") << c.what;
        } else {
            EXPECT_TRUE(contested) << c.what;
        }
        if (c.upload && contested) {
            EXPECT_FALSE(FileExists(ori)) << c.what;
            EXPECT_EQ(device.Settings().Firmware, "V2.50") << c.what;
        }
        ASSERT_TRUE(PumpUntil([&] { return Main->TftpServer->SessionCount() == 0; }, 30000));
    }
}

// The sockets of a host that sends from the device's address, each request from a port of its
// own, never read.
class AtTheDevicesAddress {
public:
    ~AtTheDevicesAddress() {
        for (int fd : FSockets) ::close(fd);
    }
    void Ask(int opcode, const std::string& name, uint16_t port) {
        FSockets.push_back(BoundSocketAt(0x7F00000B));
        EXPECT_TRUE(SendToLoopback(FSockets.back(), TftpRequest(opcode, name), port));
    }

private:
    std::vector<int> FSockets;
};

// The device answers the request for its backup at once and uploads it a little later. Requests
// in the backup's name from other ports at its address come before its upload (no data moves
// for them) and after the upgrade ended "OK": the backup the device uploaded stays whole, the row
// "OK", and the log only says that a second upload came after the operation, blaming no second
// host.
TEST_F(HostilePeers, ALandedBackupStaysWhateverAsksInItsNameLater) {
    AddDevice(11);
    Dir.Write("firmware/image.tfp", "2.60\r\nimage");
    apsim::Device& device = DeviceOf(11);
    device.Settings().Firmware = "V2.50";
    device.Settings().UploadAfterMs = 500;
    const std::string ori = Temp(MacOf(11) + ".ORI");
    AtTheDevicesAddress other;
    std::string name;
    TTimer watch(nullptr);
    watch.SetInterval(1);
    watch.OnTimer = [&](TObject*) {
        const std::string told = device.State().RemoteFile;
        if (!name.empty() || !told.ends_with("ORI")) return;
        name = told;
        for (int i = 0; i < 3; ++i) other.Ask(2, name, TftpPort);
    };
    watch.SetEnabled(true);
    ScriptedDialogs().QueueFile(Dir.File("firmware/image.tfp"));
    ScriptedDialogs().QueueReply(IDOK);
    Main->TB_FWUpdate->UserClick();
    watch.SetEnabled(false);
    ASSERT_FALSE(name.empty());
    EXPECT_EQ(GetDeviceStatus(Row(0)), "OK");
    EXPECT_EQ(device.Settings().Firmware, "2.60");
    for (int i = 0; i < 3; ++i) other.Ask(2, name, TftpPort);
    const std::string after = MacOf(11) + " Update F/W: two uploads arrived for the device at 127.0.0.11";
    const auto afterLines = [&] {
        const std::vector<std::string> lines = LogLines();
        return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find(after) != std::string::npos &&
                   l.ends_with(" after its operation ended; the backup may not be the device's own.");
        });
    };
    EXPECT_TRUE(PumpUntil([&] { return afterLines() == 3; }, 10000));
    ASSERT_TRUE(PumpUntil([&] { return Main->TftpServer->SessionCount() == 0; }, 30000));
    EXPECT_EQ(Dir.Read("Config/Temp/" + MacOf(11) + ".ORI"), EncipherConfigText(ConfigOf(11)));
    EXPECT_EQ(GetDeviceStatus(Row(0)), "OK");
    for (const std::string& line : LogLines())
        EXPECT_EQ(line.find("moved data for one file"), std::string::npos) << line;
}

// A host that sends from, and receives at, the device's address lands a configuration of its own
// first, by the name the device was told, while the device, which answered at once, uploads a
// moment later: the device's own upload is refused, and its row fails at once while the
// operation runs, the log saying that two uploads arrived for the device and that the backup or
// the configuration read may not be the device's own. What landed stays; a read's configuration
// is not loaded.
TEST_F(HostilePeers, AnUploadThatLandsBeforeTheDevicesOwnFailsItsRow) {
    Dir.Write("firmware/image.tfp", "2.60\r\nimage");
    AtRun = [] {  // the operation still runs when the device's upload comes
        for (int i = 0; i < CommandQueue1->Count(); ++i) {
            Command* step = CommandQueue1->Items(i);
            if (step->Type == CmdDelay) step->Ticks = std::max(step->Ticks, 300);
        }
    };
    const struct {
        const char* what;
        int host;
        const char* firmware;
        const char* file;
        const char* doubt;
    } cases[] = {
        {"an upgrade's backup", 11, "V2.50", ".ORI", "Update F/W failed: two uploads arrived for the device at "},
        {"a configuration read", 12, "V2.45", ".RD", "Read Config failed: two uploads arrived for the device at "},
    };
    for (const auto& c : cases) {
        Main->MO_ActionMessage->Items()->Clear();
        for (int i = 0; i < Main->DeviceListView->Items()->Count(); ++i) Row(i)->SetSelected(false);
        TListItem* row = AddDevice(c.host, c.firmware);
        apsim::Device& device = DeviceOf(c.host);
        device.Settings().UploadAfterMs = 700;
        const std::string ip = "127.0.0." + std::to_string(c.host);
        const std::string forged = ConfigOf(13);
        std::unique_ptr<apsim::TftpTransfer> first;
        bool landed = false;
        TTimer watch(nullptr);
        watch.SetInterval(1);
        watch.OnTimer = [&](TObject*) {
            const std::string told = device.State().RemoteFile;
            if (first || !told.ends_with(std::string(c.file).substr(1))) return;
            first = apsim::TftpTransfer::Write(static_cast<uint32_t>(0x7F000000 + c.host), {0x7F000001, TftpPort}, told,
                                               apsim::Bytes(forged.begin(), forged.end()),
                                               [&](bool ok, const std::string&) { landed = ok; });
        };
        watch.SetEnabled(true);
        if (c.file == std::string(".ORI")) {
            ScriptedDialogs().QueueFile(Dir.File("firmware/image.tfp"));
            ScriptedDialogs().QueueReply(IDOK);
            Main->TB_FWUpdate->UserClick();
        } else {
            Main->TB_ConfigUpdate->UserClick();
        }
        watch.SetEnabled(false);
        ASSERT_TRUE(first) << c.what;
        EXPECT_TRUE(landed) << c.what;
        EXPECT_EQ(GetDeviceStatus(row), "Unsuccess!") << c.what;
        const std::vector<std::string> lines = LogLines();
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find(MacOf(c.host) + " " + c.doubt + ip + " (the second from " + ip + ":") != std::string::npos &&
                   l.ends_with(std::string("); ") + (c.host == 11 ? "the backup" : "the configuration read") +
                               " may not be the device's own.");
        })) << c.what;
        EXPECT_EQ(ReadConfigFileText(Temp(MacOf(c.host) + c.file)), forged) << c.what;
        if (c.host == 12) {
            EXPECT_FALSE(Older->LoadedContent) << c.what;
        }
        ASSERT_TRUE(PumpUntil([&] { return Main->TftpServer->SessionCount() == 0; }, 30000));
    }
}

}  // namespace

namespace {

// Another host of the LAN asks for what the device is to fetch or upload, all the time, while
// the device's configuration is read and written and while its firmware is upgraded: the pass
// phrase in the written configuration, the configuration the device uploads, the image and the
// configuration saved before the upgrade. Every request is refused, the log names the asker once
// per file, and the device is served.
TEST_F(HostilePeers, AnotherHostGetsNothingOfferedToTheDevice) {
    Main->EngineeringView = false;
    AtRun = [] {  // the five seconds a single device is given to take its new address
        for (int i = 0; i < CommandQueue1->Count(); ++i) {
            Command* step = CommandQueue1->Items(i);
            if (step->Type == CmdDelay && step->Ticks == 500) step->Ticks = 1;
        }
    };
    apsim::DeviceSettings s;
    s.Mac = MacOf(11);
    s.Ip = "127.0.0.11";
    s.Netmask = "255.0.0.0";
    s.Name = "AP 11";
    s.Config = apsim::WholeConfiguration(s);
    Sim->AddDevice(s);
    TListItem* row = ListRow(s.Mac, s.Ip);
    SetDeviceField(row, "F/W Version", "V2.50");
    std::string image = "2.60\r\n";
    while (image.size() < 200000) image += static_cast<char>(image.size() * 7 % 251);
    Dir.Write("firmware/image.tfp", image);
    const std::vector<std::string> wanted = {"read " + MacOf(11) + ".WR", "write " + MacOf(11) + ".RD",
                                             "read image.tfp", "write " + MacOf(11) + ".ORI"};
    Prober prober(0x7F000002, TftpPort, wanted);
    // What the device is told to fetch (Action 10) or upload (13), as a host that sees the
    // traffic learns it.
    std::set<std::string> learned;
    TTimer watch(nullptr);
    watch.SetInterval(5);
    watch.OnTimer = [&](TObject*) {
        const apsim::DeviceState& state = DeviceOf(11).State();
        for (const apsim::Item& item : state.LastSet) {
            if (item.Name.Group != 0 || item.Name.Id != 5 || item.Value.empty()) continue;
            const int action = item.Value[0];
            if (action != 10 && action != 13) continue;
            const std::string request = (action == 10 ? "read " : "write ") + state.RemoteFile;
            if (learned.insert(request).second) prober.Learn(request);
        }
    };
    watch.SetEnabled(true);

    ApplyWhenOpened([this] { TypeInto(Newer->EdDeviceName, "Lobby", Newer->BtnWriteConfig); });
    Main->TB_ConfigUpdate->UserClick();
    const apsim::Device& device = DeviceOf(11);
    const std::string written = WrittenText(11);
    EXPECT_TRUE(Holds(device, written));
    EXPECT_EQ(LineValue(written, "device_name"), "\"Lobby\"");
    EXPECT_EQ(GetDeviceStatus(row), "OK");

    ScriptedDialogs().QueueFile(Dir.File("firmware/image.tfp"));
    ScriptedDialogs().QueueReply(IDOK);
    Main->TB_FWUpdate->UserClick();
    EXPECT_EQ(device.Settings().Firmware, "2.60");
    EXPECT_EQ(ReadConfigFileText(Dir.File("Config/Temp/" + MacOf(11) + ".ORI")), device.Settings().Config);
    EXPECT_EQ(GetDeviceStatus(row), "OK");

    watch.SetEnabled(false);
    prober.Stop();
    // Every request that reached the server was refused (a busy loop may let some overflow the
    // socket's queue unanswered).
    std::printf("prober: %d requests, %zu answers\n", prober.Sent(), prober.Answers().size());
    EXPECT_GT(prober.Answers().size(), 40u);
    EXPECT_EQ(prober.Answers(), std::vector<std::string>(prober.Answers().size(), AccessViolation));
    std::map<std::string, int> told;  // lines naming the asker, by file
    for (const std::string& line : LogLines()) {
        const size_t at = line.find("[Tftp] Refused ");
        if (at == std::string::npos) continue;
        EXPECT_NE(line.find(" from 127.0.0.2:"), std::string::npos) << line;
        EXPECT_NE(line.find(" (offered to another device)"), std::string::npos) << line;
        ++told[line.substr(at + 15, line.find(" from ") - at - 15)];
    }
    // Asked by the file's own name, a request is refused as any other not offered: not shown
    // outside the engineering view. Asked by the name the device was told while it is offered,
    // it is shown once.
    for (const std::string& own : wanted) {
        const std::string shown = own.substr(0, own.find(' ')) + " of " + own.substr(own.find(' ') + 1);
        EXPECT_EQ(told.count(shown), 0u) << own;
    }
    std::string imageName;
    for (const std::string& request : learned) {
        if (OfferedUnder(request.substr(request.find(' ') + 1), "image.tfp")) imageName = request.substr(5);
    }
    ASSERT_FALSE(imageName.empty());
    EXPECT_EQ(told["read of " + imageName], 1);  // its fetch takes long enough to be asked for meanwhile
    for (const auto& [what, count] : told) EXPECT_EQ(count, 1) << what;
}

}  // namespace
