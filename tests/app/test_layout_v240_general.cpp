// The General page of the editor for firmware below 2.50 as a device with every capability shows
// it: the user-status notification, the trap status with its two kinds and server, the SNMP status,
// the grouping and administrator boxes, and the console with SSH.
#include <QTest>

#include "ExtCtrls.h"
#include "LayoutSupport.h"
#include "StdCtrls.h"
#include "VNX_7350V240.h"

namespace vantrel::test {
namespace {

TEST_F(LayoutTest, TheOlderEditorsGeneralPageIsLaidOutCleanlyWithEveryCapability) {
    const TResObject root = ResourceOf("TVNX_7350V240");
    ASSERT_FALSE(root.ClassName.empty());
    auto* f = MakeForm<TVNX_7350V240>(nullptr);
    for (TControl* shown : {static_cast<TControl*>(f->ChkLBS), static_cast<TControl*>(f->PanelTrapIP_Old),
                            static_cast<TControl*>(f->ChkTrapstatus), static_cast<TControl*>(f->PanelTrapIP),
                            static_cast<TControl*>(f->ChkTrapSystem), static_cast<TControl*>(f->ChkTrapWireless),
                            static_cast<TControl*>(f->LabelTrapIP), static_cast<TControl*>(f->LabelSNMPStatus),
                            static_cast<TControl*>(f->CBoxSNMPStatus), static_cast<TControl*>(f->GBoxGroup),
                            static_cast<TControl*>(f->GroupAdminIP), static_cast<TControl*>(f->GBsnmp)}) {
        shown->SetVisible(true);
    }
    f->CBoxConsoleProtocol->Items()->SetCommaText("None,Telnet,SSH");
    f->PageConfig->SetActivePage(f->TabShtComm);
    f->Show();
    QWidget* window = Qt->Widget(f);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    for (const char* protocol : {"SSH", "None"}) {
        Pick(f->CBoxConsoleProtocol, protocol);
        Pick(f->CBoxSNMPStatus, "Enable");
        f->ChkTrapstatus->SetChecked(true);
        SCOPED_TRACE(protocol);
        for (const std::string& problem : LayoutProblems(f, root)) ADD_FAILURE() << problem;
        Save(window, std::string("VNX_7350V240-TabShtComm-") + protocol);
    }
    // A device without grouping, as the simulated ones: the groups above close up.
    f->GBoxGroup->SetVisible(false);
    for (const std::string& problem : LayoutProblems(f, root)) ADD_FAILURE() << problem;
    Save(window, "VNX_7350V240-TabShtComm-NoGrouping");
    f->Free();
}

}  // namespace
}  // namespace vantrel::test
