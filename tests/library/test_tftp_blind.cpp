// A blind host at the device's address: it knows the device's address, the names of the files the
// device is to fetch and upload and the moment they are offered, sends from the device's address
// and never receives a thing. Each round it first spends the device host's ICMP allowance with
// requests from ports it closes at once (or, in the other run, keeps open and never reads), then
// asks for the files by their own names and by guesses of the names the offers gave, and sprays
// DATA and ACK packets at every port the server's sessions hold (more than a blind host knows).
// The device, meanwhile, fetches and uploads by the names it was told. Nothing forged is kept,
// and the device is never shut out.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Application.h"
#include "ForgedTraffic.h"
#include "KsTFTPServer.h"
#include "SysUtils.h"
#include "TestSupport.h"
#include "UdpSocket.h"

namespace {

using Bytes = std::string;
constexpr uint32_t DeviceAddress = 0x7F00000B;  // 127.0.0.11
const char* const Device = "127.0.0.11";

Bytes Request(int opcode, const std::string& name) { return vantrel::test::TftpRequest(opcode, name); }
Bytes Packet(int opcode, unsigned block, const Bytes& payload = "") {
    return Bytes{0, static_cast<char>(opcode), static_cast<char>(block >> 8), static_cast<char>(block & 0xFF)} +
           payload;
}

// The forger's sockets: raw descriptors at the device's address that are never read.
int BoundAtDevice() { return vantrel::test::BoundSocketAt(DeviceAddress); }
void SendFrom(int fd, const Bytes& bytes, uint16_t port) { vantrel::test::SendToLoopback(fd, bytes, port); }

// The device: a well-behaved client at its own address, pumping the server's loop while it waits.
class DeviceClient {
public:
    DeviceClient() { EXPECT_TRUE(FSocket.Open(DeviceAddress, 0)); }
    void Send(const Bytes& bytes, uint16_t port) { FSocket.SendTo(bytes.data(), bytes.size(), {0x7F000001, port}); }
    void Reply(const Bytes& bytes) { Send(bytes, FFrom.Port); }
    // The next packet of the given kind and block, or an error; a copy of an earlier packet, sent
    // again when the server's time-out ran out before our answer came, is passed over as a
    // client does.
    std::optional<Bytes> ReceiveBlock(int opcode, unsigned block) {
        for (;;) {
            auto packet = Receive();
            if (!packet || packet->size() < 4 || (*packet)[1] == 5) return packet;
            const unsigned got =
                (static_cast<unsigned char>((*packet)[2]) << 8) | static_cast<unsigned char>((*packet)[3]);
            if ((*packet)[1] == opcode && got == block) return packet;
        }
    }
    std::optional<Bytes> Receive(unsigned ms = 10000) {
        const uint64_t deadline = GetTickCount64() + ms;
        char buffer[2048];
        for (;;) {
            Application->ProcessMessages();
            bool truncated = false;
            const long n = FSocket.ReceiveFrom(buffer, sizeof buffer, FFrom, truncated);
            if (n >= 0) return Bytes(buffer, static_cast<size_t>(n));
            if (GetTickCount64() >= deadline) return std::nullopt;
            Application->WaitMessage(1);
        }
    }

private:
    TUdpSocket FSocket;
    TInetAddress FFrom;
};

// What the device got of a round: the fetched bytes (empty when refused) and whether its upload
// was acknowledged to the end.
struct DeviceRound {
    Bytes Fetched;
    bool Uploaded = false;
};

class BlindSender : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        server = std::make_unique<KsTFTPServer>(nullptr);
        // A time-out a loaded machine's scheduling does not run out: a session lost to it would
        // count as a device shut out.
        server->SetTimeout(1000, 3);
        server->SetRestricted(true);
        server->Start(dir.Path(), 0);
        port = server->Port();
        ASSERT_NE(port, 0);
    }

    // The forger's round: priming, requests by the files' own names and by guesses, and a spray
    // of DATA and ACK packets at every session port. With icmp the ports it sent from are closed
    // at once, so that the device's host answers the server's packets with port unreachable;
    // without, they stay open until the round ends and are never read.
    void Forge(const std::vector<std::string>& reads, const std::vector<std::string>& writes, bool icmp) {
        auto take = [&] {
            const int fd = BoundAtDevice();
            if (icmp) {
                closing.push_back(fd);
            } else {
                kept.push_back(fd);
            }
            return fd;
        };
        for (int i = 0; i < 8; ++i) SendFrom(take(), Request(2, writes.front()), port);
        const int forger = take();
        for (const std::string& name : reads) SendFrom(forger, Request(1, name), port);
        for (const std::string& name : writes) SendFrom(forger, Request(2, name), port);
        // Whatever the server made of them has its port by now: the spray reaches it as a spray
        // over every port would.
        const uint64_t until = GetTickCount64() + 20;
        while (GetTickCount64() < until) Application->WaitMessage(2);
        std::vector<uint16_t> ports;
        for (int i = 0; i < server->SessionCount(); ++i) ports.push_back(server->Sessions(i)->LocalPort());
        for (uint16_t p : ports) {
            SendFrom(forger, Packet(3, 1, "forged upload"), p);
            for (unsigned block = 1; block <= 8; ++block) SendFrom(forger, Packet(4, block), p);
        }
        for (int fd : closing) ::close(fd);
        closing.clear();
    }

    // The device fetches and uploads by the names it was told; the forger strikes after its
    // requests have made their sessions.
    DeviceRound Serve(const std::string& fetch, const std::string& upload, const Bytes& ownUpload,
                      const std::function<void()>& strike) {
        DeviceRound result;
        DeviceClient reader, writer;
        reader.Send(Request(1, fetch), port);
        writer.Send(Request(2, upload), port);
        auto first = reader.ReceiveBlock(3, 1);
        auto ack0 = writer.ReceiveBlock(4, 0);
        strike();
        // The download, to its last block.
        for (unsigned block = 1; first && first->size() >= 4 && (*first)[1] == 3; ++block) {
            result.Fetched += first->substr(4);
            reader.Reply(Packet(4, block));
            if (first->size() < 516) break;
            first = reader.ReceiveBlock(3, block + 1);
        }
        // The upload, one short block.
        if (ack0 == Packet(4, 0)) {
            writer.Reply(Packet(3, 1, ownUpload));
            result.Uploaded = writer.ReceiveBlock(4, 1) == Packet(4, 1);
        }
        return result;
    }

    void TearDown() override {
        for (int fd : kept) ::close(fd);
        server.reset();
    }

    vantrel::test::TempDir dir;
    std::unique_ptr<KsTFTPServer> server;
    uint16_t port = 0;
    std::vector<int> closing, kept;
};

TEST_P(BlindSender, WinsNothingAndShutsNoDeviceOut) {
    const bool icmp = GetParam();
    constexpr int Rounds = 100;
    int forgedKept = 0, shutOut = 0;
    for (int round = 0; round < Rounds; ++round) {
        char mac[13];
        std::snprintf(mac, sizeof mac, "0011223344%02X", round);
        const std::string wr = std::string(mac) + ".WR", rd = std::string(mac) + ".RD";
        Bytes config = "VNX-7350AP\r\npassphrase=round " + std::to_string(round) + "\r\n";
        while (config.size() < 1500) config += "ssid=x\r\n";
        dir.Write(wr, config);
        std::string why;
        const std::string fetch = server->OfferOpened(dir.Path(), wr, Device, why);
        const std::string upload = server->Offer(2, dir.Path(), rd, Device);
        ASSERT_FALSE(fetch.empty()) << why;
        // The names given: letters and digits, at most 40 characters, nothing like the file's
        // own name alone.
        for (const std::string& name : {fetch, upload}) {
            EXPECT_LE(name.size(), MaxOfferNameLength) << name;
            for (char c : name) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << name;
        }
        EXPECT_NE(fetch, wr);
        EXPECT_NE(upload, rd);
        // Guesses: the files' own names, their letters and digits, and a tag of the right length
        // in front of those.
        const std::string hintWr = std::string(mac) + "WR", hintRd = std::string(mac) + "RD";
        const std::string guessTag(fetch.size() - hintWr.size(), 'A');
        const Bytes own = "VNX-7350AP\r\ndevice's own upload " + std::to_string(round) + "\r\n";
        const DeviceRound got = Serve(fetch, upload, own, [&] {
            Forge({wr, hintWr, guessTag + hintWr}, {rd, hintRd, guessTag + hintRd}, icmp);
        });
        // The server hears of a transfer's end from its worker a moment after the device does.
        const uint64_t settle = GetTickCount64() + 10000;
        while (!(server->Completed(fetch) && server->Completed(upload)) && GetTickCount64() < settle)
            Application->WaitMessage(2);
        const bool fetched = got.Fetched == config && server->Completed(fetch);
        const bool uploaded = got.Uploaded && dir.Read(rd) == own && server->Completed(upload);
        if (!fetched || !uploaded) ++shutOut;
        if (FileExists(dir.File(rd)) && dir.Read(rd) != own) ++forgedKept;
        for (const std::string& name : {hintWr, hintRd, guessTag + hintRd, guessTag + hintWr})
            if (FileExists(dir.File(name))) ++forgedKept;
        EXPECT_TRUE(fetched && uploaded) << "round " << round << ": fetched " << got.Fetched.size() << " bytes, "
                                         << (got.Uploaded ? "uploaded" : "upload refused");
        server->WithdrawOffers();
    }
    const uint64_t deadline = GetTickCount64() + 30000;
    while (server->SessionCount() > 0 && GetTickCount64() < deadline) Application->WaitMessage(5);
    std::printf("%s ICMP answers: %d rounds, %d forged files kept, %d devices shut out\n", icmp ? "with" : "without",
                Rounds, forgedKept, shutOut);
    EXPECT_EQ(forgedKept, 0);
    EXPECT_EQ(shutOut, 0);
    EXPECT_EQ(server->SessionCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(IcmpAnswers, BlindSender, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
    return info.param ? "WithIcmp" : "WithoutIcmp";
});

}  // namespace
