// The DHCP Server page: whether the device's DHCP server runs, its dynamic pool (kept as one entry
// line in the hidden EdDynaPool, bound to "dhcps_dynamic_entry") and its static pool (one row per
// client MAC address, the entry line in the hidden Value column). The handlers are both editors'
// (DhcpPage.h), under this editor's character-code flag; the pool rule is DhcpPool's: a pool from
// host S of R addresses holds S to S + R - 1, for every check on this page.
#include "DhcpPage.h"
#include "V240State.h"
#include "VNX_7350V240.h"

namespace {

DhcpPage<TVNX_7350V240> Page(TVNX_7350V240& f) { return DhcpPage<TVNX_7350V240>(f, f.State.UseAsciiCodes); }

}  // namespace

// ---- Static pool (a static entry here takes any gateway; Edit asks a changed address for an echo) ----

void TVNX_7350V240::BtnStaticPoolAddClick(TObject*) { Page(*this).StaticPoolAdd(false); }
void TVNX_7350V240::BtnStaticPoolEditClick(TObject*) { Page(*this).StaticPoolEdit(true); }
void TVNX_7350V240::BtnStaticPoolDelClick(TObject*) { Page(*this).StaticPoolDelete(); }

// ---- Dynamic pool, server switch ----

void TVNX_7350V240::RebuildDynamicPoolLine() { Page(*this).RebuildDynamicPoolLine(); }
void TVNX_7350V240::DynaPollExit(TObject* Sender) { Page(*this).DynamicPoolExit(Sender); }
void TVNX_7350V240::EdDynaRangeEnter(TObject*) { Page(*this).RangeEnter(); }
void TVNX_7350V240::EdLeaseTimeEnter(TObject*) { Page(*this).LeaseTimeEnter(); }
void TVNX_7350V240::CBoxDHCPSvrControlChange(TObject*) { Page(*this).ServerControlChange(); }
