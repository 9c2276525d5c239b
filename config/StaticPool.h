// The "Static Pool Setting" dialog: one fixed address assignment of the device's DHCP server,
// and the text form of such an assignment, the static-pool entry line:
//   ip mask gateway dns wins "domain name" mac enable|disable
// The domain name travels as character codes while the calling editor's last read held
// "USEASCII". An entry whose MAC address is 00:00:00:00:00:00 is no entry.
#pragma once

#include <memory>
#include <string>

#include "Forms.h"
#include "StaticPool.form.h"

class KsEditConstraintExt;
class TComboBox;
class TEdit;
class TMaskEdit;
class TPanel;

class TStaticPoolForm : public TForm, public TStaticPoolFormComponents {
public:
    // Builds the dialog and shows the entry (the default entry when it is empty); the domain name
    // is read and written as character codes while asciiCodes is set.
    TStaticPoolForm(TComponent* AOwner, const std::string& Entry, bool asciiCodes);
    ~TStaticPoolForm() override;

    // Parses an entry line into the controls; fields missing at the end stay empty, and a state
    // other than enable or disable keeps the status selection.
    void SetEntry(const std::string& Entry);
    // OK takes the address fields as they stand. A domain name the entry's quotes cannot carry
    // (PoolDomainCarried) is refused with a message: the dialog stays open on it.
    void BtnOKClick(TObject* Sender);
    // The entry line of the controls, or "" when the MAC address is all zeros.
    std::string GetEntry() const;

    static const char* const DefaultEntry;

private:
    KsEditConstraintExt* FConstraints;
    bool FAsciiCodes;
};

// Whether a domain name travels whole between the double quotes of a pool's entry line (a static
// entry's, and the dynamic pool's): as character codes (asciiCodes) any text does; as it is, a
// double quote would end the name early (the rest read as the fields after it) and a control
// character would break the line.
bool PoolDomainCarried(const std::string& domain, bool asciiCodes);
// Whether an entry line reads back as the entry it was built from: its one quoted field holds no
// double quote (the line has exactly two) and no control character is in it. A line that fails
// is never sent to a device.
bool StaticPoolEntryCarried(const std::string& entry);

// The dialog in use and the constraint set of the dialog created last; each is cleared when its
// dialog goes.
extern TStaticPoolForm* StaticPoolForm;
extern KsEditConstraintExt* StaticPoolConstraints;

// The static-pool entry lines of the configurations an editor reads. Each entry is parsed and
// rebuilt by a static-pool dialog, as the user's own entries are; one hidden dialog serves every
// entry of every load (building one costs many times what an entry does) and is shown the default
// entry before each, as a new dialog is. While it reads, it is the dialog in use.
class TStaticPoolEntryReader {
public:
    struct Entry {
        std::string Line;  // the entry as the dialog rebuilds it; "" when it takes none
        std::string Mac;
        std::string Ip;
        std::string Status;
    };
    TStaticPoolEntryReader();
    ~TStaticPoolEntryReader();
    TStaticPoolEntryReader(const TStaticPoolEntryReader&) = delete;
    TStaticPoolEntryReader& operator=(const TStaticPoolEntryReader&) = delete;

    // The domain name is read as character codes while asciiCodes is set.
    Entry Read(const std::string& line, bool asciiCodes);

private:
    std::unique_ptr<TStaticPoolForm> FDialog;
    bool FAsciiCodes = false;
};
