// What the monitor pages' workflow tests compare: the rows a device's list file gives by the
// program's own parsers, and the rows a list view shows, each as "caption|sub|sub...".
#pragma once

#include <string>
#include <vector>

#include "ListFiles.h"
#include "SystemLog.h"
#include "WorkflowSupport.h"

namespace vantrel::test {

inline std::vector<std::string> LinesOf(const std::string& text) {
    TStringList list;
    list.SetText(text);
    std::vector<std::string> lines;
    for (int i = 0; i < list.Count(); ++i) lines.push_back(list[i]);
    return lines;
}

inline std::string Joined(const std::string& caption, const std::vector<std::string>& subItems) {
    std::string text = caption;
    for (const std::string& s : subItems) text += "|" + s;
    return text;
}

// The rows a list file gives, by the program's own parsers.
inline std::vector<std::string> Expected(const std::string& file, bool (*isData)(const std::string&),
                                         ListRow (*parse)(const std::string&)) {
    std::vector<std::string> rows;
    for (const std::string& line : LinesOf(file)) {
        if (!isData(line)) continue;
        const ListRow row = parse(line);
        rows.push_back(Joined(row.Caption, row.SubItems));
    }
    return rows;
}

inline std::vector<std::string> ExpectedLog(const std::string& file) {
    std::vector<std::string> rows;
    for (const std::string& line : LinesOf(file)) {
        const SystemLogEntry e = SplitLogLine(line);
        rows.push_back(Joined(e.Time, {e.Type, e.Message}));
    }
    return rows;
}

inline std::vector<std::string> RowsOf(TListView* view) {
    std::vector<std::string> rows;
    for (int i = 0; i < view->Items()->Count(); ++i) {
        TListItem* r = view->Items()->Item(i);
        std::vector<std::string> sub;
        for (int k = 0; k < r->SubItems()->Count(); ++k) sub.push_back(r->SubItems()->Strings(k));
        rows.push_back(Joined(r->Caption(), sub));
    }
    return rows;
}

// The value of a group-1 variable in the device's last set request (-1 when it was not set).
inline int LastSetValue(const apsim::Device& device, uint16_t id) {
    for (const apsim::Item& item : device.State().LastSet) {
        if (item.Name.Group == 1 && item.Name.Id == id && !item.Value.empty())
            return static_cast<int8_t>(item.Value[0]);
    }
    return -1;
}

}  // namespace vantrel::test
