// The Multi-SSID page: up to three guest SSIDs beside the 802.11g master SSID. The page and its
// rules are the same in both editors (GuestSsidPage.h; Apply's checks: GuestSsidRules.h).
#include "GuestSsidPage.h"
#include "VNX_7350V240.h"

namespace {
GuestSsidPage<TVNX_7350V240> Page(TVNX_7350V240& f) { return GuestSsidPage<TVNX_7350V240>(f); }
}  // namespace

void TVNX_7350V240::ChkMultiSSIDClick(TObject*) { Page(*this).MultiSsidClick(); }
void TVNX_7350V240::Chk11gSSIDStatus1Click(TObject* Sender) { Page(*this).StatusClick(Sender); }
void TVNX_7350V240::CBox11gSecurity1Change(TObject* Sender) { Page(*this).SecurityChange(Sender); }
void TVNX_7350V240::CBox11gKeyType1Change(TObject* Sender) { Page(*this).KeyTypeChange(Sender); }
void TVNX_7350V240::CBox11gKeySize1Change(TObject* Sender) { Page(*this).KeySizeChange(Sender); }
void TVNX_7350V240::CBox11gKeyIndex1Change(TObject* Sender) { Page(*this).KeyIndexChange(Sender); }
void TVNX_7350V240::Ed11gSSID1Exit(TObject* Sender) { Page(*this).SsidExit(Sender); }
