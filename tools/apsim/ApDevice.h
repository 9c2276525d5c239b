// One simulated access point: its settings, its variables (each with a handler that reads and
// one that writes its wire value) and the way it answers a request addressed to it.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ApWire.h"

namespace apsim {

// How a device misbehaves when it answers.
enum class Behaviour {
    Normal,
    Silent,     // never answers
    Late,       // answers after LateMs
    Twice,      // sends every reply twice
    BadLength,  // total length field one more than the datagram
    BadPort,    // answers from another source port
    Overrun,    // the last item's length runs past the datagram
};

struct DeviceSettings {
    std::string Mac = "020000000001";  // 12 hex digits
    std::string Model = "VNX-7350AP";
    std::string Ip = "10.0.0.1";
    std::string Netmask = "255.255.255.0";
    std::string Firmware = "V2.50us";  // as a device reports it: a letter, the version, the region
    std::string Name = "AP";
    std::string Password;
    std::string Config;  // the configuration as stored and uploaded (key=value lines, or enciphered)
    // What the whole configuration of firmware 2.50 and later (ApConfig.h) is made of: the country
    // (also the channels answered when Channels is empty), quoted texts as character codes, the
    // enciphered form.
    std::string Country = "us";
    bool UseAscii = false;
    bool Enciphered = false;
    // Firmware below 2.50 only: the multi-SSID page its configuration is for, "1" (three secondary
    // SSIDs) or "2" (seven secondary SSIDs with VLANs).
    std::string MssidVersion = "2";
    // The lists the device uploads on request (actions 16, 17, 19, 20, 21).
    std::string SiteSurvey;
    std::string ClientInfo;
    std::string RogueList;
    std::string ApList;
    std::string SystemLog;
    std::optional<std::string> Channels;  // the channel bitmap as hex digits; none: the country's channels
    uint16_t ProductCode = 0x7350;
    Behaviour Mode = Behaviour::Normal;
    // Whether the device remembers the requests it has taken lately and answers a repeat from
    // memory (Recalled); false: it runs every datagram it receives, a repeat as a new request.
    bool RemembersRequests = true;
    unsigned LateMs = 0;
    // A set that writes this action code is lost on the LAN every time: the request before the
    // device receives it (LostActionRequest), or the answer once the device has run it
    // (LostActionAnswer); 0: none. How a test loses exactly one step of one device.
    int LostActionRequest = 0;
    int LostActionAnswer = 0;
    // An upload starts this long after the device has answered its request (which then does not
    // wait for it), as a device does that answers "OK" before it has sent its file; 0: the
    // answer waits until the upload has ended.
    unsigned UploadAfterMs = 0;
};

// Identifiers of the device's variables.
enum VariableId : uint16_t {
    VarModel = 1,
    VarMac = 2,
    VarIp = 3,
    VarNetmask = 4,
    VarAction = 5,
    VarFirmware = 12,
    VarRemoteServer = 92,
    VarRemoteFile = 93,
    VarChannelList = 102,
    VarProductCode = 235,
    VarDeviceName = 251,
};

// What the device has done with files, for tests and the log.
struct DeviceState {
    std::string RemoteServer = "0.0.0.0";  // variable 92
    std::string RemoteFile;                // variable 93
    std::string FetchedName;               // the file of the last fetch (action 10)
    Bytes Fetched;                         // its bytes
    std::vector<std::string> Uploaded;     // the names of the files uploaded, in order
    int Fetches = 0;
    int LostRequests = 0;  // the requests the LAN lost before the device received them
    int Saves = 0;
    int Reboots = 0;
    std::vector<Item> LastSet;  // the items of the last set request, in order
};

class Device {
public:
    // Reads the variable: its items (one for a plain variable, several for one whose values
    // come as a series). Writes it: false refuses the value.
    using Getter = std::function<std::vector<Item>()>;
    using Setter = std::function<bool(const Bytes& value)>;
    // Runs an action code written to the Action variable; false refuses it.
    using ActionHandler = std::function<bool(Device& device)>;
    // A step that takes time (a file transfer). It starts when the steps queued before it in
    // the same request have ended and calls done(ok) when it ends; the reply to the request
    // waits for all of them and reports a failure when one failed (the later ones do not run).
    using Job = std::function<void(std::function<void(bool ok)> done)>;

    struct Variable {
        uint8_t Type = 0;  // checked against the size of a written value
        Getter Get;        // none: write-only
        Setter Set;        // none: read-only
    };

    explicit Device(DeviceSettings settings);
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    DeviceSettings& Settings() { return FSettings; }
    const DeviceSettings& Settings() const { return FSettings; }
    const Bytes& MacBytes() const { return FMac; }

    void Define(Key key, Variable variable);
    // A variable that keeps its value bytes.
    void DefineStored(Key key, uint8_t type, Bytes initial, bool writable = true);
    void DefineAction(int code, ActionHandler handler);
    // The action codes written so far, in order.
    const std::vector<int>& Actions() const { return FActions; }
    // Called by an action handler for the part of its work that takes time.
    void Later(Job job) { FJobs.push_back(std::move(job)); }
    // The jobs queued by the request just answered.
    std::vector<Job> TakeJobs();

    DeviceState& State() { return FState; }
    const DeviceState& State() const { return FState; }
    // Rebooting: the device answers nothing before that tick (monotonic milliseconds).
    uint64_t SilentUntil = 0;

    // A get or set the device has lately taken from a peer (address and port, host order), as a
    // device remembers it: a repeat (the same datagram, sequence number and all, from the same
    // peer) is answered as it was, without running it again, or, while what it asked for is still
    // under way, not at all (its answer comes when that has ended).
    struct Recent {
        uint32_t Address = 0;
        uint16_t Port = 0;
        Bytes Datagram;
        uint64_t At = 0;  // monotonic milliseconds
        bool Done = false;
        uint8_t Status = 0;
        Bytes Body;
    };
    // The memory of that request from that peer, or none.
    std::shared_ptr<Recent> Recalled(uint32_t address, uint16_t port, const Request& request);
    // A new memory of it (the oldest are forgotten: see RecentLimit, RecentMs).
    std::shared_ptr<Recent> Remember(uint32_t address, uint16_t port, const Request& request);
    static constexpr size_t RecentLimit = 32;
    static constexpr uint64_t RecentMs = 60000;
    // The repeats answered from memory (or left for the answer under way).
    size_t Repeats() const { return FRepeats; }
    void CountRepeat() { ++FRepeats; }

    // True when the device answers a request to that MAC: its own, or every device's.
    bool Addressed(const uint8_t mac[6]) const;
    // The reply status and body for a request addressed to this device.
    uint8_t Answer(const Request& request, Bytes& body);

    // The seven items of a discover reply.
    static const std::vector<Key>& DiscoverKeys();

private:
    uint8_t AnswerGet(const Request& request, Bytes& body);
    uint8_t AnswerSet(const Request& request);
    void DefineStandardVariables();

    DeviceSettings FSettings;
    Bytes FMac;
    std::map<Key, Variable> FVariables;
    std::map<int, ActionHandler> FActionHandlers;
    std::vector<int> FActions;
    std::vector<Job> FJobs;
    DeviceState FState;
    std::deque<std::shared_ptr<Recent>> FRecent;  // oldest first
    size_t FRepeats = 0;
};

}  // namespace apsim
