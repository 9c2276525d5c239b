// The DHCP Server page: whether the device's DHCP server runs, its dynamic pool (kept as one entry
// line in the hidden EdDynaPool) and its static pool (one row per client MAC address, the entry
// line in the hidden Value column); and the DHCP-client choice of the General page, which governs
// the device's own address fields. The page's handlers are both editors' (DhcpPage.h); Apply's
// DHCP checks, this editor's own, live here too.
#include "ConfigState.h"
#include "ConfigText.h"
#include "Config_VNX_7350.h"
#include "DhcpControls.h"
#include "DhcpPage.h"
#include "DhcpPool.h"
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "GeneralPage.h"

namespace {

DhcpPage<TConfig_VNX_7350> Page(TConfig_VNX_7350& f) { return DhcpPage<TConfig_VNX_7350>(f, UseAsciiCodes); }

}  // namespace

// ---- Static pool (a static entry here needs a gateway; Edit asks no echo) ----

void TConfig_VNX_7350::BtnStaticPoolAddClick(TObject*) { Page(*this).StaticPoolAdd(true); }
void TConfig_VNX_7350::BtnStaticPoolEditClick(TObject*) { Page(*this).StaticPoolEdit(false); }
void TConfig_VNX_7350::BtnStaticPoolDelClick(TObject*) { Page(*this).StaticPoolDelete(); }

// ---- Dynamic pool, server switch ----

void TConfig_VNX_7350::RebuildDynamicPoolLine() { Page(*this).RebuildDynamicPoolLine(); }
void TConfig_VNX_7350::DynaPollExit(TObject* Sender) { Page(*this).DynamicPoolExit(Sender); }
void TConfig_VNX_7350::EdDynaRangeEnter(TObject*) { Page(*this).RangeEnter(); }
void TConfig_VNX_7350::EdLeaseTimeEnter(TObject*) { Page(*this).LeaseTimeEnter(); }
void TConfig_VNX_7350::CBoxDHCPSvrControlChange(TObject*) { Page(*this).ServerControlChange(); }

// ---- The DHCP client of the General page ----

void TConfig_VNX_7350::CBoxDhcpCliStatusChange(TObject*) {
    State.DhcpClientEnabled = general_page::DhcpClientChange(*this, MultipleDeviceMode);
}

// ---- Apply ----

bool TConfig_VNX_7350::ApplyDhcpServerChecks() {
    const auto stopOnPage = [this](const std::string& message) {
        ShowMessage(message);
        PageConfig->SetActivePage(TabShtDHCP);
        return false;
    };
    const bool serverOn = CBoxDHCPSvrControl->Text() == "Enable";
    const bool poolOn = ChkDynaPool->Checked();
    if (serverOn && poolOn && DynaIP->Caption() == "0.0.0.0")
        return stopOnPage("DHCP Dynamic IP can't be 0.0.0.0 . Please input IP value! ");
    if (serverOn && poolOn && !IsValidNetmask(DynaSubMask->Caption()))
        return stopOnPage("DHCP Dynamic Mask is invalid. Please try to input again! ");
    if (!poolOn) return true;
    if (DynaGateway->Enabled() && DynaGateway->Caption() == "0.0.0.0") {
        ShowMessage("Invalid Gateway!");
        return false;
    }
    const std::string leaseProblem = LeaseTimeProblem(EdLeaseTime->Text());
    if (!leaseProblem.empty()) {
        EdLeaseTime->SetText("60");
        stopOnPage(leaseProblem);
        EdLeaseTime->SetFocus();
        return false;
    }
    const std::string start = DynaIP->Caption();
    const int range = PoolNumber(EdDynaRange->Text());
    std::string device;
    if (SelectedDeviceAddress(device) && InDynamicPool(start, range, device)) {
        stopOnPage("The range of Dynamic IP Address cover AP's IP");
        DynaIP->SetFocus();
        return false;
    }
    for (int i = 0; i < LVStaticPool->Items()->Count(); ++i) {
        if (InDynamicPool(start, range, StaticRowField(LVStaticPool->Items()->Item(i), 0))) {
            ShowMessage("The range of Dynamic IP Address shoulen't included Static IP Address!");
            return false;
        }
    }
    return true;
}
