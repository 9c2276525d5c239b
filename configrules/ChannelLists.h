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
