// The list files that a device uploads (site survey, AP list and rogue AP list, client
// information), one data line to one list row. Values stay text; the device's numeric codes
// become display texts.
//
// A line is read from a copy of at most its first 255 characters; fields are separated by runs
// of blanks. Quoted lines (site survey, AP lists) begin with any text, then the SSID as character
// codes between double quotes, one separator character and an 18-character BSSID taken from the
// whole line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "KsFileLimits.h"

// A list file larger than a device may upload is not read into a page.
constexpr std::uintmax_t MaxListFileBytes = MaxDeviceFileBytes;

struct ListRow {
    std::string Caption;
    std::vector<std::string> SubItems;
};

// Data lines: the site survey and the AP lists hold a double quote; client lines do not hold
// "802.11" (headings do).
bool IsQuotedDataLine(const std::string& line);
bool IsClientDataLine(const std::string& line);

// A data line as a row. A BSS type or band that is not a number, or a client line's power mode
// that is not a number, throws EConvertError.
//   site survey:  SSID | BSSID, RSSI%, security, channel, BSS type
//   AP lists:     SSID | BSSID, encryption, channel, BSS type, band, security
//   client info:  MAC  | band, authentication, RSSI%, power mode, SSID (two fields joined)
ListRow ParseSiteSurveyLine(const std::string& line);
ListRow ParseApListLine(const std::string& line);
ListRow ParseClientInfoLine(const std::string& line);

// The display texts of the codes.
std::string SecurityText(const std::string& code);        // "0".."7"; other tokens unchanged
std::string AuthenticationText(const std::string& code);  // "0".."8"; other tokens unchanged
