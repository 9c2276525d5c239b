// Shared by the request tests: simulated devices on a loopback port of their own, with the
// fixture's client as the library's default client and every device as the default target, and
// a form that owns the controls a test binds requests to.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "Dialogs.h"
#include "Forms.h"
#include "KsQUMPClient.h"
#include "QUMPTestSupport.h"

namespace vantrel::test {

class RequestFixture : public QUMPFixture {
protected:
    void SetUp() override {
        QUMPFixture::SetUp();
        DefaultQUMPClient = Client.get();
        DefaultQUMPDevice = {"FFFFFFFFFFFF", ""};
        ScriptedDialogs().Reset();
        Form = new TForm(nullptr);
    }

    void TearDown() override {
        Form->Free();
        Application->OnShowException = nullptr;
        DefaultQUMPClient = nullptr;
        DefaultQUMPDevice = {};
        ScriptedDialogs().Reset();
        QUMPFixture::TearDown();
    }

    // A device with its own model name, answering after lateMs.
    apsim::Device& AddModel(const std::string& mac, const std::string& model, unsigned lateMs = 0) {
        apsim::DeviceSettings s;
        s.Mac = mac;
        s.Model = model;
        s.Name = "AP " + mac.substr(8);
        s.Mode = lateMs ? apsim::Behaviour::Late : apsim::Behaviour::Normal;
        s.LateMs = lateMs;
        return Sim->AddDevice(s);
    }

    // A control owned by the form and placed on it.
    template <class T>
    T* Add() {
        auto* control = new T(Form);
        control->SetParent(Form);
        return control;
    }

    TForm* Form = nullptr;
};

}  // namespace vantrel::test
