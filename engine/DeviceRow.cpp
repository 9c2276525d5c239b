// The device-row functions: a device's record is its row of the device list.
#include "CmdQueue.h"
#include "ComCtrls.h"
#include "MainFormBase.h"
#include "SysUtils.h"

namespace {

// The values are sub-item positions, so their order is the column order of a row. The three
// progress columns come last because SetProgress appends them.
enum : int { SubModel = 0, SubMac, SubIp, SubNetmask, SubFirmware, SubName, SubAction, SubStatus, SubRetry };
// The sub-item count of a row that has its progress columns, 9, and not the number of those
// columns.
constexpr int ProgressColumns = SubRetry + 1;

struct Field {
    const char* Name;
    int SubItem;  // -1: the caption
};
const Field Fields[] = {
    {"Product Code", -1},    {"Model Name", SubModel},     {"Mac Address", SubMac},  {"IP Address", SubIp},
    {"Netmask", SubNetmask}, {"F/W Version", SubFirmware}, {"Device Name", SubName}, {"Action", SubAction},
    {"Status", SubStatus},   {"Retry", SubRetry},
};

const Field* FindField(const std::string& name) {
    for (const Field& field : Fields) {
        if (name == field.Name) return &field;
    }
    return nullptr;
}

// Writes one of the progress columns, adding the three of them on a row that lacks them.
void SetProgress(TListItem* item, int subItem, const std::string& text) {
    TStrings* subItems = item->SubItems();
    if (subItems->Count() >= ProgressColumns) {
        subItems->SetString(subItem, text);
        return;
    }
    // Appending puts the columns at 6, 7 and 8 only when the row holds exactly its first seven
    // sub-items. A first write of Status leaves Action empty and Retry at 0.
    subItems->Add(subItem == SubAction ? text : "");
    subItems->Add(subItem == SubStatus ? text : "");
    subItems->Add("0");
}

}  // namespace

bool HasProgressColumns(const TListItem* item) { return item && item->SubItems()->Count() >= ProgressColumns; }

// A queued command can outlive its row, so ExecuteCommand asks this before it works on the row.
bool IsListedDevice(const TListItem* item) {
    if (!item || !MainForm || !MainForm->DeviceListView) return false;
    return MainForm->DeviceListView->Items()->IndexOf(item) >= 0;
}

std::vector<TListItem*> SelectedRows(const TListView* view) {
    std::vector<TListItem*> rows;
    TListItems* items = view->Items();
    for (int i = 0; i < items->Count(); ++i) {
        if (items->Item(i)->Selected()) rows.push_back(items->Item(i));
    }
    return rows;
}

TListItem* FindSelectedDevice(const std::string& mac) {
    if (!MainForm || !MainForm->DeviceListView) return nullptr;
    for (TListItem* row : SelectedRows(MainForm->DeviceListView)) {
        // The count is tested first because a row may be too short to hold a MAC. The match is
        // exact, and the topmost selected row wins when two share one.
        if (row->SubItems()->Count() > SubMac && row->SubItems()->Strings(SubMac) == mac) return row;
    }
    return nullptr;
}

void SetDeviceStatus(TListItem* item, const std::string& text) {
    SetProgress(item, SubStatus, UpperCase(text) == "TIMEOUT!" ? std::string("No Response!") : text);
}

// Reads position 7 without a count check, so the row must already have its progress columns.
std::string GetDeviceStatus(TListItem* item) { return item->SubItems()->Strings(SubStatus); }

bool IsWorkingStatus(const std::string& status) { return status == "....." || status == ".."; }

void SetDeviceAction(TListItem* item, const std::string& text) { SetProgress(item, SubAction, text); }

std::string GetDeviceAction(TListItem* item) { return item->SubItems()->Strings(SubAction); }

std::string GetDeviceField(TListItem* item, const std::string& field) {
    const Field* f = FindField(field);
    if (!f) return "Unknown Field!";
    if (f->SubItem < 0) return item->Caption();
    return item->SubItems()->Strings(f->SubItem);
}

std::string DeviceFile(const std::string& appDir, TListItem* row, const std::string& extension) {
    return appDir + DeviceFilesFolder + GetDeviceField(row, "Mac Address") + extension;
}

// Adds no columns, unlike SetProgress: the row must already have the one named. An unknown name
// changes nothing and returns -1.
int SetDeviceField(TListItem* item, const std::string& field, const std::string& value) {
    const Field* f = FindField(field);
    if (!f) return -1;
    if (f->SubItem < 0)
        item->SetCaption(value);
    else
        item->SubItems()->SetString(f->SubItem, value);
    return 0;
}

std::string NetworkAddress(const std::string& address, const std::string& mask) {
    // The next part of a dotted text, read as a decimal number (0 when it is not one).
    auto part = [](const std::string& text, size_t& at, bool last) {
        size_t end = last ? text.size() : text.find('.', at);
        if (end == std::string::npos) end = text.size();
        const std::string piece = at <= text.size() ? text.substr(at, end - at) : std::string();
        // Steps past the dot, or beyond the end once the text is used up, so missing parts read as
        // empty and count as 0: a text of two parts is taken as if ".0.0" followed.
        at = end < text.size() ? end + 1 : text.size() + 1;
        int value = 0;
        if (!TryStrToInt(piece, value)) value = 0;
        return value & 0xFF;
    };
    size_t a = 0, m = 0;
    std::string result;
    for (int i = 0; i < 4; ++i) {
        // The mask clears the host bits part by part: 77 & 0 is 0, and 130 & 192 is 128.
        const int value = part(address, a, i == 3) & part(mask, m, i == 3);
        if (i) result += '.';
        result += IntToStr(value);
    }
    return result;
}

int HexCharToValue(char c) {
    const auto code = static_cast<unsigned char>(c);
    if (c >= '0' && c <= '9') return c - '0';
    // 'a' is code 97 and 97 - 87 is 10; below, 'A' is 65 and 65 - 55 is 10 too. Other letters are
    // not rejected: 'g' gives 16.
    if (c >= 'a' && c <= 'z') return code - 87;
    return code - 55;
}
