// The form of the editor for firmware below 2.50: its creation (the key table with its check-box
// groups, constraints and panels: KeyTable), the view that follows a load, the page control, and the
// companion box of Check All and Clear Checks. The modes
// and the other bottom buttons are both editors' (TEditorFormBase).
#include "VNX_7350V240.h"

#include <vector>

#include "GuestSsidPage.h"
#include "KeyTable.h"
#include "KsChkGroups.h"
#include "MonitorFetch.h"
#include "StdCtrls.h"
#include "SysUtils.h"
#include "V240State.h"

TVNX_7350V240* VNX_7350V240 = nullptr;

namespace {
// This generation's differences in the code both editors share: the writer reads a copy's mode
// (several copy targets keep the name); a static DHCP entry takes any gateway and its Edit asks a
// changed address for an echo; a multi-SSID key edit is read raw, separators as a key is read;
// rogue-AP detection waits 1500 ticks for the device's list before it loads it; the writer keeps
// the authentication lines in their places and counts the 802.11a rogue-AP band (its box hidden)
// only with another; a short dynamic-pool entry keeps only its rest; profiles turn Super G off in
// every mode but "Access Point", and a profile whose key slot WPA takes keeps the old ending.
// A plain file holds the lines this generation always writes.
constexpr TEditorDifferences GenerationV240{
    .WriterSeesCopyMode = true,
    .StaticEntryNeedsGateway = false,
    .StaticEditPingsNewAddress = true,
    .MssidKeys = MssidKeyRead::Raw,
    .RogueDetectPause = 1500,
    .AuthLineBeforeNext = false,
    .Band11aOnlyWithOthers = true,
    .DynamicPoolKeepsRestOfShort = true,
    .BridgeModesKeepSuperG = false,
    .MssidTail = MssidVlanTail::OldTail,
};
}  // namespace

TVNX_7350V240::TVNX_7350V240(TComponent* AOwner) : TEditorFormBase(AOwner, State, GenerationV240) {
    LoadResource(this);
}

TVNX_7350V240::~TVNX_7350V240() {
    if (VNX_7350V240 == this) VNX_7350V240 = nullptr;
}

void TVNX_7350V240::FormCreate(TObject*) {
    StartCreation();
    // The configuration keys, in the order of the key table's lines (which the writer follows):
    // this generation has only the keys both have, with its own 802.11g-only key, 802.11g rate
    // list and shorter SNMP communities.
    BindKeys(*this, CommonKeys(*this, {"80211g_11gonly=", CBox11bRate, 10}));
    AddCommonGroups(*this);
    CheckGroups->AddGroup(Chk11gWPA, {Ed11gPassPhrase, CBox11gCipherType, Ed11gGrpKeyUpdInteval, Panel11gDNSIP,
                                      Ed11gDNS, Ed11gRadiusServer, Ed11gRadiusPort, Ed11gRadiusSecret});
    AddCommonLanGroups(*this);
    FinishCreation();
}

void TVNX_7350V240::AdjustConfigFormView() {
    GBoxTelnet->SetTop(GBoxLan->Top() + GBoxLan->Height() + 5);
    AdjustRadioViews(State.AuthType11gText);
    Chk11gWireless->SetChecked(true);
    if (Chk11gWireless->Checked()) {
        Chk11gWirelessClick(Chk11gWireless);
        CBox11gSuperGChange(CBox11gSuperG);
    }
    if (State.MssidSupported == "enable" && State.MssidVersion == "1") GuestSsidPage(*this).ShowReadStates();
    CBoxLoadBalanceChange(CBoxLoadBalance);
}

void TVNX_7350V240::PageConfigChange(TObject*) {
    if (PageConfig->ActivePage() == TabFileView) ShowKeyTableLines();
    State.LastPageIndex = PageConfig->ActivePageIndex();
}

void TVNX_7350V240::SetChannelList(const std::string&) {}

// ---- Bottom buttons ----

void TVNX_7350V240::FollowCompanionBoxes() { Chk11gAuthTypeToUser->SetChecked(Chk11gAuthType->Checked()); }
