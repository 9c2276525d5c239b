// The simulator: N devices behind one UDP socket, on the message loop. Every request that passes
// the header checks goes to each device it addresses; each answer is sent back to the request's
// source at once or, for late devices and spread discover replies, when its time comes. A repeat
// of a get or set a device has taken (Device::Recalled) is answered as before and runs nothing,
// unless the device remembers no requests (DeviceSettings::RemembersRequests): it runs it again.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "ApDevice.h"
#include "ApTftp.h"
#include "UdpSocket.h"

class TTimer;

namespace apsim {

struct SimulatorOptions {
    uint32_t Address = 0x7F000001;  // host byte order; 0 for every local address
    uint16_t Port = 0;              // 0: an ephemeral port (read it back with Port())
    unsigned SpreadMs = 0;          // discover replies spread evenly over this window
    uint16_t TftpPort = 69;         // the port of the PC's TFTP server that the devices talk to
    unsigned RebootMs = 3000;       // how long a rebooting device stays silent
};

class Simulator {
public:
    // Throws std::runtime_error when the sockets cannot be opened.
    explicit Simulator(const SimulatorOptions& options);
    ~Simulator();
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    // The device with the actions of a real one (see README.md).
    Device& AddDevice(const DeviceSettings& settings);
    Device& DeviceAt(size_t index) { return *FDevices.at(index); }
    size_t DeviceCount() const { return FDevices.size(); }

    uint16_t Port() const;
    void SetSpread(unsigned milliseconds) { FOptions.SpreadMs = milliseconds; }
    void SetTftpPort(uint16_t port) { FOptions.TftpPort = port; }
    void SetRebootTime(unsigned milliseconds) { FOptions.RebootMs = milliseconds; }
    // File transfers under way.
    size_t TransfersRunning() const;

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

    // The jobs of one answered request, run one after another before the reply goes out.
    struct Pending {
        Device* Target = nullptr;
        Request Asked;
        TInetAddress To;
        std::vector<Device::Job> Jobs;
        size_t Next = 0;
        std::shared_ptr<Device::Recent> Memory;  // the device's memory of the request
    };

    void OnReadable();
    void OnTick();
    void Continue(const std::shared_ptr<Pending>& pending, bool ok);
    void InstallActions(Device& device);
    uint32_t LocalAddressOf(const Device& device) const;
    // One file transfer of a device with the PC's server named by variable 92.
    void Fetch(Device& device, const std::string& server, const std::string& name, std::function<void(bool)> done);
    void Upload(Device& device, const std::string& server, const std::string& name, const std::string& text,
                std::function<void(bool)> done);
    void Reply(const Device& device, const Request& request, uint8_t status, Bytes body, const TInetAddress& to,
               unsigned delayMs);
    void Send(const Outgoing& outgoing);
    // Runs the step from the loop after delayMs.
    void After(unsigned delayMs, std::function<void()> step);

    SimulatorOptions FOptions;
    TUdpSocket FSocket;
    TUdpSocket FOtherSocket;  // the wrong source port of misbehaving devices
    std::unique_ptr<TTimer> FTimer;
    std::vector<std::unique_ptr<Device>> FDevices;
    std::multimap<uint64_t, Outgoing> FQueue;               // by due tick
    std::multimap<uint64_t, std::function<void()>> FLater;  // steps a device takes after its answer, by due tick
    std::vector<std::unique_ptr<TftpTransfer>> FTransfers;  // ended ones are freed on the next tick
    std::vector<uint8_t> FBuffer;
    size_t FRequests = 0;
    size_t FReplies = 0;
};

}  // namespace apsim
