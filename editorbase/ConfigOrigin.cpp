#include "ConfigOrigin.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ChannelLists.h"
#include "Classes.h"
#include "CmdQueue.h"
#include "ConfigEnvelope.h"
#include "ConfigLoad.h"
#include "DeviceConfigText.h"
#include "EditorFormBase.h"
#include "FactorySettings.h"
#include "SysUtils.h"

namespace {

bool UsesAsciiCodes(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        if (Trim(line) == "USEASCII") return true;
    }
    return false;
}

// A line that is one setting of its own: not a list's, a WEP key's, a static entry's, the
// device's address or name, nor the primary network's pass phrase or RADIUS secret (the form
// keeps those beside its controls, and a configuration without them writes none).
bool OneLineSetting(const std::string& name) {
    MacList list;
    if (name.empty() || MacListOfLine(name, list)) return false;
    const std::string upper = UpperCase(name);
    if (upper.find("KEY") != std::string::npos && upper.find("WEP") != std::string::npos) return false;
    for (const char* own :
         {"IP", "MASK", "GATEWAY", "DEVICE_NAME", "DHCPS_STATIC_ENTRY", "80211G_PASSPHRASE", "80211G_RADIUS_SECRET"}) {
        if (upper == own) return false;
    }
    return true;
}

// The lines that describe one device alone: what it reports of its country and its channels.
const char* const DeviceOwnKeys[] = {"Country",
                                     "80211g_channellist",
                                     "80211g_turbo_allowed",
                                     "80211a_channel_option",
                                     "80211a_static_turbo_option",
                                     "80211a_dynamic_turbo_option",
                                     "80211g_channel_option"};

// The value of the last line of that name ("" without one), as the readers take it.
std::string LastValue(const std::vector<std::string>& lines, const std::string& name) {
    std::string value;
    for (const std::string& text : lines) {
        const ConfigLine line = SplitConfigLine(text);
        if (line.Name == name) value = line.Value;
    }
    return value;
}

void RemoveLines(TStringList& lines, const std::string& name) {
    for (int i = lines.Count() - 1; i >= 0; --i) {
        if (SplitConfigLine(lines.Strings(i)).Name == name) lines.Delete(i);
    }
}

std::vector<std::string> LinesOf(const TStringList& list) {
    std::vector<std::string> lines;
    for (int i = 0; i < list.Count(); ++i) lines.push_back(list.Strings(i));
    return lines;
}

// The channel lists of the form's device: those of its last read, else those the form holds.
ChannelLists OwnChannelLists(const TEditorFormBase& f) {
    const std::vector<std::string>& own = f.State.DeviceLines;
    if (own.empty()) {
        const TEditorState& s = f.State;
        return DeviceChannelLists(
            {s.ChannelOption11a, s.StaticTurboOption11a, s.DynamicTurboOption11a, s.ChannelOption11g}, CountryId,
            s.ChannelList11g);
    }
    const std::string country = LastValue(own, "Country");
    return DeviceChannelLists({LastValue(own, "80211a_channel_option"), LastValue(own, "80211a_static_turbo_option"),
                               LastValue(own, "80211a_dynamic_turbo_option"), LastValue(own, "80211g_channel_option")},
                              NormalisedCountryId(country.empty() ? CountryId : country),
                              LastValue(own, "80211g_channellist"));
}

}  // namespace

void config_origin::KeepDeviceChannels(TStringList& lines, const TEditorFormBase& f, const std::string& source) {
    // The device's own lines of these stand in their place, held as the device's read holds them,
    // so a Save after the load writes the device's own lists as a Save after its read does.
    // They go where the configuration had its first of them (else first), before the channels
    // that the lists must already offer when they are read.
    const std::vector<std::string>& own = f.State.DeviceLines;
    int at = -1;
    for (int i = 0; i < lines.Count() && at < 0; ++i) {
        const std::string name = SplitConfigLine(lines.Strings(i)).Name;
        for (const char* key : DeviceOwnKeys) {
            if (name == key) at = i;
        }
    }
    for (const char* key : DeviceOwnKeys) RemoveLines(lines, key);
    at = std::max(0, std::min(at, lines.Count()));
    for (const std::string& text : own) {
        const std::string name = SplitConfigLine(text).Name;
        for (const char* key : DeviceOwnKeys) {
            if (name == key) lines.Insert(at++, text);
        }
    }
    const ChannelLists lists = OwnChannelLists(f);
    std::string superA = LastValue(LinesOf(lines), "80211a_supera");
    if (superA.empty()) superA = LastValue(own, "80211a_supera");
    const struct {
        const char* Key;
        const char* Radio;
        const std::string& List;
    } channels[] = {{"80211g_channel", "802.11g", lists.Channels11g},
                    {"80211a_channel", "802.11a", Channels11aOf(lists, superA)}};
    for (const auto& c : channels) {
        const std::string channel = LastValue(LinesOf(lines), c.Key);
        // The device's own channel stays, even one its lists lack: it is what the device holds.
        const std::string kept = LastValue(own, c.Key);
        if (channel.empty() || c.List.empty() || ListHoldsChannel(c.List, channel) || channel == kept) continue;
        RemoveLines(lines, c.Key);
        if (!ConfigFileLog) continue;
        ConfigFileLog("The " + source + " configuration's " + c.Radio + " channel " + channel +
                      " is not among the device's channels (" + c.List + "): the device keeps " +
                      (kept.empty() ? std::string("its own channel.") : "its channel " + kept + "."));
    }
}

void config_origin::CompleteFromOrigin(TStringList& lines, const std::vector<std::string>& origin) {
    std::vector<std::string> own;
    std::set<std::string> held;
    for (int i = 0; i < lines.Count(); ++i) {
        own.push_back(lines.Strings(i));
        held.insert(UpperCase(SplitConfigLine(lines.Strings(i)).Name));
    }
    std::map<std::string, int> count;
    for (const std::string& line : origin) ++count[UpperCase(SplitConfigLine(line).Name)];
    const bool fromAscii = UsesAsciiCodes(origin);
    const bool toAscii = UsesAsciiCodes(own);
    for (const std::string& text : origin) {
        if (text.find('=') == std::string::npos) continue;  // the model line, "USEASCII"
        ConfigLine line = SplitConfigLine(text);
        const std::string upper = UpperCase(line.Name);
        if (!OneLineSetting(line.Name) || held.count(upper) || count[upper] != 1) continue;
        if (!RecodedDeviceValue(line.Name, line.Value, fromAscii, toAscii)) continue;
        lines.Add(line.Name + "=" + line.Value);
        held.insert(upper);
    }
}

std::vector<std::vector<std::string>> config_origin::OriginsOf(const TEditorFormBase& f, bool deviceFile, bool paste) {
    std::vector<std::vector<std::string>> origins;
    // A device's own read is that device's configuration: what it lacks, no other device gives.
    const bool ownRead = deviceFile && !paste;
    if (!ownRead && !f.MultipleDeviceMode && !f.State.DeviceLines.empty()) origins.push_back(f.State.DeviceLines);
    origins.push_back(FactorySettingLines(f.Generation.Newer));
    return origins;
}
