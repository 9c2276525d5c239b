// Shared by the program's tests: the program started in a temporary program folder (which is
// also the current folder), with its TFTP server on a free port, QUMP pointed at loopback and the
// presence checks answered by a scripted echo socket.
//
// Each test program runs in a network namespace of its own where the system permits one
// (NetworkOfItsOwn.cpp).
#pragma once

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Application.h"
#include "ComCtrls.h"
#include "Dialogs.h"
#include "KsNet.h"
#include "KsQUMPClient.h"
#include "KsTFTPServer.h"
#include "Main.h"
#include "ScriptedEcho.h"
#include "Startup.h"
#include "SysUtils.h"
#include "TestSupport.h"
#include "UdpSocket.h"

namespace vantrel::test {

// Whether this test program has a network namespace of its own (NetworkOfItsOwn.cpp, made
// before main); without one it holds the lock that the tests sharing the marker take in turn.
extern const bool OwnNetwork;

// A UDP port that was free a moment ago (for a program started apart, which binds it itself).
inline uint16_t FreeUdpPort() {
    TUdpSocket socket;
    socket.Open(0x7F000001, 0);
    return socket.LocalPort();
}

// A loopback UDP port held for as long as the object lives: nothing else can take it meanwhile.
class HeldUdpPort {
public:
    HeldUdpPort() { FSocket.Open(0x7F000001, 0); }
    uint16_t Port() const { return FSocket.LocalPort(); }

private:
    TUdpSocket FSocket;
};

inline bool PumpUntil(const std::function<bool()>& done, unsigned milliseconds) {
    const uint64_t end = GetTickCount64() + milliseconds;
    while (!done()) {
        const uint64_t now = GetTickCount64();
        if (now >= end) return false;
        Application->WaitMessage(static_cast<unsigned>(end - now));
    }
    return true;
}

class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application->SetExeName(Dir.Path() + "vantrelx");
        FOldDir = GetCurrentDir();
        SetCurrentDir(Dir.Path());
        // The server takes a port the system picks; Start() reads it back.
        TftpPort = 0;
        SetTFTPPortOverride(TFTPAnyPort);
        // Nothing answers there unless a test starts simulated devices.
        SetQUMPAddress("127.0.0.1:" + std::to_string(QumpSink.Port()));
        ScriptedDialogs().Reset();
        SetEchoSocketFactory([this] { return std::make_unique<ScriptedEcho>(Present, Pinged); });
    }

    void TearDown() override {
        DestroyStartupForms();
        ScriptedDialogs().Reset();
        SetEchoSocketFactory({});
        SetQUMPAddress("");
        SetTFTPPortOverride(0);
        SetCurrentDir(FOldDir);
        Application->SetExeName("");
    }

    // The six forms of the start-up, with the saved list listed; returns the main window.
    TMainForm* Start() {
        BeginStart();
        if (Main) {
            EXPECT_TRUE(PumpUntil([this] { return !Main->DeviceListLoading(); }, 120000));
        }
        return Main;
    }
    // The six forms of the start-up, as the program has them before its loop turns: the rows of
    // the saved list are still to come.
    TMainForm* BeginStart() {
        CreateStartupForms();
        Main = TheMainForm();
        if (Main && Main->TftpServer) TftpPort = Main->TftpServer->Port();
        return Main;
    }
    // The main window's close (its close box): the close steps run and the loop would end.
    void Close() { Main->Close(); }
    // Close and the end of the forms, as at the end of a run.
    void Stop() {
        Close();
        DestroyStartupForms();
        Main = nullptr;
    }

    void WriteIni(const std::string& systemSection) const { Dir.Write("system.ini", "[System]\r\n" + systemSection); }

    // A row as the saved list or a discovery gives it.
    TListItem* AddRow(const std::string& model, const std::string& mac, const std::string& ip,
                      const std::string& name = "AP") const {
        TListItem* row = Main->DeviceListView->Items()->Add();
        row->SetImageIndex(IconPresent);
        for (const std::string& text : {model, mac, ip, std::string("255.255.255.0"), std::string("2.50"), name}) {
            row->SubItems()->Add(text);
        }
        return row;
    }

    std::vector<std::string> LogLines() const {
        std::vector<std::string> lines;
        TStrings* items = Main->MO_ActionMessage->Items();
        for (int i = 0; i < items->Count(); ++i) lines.push_back(items->Strings(i));
        return lines;
    }

    std::vector<std::string> Boxes() const {
        std::vector<std::string> texts;
        for (const TMessageBoxRequest& box : ScriptedDialogs().Messages())
            texts.push_back(box.Caption + "|" + box.Text);
        return texts;
    }

    TempDir Dir;
    TMainForm* Main = nullptr;
    uint16_t TftpPort = 0;            // the program's TFTP port, once started
    HeldUdpPort QumpSink;             // where QUMP goes when no simulated device listens
    std::set<std::string> Present;    // hosts that answer the presence check
    std::vector<std::string> Pinged;  // every host pinged, in order

private:
    std::string FOldDir;
};

}  // namespace vantrel::test
