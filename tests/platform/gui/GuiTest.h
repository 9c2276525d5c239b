// A form to put controls on, freed after each test, and a clean dialog service.
#pragma once

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "Gui.h"

namespace vantrel::test {

// Two connected datagram sockets, closed at the end: a byte sent on one makes the other readable.
class SocketPair {
public:
    SocketPair() {
        if (::socketpair(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK, 0, Fd) != 0) Fd[0] = Fd[1] = -1;
    }
    ~SocketPair() {
        ::close(Fd[0]);
        ::close(Fd[1]);
    }
    SocketPair(const SocketPair&) = delete;
    SocketPair& operator=(const SocketPair&) = delete;
    int Readable() const { return Fd[0]; }
    bool Send() const { return ::send(Fd[1], "x", 1, 0) == 1; }
    // Reads every waiting byte; returns how many there were.
    int Drain() const {
        char b;
        int n = 0;
        while (::recv(Fd[0], &b, 1, 0) == 1) ++n;
        return n;
    }

private:
    int Fd[2];
};

class GuiTest : public ::testing::Test {
protected:
    GuiTest() : Form(new TForm(nullptr)) { ScriptedDialogs().Reset(); }
    ~GuiTest() override {
        Form->Free();
        ScriptedDialogs().Reset();
        if (Application) {
            Application->OnShowException = nullptr;
            Application->ResetTerminated();
        }
    }

    // A control owned by the form, on the given parent (the form by default).
    template <class T>
    T* Add(TWinControl* parent = nullptr, const std::string& name = "") {
        auto* control = new T(Form);
        control->SetParent(parent ? parent : Form);
        if (!name.empty()) control->SetName(name);
        return control;
    }

    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const auto& m : ScriptedDialogs().Messages()) out.push_back(m.Text);
        return out;
    }

    TForm* Form;
};

}  // namespace vantrel::test
