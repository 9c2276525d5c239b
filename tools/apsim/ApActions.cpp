// The device actions (codes written to the "Action" variable) of a simulated access point. The
// file actions move real files by TFTP with the server named by variables 92 and 93, at the
// simulator's TFTP port.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>

#include "ApConfig.h"
#include "ApLists.h"
#include "ApSimulator.h"
#include "ApStore.h"
#include "SysUtils.h"
#include "Timer.h"

namespace apsim {

namespace {

// An image's name ends in ".tfp"; a name of letters and digits only (the tagged name the program
// gives, which keeps the letters of the end of the file's own name) in "tfp".
bool IsFirmwareImage(const std::string& name) {
    std::string lower;
    for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const bool plain =
        std::all_of(name.begin(), name.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
    return lower.ends_with(".tfp") || (plain && lower.ends_with("tfp"));
}

// The version text of an image: its first line (at most 31 characters).
std::string ImageVersion(const Bytes& image) {
    std::string line;
    for (uint8_t c : image) {
        if (c == '\r' || c == '\n' || c == 0 || line.size() == 31) break;
        line += static_cast<char>(c);
    }
    return line;
}

// A transfer that failed is told on the standard error with its reason: a device address this
// machine does not have, or the server's refusal.
void TellFailure(const Device& device, const char* what, const std::string& name, const std::string& error) {
    std::fprintf(stderr, "apsim: device %s at %s: %s of %s failed: %s\n", device.Settings().Mac.c_str(),
                 device.Settings().Ip.c_str(), what, name.c_str(), error.c_str());
}

}  // namespace

uint32_t Simulator::LocalAddressOf(const Device& device) const {
    // A device sends from its own address, as on a LAN, so the server sees which device it serves.
    uint32_t ip = 0;
    return ParseInetAddress(device.Settings().Ip, ip) ? ip : 0;
}

void Simulator::Fetch(Device& device, const std::string& server, const std::string& name,
                      std::function<void(bool)> done) {
    TInetAddress to;
    if (!ParseInetAddress(server, to.Address)) {
        done(false);
        return;
    }
    to.Port = FOptions.TftpPort;
    // The callback runs from the message loop, after the transfer has been stored.
    auto self = std::make_shared<TftpTransfer*>(nullptr);
    auto transfer = TftpTransfer::Read(LocalAddressOf(device), to, name,
                                       [this, self, &device, name, done](bool ok, const std::string& error) {
                                           if (!ok) TellFailure(device, "fetch", name, error);
                                           if (ok) {
                                               DeviceState& state = device.State();
                                               state.Fetched = (*self)->Data();
                                               state.FetchedName = name;
                                               ++state.Fetches;
                                           }
                                           if (!FTimer->Enabled()) FTimer->SetEnabled(true);
                                           done(ok);
                                       });
    *self = transfer.get();
    FTransfers.push_back(std::move(transfer));
}

void Simulator::Upload(Device& device, const std::string& server, const std::string& name, const std::string& text,
                       std::function<void(bool)> done) {
    TInetAddress to;
    if (!ParseInetAddress(server, to.Address)) {
        done(false);
        return;
    }
    to.Port = FOptions.TftpPort;
    FTransfers.push_back(TftpTransfer::Write(LocalAddressOf(device), to, name, Bytes(text.begin(), text.end()),
                                             [this, &device, name, done](bool ok, const std::string& error) {
                                                 if (!ok) TellFailure(device, "upload", name, error);
                                                 if (ok) device.State().Uploaded.push_back(name);
                                                 if (!FTimer->Enabled()) FTimer->SetEnabled(true);
                                                 done(ok);
                                             }));
}

void Simulator::InstallActions(Device& device) {
    const DeviceSettings factory = device.Settings();
    // 1: reboot: the device answers, then stays silent for the reboot time.
    device.DefineAction(1, [this](Device& d) {
        ++d.State().Reboots;
        d.SilentUntil = GetTickCount64() + FOptions.RebootMs;
        return true;
    });
    // 2: factory reset: the configuration and the name of the first start come back.
    device.DefineAction(2, [factory](Device& d) {
        d.Settings().Config = factory.Config;
        d.Settings().Name = factory.Name;
        d.Settings().Password = factory.Password;
        return true;
    });
    // 3: save: an address and netmask written with it are the device's from now on, in its
    // configuration too.
    device.DefineAction(3, [](Device& d) {
        ++d.State().Saves;
        std::vector<std::pair<std::string, std::string>> address;
        for (const Item& item : d.State().LastSet) {
            if (item.Name == Key{0, VarIp}) address.emplace_back("ip", d.Settings().Ip);
            if (item.Name == Key{0, VarNetmask}) address.emplace_back("mask", d.Settings().Netmask);
        }
        if (!address.empty()) d.Settings().Config = WithKeyValues(d.Settings().Config, address);
        return true;
    });
    // 4: write what was fetched: a firmware image (".tfp") changes the firmware text, a
    // configuration is merged into the stored one (ApStore.h).
    device.DefineAction(4, [](Device& d) {
        const DeviceState& state = d.State();
        if (state.FetchedName.empty()) return false;
        if (IsFirmwareImage(state.FetchedName)) {
            d.Settings().Firmware = ImageVersion(state.Fetched);
        } else {
            DeviceSettings& s = d.Settings();
            s.Config = MergedConfiguration(s.Config, std::string(state.Fetched.begin(), state.Fetched.end()));
            // The configuration's password and name are the device's from now on.
            std::string password, name;
            if (ConfigurationPassword(s.Config, password)) s.Password = password;
            if (ConfigurationDeviceName(s.Config, name)) s.Name = name;
        }
        return true;
    });
    // 10: fetch the file named by variable 93 from the server of variable 92.
    device.DefineAction(10, [this](Device& d) {
        const std::string server = d.State().RemoteServer;
        const std::string name = d.State().RemoteFile;
        d.Later([this, &d, server, name](std::function<void(bool)> done) { Fetch(d, server, name, std::move(done)); });
        return true;
    });
    // 18: a rogue-AP scan with the filters of the same request.
    device.DefineAction(18, [](Device&) { return true; });
    // Uploads under the name of variable 93 to the server of variable 92: each Action code uploads
    // its own list under the name set before it, whatever the name says (a request that accepts a
    // rogue AP into the AP list uploads the rogue-AP list, 19, under its first name and the AP
    // list, 20, under its second).
    struct UploadAction {
        int Code;
        std::string DeviceSettings::*Text;
    };
    static const UploadAction uploads[] = {
        {13, &DeviceSettings::Config},    {16, &DeviceSettings::SiteSurvey}, {17, &DeviceSettings::ClientInfo},
        {19, &DeviceSettings::RogueList}, {20, &DeviceSettings::ApList},     {21, &DeviceSettings::SystemLog},
    };
    for (const UploadAction& upload : uploads) {
        const auto text = upload.Text;
        device.DefineAction(upload.Code, [this, text](Device& d) {
            const std::string server = d.State().RemoteServer;
            const std::string name = d.State().RemoteFile;
            if (const unsigned after = d.Settings().UploadAfterMs; after > 0) {
                // Answered at once; the upload follows.
                After(after,
                      [this, &d, server, name, text] { Upload(d, server, name, d.Settings().*text, [](bool) {}); });
                return true;
            }
            d.Later([this, &d, server, name, text](std::function<void(bool)> done) {
                Upload(d, server, name, d.Settings().*text, std::move(done));
            });
            return true;
        });
    }
    // The variables of the rogue-AP and log pages: the scan filters and log levels keep their
    // values; the others act on the lists.
    for (uint16_t id = 15; id <= 24; ++id) device.DefineStored({1, id}, Int8, {0});
    const auto entry = [](const Bytes& value) { return static_cast<int>(static_cast<int8_t>(value.at(0))); };
    // 15: the rogue-AP list's entry n joins the AP list; 16 and 17: entry n leaves the rogue-AP
    // list or the AP list. A number that names no entry (or a full AP list) changes nothing.
    device.Define({1, 15}, {Int8, {}, [&device, entry](const Bytes& value) {
                                DeviceSettings& s = device.Settings();
                                std::string line;
                                if (ListEntryCount(s.ApList) < MaxApListEntries &&
                                    TakeListEntry(s.RogueList, entry(value), line)) {
                                    AppendListEntry(s.ApList, line);
                                }
                                return true;
                            }});
    device.Define({1, 16}, {Int8, {}, [&device, entry](const Bytes& value) {
                                std::string line;
                                TakeListEntry(device.Settings().RogueList, entry(value), line);
                                return true;
                            }});
    device.Define({1, 17}, {Int8, {}, [&device, entry](const Bytes& value) {
                                std::string line;
                                TakeListEntry(device.Settings().ApList, entry(value), line);
                                return true;
                            }});
    // 24: 1 clears the system log.
    device.Define({1, 24}, {Int8, {}, [&device, entry](const Bytes& value) {
                                if (entry(value) == 1) device.Settings().SystemLog.clear();
                                return true;
                            }});
}

}  // namespace apsim
