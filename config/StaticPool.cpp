/*
 * Converts between a static-pool entry line and the controls of a dialog, for a user or for a
 * hidden reader. SetEntry splits a line into the controls and GetEntry joins them again, taking
 * addresses from the panel captions, so octets still being typed count only after BtnOKClick has
 * updated those captions. TStaticPoolEntryReader runs lines through the same two methods with a
 * dialog it keeps between calls. FAsciiCodes must agree across parsing, checking and writing, and
 * is fixed when a dialog is built.
 */
#include "StaticPool.h"

#include "ConfigText.h"
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "KsEditConstraintExt.h"
#include "Mask.h"
#include "ScopeExit.h"
#include "StdCtrls.h"

namespace {

// The blank-separated words of the text from that position on.
int WordsFrom(const std::string& text, int position) {
    int words = 0;
    bool inWord = false;
    for (size_t i = static_cast<size_t>(position); i < text.size(); ++i) {
        const bool blank = text[i] == ' ';
        if (!blank && !inWord) ++words;
        inWord = !blank;
    }
    return words;
}

}  // namespace

TStaticPoolForm* StaticPoolForm = nullptr;
KsEditConstraintExt* StaticPoolConstraints = nullptr;

const char* const TStaticPoolForm::DefaultEntry =
    "0.0.0.0 0.0.0.0 0.0.0.0 0.0.0.0 0.0.0.0 \"\" 00:00:00:00:00:00 disable";

TStaticPoolForm::TStaticPoolForm(TComponent* AOwner, const std::string& Entry, bool asciiCodes)
    : TForm(AOwner), FAsciiCodes(asciiCodes) {
    LoadResource(this);

    FConstraints = new KsEditConstraintExt(this, true);
    StaticPoolConstraints = FConstraints;
    FConstraints->SetKeyMask(EdMac, ':', 6);
    // The address panels are built once; SetEntry only fills them.
    FConstraints->MakeIPPanel(IP, nullptr, true);
    FConstraints->MakeMaskPanel(SubMask, nullptr);
    FConstraints->MakeMaskPanel(Gateway, nullptr);
    FConstraints->MakeMaskPanel(DNS, nullptr);
    FConstraints->MakeMaskPanel(Wins, nullptr);

    SetEntry(Entry.empty() ? DefaultEntry : Entry);
}

TStaticPoolForm::~TStaticPoolForm() {
    // Compared first, because the globals may already point to another dialog or its constraint
    // set, which must stay registered.
    if (StaticPoolForm == this) StaticPoolForm = nullptr;
    if (StaticPoolConstraints == FConstraints) StaticPoolConstraints = nullptr;
    // The controls go before the constraint set that their handlers use.
    DestroyComponents();
    delete FConstraints;
}

void TStaticPoolForm::SetEntry(const std::string& Entry) {
    // pos carries the reading position from one token to the next, so these calls must keep the
    // order of the fields in the line.
    int pos = 0;
    const std::string ip = NextToken(pos, Entry, ' ');
    const std::string mask = NextToken(pos, Entry, ' ');
    const std::string gateway = NextToken(pos, Entry, ' ');
    const std::string dns = NextToken(pos, Entry, ' ');
    const std::string wins = NextToken(pos, Entry, ' ');
    while (static_cast<size_t>(pos) < Entry.size() && Entry[static_cast<size_t>(pos)] == ' ') ++pos;
    std::string domain;
    if (static_cast<size_t>(pos) < Entry.size() && Entry[static_cast<size_t>(pos)] == '"') {
        ++pos;  // the opening quote
        // The name ends at the entry's last quote: the MAC address and the state after it hold
        // none, so a quote inside the name is the name's own.
        const size_t closing = Entry.rfind('"');
        // If the opening quote is the only one, rfind finds it at pos - 1 and the test fails. For
        // "" the closing quote is at pos itself, which gives an empty name.
        if (closing != std::string::npos && closing >= static_cast<size_t>(pos)) {
            domain = Entry.substr(static_cast<size_t>(pos), closing - static_cast<size_t>(pos));
            pos = static_cast<int>(closing) + 1;
        } else {
            domain = NextToken(pos, Entry, '"');
        }
    } else if (WordsFrom(Entry, pos) > 2) {
        // A device may hold the name unquoted, one word before the MAC address and the state.
        domain = NextToken(pos, Entry, ' ');
    }
    const std::string mac = NextToken(pos, Entry, ' ');
    const std::string state = NextToken(pos, Entry, '\0');

    KsEditConstraintExt::SetPanelText(IP, ip);
    KsEditConstraintExt::SetPanelText(SubMask, mask);
    KsEditConstraintExt::SetPanelText(Gateway, gateway);
    KsEditConstraintExt::SetPanelText(DNS, dns);
    KsEditConstraintExt::SetPanelText(Wins, wins);
    DomainName->SetText(FAsciiCodes ? DecodeCharCodes(domain) : domain);
    EdMac->SetText(mac);
    if (state == "disable")
        CBoxStatus->SetItemIndex(CBoxStatus->Items()->IndexOf("OFF"));
    else if (state == "enable")
        CBoxStatus->SetItemIndex(CBoxStatus->Items()->IndexOf("ON"));
}

void TStaticPoolForm::BtnOKClick(TObject*) {
    // Enter clicks OK without leaving the field being typed in: the panels take their fields.
    for (TPanel* panel : {IP, SubMask, Gateway, DNS, Wins}) KsEditConstraintExt::UpdatePanelText(panel);
    if (!PoolDomainCarried(DomainName->Text(), FAsciiCodes)) {
        // Resetting the modal result keeps the dialog open, so the user can correct the name.
        SetModalResult(mrNone);
        ShowMessage("Invalid value in Domain Name: a double quote or a control character cannot be stored.");
        if (DomainName->CanFocus()) DomainName->SetFocus();
    }
}

std::string TStaticPoolForm::GetEntry() const {
    const std::string mac = EdMac->RawText();
    // The default entry has this MAC address, so a dialog left untouched yields no entry.
    if (mac == "00:00:00:00:00:00") return "";
    std::string entry;
    for (const TPanel* panel : {IP, SubMask, Gateway, DNS, Wins}) entry += panel->Caption() + " ";
    entry += "\"" + (FAsciiCodes ? EncodeCharCodes(DomainName->Text()) : DomainName->Text()) + "\" ";
    entry += mac;
    entry += CBoxStatus->Text() == "ON" ? " enable" : " disable";
    return entry;
}

namespace {

bool IsControlCharacter(char c) {
    // Where char is signed, a byte such as 0xE9 is negative and would pass the test below 0x20;
    // the cast keeps accented letters from being refused as control characters.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

}  // namespace

bool PoolDomainCarried(const std::string& domain, bool asciiCodes) {
    if (asciiCodes) return true;
    for (const char c : domain) {
        if (c == '"' || IsControlCharacter(c)) return false;
    }
    return true;
}

bool StaticPoolEntryCarried(const std::string& entry) {
    // The length 3 is needed: built from the literal alone, the string would stop before the zero
    // byte and never search for it.
    return entry.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
}

TStaticPoolEntryReader::TStaticPoolEntryReader() = default;

TStaticPoolEntryReader::~TStaticPoolEntryReader() = default;

TStaticPoolEntryReader::Entry TStaticPoolEntryReader::Read(const std::string& line, bool asciiCodes) {
    // A dialog cannot change its character-code mode after construction, so a different mode needs
    // a new one.
    if (!FDialog || FAsciiCodes != asciiCodes) {
        FDialog.reset();
        FDialog = std::make_unique<TStaticPoolForm>(nullptr, "", asciiCodes);
        FAsciiCodes = asciiCodes;
    } else {
        // SetEntry leaves the status selection alone when a line has no valid state. Without this
        // reset, such a line read after an enabled entry would show ON; the default entry ends in
        // disable and sets OFF first.
        FDialog->SetEntry(TStaticPoolForm::DefaultEntry);
    }
    StaticPoolForm = FDialog.get();
    // Clears the global on every way out, including an exception from SetEntry.
    const ScopeExit gone([] { StaticPoolForm = nullptr; });
    FDialog->SetEntry(line);
    Entry entry;
    // All zeros in the MAC address: the caller gets an Entry whose four strings are empty.
    if (FDialog->GetEntry().empty()) return entry;
    entry.Line = line;
    entry.Mac = FDialog->EdMac->Text();
    entry.Ip = FDialog->IP->Caption();
    entry.Status = FDialog->CBoxStatus->Text();
    return entry;
}
