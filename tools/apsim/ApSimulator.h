// The simulator: N devices behind one UDP socket, on the message loop. Every request that passes
// the header checks goes to each device it addresses; each answer is sent back to the request's
// source at once or, for late devices and spread discover replies, when its time comes.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "ApDevice.h"
#include "UdpSocket.h"

class TTimer;

namespace apsim {

struct SimulatorOptions {
    uint32_t Address = 0x7F000001;  // host byte order; 0 for every local address
    uint16_t Port = 0;              // 0: an ephemeral port (read it back with Port())
    unsigned SpreadMs = 0;          // discover replies spread evenly over this window
};

class Simulator {
public:
    // Throws std::runtime_error when the sockets cannot be opened.
    explicit Simulator(const SimulatorOptions& options);
    ~Simulator();
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    Device& AddDevice(const DeviceSettings& settings);
    Device& DeviceAt(size_t index) { return *FDevices.at(index); }
    size_t DeviceCount() const { return FDevices.size(); }

    uint16_t Port() const;
    void SetSpread(unsigned milliseconds) { FOptions.SpreadMs = milliseconds; }

    size_t RequestsReceived() const { return FRequests; }
    size_t RepliesSent() const { return FReplies; }

    // Handles one datagram as if it had arrived from that address.
    void Handle(const uint8_t* data, size_t size, const TInetAddress& from);

private:
    struct Outgoing {
        Bytes Datagram;
        TInetAddress To;
        bool OtherPort = false;
    };

    void OnReadable();
    void OnTick();
    void Reply(const Device& device, const Request& request, uint8_t status, Bytes body, const TInetAddress& to,
               unsigned delayMs);
    void Send(const Outgoing& outgoing);

    SimulatorOptions FOptions;
    TUdpSocket FSocket;
    TUdpSocket FOtherSocket;  // the wrong source port of misbehaving devices
    std::unique_ptr<TTimer> FTimer;
    std::vector<std::unique_ptr<Device>> FDevices;
    std::multimap<uint64_t, Outgoing> FQueue;  // by due tick
    std::vector<uint8_t> FBuffer;
    size_t FRequests = 0;
    size_t FReplies = 0;
};

}  // namespace apsim
