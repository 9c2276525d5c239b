// The DHCP Server page of either editor as a person uses it (header only), over a fixture of
// EditorWindow.h: the dynamic pool's fields, the static pool's dialog answered, Add and Edit, the
// static pool's rows, and the address-in-use echo answered by a scripted socket (never sent
// anywhere) for the addresses in Answering, each address asked recorded in Pinged.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "KsEditConstraintExt.h"
#include "KsNet.h"
#include "ScriptedEcho.h"
#include "StaticPool.h"
#include "UdpSocket.h"  // before the scripted echo, which uses its address text

namespace vantrel::test {

template <class Fixture>
class DhcpPageSteps : public Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        SetEchoSocketFactory([this] { return std::make_unique<ScriptedEcho>(Answering, Pinged); });
    }
    void TearDown() override {
        SetEchoSocketFactory(nullptr);
        Fixture::TearDown();
    }

    // The dynamic pool: its first address and how many.
    void Pool(const std::string& start, const std::string& range) const {
        KsEditConstraintExt::SetPanelText(this->Form->DynaIP, start);
        this->Form->EdDynaRange->SetText(range);
    }
    // The static pool's dialog comes up, shows the entry and is closed with OK (or Cancel).
    static void Answer(const std::string& entry, bool ok = true) {
        ScriptedDialogs().QueueModal([entry, ok](TForm& form) {
            auto& dialog = dynamic_cast<TStaticPoolForm&>(form);
            dialog.SetEntry(entry);
            (ok ? dialog.BtnOK : dialog.BtnCancel)->UserClick();
        });
    }
    void Add(const std::string& entry, bool ok = true) {
        Answer(entry, ok);
        this->Reveal(this->Form->BtnStaticPoolAdd);
        this->Form->BtnStaticPoolAdd->UserClick();
    }
    void Edit(int row, const std::string& entry) {
        this->Form->LVStaticPool->SetSelected(this->Form->LVStaticPool->Items()->Item(row));
        Answer(entry);
        this->Reveal(this->Form->BtnStaticPoolEdit);
        this->Form->BtnStaticPoolEdit->UserClick();
    }
    // The static pool's rows as "MAC IP status".
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        for (int i = 0; i < this->Form->LVStaticPool->Items()->Count(); ++i) {
            TListItem* r = this->Form->LVStaticPool->Items()->Item(i);
            rows.push_back(r->Caption() + " " + r->SubItems()->Strings(0) + " " + r->SubItems()->Strings(1));
        }
        return rows;
    }

    std::set<std::string> Answering{"192.168.1.77"};
    std::vector<std::string> Pinged;
};

}  // namespace vantrel::test
