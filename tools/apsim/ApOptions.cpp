/*
 * Turns the command line into simulator settings and a list of devices. ParseCommandLine walks the
 * arguments once, passing each device text, from an argument or a line of a file, to
 * ParseDeviceSpec, which applies its key=value pairs to default settings. Generated devices and
 * the switch for remembering requests are applied after the walk, so their place among the
 * arguments does not matter. A device without a configuration of its own gets a whole one, built
 * last because it is made from the other settings. Bad input of every kind is reported by throwing
 * std::invalid_argument.
 */
#include "ApOptions.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "ApConfig.h"
#include "UdpSocket.h"

namespace apsim {

// The defaults here are only text; the port's is set in ParseCommandLine, and the two have to
// change together.
const char* const Usage =
    "usage: apsim [--address A] [--port P] [--spread MS] [--tftp-port P] [--reboot MS] [--remember-nothing]\n"
    "             [--device SPEC]... [--devices FILE] [--generate N]\n"
    "  --address A     local address to listen on (default 127.0.0.1; 0.0.0.0 for broadcasts)\n"
    "  --port P        UDP port (default 64512; 0 picks a free one)\n"
    "  --spread MS     spread the replies to a discover evenly over MS milliseconds\n"
    "  --tftp-port P   port of the PC's TFTP server that the devices fetch from and upload to (default 69)\n"
    "  --reboot MS     how long a device stays silent after a reboot (default 3000)\n"
    "  --remember-nothing  every device runs each request it receives, a repeat as a new one\n"
    "                  (by default a repeat is answered from the device's memory)\n"
    "  --device SPEC   one device: key=value pairs separated by commas (mac, model, ip, mask, fw,\n"
    "                  name, password, product, config, country, encoding, survey, clients, rogue,\n"
    "                  aplist, syslog, channels, mode, late)\n"
    "  --devices FILE  one device SPEC per line (# starts a comment)\n"
    "  --generate N    N more devices with generated MAC addresses, addresses and names\n";

namespace {

// Accepts a decimal number only if it fills the whole text and does not exceed max: "12x" stops
// after two of three characters and is refused.
unsigned long Number(const std::string& text, const std::string& what, unsigned long max) {
    size_t used = 0;
    unsigned long value = 0;
    try {
        value = std::stoul(text, &used, 10);
    } catch (const std::exception&) {
        // Empty text, text that is no number and a value too large for the type all end here, so
        // the caller sees one kind of message that names the option.
        used = 0;
    }
    if (used == 0 || used != text.size() || value > max) throw std::invalid_argument("bad " + what + ": " + text);
    return value;
}

std::string ReadFile(const std::string& path) {
    // Binary mode keeps CR LF pairs and the bytes of an enciphered configuration as they are in
    // the file.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::invalid_argument("cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A text, or with "@" the contents of a file.
std::string TextOrFile(const std::string& value) {
    // Commas separate the pairs of a device text, so a value that contains one can only come from
    // a file.
    return !value.empty() && value[0] == '@' ? ReadFile(value.substr(1)) : value;
}

std::string HexText(const std::string& value) {
    // Digits go in pairs, two per byte: "0FFE" passes, "FFE" does not. Empty text passes too and
    // means a device that answers an empty channel list instead of its country's.
    if (value.size() % 2 || value.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
        throw std::invalid_argument("bad channel bitmap: " + value);
    }
    return value;
}

std::string CountryCode(const std::string& value) {
    // Checks the form only, two letters in either case; whether the channel table knows the code
    // is not decided here.
    if (value.size() != 2 ||
        value.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ") != std::string::npos) {
        throw std::invalid_argument("bad country code: " + value);
    }
    return value;
}

// "plain", "useascii", "enciphered" or "useascii+enciphered".
void SetEncoding(DeviceSettings& d, const std::string& value) {
    if (value == "plain" || value == "useascii" || value == "enciphered" || value == "useascii+enciphered") {
        // The whole value has been matched above, so these searches cannot be misled by other
        // text. "plain" contains neither word and clears both flags.
        d.UseAscii = value.find("useascii") != std::string::npos;
        d.Enciphered = value.find("enciphered") != std::string::npos;
        return;
    }
    throw std::invalid_argument("unknown encoding: " + value);
}

// A device that was given no configuration carries the whole one of its firmware.
void GiveWholeConfiguration(DeviceSettings& d) {
    if (!d.Config.empty()) return;
    // The configuration is a snapshot of name, address, country and encoding at this moment, so
    // those must be set before; a later change to them does not reach it.
    d.Config = NewerFirmware(d.Firmware) ? WholeConfiguration(d) : OlderWholeConfiguration(d);
}

std::string MssidVersionOf(const std::string& value) {
    // Refused here because OlderWholeConfiguration has a form for these two values only.
    if (value != "1" && value != "2") throw std::invalid_argument("unknown multi-SSID version: " + value);
    return value;
}

Behaviour ModeOf(const std::string& text) {
    if (text == "normal") return Behaviour::Normal;
    if (text == "silent") return Behaviour::Silent;
    if (text == "late") return Behaviour::Late;
    if (text == "twice") return Behaviour::Twice;
    if (text == "badlength") return Behaviour::BadLength;
    if (text == "badport") return Behaviour::BadPort;
    if (text == "overrun") return Behaviour::Overrun;
    throw std::invalid_argument("unknown mode: " + text);
}

}  // namespace

// Applies the pairs from left to right, so a repeated key takes its last value. The MAC and IP
// texts are stored unchecked; the Device constructor refuses bad ones.
DeviceSettings ParseDeviceSpec(const std::string& spec) {
    DeviceSettings s;
    bool givenConfig = false;
    std::stringstream parts(spec);
    std::string part;
    while (std::getline(parts, part, ',')) {
        // Doubled or trailing commas give empty parts, which are skipped.
        if (part.empty()) continue;
        // Only the first "=" divides the pair, so a value may contain more of them.
        const size_t eq = part.find('=');
        if (eq == std::string::npos) throw std::invalid_argument("expected key=value: " + part);
        const std::string key = part.substr(0, eq);
        const std::string value = part.substr(eq + 1);
        using Setter = void (*)(DeviceSettings&, const std::string&);
        // The table is built once. Its lambdas capture nothing, which lets them, like SetEncoding,
        // be stored as plain function pointers.
        static const std::map<std::string, Setter> setters = {
            {"mac", [](DeviceSettings& d, const std::string& v) { d.Mac = v; }},
            {"model", [](DeviceSettings& d, const std::string& v) { d.Model = v; }},
            {"ip", [](DeviceSettings& d, const std::string& v) { d.Ip = v; }},
            {"mask", [](DeviceSettings& d, const std::string& v) { d.Netmask = v; }},
            {"fw", [](DeviceSettings& d, const std::string& v) { d.Firmware = v; }},
            {"name", [](DeviceSettings& d, const std::string& v) { d.Name = v; }},
            {"password", [](DeviceSettings& d, const std::string& v) { d.Password = v; }},
            {"product",
             [](DeviceSettings& d, const std::string& v) {
                 d.ProductCode = static_cast<uint16_t>(Number(v, "product code", 0xFFFF));
             }},
            {"config", [](DeviceSettings& d, const std::string& v) { d.Config = TextOrFile(v); }},
            {"country", [](DeviceSettings& d, const std::string& v) { d.Country = CountryCode(v); }},
            {"encoding", SetEncoding},
            {"mssid", [](DeviceSettings& d, const std::string& v) { d.MssidVersion = MssidVersionOf(v); }},
            {"survey", [](DeviceSettings& d, const std::string& v) { d.SiteSurvey = TextOrFile(v); }},
            {"clients", [](DeviceSettings& d, const std::string& v) { d.ClientInfo = TextOrFile(v); }},
            {"rogue", [](DeviceSettings& d, const std::string& v) { d.RogueList = TextOrFile(v); }},
            {"aplist", [](DeviceSettings& d, const std::string& v) { d.ApList = TextOrFile(v); }},
            {"syslog", [](DeviceSettings& d, const std::string& v) { d.SystemLog = TextOrFile(v); }},
            {"channels", [](DeviceSettings& d, const std::string& v) { d.Channels = HexText(v); }},
            {"mode", [](DeviceSettings& d, const std::string& v) { d.Mode = ModeOf(v); }},
            {"late",
             [](DeviceSettings& d, const std::string& v) {
                 d.LateMs = static_cast<unsigned>(Number(v, "delay", 600000));
                 // A delay implies the late mode, so "late=500" is enough. A "mode" after it
                 // replaces the mode but keeps the delay.
                 d.Mode = Behaviour::Late;
             }},
            {"uploadafter",
             [](DeviceSettings& d, const std::string& v) {
                 d.UploadAfterMs = static_cast<unsigned>(Number(v, "delay", 600000));
             }},
        };
        const auto setter = setters.find(key);
        if (setter == setters.end()) throw std::invalid_argument("unknown key: " + key);
        setter->second(s, value);
        if (key == "config") givenConfig = true;
    }
    // Done after the loop so that keys written in any order are all in the configuration.
    // "config=" with nothing after it counts as given and leaves the device with an empty one.
    if (!givenConfig) GiveWholeConfiguration(s);
    return s;
}

std::vector<DeviceSettings> GenerateDevices(size_t count, size_t first) {
    std::vector<DeviceSettings> devices;
    devices.reserve(count);
    for (size_t n = first; n < first + count; ++n) {
        DeviceSettings s;
        char mac[16];
        std::snprintf(mac, sizeof mac, "0200%08zX", n & 0xFFFFFFFF);
        s.Mac = mac;
        s.Ip = "10." + std::to_string(n >> 16 & 0xFF) + "." + std::to_string(n >> 8 & 0xFF) + "." +
               std::to_string(n & 0xFF);
        // All generated addresses begin with 10, so this mask puts them in one network.
        s.Netmask = "255.0.0.0";
        s.Name = "AP-" + std::to_string(n);
        GiveWholeConfiguration(s);
        devices.push_back(s);
    }
    return devices;
}

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    line.Simulator.Port = 64512;
    size_t generate = 0;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the value after the current option and moves i onto it, so the loop does not read
        // it as an option. arg still refers to the option itself.
        auto next = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw std::invalid_argument(arg + " needs a value");
            return args[++i];
        };
        if (arg == "--help" || arg == "-h") {
            // Parsing goes on after this, so a bad argument later in the line still throws.
            line.Help = true;
        } else if (arg == "--address") {
            const std::string& value = next();
            if (!ParseInetAddress(value, line.Simulator.Address)) throw std::invalid_argument("bad address: " + value);
        } else if (arg == "--port") {
            line.Simulator.Port = static_cast<uint16_t>(Number(next(), "port", 65535));
        } else if (arg == "--spread") {
            line.Simulator.SpreadMs = static_cast<unsigned>(Number(next(), "spread", 600000));
        } else if (arg == "--tftp-port") {
            line.Simulator.TftpPort = static_cast<uint16_t>(Number(next(), "TFTP port", 65535));
        } else if (arg == "--reboot") {
            line.Simulator.RebootMs = static_cast<unsigned>(Number(next(), "reboot time", 600000));
        } else if (arg == "--remember-nothing") {
            line.RemembersRequests = false;
        } else if (arg == "--device") {
            line.Devices.push_back(ParseDeviceSpec(next()));
        } else if (arg == "--devices") {
            std::stringstream file(ReadFile(next()));
            std::string text;
            while (std::getline(file, text)) {
                // A "#" starts a comment anywhere in the line, so a value in such a file cannot
                // contain one. Trailing blanks and the CR of a Windows line end are cut next, or
                // they would become part of the last value.
                const size_t hash = text.find('#');
                if (hash != std::string::npos) text.erase(hash);
                while (!text.empty() && (text.back() == '\r' || text.back() == ' ')) text.pop_back();
                if (!text.empty()) line.Devices.push_back(ParseDeviceSpec(text));
            }
        } else if (arg == "--generate") {
            // Several of these options add up: 10 and 5 give 15 devices.
            generate += Number(next(), "device count", 100000);
        } else {
            throw std::invalid_argument("unknown argument: " + arg);
        }
    }
    // Numbering goes on after the listed devices. With one listed device that keeps the default
    // MAC and address ending in 1, the first generated one ends in 2 and does not clash with it.
    for (DeviceSettings& s : GenerateDevices(generate, line.Devices.size() + 1)) line.Devices.push_back(s);
    for (DeviceSettings& s : line.Devices) s.RemembersRequests = line.RemembersRequests;
    return line;
}

}  // namespace apsim
