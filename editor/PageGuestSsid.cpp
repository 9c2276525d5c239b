// The guest SSIDs of the first multi-SSID generation (the page's rules: GuestSsidPage.h; Apply's
// checks: GuestSsidRules.h).
#include "Config_VNX_7350.h"
#include "GuestSsidPage.h"
#include "GuestSsidRules.h"

namespace {
GuestSsidPage<TConfig_VNX_7350> Page(TConfig_VNX_7350& f) { return GuestSsidPage<TConfig_VNX_7350>(f); }
}  // namespace

void TConfig_VNX_7350::ChkMultiSSIDClick(TObject*) { Page(*this).MultiSsidClick(); }
void TConfig_VNX_7350::Chk11gSSIDStatus1Click(TObject* Sender) { Page(*this).StatusClick(Sender); }
void TConfig_VNX_7350::CBox11gSecurity1Change(TObject* Sender) { Page(*this).SecurityChange(Sender); }
void TConfig_VNX_7350::CBox11gKeyType1Change(TObject* Sender) { Page(*this).KeyTypeChange(Sender); }
void TConfig_VNX_7350::CBox11gKeySize1Change(TObject* Sender) { Page(*this).KeySizeChange(Sender); }
void TConfig_VNX_7350::CBox11gKeyIndex1Change(TObject* Sender) { Page(*this).KeyIndexChange(Sender); }
void TConfig_VNX_7350::Ed11gSSID1Exit(TObject* Sender) { Page(*this).SsidExit(Sender); }
bool TConfig_VNX_7350::ApplyGuestSsidChecks() { return ApplyGuestSsidRules(*this); }
