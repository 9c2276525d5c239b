// The channel lists of the two radios: which 802.11a channels (plain, static turbo, dynamic
// turbo) and which 802.11g channels a device may use, by the country it is set up for or by the
// channel list the device itself reported. Plain data and functions, shared by the editors.
#pragma once

#include <string>
#include <vector>

// Blank-separated channel numbers, as the device's channel option keys spell them. An empty
// turbo list means: use Channels11a.
struct ChannelLists {
    std::string Channels11a;
    std::string StaticTurbo11a;
    std::string DynamicTurbo11a;
    std::string Channels11g;
};

// Fills the lists. A device channel list ("1 2 3") wins: it becomes the 802.11g list and nothing
// else changes. Otherwise the turbo lists are emptied and the country's row sets the lists it
// has; a country without a row for a radio leaves that radio's plain list as it was.
void FillChannelLists(ChannelLists& lists, const std::string& countryId, const std::string& deviceChannelList);
// The same for an editor that keeps the four lists in strings of its own.
void FillChannelLists(std::string& channels11a, std::string& staticTurbo11a, std::string& dynamicTurbo11a,
                      std::string& channels11g, const std::string& countryId, const std::string& deviceChannelList);

// The channel items of a list text: its pieces between blanks and commas ("165,169" is two).
std::vector<std::string> ChannelItems(const std::string& listText);
// Whether the list text holds the channel.
bool ListHoldsChannel(const std::string& listText, const std::string& channel);

// The lists of a device: the channel option lists it gave (`options`), and where its plain 802.11a
// or its 802.11g list is empty, that list (and, for 802.11a, the turbo lists it lacks) as
// FillChannelLists gives it by its country and its reported 802.11g channels.
ChannelLists DeviceChannelLists(const ChannelLists& options, const std::string& countryId,
                                const std::string& deviceChannelList);

// The 802.11a channels a Super A choice offers (its text as shown or as the device's token, letter
// case and "_" for blanks alike): a turbo mode its own list, or the plain list where the device has
// no list of that turbo; any other choice the plain list.
const std::string& Channels11aOf(const ChannelLists& lists, const std::string& superA);
// Whether the Super A choice is a turbo mode (static or dynamic).
bool SuperATurbo(const std::string& superA);
