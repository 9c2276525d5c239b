/*
 * A background thread parses the saved list, stores it under FLock and signals an event
 * descriptor. The message loop then calls Deliver through the notifier, which moves the list out
 * and hands it to the callback once. Without a thread, a posted Wait does the reading on the loop
 * instead. The rest writes the list back and merges an earlier list with the rows a running pass
 * has found.
 */
#include "SavedList.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <exception>
#include <unordered_map>

#include "Application.h"
#include "ORDEL.h"
#include "SocketNotifier.h"
#include "WakeEvent.h"

TSavedList ReadSavedList(const std::string& path) {
    TSavedList list;
    try {
        const int count = OpenXMLDocument(path.c_str());
        if (count < 0) {
            list.Outcome = TSavedList::Unreadable;
            return list;
        }
        list.Devices.reserve(static_cast<size_t>(count));
        // The store numbers its entries from 1, so count itself is a valid index.
        for (int i = 1; i <= count; ++i) {
            // Each entry fills its own buffers: a field missing from the file stays empty.
            char fields[6][128] = {};
            GetDeviceValue(i, fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]);
            TSavedDevice& device = list.Devices.emplace_back();
            for (size_t k = 0; k < device.size(); ++k) device[k] = fields[k];
        }
        XMLClose();
        list.Outcome = TSavedList::Read;
    } catch (const std::exception& e) {
        XMLClose();
        // Rows read before the exception are dropped, so a failed reading never passes for a short
        // list.
        list.Devices = {};
        list.Outcome = TSavedList::Failed;
        list.Failure = e.what();
    }
    return list;
}

std::string SaveDeviceList(const std::vector<TSavedDevice>& devices) {
    const std::string file = std::string("The saved device list ") + DeviceInfoFileName;
    // The leading parenthesis closes the one opened before the system's reason.
    const std::string kept = "): it holds the list saved before.";
    if (devices.empty()) {
        // A file that does not exist already is the wanted result, so ENOENT counts as done.
        if (::unlink(DeviceInfoFileName) == 0 || errno == ENOENT) return "";
        return file + " could not be removed (" + std::strerror(errno) + kept;
    }
    if (BuildDocumentXML() != 0) return file + " could not be written (" + std::strerror(ENOMEM) + kept;
    for (const TSavedDevice& device : devices) {
        const DeviceInfoEntry entry = {device[0].c_str(), device[1].c_str(), device[2].c_str(),
                                       device[3].c_str(), device[4].c_str(), device[5].c_str()};
        CreateNode(&entry);
    }
    if (XMLSave() == 0) return "";
    return file + " could not be written (" + std::strerror(errno) + kept;
}

std::vector<TSavedDevice> ListDuringPass(const std::vector<TSavedDevice>& before,
                                         const std::vector<TSavedDevice>& found) {
    constexpr size_t Mac = 1;
    std::unordered_map<std::string, size_t> foundAt;  // a MAC address's first row in found
    // emplace leaves an existing key alone, so a repeated address keeps its first row.
    for (size_t i = 0; i < found.size(); ++i) foundAt.emplace(found[i][Mac], i);
    std::vector<bool> placed(found.size(), false);
    std::vector<TSavedDevice> list;
    list.reserve(before.size() + found.size());
    for (const TSavedDevice& device : before) {
        const auto at = foundAt.find(device[Mac]);
        // Each found row is placed once. With A, B, A before and B, A found, the result is new A,
        // new B, old A. Rows without an address never match: the old ones stay and the found ones
        // are appended.
        if (at != foundAt.end() && !device[Mac].empty() && !placed[at->second]) {
            placed[at->second] = true;
            list.push_back(found[at->second]);
        } else {
            list.push_back(device);
        }
    }
    for (size_t i = 0; i < found.size(); ++i) {
        if (!placed[i]) list.push_back(found[i]);
    }
    return list;
}

TSavedListReader::TSavedListReader(const std::string& path, std::function<void(TSavedList&)> onRead)
    : FOnRead(std::move(onRead)), FPath(path) {
    FWake = MakeWakeEvent();
    if (FWake >= 0) {
        try {
            // The notifier exists before the thread starts, so the loop is already listening when
            // the signal comes.
            FNotifier = std::make_unique<TSocketNotifier>(FWake, [this] { Deliver(); });
            FThread = std::thread([this] {
                TSavedList list = ReadSavedList(FPath);
                {
                    const std::lock_guard<std::mutex> lock(FLock);
                    FList = std::move(list);
                    FReady = true;
                }
                // The signal follows FReady, so the Deliver it wakes finds the list in place.
                SignalWakeEvent(FWake);
            });
            return;
        } catch (const std::exception&) {
            FNotifier.reset();
        }
    }
    // No thread, or no way for it to wake the loop: the reading runs from the loop's next turn.
    if (!Application) return;
    // The posted call can outlive the reader. FAlive dies with the reader, so the weak pointer
    // tells the call not to touch it.
    const std::weak_ptr<bool> alive = FAlive;
    Application->Post([this, alive] {
        if (!alive.expired()) Wait();
    });
}

TSavedListReader::~TSavedListReader() {
    // The thread uses the members and signals FWake, so it must end before the notifier goes and
    // the descriptor is closed.
    if (FThread.joinable()) FThread.join();
    FNotifier.reset();
    if (FWake >= 0) ::close(FWake);
}

void TSavedListReader::Wait() {
    if (FDelivered) return;
    if (FThread.joinable()) {
        FThread.join();
    } else {
        const std::lock_guard<std::mutex> lock(FLock);
        // FReady keeps a list that is already there from being read again.
        if (!FReady) {
            FList = ReadSavedList(FPath);
            FReady = true;
        }
    }
    Deliver();
}

void TSavedListReader::Deliver() {
    if (FDelivered) return;
    TSavedList list;
    {
        const std::lock_guard<std::mutex> lock(FLock);
        if (!FReady) return;
        list = std::move(FList);
    }
    // Set before the callback runs, so a Wait or a second wake from inside it returns at once.
    FDelivered = true;
    if (FNotifier) FNotifier->SetEnabled(false);
    if (FWake >= 0) ClearWakeEvent(FWake);
    // The thread has given its list: it ends at once.
    if (FThread.joinable()) FThread.join();
    FOnRead(list);
}
