/*
 * Answers the requests made to one simulated access point from a table of variables, each with
 * handlers that read or write the device's settings and state. The constructor checks the
 * addresses and fills the table; Answer then looks up every key of a request in it, after a
 * password check for get and set. A write to the action variable runs a handler registered with
 * DefineAction, and slow work queued through Later stays in FJobs until the caller collects it
 * with TakeJobs. Answer runs whatever it is given, so a caller that wants repeats recognised has
 * to ask Recalled first and call Remember for new requests.
 */
#include "ApDevice.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "ApConfig.h"
#include "SysUtils.h"

namespace apsim {

namespace {

Item One(uint16_t id, Bytes value) { return Item{Key{0, id}, std::move(value)}; }

}  // namespace

Device::Device(DeviceSettings settings) : FSettings(std::move(settings)) {
    // Only the MAC is kept in binary form, as Addressed compares against it. The IP address and
    // netmask stay text in FSettings, and their bytes in check serve only to reject bad text here.
    if (!apsim::MacBytes(FSettings.Mac, FMac)) throw std::invalid_argument("bad MAC address: " + FSettings.Mac);
    Bytes check;
    if (!AddressBytes(FSettings.Ip, check)) throw std::invalid_argument("bad IP address: " + FSettings.Ip);
    if (!AddressBytes(FSettings.Netmask, check)) throw std::invalid_argument("bad netmask: " + FSettings.Netmask);
    DefineStandardVariables();
}

void Device::DefineStandardVariables() {
    DeviceSettings& s = FSettings;
    // The handlers hold references into this object and run at each request, so a changed setting
    // shows in the next answer. This relies on the device never being copied, which the deleted
    // copy operations ensure.
    Define({0, VarProductCode},
           {UInt16, [&s] { return std::vector<Item>{One(VarProductCode, UInt16Bytes(s.ProductCode))}; }, {}});
    Define({0, VarModel}, {DisplayString, [&s] { return std::vector<Item>{One(VarModel, TextBytes(s.Model))}; }, {}});
    Define({0, VarMac}, {MacAddress, [this] { return std::vector<Item>{One(VarMac, FMac)}; }, {}});
    auto address = [](uint16_t id, std::string& field) {
        return Variable{IpAddress,
                        [id, &field] {
                            // The bytes are made from the text at each read. The constructor has
                            // already refused text that does not convert, so the result is not
                            // tested again.
                            Bytes value;
                            AddressBytes(field, value);
                            return std::vector<Item>{One(id, value)};
                        },
                        [&field](const Bytes& value) {
                            field = AddressText(value);
                            return true;
                        }};
    };
    Define({0, VarIp}, address(VarIp, s.Ip));
    Define({0, VarNetmask}, address(VarNetmask, s.Netmask));
    Define({0, VarFirmware},
           {DisplayString, [&s] { return std::vector<Item>{One(VarFirmware, TextBytes(s.Firmware))}; }, {}});
    Define({0, VarDeviceName},
           {DisplayString, [&s] { return std::vector<Item>{One(VarDeviceName, TextBytes(s.Name))}; },
            [&s](const Bytes& value) {
                s.Name = BytesText(value);
                return true;
            }});
    // The file transfers name the PC's server and the file.
    Define({0, VarRemoteServer}, {IpAddress, {}, [this](const Bytes& value) {
                                      FState.RemoteServer = AddressText(value);
                                      return true;
                                  }});
    Define({0, VarRemoteFile}, {DisplayString, {}, [this](const Bytes& value) {
                                    FState.RemoteFile = BytesText(value);
                                    return true;
                                }});
    Define({0, VarChannelList},
           {OctetString,
            [&s] {
                Bytes bitmap;
                const std::string channels = DeviceChannelBitmap(s);
                // Two hex digits make one byte: "0FFE" becomes 0x0F, 0xFE. The bound i + 1 keeps
                // substr on whole pairs, and an empty bitmap gives an item with no bytes.
                for (size_t i = 0; i + 1 < channels.size(); i += 2) {
                    bitmap.push_back(static_cast<uint8_t>(std::strtoul(channels.substr(i, 2).c_str(), nullptr, 16)));
                }
                return std::vector<Item>{One(VarChannelList, bitmap)};
            },
            {}});
    // Action: write-only; each code runs its handler, and a code without one is refused.
    Define({0, VarAction}, {Int8, {}, [this](const Bytes& value) {
                                // The code is a signed byte, so 0xFF on the wire looks up handler
                                // -1.
                                const int code = static_cast<int8_t>(value.at(0));
                                const auto it = FActionHandlers.find(code);
                                if (it == FActionHandlers.end() || !it->second(*this)) return false;
                                // Reached only when the handler has accepted, so Actions() does
                                // not list refused codes.
                                FActions.push_back(code);
                                return true;
                            }});
}

void Device::Define(Key key, Variable variable) { FVariables[key] = std::move(variable); }

void Device::DefineStored(Key key, uint8_t type, Bytes initial, bool writable) {
    // The getter and the setter share this one buffer, so a read sees the last write. It lives as
    // long as the handlers that hold it.
    auto value = std::make_shared<Bytes>(std::move(initial));
    Variable variable;
    variable.Type = type;
    variable.Get = [key, value] { return std::vector<Item>{Item{key, *value}}; };
    if (writable) {
        variable.Set = [value](const Bytes& v) {
            *value = v;
            return true;
        };
    }
    Define(key, std::move(variable));
}

void Device::DefineAction(int code, ActionHandler handler) { FActionHandlers[code] = std::move(handler); }

// Drops memories older than RecentMs first. Looking only at the front is enough because Remember
// appends in time order and a repeat does not renew At.
std::shared_ptr<Device::Recent> Device::Recalled(uint32_t address, uint16_t port, const Request& request) {
    const uint64_t now = GetTickCount64();
    while (!FRecent.empty() && now - FRecent.front()->At > RecentMs) FRecent.pop_front();
    for (const auto& recent : FRecent) {
        if (recent->Address == address && recent->Port == port && recent->Datagram == request.Datagram) return recent;
    }
    return nullptr;
}

std::shared_ptr<Device::Recent> Device::Remember(uint32_t address, uint16_t port, const Request& request) {
    // The record is shared, so a caller can still fill in Done, Status and Body after the 32-entry
    // limit has pushed it out of the queue.
    auto recent = std::make_shared<Recent>();
    recent->Address = address;
    recent->Port = port;
    recent->Datagram = request.Datagram;
    recent->At = GetTickCount64();
    if (FRecent.size() == RecentLimit) FRecent.pop_front();
    FRecent.push_back(recent);
    return recent;
}

bool Device::Addressed(const uint8_t mac[6]) const {
    static const uint8_t all[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    return std::memcmp(mac, FMac.data(), 6) == 0 || std::memcmp(mac, all, 6) == 0;
}

const std::vector<Key>& Device::DiscoverKeys() {
    static const std::vector<Key> keys = {{0, VarProductCode}, {0, VarModel},    {0, VarMac},       {0, VarIp},
                                          {0, VarNetmask},     {0, VarFirmware}, {0, VarDeviceName}};
    return keys;
}

uint8_t Device::Answer(const Request& request, Bytes& body) {
    body.clear();
    switch (request.Command) {
        case Discover:
            for (const Key& key : DiscoverKeys()) {
                // at() throws for a key without a variable; the constructor defines all seven with
                // getters, and a later Define of one of them must keep a getter.
                for (const Item& item : FVariables.at(key).Get()) PutItem(body, item);
            }
            return StatusOk;
        case Get:
            if (!Authentic(request, FSettings.Password)) return StatusPassword;
            return AnswerGet(request, body);
        case Set:
            if (!Authentic(request, FSettings.Password)) return StatusPassword;
            return AnswerSet(request);
        default:
            return StatusBadCommand;
    }
}

uint8_t Device::AnswerGet(const Request& request, Bytes& body) {
    std::vector<Key> keys;
    if (!ReadGetBody(request, keys)) return StatusNotDone;
    for (const Key& key : keys) {
        const auto it = FVariables.find(key);
        if (it == FVariables.end() || !it->second.Get) {
            // A get succeeds as a whole or not at all: items already put in the body by earlier
            // keys are dropped.
            body.clear();
            return StatusNotDone;
        }
        for (const Item& item : it->second.Get()) PutItem(body, item);
    }
    return StatusOk;
}

std::vector<Device::Job> Device::TakeJobs() {
    std::vector<Job> jobs;
    jobs.swap(FJobs);
    return jobs;
}

uint8_t Device::AnswerSet(const Request& request) {
    std::vector<Item> items;
    if (!ReadSetBody(request, items)) return StatusNotDone;
    // Recorded before the checks, so a set refused below still shows here, while one whose body
    // cannot be read leaves the previous items.
    FState.LastSet = items;
    // Every item is checked before any is written.
    for (const Item& item : items) {
        const auto it = FVariables.find(item.Name);
        if (it == FVariables.end() || !it->second.Set) return StatusNotDone;
        // A size of 0 means the type has no fixed length, and any length passes.
        const size_t size = FixedSize(it->second.Type);
        if (size && item.Value.size() != size) return StatusNotDone;
    }
    // Items are written in the order of the request, so a server address and file name placed
    // before the action code are already in FState when its handler runs. A setter that refuses
    // ends the loop, and the items before it stay written.
    for (const Item& item : items) {
        if (!FVariables.at(item.Name).Set(item.Value)) return StatusNotDone;
    }
    return StatusOk;
}

}  // namespace apsim
