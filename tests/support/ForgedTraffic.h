// What the tests of hosts that send in another's name share (header only): a UDP socket of the
// forger's own at a loopback address, never read, the datagrams it sends to the program on
// 127.0.0.1, a TFTP request as a forger writes it, and the forger's thread.
#pragma once

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

namespace vantrel::test {

// A UDP socket bound at the address (host order, on loopback) and port (0: any), or -1 when the
// system refuses it.
inline int BoundSocketAt(uint32_t address, uint16_t port = 0) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in self{};
    self.sin_family = AF_INET;
    self.sin_port = htons(port);
    self.sin_addr.s_addr = htonl(address);
    if (fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&self), sizeof self) == 0) return fd;
    if (fd >= 0) ::close(fd);
    return -1;
}

// Sends the bytes from the socket (none when it is -1) to the port on 127.0.0.1; true when sent.
inline bool SendToLoopback(int fd, const void* bytes, size_t size, uint16_t port) {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(0x7F000001);
    return fd >= 0 && ::sendto(fd, bytes, size, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) > 0;
}
template <class Bytes>
bool SendToLoopback(int fd, const Bytes& bytes, uint16_t port) {
    return SendToLoopback(fd, bytes.data(), bytes.size(), port);
}

// A TFTP request: opcode 1 reads, 2 writes the file of that name, in that transfer mode.
inline std::string TftpRequest(int opcode, const std::string& name, const std::string& mode = "octet") {
    return std::string{0, static_cast<char>(opcode)} + name + '\0' + mode + '\0';
}

// A forger on a thread of its own: Round(turn) runs again and again, with the rest after each,
// until Stop (at the latest at the end); Round returns how many datagrams it sent.
class ForgerThread {
public:
    ForgerThread(std::chrono::milliseconds rest, std::function<int(unsigned turn)> round)
        : FRest(rest), FRound(std::move(round)), FThread([this] { Run(); }) {}
    ~ForgerThread() { Stop(); }
    ForgerThread(const ForgerThread&) = delete;
    ForgerThread& operator=(const ForgerThread&) = delete;
    void Stop() {
        FStop = true;
        if (FThread.joinable()) FThread.join();
    }
    int Sent() const { return FSent; }

private:
    void Run() {
        for (unsigned turn = 0; !FStop; ++turn) {
            FSent += FRound(turn);
            std::this_thread::sleep_for(FRest);
        }
    }

    const std::chrono::milliseconds FRest;
    const std::function<int(unsigned)> FRound;
    std::atomic<bool> FStop{false};
    std::atomic<int> FSent{0};
    std::thread FThread;  // last: it starts once the rest is in place
};

}  // namespace vantrel::test
