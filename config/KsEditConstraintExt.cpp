/*
 * Builds address panels from four octet edits and sets the masks of key edits. A panel's caption
 * holds the whole address, which TConfig_Form::ExitControl stores, and the edits, found by their
 * tags 0 to 3, hold its parts. SetPanelText writes both from a text, and UpdatePanelText rebuilds
 * the caption from the edits. Leaving an octet refreshes the caption first and then, in a
 * validating set, passes the first refused octet to EditExit.
 */
#include "KsEditConstraintExt.h"

#include <memory>
#include <typeinfo>

#include "ExtCtrls.h"
#include "Lists.h"
#include "Mask.h"
#include "StdCtrls.h"
#include "SysUtils.h"

const char* const KsEditConstraintExt::IPPanelFormat = "%u{n1x223e.l3a}%u{n0x255e.l3a}%u{n0x255e.l3a}%u{n1x255l3a}";
const char* const KsEditConstraintExt::MaskPanelFormat = "%u{n0x255e.l3a}%u{n0x255e.l3a}%u{n0x255e.l3a}%u{n0x255l3a}";

namespace {

// The four parts of a dotted text as the octets take them: each "." ends a part, the first
// three parts go to octets 0 to 2 and the text after the last "." to octet 3.
void SplitPanelText(const std::string& text, std::string (&parts)[4]) {
    for (std::string& p : parts) p.clear();
    const size_t last = text.rfind('.');
    // Without a dot the whole text goes to octet 3, and the others stay empty.
    if (last == std::string::npos) {
        parts[3] = text;
        return;
    }
    size_t start = 0;
    for (int k = 0; k < 3; ++k) {
        const size_t dot = text.find('.', start);
        // Reaching the last dot early leaves the middle parts empty: "10.5" gives "10", "", "",
        // "5". With too many dots the surplus is dropped: "1.2.3.4.5" gives 1, 2, 3 and 5.
        if (dot == std::string::npos || dot >= last) {
            if (start <= last) parts[k] = text.substr(start, last - start);
            break;
        }
        parts[k] = text.substr(start, dot - start);
        start = dot + 1;
    }
    parts[3] = text.substr(last + 1);
}

// The control's own font in that colour (no longer following its parent's).
void SetFontColor(TControl* control, TColor color) {
    TFont font(*control->Font());
    font.SetColor(color);
    control->SetFont(font);
}

// The exact class is asked for, which passes over the dot labels among the panel's children.
bool IsOctetEdit(const TControl* control) { return typeid(*control) == typeid(TEdit); }

}  // namespace

KsEditConstraintExt::KsEditConstraintExt(TWinControl* owner, bool keepLastValid)
    : KsEditConstraint(owner, keepLastValid) {}

void KsEditConstraintExt::SetKeyMask(TMaskEdit* edit, char separator, int groups) {
    edit->SetText("");
    std::string mask;
    // Handled apart because the branches below append a last group whatever the count.
    if (groups <= 0) {
        mask = " ";
    } else if (FHexMode) {
        // Three groups with "-" give ">aa-aa-aa;1;0" here and "c-c-c;1;0" in the other branch. The
        // mask's "a" admits any letter or digit, so EditHexKeyPress has to keep out G to Z.
        mask = ">";
        for (int i = 1; i < groups; ++i) mask += std::string("aa") + separator;
        mask += "aa;1;0";
    } else {
        for (int i = 1; i < groups; ++i) mask += std::string("c") + separator;
        mask += "c;1;0";
    }
    edit->SetEditMask(mask);
    edit->OnKeyPress = [this](TObject* sender, char& key) { EditHexKeyPress(sender, key); };
}

void KsEditConstraintExt::EditHexKeyPress(TObject*, char& key) {
    // The mode is read at each key press, so a later change of it alters this filter but not a
    // mask already set.
    if (!FHexMode) return;
    const bool hex = (key >= '0' && key <= '9') || (key >= 'A' && key <= 'F') || (key >= 'a' && key <= 'f');
    if (!hex) key = 0;
}

void KsEditConstraintExt::BuildPanel(TPanel* panel, TList* edits, const char* format) {
    std::unique_ptr<TList> temporary;
    if (!edits) {
        temporary = std::make_unique<TList>();
        edits = temporary.get();
    }
    // A caller's list may already hold other panels' edits: with four in it, the new octets are
    // items 4 to 7.
    const int first = edits->Count();
    CreateEdits(panel, format, edits);
    panel->SetColor(clWindow);
    // Text in the background colour hides the caption, which carries the address behind the edits.
    // The edits and dots therefore need a font colour of their own.
    SetFontColor(panel, clWindow);
    panel->SetWidth(130);
    panel->SetHeight(22);
    panel->SetBorderStyle(bsSingle);
    // Each field holds three digits with room to spare before its dot, the dots evenly between.
    static const int editLeft[4] = {8, 39, 70, 101};
    for (int k = 0; k < 4 && first + k < edits->Count(); ++k) {
        auto* edit = static_cast<TEdit*>(edits->Items(first + k));
        edit->SetBounds(editLeft[k], 0, 24, 18);
        SetFontColor(edit, clWindowText);
        edit->SetBorderStyle(bsNone);
        // The tag is the octet's position, by which the other methods find it whatever the order
        // of the panel's children.
        edit->SetTag(k);
        edit->OnEnter = [this](TObject* sender) { PanelFieldEnter(sender); };
        edit->OnExit = [this](TObject* sender) { PanelFieldExit(sender); };
    }
    static const int labelLeft[3] = {32, 63, 94};
    for (int left : labelLeft) {
        auto* label = new TLabel(panel->Owner());
        label->SetParent(panel);
        label->SetAutoSize(false);
        label->SetCaption(".");
        label->SetBounds(left, 3, 3, 13);
        SetFontColor(label, clWindowText);
    }
}

// The flag belongs to the whole set: the last call decides for all its panels, mask panels
// included. RegisterIPPanel therefore needs separate sets for validated and unvalidated panels.
void KsEditConstraintExt::MakeIPPanel(TPanel* panel, TList* edits, bool validate) {
    BuildPanel(panel, edits, IPPanelFormat);
    FValidatePanels = validate;
}

void KsEditConstraintExt::MakeMaskPanel(TPanel* panel, TList* edits) { BuildPanel(panel, edits, MaskPanelFormat); }

// Nothing is checked or completed here: the caption takes the text as it comes, and parts it lacks
// leave their octets empty until UpdatePanelText runs.
void KsEditConstraintExt::SetPanelText(TPanel* panel, const std::string& text) {
    panel->SetCaption(text);
    std::string parts[4];
    SplitPanelText(text, parts);
    for (int i = 0; i < panel->ControlCount(); ++i) {
        TControl* child = panel->Controls(i);
        if (!IsOctetEdit(child) || child->Tag() < 0 || child->Tag() > 3) continue;
        static_cast<TEdit*>(child)->SetText(parts[child->Tag()]);
    }
}

void KsEditConstraintExt::UpdatePanelText(TPanel* panel) {
    std::string parts[4];
    for (int i = 0; i < panel->ControlCount(); ++i) {
        TControl* child = panel->Controls(i);
        if (!IsOctetEdit(child) || child->Tag() < 0 || child->Tag() > 3) continue;
        auto* edit = static_cast<TEdit*>(child);
        // The 0 is written back into the edit, so leaving one octet fills the whole panel: "10" in
        // the first and nothing elsewhere becomes 10.0.0.0.
        if (edit->Text().empty()) edit->SetText("0");
        parts[child->Tag()] = edit->Text();
    }
    panel->SetCaption(parts[0] + "." + parts[1] + "." + parts[2] + "." + parts[3]);
}

void KsEditConstraintExt::AllowNoAddress(TPanel* panel) {
    if (!AllowsNoAddress(panel)) FNoAddressPanels.push_back(panel);
}

bool KsEditConstraintExt::AllowsNoAddress(const TPanel* panel) const {
    for (const TPanel* p : FNoAddressPanels) {
        if (p == panel) return true;
    }
    return false;
}

// Tests without changing the edit or showing anything. An octet with no constraint fits, and an
// empty one counts as 0, so it fails where Min is 1.
bool KsEditConstraintExt::OctetFits(TEdit* octet) const {
    const _EditConstraint_s* r = FindEditConstraint(Items, octet);
    if (!r) return true;
    const std::string text = octet->Text().empty() ? "0" : octet->Text();
    int value = 0;
    return TryStrToInt(text, value) && value >= r->Min && value <= r->Max;
}

// Returns the lowest refused octet from 0 to last, or nullptr when none is refused. All four are
// collected first, because the no-address test needs the whole panel even when last is smaller.
TEdit* KsEditConstraintExt::RefusedOctet(TPanel* panel, int last) const {
    std::string parts[4];
    TEdit* octets[4] = {};
    for (int i = 0; i < panel->ControlCount(); ++i) {
        TControl* child = panel->Controls(i);
        if (!IsOctetEdit(child) || child->Tag() < 0 || child->Tag() > 3) continue;
        octets[child->Tag()] = static_cast<TEdit*>(child);
        parts[child->Tag()] = octets[child->Tag()]->Text();
    }
    // 0.0.0.0 as a whole is no address where the panel allows none; an octet left empty reads 0.
    if (AllowsNoAddress(panel)) {
        bool none = true;
        for (const std::string& part : parts) none = none && (part.empty() || part == "0");
        if (none) return nullptr;
    }
    for (int k = 0; k <= last && k < 4; ++k) {
        if (octets[k] && !OctetFits(octets[k])) return octets[k];
    }
    return nullptr;
}

bool KsEditConstraintExt::CheckPanel(TPanel* panel) {
    // The test comes before any change, so an accepted panel keeps its caption and its empty
    // octets as they are.
    TEdit* octet = RefusedOctet(panel, 3);
    if (!octet) return true;
    UpdatePanelText(panel);
    CheckOctet(octet);
    // The result stays false even if CheckOctet put a valid value back, since what was entered did
    // not pass.
    return false;
}

void KsEditConstraintExt::CheckOctet(TEdit* octet) {
    auto* panel = static_cast<TPanel*>(octet->Parent());
    // Copied before EditExit, which can replace the text; the comparison below then tells whether
    // the caption is out of date.
    const std::string typed = octet->Text();
    EditExit(octet);
    // A refused octet took back its last valid value: the caption says what the octets say.
    if (octet->Text() != typed) UpdatePanelText(panel);
}

void KsEditConstraintExt::PanelFieldEnter(TObject* sender) {
    // The octet the field was entered with is the value a refusal gives back, when it fits.
    auto* field = dynamic_cast<TEdit*>(sender);
    // An empty or unfitting octet is not saved, so it cannot become the value a refusal gives
    // back.
    if (field && !field->Text().empty() && OctetFits(field)) SaveValue(field);
}

void KsEditConstraintExt::PanelFieldExit(TObject* sender) {
    auto* field = dynamic_cast<TEdit*>(sender);
    if (!field || !field->Parent()) return;
    auto* panel = dynamic_cast<TPanel*>(field->Parent());
    if (!panel) return;
    // Comes before the validation test because unvalidated panels need their caption too, and it
    // turns empty octets into the 0 that is then checked.
    UpdatePanelText(panel);
    if (!FValidatePanels) return;
    // An octet left empty is checked as the 0 it now shows, with the octets before it (an
    // address partly entered is checked octet by octet, whichever octet was entered first).
    TEdit* refused = RefusedOctet(panel, field->Tag());
    // Without this return the field just left would still go to EditExit, which checks one octet
    // alone and knows nothing of the panel's exemption.
    if (!refused && AllowsNoAddress(panel) && panel->Caption() == "0.0.0.0") return;
    // An earlier octet takes precedence: leaving octet 2 while octet 0 is empty and has a Min of 1
    // checks octet 0. With none refused, the field just left is checked.
    CheckOctet(refused ? refused : field);
}
