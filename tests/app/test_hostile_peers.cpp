// The program's TFTP server against hostile peers on the LAN while a firmware upgrade runs: the
// device saves its configuration (an upload) and fetches the image (a download) in the middle of
// requests for the settings, the program and names outside the folder, symbolic links out of it,
// a second writer and a reader of the file being uploaded, a stranger's packets inside the
// device's session and a flood of requests. Each is refused or harmless and the upgrade succeeds.
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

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
        Main->FWDownloadTime = 1000;  // the flood shares the machine with the transfer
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
            for (const std::string& name : {std::string("system.ini"), std::string("../system.ini"),
                                            std::string("../../system.ini"), Dir.File("system.ini"),
                                            std::string("vantrelx"), std::string("../../vantrelx"),
                                            std::string("../") + ExtractFileName(outside.Path().substr(
                                                                     0, outside.Path().size() - 1)) +
                                                "/secret",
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
        if (msg->Mode == 2 && msg->FileName == ori && msg->BytesTransferred == 0) {
            // The device has begun to upload: a second writer and a reader of the same file.
            writer.Ask(2, ori, port);
            writer.Ask(1, ori, port);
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
    std::printf("flood: %d requests in %.1f s after the transfer, resident memory %ld -> %ld KiB, longest loop gap %llu ms\n",
                flood->Sent(), seconds, memoryBefore, memoryAfter, static_cast<unsigned long long>(longestGap));
    EXPECT_GT(flood->Sent(), 1000);
    EXPECT_LT(longestGap, 2000u);  // generous: the sanitizer build on a shared machine
    ASSERT_TRUE(PumpUntil([&] { return Main->TftpServer->SessionCount() == 0; }, 30000));

    // The device's transfers succeeded.
    const apsim::Device& device = DeviceOf(11);
    EXPECT_EQ(std::string(device.State().Fetched.begin(), device.State().Fetched.end()), image);
    EXPECT_EQ(device.Settings().Firmware, "2.60");
    EXPECT_EQ(GetDeviceStatus(Row(0)), "OK");
    EXPECT_EQ(Dir.Read("Config/Temp/" + ori), ConfigOf(11));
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
    const auto refused = std::count_if(lines.begin(), lines.end(),
                                       [](const std::string& l) { return l.find("[Tftp] Refused") != std::string::npos; });
    EXPECT_GT(refused, 0);
    EXPECT_LE(refused, static_cast<long>(Main->TftpServer->RefusalReports * (GetTickCount64() - testStart) / 1000 + 10));
    // With the operation over nothing is served, not even the image.
    Attacker after(0x7F00000B);
    after.Ask(1, "image.tfp", port);
    ASSERT_TRUE(PumpUntil([&] { return !after.Answers().empty(); }, 3000));
    EXPECT_EQ(after.Answers()[0], AccessViolation);
}

}  // namespace
