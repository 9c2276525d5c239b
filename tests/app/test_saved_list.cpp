// The device list kept across runs in Deviceinfo.xml, and the presence check of the loaded rows.
#include <pugixml.hpp>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <set>
#include <string>

#include "ApSimulator.h"
#include "AppTestSupport.h"
#include "CmdQueue.h"
#include "ORDEL.h"
#include "Timer.h"
#include "WriteFailures.h"

using namespace vantrel::test;

namespace {

class SavedListTest : public AppTest {
protected:
    // A saved list of n devices, the i-th (from 0) with MAC address Mac(i) at 127.1.x.y; returns
    // the file's bytes.
    std::string WriteSavedList(int n) const {
        EXPECT_EQ(BuildDocumentXML(), 0);
        for (int i = 0; i < n; ++i) {
            const std::string mac = Mac(i);
            const std::string ip = Format("127.1.%d.%d", i / 250, 1 + i % 250);
            const std::string name = "AP " + std::to_string(i);
            const DeviceInfoEntry entry{"VNX-7350AP", mac.c_str(), ip.c_str(), "255.0.0.0", "2.50", name.c_str()};
            CreateNode(&entry);
        }
        XMLSave();
        return Dir.Read(DeviceInfoFileName);
    }
    static std::string Mac(int i) { return Format("0200000%05X", i); }

    int Listed() const { return Main->DeviceListView->Items()->Count(); }
    // The MAC addresses of the rows, in list order.
    std::vector<std::string> ListedMacs() const {
        std::vector<std::string> macs;
        for (int i = 0; i < Listed(); ++i)
            macs.push_back(Main->DeviceListView->Items()->Item(i)->SubItems()->Strings(1));
        return macs;
    }
    // The MAC addresses of the saved list, in file order.
    std::vector<std::string> SavedMacs() const {
        pugi::xml_document doc;
        EXPECT_TRUE(doc.load_file(Dir.File(DeviceInfoFileName).c_str()));
        std::vector<std::string> macs;
        for (const pugi::xml_node device : doc.child("Root").children("device"))
            macs.push_back(device.child("MacAddress").attribute("Value").value());
        return macs;
    }
    static std::vector<std::string> Macs(int n) {
        std::vector<std::string> macs;
        for (int i = 0; i < n; ++i) macs.push_back(Mac(i));
        return macs;
    }
    // Serves the loop until some rows of the saved list are listed, not all of them.
    bool PartWay(int devices) const {
        return PumpUntil([&] { return Listed() > 0 || !Main->DeviceListLoading(); }, 120000) && Listed() > 0 &&
               Listed() < devices;
    }
};

// What the program writes to standard error meanwhile, through a pipe (which a disk made full
// does not stop); a few lines at most.
class StandardErrorCapture {
public:
    StandardErrorCapture() {
        EXPECT_EQ(::pipe2(FPipe, O_CLOEXEC), 0);
        std::fflush(stderr);
        FSaved = ::dup(2);
        ::dup2(FPipe[1], 2);
    }
    ~StandardErrorCapture() { Take(); }
    StandardErrorCapture(const StandardErrorCapture&) = delete;
    StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;
    std::string Take() {
        if (FSaved < 0) return FText;
        std::fflush(stderr);
        ::dup2(FSaved, 2);
        ::close(FSaved);
        ::close(FPipe[1]);
        FSaved = -1;
        char buffer[4096];
        for (ssize_t n; (n = ::read(FPipe[0], buffer, sizeof buffer)) > 0;)
            FText.append(buffer, static_cast<size_t>(n));
        ::close(FPipe[0]);
        return FText;
    }

private:
    int FPipe[2] = {-1, -1};
    int FSaved = -1;
    std::string FText;
};

std::vector<std::vector<std::string>> Rows(TListView* list) {
    std::vector<std::vector<std::string>> rows;
    for (int i = 0; i < list->Items()->Count(); ++i) {
        TListItem* row = list->Items()->Item(i);
        std::vector<std::string> cells = {row->Caption(), IntToStr(row->ImageIndex())};
        for (int k = 0; k < row->SubItems()->Count(); ++k) cells.push_back(row->SubItems()->Strings(k));
        rows.push_back(cells);
    }
    return rows;
}

// A saved list that cannot be read is never lost: it is moved aside with a line in the log, or,
// where a list moved aside earlier holds that name, kept as it is and not rewritten at the close.
TEST_F(SavedListTest, AnUnreadableListIsMovedAsideOrKeptByteForByte) {
    const std::string aside = std::string(DeviceInfoFileName) + ".bad";
    const std::string saved =
        "<Root><device><ModeName Value=\"VNX-7350AP\"/><MacAddress Value=\"020000000001\"/>"
        "<IPAddress Value=\"127.0.0.21\"/></device>";
    for (const std::string& broken :
         {saved /* cut short */, std::string(), saved + "</Root><stray>", std::string("\xFF\xFE<<Root")}) {
        SCOPED_TRACE(broken);
        std::remove(Dir.File(aside).c_str());
        Dir.Write(DeviceInfoFileName, broken);
        Start();
        EXPECT_EQ(Main->DeviceListView->Items()->Count(), 0);
        ASSERT_EQ(LogLines().size(), 1u);
        EXPECT_EQ(LogLines()[0].substr(12),
                  "The saved device list Deviceinfo.xml could not be read: it was moved aside "
                  "as Deviceinfo.xml.bad and the list starts empty.");
        Stop();
        EXPECT_EQ(Dir.Read(aside), broken);
        EXPECT_FALSE(FileExists(Dir.File(DeviceInfoFileName)));
    }

    // A name taken by a list moved aside before: the unreadable list stays where it is, untouched
    // by a close with rows or without.
    Dir.Write(DeviceInfoFileName, saved);
    for (const bool withRows : {false, true}) {
        Start();
        ASSERT_EQ(LogLines().size(), 1u);
        EXPECT_NE(LogLines()[0].find("is kept as it is and is not rewritten when the program closes"),
                  std::string::npos);
        EXPECT_FALSE(Main->DeviceListLoaded());
        if (withRows) AddRow("VNX-7350AP", "020000000009", "127.0.0.29");
        Stop();
        EXPECT_EQ(Dir.Read(DeviceInfoFileName), saved);
        EXPECT_EQ(Dir.Read(aside), "\xFF\xFE<<Root");
    }
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(SavedListTest, NoSavedListStartsEmptyAndAListWithoutDevicesIsRead) {
    Start();
    EXPECT_EQ(Main->DeviceListView->Items()->Count(), 0);
    EXPECT_TRUE(Main->DeviceListLoaded());
    Stop();
    EXPECT_FALSE(FileExists(Dir.File(DeviceInfoFileName)));

    Dir.Write(DeviceInfoFileName, "<Root/>");
    Start();
    EXPECT_TRUE(Main->DeviceListLoaded());
    EXPECT_TRUE(LogLines().empty());
    Stop();
    EXPECT_FALSE(FileExists(Dir.File(DeviceInfoFileName)));
    EXPECT_TRUE(Pinged.empty());
}

TEST_F(SavedListTest, FiveThousandDevicesSurviveAStartAndAClose) {
    ASSERT_EQ(BuildDocumentXML(), 0);
    for (int i = 1; i <= 5000; ++i) {
        const std::string ip = "10." + std::to_string(i / 250) + "." + std::to_string(i % 250) + ".1";
        const std::string mac = Format("02000000%04X", i);
        const std::string name = "AP " + std::to_string(i);
        const DeviceInfoEntry entry{"VNX-7350AP", mac.c_str(), ip.c_str(), "255.255.255.0", "2.50", name.c_str()};
        CreateNode(&entry);
    }
    XMLSave();
    const std::string saved = Dir.Read(DeviceInfoFileName);
    Present = {"10.0.1.1", "10.19.249.1"};

    const uint64_t start = GetTickCount64();
    Start();
    // The loaded rows' pass ends from the message loop.
    ASSERT_TRUE(PumpUntil([this] { return !Main->PresencePassRunning(); }, 60000));
    EXPECT_LT(GetTickCount64() - start, 30000u);  // one presence pass, not one per device
    ASSERT_EQ(Main->DeviceListView->Items()->Count(), 5000);
    // Each pass pings every device once (a busy machine may let the auto refresh start another
    // before the first one's end is seen here).
    ASSERT_GE(Pinged.size(), 5000u);
    EXPECT_EQ(Pinged.size() % 5000u, 0u);
    EXPECT_EQ(std::set<std::string>(Pinged.begin(), Pinged.begin() + 5000).size(), 5000u);
    EXPECT_EQ(Main->DeviceListView->Items()->Item(0)->ImageIndex(), IconPresent);
    EXPECT_EQ(Main->DeviceListView->Items()->Item(1)->ImageIndex(), IconAbsent);
    EXPECT_EQ(Main->DeviceListView->Items()->Item(4999)->SubItems()->Strings(5), "AP 5000");
    Stop();
    EXPECT_EQ(Dir.Read(DeviceInfoFileName), saved);
}

// An echo socket that runs a nested message loop's timer tick while it sends, as a message box
// inside a check once did.
class NestedTickEcho : public ScriptedEcho {
public:
    NestedTickEcho(const std::set<std::string>& present, std::vector<std::string>& pinged,
                   const std::function<void()>& onSend)
        : ScriptedEcho(present, pinged), FOnSend(onSend) {}
    bool Send(const void* icmp, size_t length, uint32_t address) override {
        FOnSend();
        return ScriptedEcho::Send(icmp, length, address);
    }

private:
    std::function<void()> FOnSend;
};

TEST_F(SavedListTest, RowsAreWholeBeforeTheirCheckAndAnUnresolvableAddressIsLoggedOnce) {
    Dir.Write(DeviceInfoFileName,
              "<Root><device><ModeName Value=\"VNX-7350AP\"/><MacAddress Value=\"020000000001\"/>"
              "<IPAddress Value=\"not-an-ip\"/><NetMask Value=\"255.0.0.0\"/><fwVersion Value=\"2.50\"/>"
              "<DeviceName Value=\"A\"/></device>"
              "<device><ModeName Value=\"VNX-7350AP\"/><MacAddress Value=\"020000000002\"/>"
              "<IPAddress Value=\"127.0.0.32\"/><NetMask Value=\"255.0.0.0\"/><fwVersion Value=\"2.50\"/>"
              "<DeviceName Value=\"B\"/></device></Root>");
    Present = {"127.0.0.32"};
    std::vector<int> cellsAtSend;
    SetEchoSocketFactory([this, &cellsAtSend] {
        return std::make_unique<NestedTickEcho>(Present, Pinged, [this, &cellsAtSend] {
            TMainForm* main = TheMainForm();
            for (int i = 0; i < main->DeviceListView->Items()->Count(); ++i)
                cellsAtSend.push_back(main->DeviceListView->Items()->Item(i)->SubItems()->Count());
            main->Timer1Timer(main->Timer1);  // a tick from a nested loop does nothing
        });
    });

    const uint64_t start = GetTickCount64();
    Start();
    EXPECT_LT(GetTickCount64() - start, 20000u);  // no wait for a name that cannot resolve
    EXPECT_EQ(cellsAtSend, (std::vector<int>{6, 6}));
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Rows(Main->DeviceListView),
              (std::vector<std::vector<std::string>>{
                  {"", "1", "VNX-7350AP", "020000000001", "not-an-ip", "255.0.0.0", "2.50", "A"},
                  {"", "0", "VNX-7350AP", "020000000002", "127.0.0.32", "255.0.0.0", "2.50", "B"}}));
    ASSERT_EQ(LogLines().size(), 1u);
    EXPECT_EQ(LogLines()[0].substr(12), "Unable to resolve \"not-an-ip\" (020000000001): the device is marked absent.");

    // Later passes say nothing more of it (the tick changes nothing, so it writes nothing).
    Main->Refresh->UserClick();
    Main->Timer1Timer(Main->Timer1);
    EXPECT_EQ(LogLines().size(), 1u);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(SavedListTest, TheListOutlivesTheProgramAndAnEmptyListRemovesTheFile) {
    Start();
    TListItem* lobby = AddRow("VNX-7350AP", "020000000001", "127.0.0.21", "Lobby");
    lobby->SetCaption("29520");
    AddRow("VNX-7350AP", "020000000002", "127.0.0.22", "Hall \xE9t\xE9");  // Latin-1 text
    SetDeviceStatus(lobby, "OK");                                          // progress columns are not saved
    Stop();

    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(Dir.File("Deviceinfo.xml").c_str()));
    const pugi::xml_node root = doc.child("Root");
    ASSERT_TRUE(root);
    std::vector<std::string> fields;
    int devices = 0;
    for (const pugi::xml_node device : root.children()) {
        EXPECT_STREQ(device.name(), "device");
        ++devices;
        for (const pugi::xml_node field : device.children()) {
            EXPECT_FALSE(field.first_child());
            fields.push_back(std::string(field.name()) + "=" + field.attribute("Value").value());
        }
    }
    EXPECT_EQ(devices, 2);
    ASSERT_EQ(fields.size(), 12u);
    EXPECT_EQ(std::vector<std::string>(fields.begin(), fields.begin() + 6),
              (std::vector<std::string>{"ModeName=VNX-7350AP", "MacAddress=020000000001", "IPAddress=127.0.0.21",
                                        "NetMask=255.255.255.0", "fwVersion=2.50", "DeviceName=Lobby"}));

    // The next start shows both rows again, each with its presence check and probe.
    Present = {"127.0.0.21"};
    Start();
    ASSERT_TRUE(PumpUntil([this] { return !Main->PresencePassRunning(); }, 30000));
    EXPECT_EQ(Rows(Main->DeviceListView),
              (std::vector<std::vector<std::string>>{
                  {"", "0", "VNX-7350AP", "020000000001", "127.0.0.21", "255.255.255.0", "2.50", "Lobby"},
                  {"", "1", "VNX-7350AP", "020000000002", "127.0.0.22", "255.255.255.0", "2.50", "Hall \xE9t\xE9"}}));
    EXPECT_EQ(Pinged, (std::vector<std::string>{"127.0.0.21", "127.0.0.22"}));

    // Closing with no row deletes the saved list.
    Main->DeviceListView->Items()->Clear();
    Stop();
    EXPECT_FALSE(FileExists(Dir.File("Deviceinfo.xml")));
}

TEST_F(SavedListTest, EachEntryFillsOnlyItsOwnFields) {
    Dir.Write("Deviceinfo.xml",
              "<Root><device><ModeName Value=\"VNX-7350AP\"/><MacAddress Value=\"020000000001\"/>"
              "<IPAddress Value=\"127.0.0.31\"/><DeviceName Value=\"Named\"/></device>"
              "<device><MacAddress Value=\"020000000002\"/><IPAddress Value=\"127.0.0.32\"/></device></Root>");
    Start();
    ASSERT_TRUE(PumpUntil([this] { return !Main->PresencePassRunning(); }, 30000));
    EXPECT_EQ(Rows(Main->DeviceListView), (std::vector<std::vector<std::string>>{
                                              {"", "1", "VNX-7350AP", "020000000001", "127.0.0.31", "", "", "Named"},
                                              {"", "1", "", "020000000002", "127.0.0.32", "", "", ""}}));
}

// The window is up before the saved list is read, and a list of thousands of devices comes in
// slices between which the loop answers its timers; every row arrives, in the file's order, and
// the presence pass starts when the last one is listed, asking each device once.
TEST_F(SavedListTest, ALargeListComesInOrderOverTurnsThatAnswerTimers) {
    constexpr int devices = 5000;
    WriteSavedList(devices);
    std::vector<int> listedAtEcho;
    SetEchoSocketFactory([this, &listedAtEcho] {
        return std::make_unique<NestedTickEcho>(Present, Pinged, [&listedAtEcho] {
            listedAtEcho.push_back(TheMainForm()->DeviceListView->Items()->Count());
        });
    });

    BeginStart();
    Main->Timer1->SetEnabled(false);
    EXPECT_EQ(Listed(), 0);
    EXPECT_TRUE(Main->DeviceListLoading());
    std::set<int> seenByTimer;
    TTimer ticker(nullptr);
    ticker.SetInterval(1);
    ticker.OnTimer = [&](TObject*) {
        seenByTimer.insert(Listed());
        // Due again by the time it returns, so that it runs at every turn the loop gives its
        // timers however fast a slice is listed (an optimised build lists one in well under the
        // interval).
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(2);
        while (std::chrono::steady_clock::now() < until) {
        }
    };
    ASSERT_TRUE(PumpUntil([this] { return !Main->DeviceListLoading() && !Main->PresencePassRunning(); }, 120000));
    ticker.SetEnabled(false);

    const auto partWay =
        std::count_if(seenByTimer.begin(), seenByTimer.end(), [](int n) { return n > 0 && n < devices; });
    EXPECT_GE(partWay, 2) << "the timer saw the list only at " << seenByTimer.size() << " sizes";
    EXPECT_EQ(ListedMacs(), Macs(devices));
    EXPECT_EQ(Main->DeviceListView->Items()->Item(devices - 1)->SubItems()->Strings(5), "AP 4999");
    ASSERT_EQ(listedAtEcho.size(), static_cast<size_t>(devices));
    EXPECT_EQ(listedAtEcho.front(), devices);
    EXPECT_EQ(std::set<std::string>(Pinged.begin(), Pinged.end()).size(), static_cast<size_t>(devices));
    EXPECT_TRUE(LogLines().empty());
}

// A close while the saved list comes in saves every device of it once, in its order: before the
// file has been read, part-way, and with a listed row deleted meanwhile (that one is gone).
TEST_F(SavedListTest, AClosePartWayThroughTheListSavesEveryRowOnce) {
    constexpr int devices = 5000;
    const std::string saved = WriteSavedList(devices);
    const std::vector<std::string> all = Macs(devices);
    std::vector<std::string> withoutSecond = all;
    withoutSecond.erase(withoutSecond.begin() + 1);
    struct Case {
        const char* When;
        bool PartWay;
        bool DeleteSecond;
        const std::vector<std::string>& Saved;
    };
    for (const Case& c : {Case{"before the file is read", false, false, all}, Case{"part-way", true, false, all},
                          Case{"part-way, a row deleted", true, true, withoutSecond}}) {
        SCOPED_TRACE(c.When);
        Dir.Write(DeviceInfoFileName, saved);
        BeginStart();
        if (c.PartWay) {
            ASSERT_TRUE(PartWay(devices));
        }
        if (c.DeleteSecond) {
            Main->DeviceListView->Items()->Item(1)->SetSelected(true);
            ScriptedDialogs().QueueReply(IDOK);
            Main->Delete1->UserClick();
            ASSERT_EQ(Main->DeviceListView->Items()->Item(1)->SubItems()->Strings(1), Mac(2));
        }
        Stop();
        EXPECT_EQ(SavedMacs(), c.Saved);
        if (!c.DeleteSecond) {
            EXPECT_EQ(Dir.Read(DeviceInfoFileName), saved);
        }
    }
}

// A save that fails at the close says so, naming the file and the system's reason, in the log
// and on standard error (the window goes), and the saved list stays as it was: a full disk, a
// read-only folder, and a list emptied whose file cannot be removed.
TEST_F(SavedListTest, AFailedSaveIsToldAndKeepsTheSavedList) {
    const std::string saved = WriteSavedList(2);
    struct Case {
        const char* When;
        bool ReadOnly;
        bool Emptied;
        const char* Said;
    };
    for (const Case& c :
         {Case{"a full disk", false, false, "could not be written (File too large)"},
          Case{"a read-only folder", true, false, "could not be written (Permission denied)"},
          Case{"a read-only folder, the list emptied", true, true, "could not be removed (Permission denied)"}}) {
        SCOPED_TRACE(c.When);
        Start();
        if (c.Emptied) {
            Main->DeviceListView->Items()->Clear();
        } else {
            AddRow("VNX-7350AP", "020000000099", "127.0.0.99");
        }
        const std::string line =
            std::string("The saved device list Deviceinfo.xml ") + c.Said + ": it holds the list saved before.";
        StandardErrorCapture standardError;
        {
            std::unique_ptr<ReadOnlyFolder> readOnly;
            std::unique_ptr<DiskFullAfter> full;
            if (c.ReadOnly) {
                readOnly = std::make_unique<ReadOnlyFolder>(Dir.Path());
            } else {
                full = std::make_unique<DiskFullAfter>(64);
            }
            Close();
        }
        const std::string stderrText = standardError.Take();
        ASSERT_FALSE(LogLines().empty());
        EXPECT_EQ(LogLines().back().substr(12), line);
        EXPECT_NE(stderrText.find(line + "\n"), std::string::npos) << stderrText;
        DestroyStartupForms();
        Main = nullptr;
        EXPECT_EQ(Dir.Read(DeviceInfoFileName), saved);
        EXPECT_FALSE(FileExists(Dir.File(std::string(DeviceInfoFileName) + ".new")));
    }
}

// A close during a discovery (which lists the devices anew) keeps every device of the list before
// it: a slow device that has not answered yet and one gone from the LAN stay saved beside what
// the discovery found so far, whether the saved list was listed, part-way listed or not yet read
// when the discovery began.
TEST_F(SavedListTest, ACloseDuringADiscoveryKeepsEveryDeviceOfTheListBefore) {
    constexpr int devices = 5000;
    const std::string saved = WriteSavedList(devices);
    apsim::Simulator lan(apsim::SimulatorOptions{});
    SetQUMPAddress("127.0.0.1:" + std::to_string(lan.Port()));
    const std::string moved = "127.0.0.9";  // the address a device of the list has now
    apsim::DeviceSettings device;
    device.Mac = Mac(devices - 1);
    device.Ip = moved;
    lan.AddDevice(device);
    device.Mac = "02000000FFFF";  // new to the list
    lan.AddDevice(device);
    device.Mac = Mac(1);
    device.Mode = apsim::Behaviour::Late;  // answers long after the close
    device.LateMs = 600000;
    lan.AddDevice(device);
    std::vector<std::string> expected = Macs(devices);
    expected.push_back("02000000FFFF");

    enum When { Listed, PartWay, Unread };
    for (const When when : {Listed, PartWay, Unread}) {
        SCOPED_TRACE(when == Listed ? "listed" : when == PartWay ? "part-way" : "before the file is read");
        Dir.Write(DeviceInfoFileName, saved);
        if (when == Listed) {
            Start();
        } else {
            BeginStart();
        }
        Main->Timer1->SetEnabled(false);
        if (when == PartWay) {
            ASSERT_TRUE(this->PartWay(devices));
        }
        // The close comes once the two quick devices are listed, while the discovery still waits.
        bool closed = false;
        TTimer closer(nullptr);
        closer.SetInterval(10);
        closer.OnTimer = [&](TObject*) {
            const std::vector<std::string> macs = ListedMacs();
            if (closed || std::count(macs.begin(), macs.end(), "02000000FFFF") == 0 ||
                std::count(macs.begin(), macs.end(), Mac(devices - 1)) == 0)
                return;
            closed = true;
            Close();
        };
        Main->DiscoveryTimeout = 300;
        Main->TB_Discover->UserClick();
        closer.SetEnabled(false);
        ASSERT_TRUE(closed);
        DestroyStartupForms();
        Main = nullptr;
        EXPECT_EQ(SavedMacs(), expected);
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file(Dir.File(DeviceInfoFileName).c_str()));
        std::vector<std::string> addresses;
        for (const pugi::xml_node row : doc.child("Root").children("device"))
            addresses.push_back(row.child("IPAddress").attribute("Value").value());
        ASSERT_EQ(addresses.size(), expected.size());
        EXPECT_EQ(addresses[devices - 1], moved);  // as the discovery found it
        EXPECT_EQ(addresses[1], "127.1.0.2");      // as the list held it
    }
}

// A discovery while the saved list comes in lists the devices anew: the saved rows still to come
// never join the discovered ones, and the close saves what the discovery found.
TEST_F(SavedListTest, ADiscoveryWhileTheListComesInListsEachDeviceOnce) {
    constexpr int devices = 5000;
    const std::string saved = WriteSavedList(devices);
    apsim::Simulator lan(apsim::SimulatorOptions{});
    SetQUMPAddress("127.0.0.1:" + std::to_string(lan.Port()));
    // Two devices of the saved list, one listed early and one late in it, and a new one.
    for (const std::string& mac : {Mac(1), Mac(devices - 1), std::string("02000000FFFF")}) {
        apsim::DeviceSettings device;
        device.Mac = mac;
        device.Ip = "127.0.0.9";
        lan.AddDevice(device);
    }
    for (const bool partWay : {false, true}) {
        SCOPED_TRACE(partWay ? "part-way" : "before the file is read");
        Dir.Write(DeviceInfoFileName, saved);
        BeginStart();
        Main->Timer1->SetEnabled(false);
        if (partWay) {
            ASSERT_TRUE(PartWay(devices));
        }
        Main->DiscoveryTimeout = 500;  // five seconds: every device answers on a loaded machine
        Main->TB_Discover->UserClick();
        std::vector<std::string> found = ListedMacs();
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, (std::vector<std::string>{Mac(1), Mac(devices - 1), std::string("02000000FFFF")}));
        ASSERT_TRUE(PumpUntil([this] { return !Main->DeviceListLoading(); }, 120000));
        Application->PumpFor(100);
        EXPECT_EQ(Listed(), 3);
        EXPECT_TRUE(Main->DeviceListLoaded());
        Stop();
        std::vector<std::string> savedNow = SavedMacs();
        std::sort(savedNow.begin(), savedNow.end());
        EXPECT_EQ(savedNow, found);
    }
}

}  // namespace
