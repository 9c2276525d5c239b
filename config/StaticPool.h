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
    // other than enable or disable keeps the status selection. The domain name runs to the
    // entry's last double quote, so one inside it (a device's own) is part of the name.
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

// Whether a domain name the user types may go between the double quotes of a pool's entry line
// (a static entry's, and the dynamic pool's): as character codes (asciiCodes) any text does; as it
// is, no double quote (a reader that ends the name at its first quote would read the rest as the
// fields after it) and no control character. An entry a device holds keeps what it has.
bool PoolDomainCarried(const std::string& domain, bool asciiCodes);
// Whether an entry line travels as one line of a configuration text: no line break or zero byte
// is in it. Any other entry reads back as it was (its domain name runs to its last quote), so a
// device's own entry, read and written back, stays as the device held it.
bool StaticPoolEntryCarried(const std::string& entry);

// The dialog in use and the constraint set of the dialog created last; each is cleared when its
// dialog goes.
extern TStaticPoolForm* StaticPoolForm;
extern KsEditConstraintExt* StaticPoolConstraints;

// The static-pool entry lines of the configurations an editor reads. Each entry is parsed by a
// static-pool dialog, as the user's own entries are, which gives its row and tells an entry from
// none (a MAC address of zeros); the line itself is kept as the device wrote it, so that what the
// user does not edit goes back unchanged. One hidden dialog serves every entry of every load
// (building one costs many times what an entry does) and is shown the default entry before each,
// as a new dialog is. While it reads, it is the dialog in use.
class TStaticPoolEntryReader {
public:
    struct Entry {
        std::string Line;  // the entry as it was read; "" when the dialog takes none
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
