/*
 * Works out which channels a device may use and which of them a Super A choice offers. A fixed
 * table gives each country code up to four lists, and FillChannelLists copies them over the
 * caller's, unless a list reported by the device takes their place. DeviceChannelLists starts from
 * the device's own lists and takes from such a fill only what is lacking. Lists stay plain text
 * until ChannelItems splits them.
 */
#include "ChannelLists.h"

namespace {

// One country's channels; nullptr where the country has no list of that kind.
struct CountryChannels {
    const char* Code;
    const char* Channels11a;
    const char* StaticTurbo11a;
    const char* DynamicTurbo11a;
    const char* Channels11g;
};

constexpr const char* Channels1To11 = "1 2 3 4 5 6 7 8 9 10 11";
constexpr const char* Channels1To13 = "1 2 3 4 5 6 7 8 9 10 11 12 13";

// Tried in this order; the first row of the country applies.
constexpr CountryChannels Countries[] = {
    {"au", "36 40 44 48 52 56 60 64 149 153 157 161", nullptr, nullptr, Channels1To13},
    {"sg", "36 40 44 48 149 153 157 161 165", "42 50 58 152 160", "42 50 58 152 160", Channels1To13},
    {"tw", "56 60 64 149 153 157 161", nullptr, nullptr, Channels1To11},
    {"us", "36 40 44 48 52 56 60 64 149 153 157 161 165", "42 50 58 152 160", "40 48 56 153 161", Channels1To11},
    {"u2", "52 56 60 64 149 153 157 161 165", "58 152 160", "56 153 161", Channels1To11},
    {"la", "149 153 157 161", nullptr, nullptr, Channels1To11},
    {"me", "36 40 44 48 52 56 60 64", nullptr, nullptr, Channels1To13},
    {"fr", "36 40 44 48 52 56 60 64", nullptr, nullptr, "10 11 12 13"},
    {"eu", "36 40 44 48 52 56 60 64 100 104 108 112 116 120 124 128 132 136 140", nullptr, nullptr, Channels1To13},
    {"cn", "149 153 157 161 165", nullptr, nullptr, Channels1To13},
    {"ca", "36 40 44 48 52 56 60 64 149 153 157 161 165", nullptr, nullptr, Channels1To11},
    {"cz", "36 40 44 48 52 56 60 64 149 153 157 161 165,169", nullptr, nullptr, Channels1To13},
    {"at", "36 40 44 48 149 153 157 161 165,169", nullptr, nullptr, Channels1To13},
    {"vl", "36 40 44 48", nullptr, nullptr, Channels1To13},
    {"hu", "36 40 44 48", nullptr, nullptr, Channels1To13},
    {"ch", "36 40 44 48", nullptr, nullptr, Channels1To13},
    {"jp", nullptr, nullptr, nullptr, Channels1To13},
};

// Compares with letter case: "us" finds its row, "US" gives nullptr. The pointer leads into the
// constant table, so it stays valid.
const CountryChannels* CountryRow(const std::string& countryId) {
    for (const CountryChannels& row : Countries) {
        if (countryId == row.Code) return &row;
    }
    return nullptr;
}

}  // namespace

void FillChannelLists(ChannelLists& lists, const std::string& countryId, const std::string& deviceChannelList) {
    if (!deviceChannelList.empty()) {
        lists.Channels11g = deviceChannelList;
        return;
    }
    // Cleared before the lookup, so that a country without a row or without turbo lists does not
    // keep the turbo channels of the one before.
    lists.StaticTurbo11a.clear();
    lists.DynamicTurbo11a.clear();
    const CountryChannels* row = CountryRow(countryId);
    if (!row) return;
    // Turbo lists are taken only along with a plain list. For "jp", Channels11a keeps its old text
    // and both turbo lists stay empty.
    if (row->Channels11a) {
        lists.Channels11a = row->Channels11a;
        if (row->StaticTurbo11a) lists.StaticTurbo11a = row->StaticTurbo11a;
        if (row->DynamicTurbo11a) lists.DynamicTurbo11a = row->DynamicTurbo11a;
    }
    if (row->Channels11g) lists.Channels11g = row->Channels11g;
}

void FillChannelLists(std::string& channels11a, std::string& staticTurbo11a, std::string& dynamicTurbo11a,
                      std::string& channels11g, const std::string& countryId, const std::string& deviceChannelList) {
    // The order must match the fields of ChannelLists; all four are strings, so a swap would still
    // compile.
    ChannelLists lists{channels11a, staticTurbo11a, dynamicTurbo11a, channels11g};
    FillChannelLists(lists, countryId, deviceChannelList);
    channels11a = lists.Channels11a;
    staticTurbo11a = lists.StaticTurbo11a;
    dynamicTurbo11a = lists.DynamicTurbo11a;
    channels11g = lists.Channels11g;
}

bool ListHoldsChannel(const std::string& listText, const std::string& channel) {
    // Compares whole items, so "16" is not found in "165".
    for (const std::string& item : ChannelItems(listText)) {
        if (item == channel) return true;
    }
    return false;
}

ChannelLists DeviceChannelLists(const ChannelLists& options, const std::string& countryId,
                                const std::string& deviceChannelList) {
    ChannelLists lists = options;
    // Empty turbo lists alone do not start a fill, since they are a valid state that stands for
    // the plain list.
    if (!lists.Channels11a.empty() && !lists.Channels11g.empty()) return lists;
    // The fill works on a copy, because it empties the turbo lists and may replace a plain list
    // that the device did give.
    ChannelLists filled = options;
    FillChannelLists(filled, countryId, deviceChannelList);
    if (lists.Channels11a.empty()) {
        lists.Channels11a = filled.Channels11a;
        // Reached only when the plain list was empty, so country turbo channels are not mixed into
        // a device's own 802.11a list.
        if (lists.StaticTurbo11a.empty()) lists.StaticTurbo11a = filled.StaticTurbo11a;
        if (lists.DynamicTurbo11a.empty()) lists.DynamicTurbo11a = filled.DynamicTurbo11a;
    }
    if (lists.Channels11g.empty()) lists.Channels11g = filled.Channels11g;
    return lists;
}

namespace {

// The choice as the form's items spell it, whatever its case and with blanks for "_".
std::string SuperAChoice(const std::string& superA) {
    std::string choice;
    // "super_a_with_static_turbo" and "Super A with static turbo" both become "super a with static
    // turbo".
    for (char c : superA) choice += c == '_' ? ' ' : static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return choice;
}

}  // namespace

bool SuperATurbo(const std::string& superA) {
    const std::string choice = SuperAChoice(superA);
    return choice == "super a with static turbo" || choice == "super a with dynamic turbo";
}

const std::string& Channels11aOf(const ChannelLists& lists, const std::string& superA) {
    const std::string choice = SuperAChoice(superA);
    const std::string* turbo = nullptr;
    if (choice == "super a with static turbo") turbo = &lists.StaticTurbo11a;
    if (choice == "super a with dynamic turbo") turbo = &lists.DynamicTurbo11a;
    // Both branches are strings inside lists, so the result is a reference into it and must not
    // outlive it.
    return turbo && !turbo->empty() ? *turbo : lists.Channels11a;
}

std::vector<std::string> ChannelItems(const std::string& listText) {
    std::vector<std::string> items;
    std::string piece;
    for (char c : listText) {
        if (c == ' ' || c == ',') {
            // Separators in a row make no empty item: "1, 2" gives "1" and "2".
            if (!piece.empty()) items.push_back(piece);
            piece.clear();
        } else {
            piece += c;
        }
    }
    if (!piece.empty()) items.push_back(piece);
    return items;
}
