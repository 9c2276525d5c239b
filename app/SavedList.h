// The saved device list (Deviceinfo.xml) read on a thread of its own, so that a start with a list
// of many thousand devices does not hold the window while the file is read and parsed: the rows
// come to the message loop whole, in the file's order, and the main window lists them a slice at
// a time.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class TSocketNotifier;

// The six texts of a saved device in the order of the device list's sub-items: Model Name, Mac
// Address, IP Address, Netmask, F/W version, Device Name. A field the file lacks is empty.
using TSavedDevice = std::array<std::string, 6>;

// What a reading gave.
struct TSavedList {
    enum TOutcome {
        Read,        // Devices holds every device of the file
        Unreadable,  // the device information store could not read the file (see OpenXMLDocument)
        Failed,      // the reading itself failed (Failure says why); the file may be sound
    };
    TOutcome Outcome = Failed;
    std::vector<TSavedDevice> Devices;
    std::string Failure;
};

// Reads the file through the device information store (its reading functions: while the reader
// runs nothing else may read through them).
TSavedList ReadSavedList(const std::string& path);

// Saves the devices, in order, as the saved list (DeviceInfoFileName, replaced only by a whole new
// file), or removes that file when there are none. Empty when done; else the line that tells the
// log the file and the system's reason (the file then holds the list saved before).
std::string SaveDeviceList(const std::vector<TSavedDevice>& devices);

// The list to save while a discovery pass runs (it lists the devices anew, so the list shows only
// what it has found so far): the list before the pass in its order, each device the pass has found
// (by its MAC address) in place of its earlier row, and the devices new to it after them.
std::vector<TSavedDevice> ListDuringPass(const std::vector<TSavedDevice>& before,
                                         const std::vector<TSavedDevice>& found);

class TSavedListReader {
public:
    // Starts reading the file at path. OnRead runs once with what was read: from the message loop
    // when the reading has ended (never inside the constructor), or inside Wait.
    TSavedListReader(const std::string& path, std::function<void(TSavedList&)> onRead);
    // Waits for the thread; OnRead does not run any more.
    ~TSavedListReader();
    TSavedListReader(const TSavedListReader&) = delete;
    TSavedListReader& operator=(const TSavedListReader&) = delete;

    // Waits until the reading has ended and runs OnRead now, unless it has run.
    void Wait();
    // Whether OnRead has run.
    bool Delivered() const { return FDelivered; }

private:
    void Deliver();

    std::function<void(TSavedList&)> FOnRead;
    std::string FPath;
    bool FDelivered = false;
    int FWake = -1;  // an event descriptor: the thread signals it when the reading has ended
    std::unique_ptr<TSocketNotifier> FNotifier;
    std::mutex FLock;
    bool FReady = false;  // under FLock
    TSavedList FList;     // under FLock until FReady
    std::thread FThread;
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);  // for a reading posted to the loop
};
