// What both editors' DHCP Server pages do with their controls: the static pool's table (one row
// per client MAC address: caption the MAC, then IP address, status and the hidden entry line),
// the static-pool dialog, the device's own address and the dynamic pool's line built from its
// fields. The pool rule itself is DhcpPool's.
#pragma once

#include <memory>
#include <string>

class TComboBox;
class TComponent;
class TEdit;
class TListItem;
class TListView;
class TPanel;
class TStaticPoolForm;

// The address of the device row selected in the main window; false when no row is selected (the
// comparisons with the device's own address are then skipped).
bool SelectedDeviceAddress(std::string& address);

// A row's sub-item ("" when it has none).
std::string StaticRowField(TListItem* row, int index);
// The row with that IP address, or that MAC address (the caption, exactly), other than the row
// skipped; nullptr when there is none.
TListItem* StaticRowWithAddress(TListView* table, const std::string& ip, const TListItem* skipped = nullptr);
TListItem* StaticRowWithMac(TListView* table, const std::string& mac, const TListItem* skipped = nullptr);
// The row shows the dialog's assignment: MAC address, IP address, status and the entry line.
void ShowStaticAssignment(TListItem* row, const TStaticPoolForm& dialog, const std::string& entry);
// The dialog for one entry ("" for a new one) owned by `owner`, shown modally; nullptr unless it
// ended with OK. The domain name travels as character codes while asciiCodes is set.
std::unique_ptr<TStaticPoolForm> AskForStaticAssignment(TComponent* owner, const std::string& entry, bool asciiCodes);

// The dynamic pool's fields. Line() fills an empty mask, gateway, DNS or WINS field with
// "0.0.0.0" and gives the pool line (DhcpPool's DynamicPoolLine).
struct DynamicPoolControls {
    TPanel* Address;
    TPanel* Mask;
    TPanel* Gateway;
    TPanel* Dns;
    TPanel* Wins;
    TEdit* Range;
    TEdit* Lease;
    TEdit* DomainName;
    TComboBox* Status;
    std::string Line(bool useAscii) const;
};

// The last checks of a static entry, for Add and Edit alike: outside the dynamic pool (while
// poolOn; the pool that starts at poolStart and holds poolRange addresses, by DhcpPool's rule),
// then a MAC address other than zeros. A refusal is shown and gives false; otherwise `entry` is
// the dialog's entry line.
bool TakeStaticEntry(const TStaticPoolForm& dialog, bool poolOn, const std::string& poolStart,
                     const std::string& poolRange, std::string& entry);
