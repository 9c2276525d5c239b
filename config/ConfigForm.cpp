#include "ConfigForm.h"

#include <algorithm>
#include <typeinfo>

#include "Classes.h"
#include "ComCtrls.h"
#include "ConfigEnvelope.h"
#include "ExtCtrls.h"
#include "KsChkGroups.h"
#include "KsEditConstraintExt.h"
#include "ListFiles.h"
#include "Lists.h"
#include "Mask.h"
#include "OutsideFile.h"
#include "StdCtrls.h"
#include "SysUtils.h"

TList* ConfigForms = nullptr;

void RegisterConfigForm(TConfig_Form* form) {
    if (!ConfigForms) ConfigForms = new TList;
    ConfigForms->Add(form);
}

int UnregisterConfigForm(TConfig_Form* form) {
    if (!ConfigForms || ConfigForms->Remove(form) < 0) return -1;
    return 0;
}

void FreeConfigFormList() {
    delete ConfigForms;
    ConfigForms = nullptr;
}

// ---- Construction ----

TConfig_Form::TConfig_Form(TComponent* AOwner) : TForm(AOwner) {
    RegisterConfigForm(this);
    Constraints = new KsEditConstraintExt(this, true);
    MacConstraints = new KsEditConstraintExt(this, true);
    PanelConstraints = new KsEditConstraintExt(this, true);
    CheckGroups = new KsChkGroupsList;
    KeyTable = new TStringList;
}

TConfig_Form::~TConfig_Form() {
    UnregisterConfigForm(this);
    // The controls go first: their handlers refer to the constraint sets and the key map.
    DestroyComponents();
    delete CheckGroups;
    delete KeyTable;
    delete Constraints;
    delete MacConstraints;
    delete PanelConstraints;
}

// ---- Default operations ----

int TConfig_Form::LoadConfigFile(const std::string&) { return -1; }
int TConfig_Form::SaveConfigFile(TListItem*, const std::string&) { return -1; }
void TConfig_Form::CopyConfiguration(TListItem*, TListItem*) {}
int TConfig_Form::LoadSiteSurveyFile(const std::string&) { return -1; }
int TConfig_Form::LoadRogueApListFile(const std::string&) { return -1; }
int TConfig_Form::LoadApListFile(const std::string&) { return -1; }
int TConfig_Form::LoadClientInfoFile(const std::string&) { return -1; }
int TConfig_Form::LoadLogFile(const std::string&) { return -1; }
void TConfig_Form::SetChannelList(const std::string&) {}

// ---- Key map ----

namespace {

enum class BoundKind { Edit, MaskEdit, Combo, Panel, Other };

BoundKind KindOf(const TObject* control) {
    const std::type_info& type = typeid(*control);
    if (type == typeid(TEdit)) return BoundKind::Edit;
    if (type == typeid(TMaskEdit)) return BoundKind::MaskEdit;
    if (type == typeid(TComboBox)) return BoundKind::Combo;
    if (type == typeid(TPanel)) return BoundKind::Panel;
    return BoundKind::Other;
}

[[noreturn]] void UnknownControlClass() { throw Exception("Unknown Control class!"); }

std::string NameOf(const std::string& line) {
    const size_t eq = line.find('=');
    return eq == std::string::npos ? line : line.substr(0, eq);
}

std::string ValueOf(const std::string& line) {
    const size_t eq = line.find('=');
    return eq == std::string::npos ? "" : line.substr(eq + 1);
}

}  // namespace

int TConfig_Form::IndexOfControl(const TObject* control) const {
    if (!control) return -1;
    for (int i = 0; i < KeyTable->Count(); ++i) {
        if (static_cast<const TObject*>(KeyTable->Objects(i)) == control) return i;
    }
    return -1;
}

int TConfig_Form::IndexOfKey(const std::string& name) const {
    // Compared in place: a load looks up every key, and a copy of each name it passes would
    // make that a copy per pair of keys.
    const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
    for (int i = 0; i < KeyTable->Count(); ++i) {
        const std::string& line = KeyTable->Strings(i);
        const size_t size = std::min(line.find('='), line.size());
        if (size != name.size()) continue;
        size_t k = 0;
        while (k < size && upper(line[k]) == upper(name[k])) ++k;
        if (k == size) return i;
    }
    return -1;
}

void TConfig_Form::BindControl(const std::string& key, TWinControl* control) {
    if (!control->OnExit) control->OnExit = [this](TObject* sender) { ExitControl(sender); };
    KeyTable->AddObject(key, static_cast<TObject*>(control));
}

void TConfig_Form::RegisterEdit(const std::string& key, TEdit* edit, int maxLength) {
    BindControl(key, edit);
    edit->SetMaxLength(maxLength);
}

void TConfig_Form::RegisterKeyEdit(const std::string& key, TMaskEdit* edit, char separator, int groups) {
    BindControl(key, edit);
    Constraints->SetKeyMask(edit, separator, groups);
}

void TConfig_Form::RegisterCombo(const std::string& key, TComboBox* combo) {
    combo->SetStyle(csDropDownList);
    BindControl(key, combo);
}

void TConfig_Form::RegisterIPPanel(const std::string& key, TPanel* panel, bool validate) {
    BindControl(key, panel);
    (validate ? Constraints : PanelConstraints)->MakeIPPanel(panel, nullptr, validate);
}

void TConfig_Form::RegisterMaskPanel(const std::string& key, TPanel* panel) {
    BindControl(key, panel);
    Constraints->MakeMaskPanel(panel, nullptr);
}

void TConfig_Form::ExitControl(TObject* Sender) {
    const int index = IndexOfControl(Sender);
    if (index < 0) return;
    std::string value;
    switch (KindOf(Sender)) {
        case BoundKind::Edit:
            value = static_cast<TEdit*>(Sender)->Text();
            break;
        case BoundKind::MaskEdit:
            value = static_cast<TMaskEdit*>(Sender)->RawText();
            break;
        case BoundKind::Combo:
            value = static_cast<TComboBox*>(Sender)->Text();
            break;
        case BoundKind::Panel:
            value = static_cast<TPanel*>(Sender)->Caption();
            break;
        case BoundKind::Other:
            UnknownControlClass();
    }
    KeyTable->SetString(index, NameOf(KeyTable->Strings(index)) + "=" + value);
}

void TConfig_Form::PutValueToControl(TControl* control) {
    const int index = IndexOfControl(control);
    if (index < 0) return;
    const int first = IndexOfKey(NameOf(KeyTable->Strings(index)));
    PutValueToControl(control, ValueOf(KeyTable->Strings(first < 0 ? index : first)));
}

void TConfig_Form::PutValueToControl(TControl* control, const std::string& value) {
    switch (KindOf(control)) {
        case BoundKind::Edit:
            static_cast<TEdit*>(control)->SetText(value);
            break;
        case BoundKind::MaskEdit:
            // Stored as it comes, even when longer than the mask (hex pairs in a key edit of
            // single characters).
            static_cast<TMaskEdit*>(control)->SetEditText(value);
            break;
        case BoundKind::Combo: {
            auto* combo = static_cast<TComboBox*>(control);
            combo->SetItemIndex(combo->Items()->IndexOf(value));
            break;
        }
        case BoundKind::Panel:
            KsEditConstraintExt::SetPanelText(static_cast<TPanel*>(control), value);
            break;
        case BoundKind::Other:
            UnknownControlClass();
    }
}

std::string TConfig_Form::GetFileValue(const std::string& fileName, const std::string& key) {
    try {
        if (!FileExists(fileName)) return "";
        TStringList lines;
        lines.SetText(ReadConfigFileText(fileName));
        return GetLinesValue(lines, key);
    } catch (const std::exception&) {
        return "";
    }
}

std::string TConfig_Form::GetLinesValue(const TStringList& lines, const std::string& key) {
    const std::string wanted = UpperCase(Trim(key));
    std::string result;
    for (int i = 0; i < lines.Count(); ++i) {
        const std::string line = lines.Strings(i);
        const size_t eq = line.find('=');
        if (eq == std::string::npos || UpperCase(Trim(line.substr(0, eq))) != wanted) continue;
        result = Trim(line.substr(eq + 1));
        break;
    }
    if (!result.empty() && result.front() == '"') result.erase(0, 1);
    if (!result.empty() && result.back() == '"') result.pop_back();
    return result;
}

void TConfig_Form::CheckAllGroups() { CheckGroups->CheckAll(); }

void TConfig_Form::UncheckAllGroups() { CheckGroups->UncheckAll(); }

// ---- Configuration files ----

int TConfig_Form::EncipherConfigFile(const std::string& fileName) {
    if (CipheredConfig) return 0;
    try {
        if (!ConfigListBox) return -1;
        ConfigListBox->Items()->Clear();
        // A file written enciphered already is read through its envelope and left as it is.
        const std::string bytes = ReadFileBytes(fileName);
        const std::string text = ConfigFileText(bytes);
        ConfigListBox->Items()->SetText(text);
        if (text != bytes) return 0;
        ReplaceFileBytes(fileName, EncipherConfigText(ConfigText(ConfigListBox->Items()->List())));
        return 0;
    } catch (const std::exception&) {
        return -1;
    }
}

namespace {

// The first line of a file read as text: up to its first line break or zero byte.
std::string RawFirstLine(const std::string& bytes) {
    return bytes.substr(0, bytes.find_first_of(std::string("\r\n\0", 3)));
}

}  // namespace

int TConfig_Form::ReadConfigFileLines(TStringList& lines, const std::string& fileName, bool fromDevice,
                                      const std::function<bool(const TStringList&)>& takes) {
    ConfigFileRefusal.clear();
    try {
        // Opened once: the checks, the read and the rewrite below are of that one file.
        OutsideFile file(fileName);
        // What a stopped rewrite of a device's file left beside it goes; Open touches nothing.
        if (fromDevice) RemoveReplacementLeftover(file.Folder(), file.Name());
        const std::string bytes = file.Read();
        if (bytes.empty()) return -1;
        // The form is told by the first line of the file read as text. An envelope whose digest
        // begins with a zero byte has an empty first line and is still an envelope; one whose
        // raw first line happens to hold the model name is known by its matching digest, so it
        // is not rewritten as if it were plain text.
        std::string text;
        bool digestMatches = false;
        // Deciphering takes time in proportion to the file: a large text without a zero byte is
        // not tried (the cipher text of an envelope that large holds zero bytes).
        const bool mayBeEnvelope = bytes.size() <= MaxConfigLineBytes || bytes.find('\0') != std::string::npos;
        const bool deciphers = mayBeEnvelope && DecipherConfigText(bytes, text, digestMatches);
        if (!(deciphers && digestMatches) && IsPlainConfigHead(RawFirstLine(bytes))) {
            CheckConfigText(bytes, fileName);
            TStringList read;
            read.SetText(bytes);
            if (takes && !takes(read)) return -1;
            lines.Assign(read);
            CipheredConfig = false;
            // A file the user opened is the user's: it stays as it is, byte for byte. A device's
            // plain upload is kept only as its envelope; the lines are read, so one that cannot be
            // rewritten (a full disk, a read-only medium) stays as it was.
            if (!fromDevice) return 0;
            try {
                file.Replace(EncipherConfigText(ConfigText(lines)));
            } catch (const std::exception&) {
            }
            return 0;
        }
        // A refused file leaves the form as it was, the flag of the configuration it holds
        // included.
        if (!deciphers || (!digestMatches && !fromDevice)) return -1;
        CheckConfigText(text, fileName);
        TStringList read;
        read.SetText(text);
        if (takes && !takes(read)) return -1;
        if (!digestMatches && ConfigFileLog) ConfigFileLog("Configuration file digest mismatch: " + fileName);
        lines.Assign(read);
        // A plain upload is kept as its envelope from the moment it lands: the configuration
        // still counts as the plain text the device sent.
        CipheredConfig = fromDevice && CameEnciphered(bytes);
        return 0;
    } catch (const EFileRefused& refused) {
        ConfigFileRefusal = refused.Message;
        if (fromDevice && ConfigFileLog) ConfigFileLog(ConfigFileRefusal);
        return -1;
    } catch (const std::exception&) {
        return -1;
    }
}

int TConfig_Form::ReadConfigFile(TListBox* box, const std::string& fileName, bool fromDevice) {
    if (!box) return -1;
    TStringList lines;
    if (ReadConfigFileLines(lines, fileName, fromDevice) != 0) return -1;
    box->Items()->Assign(lines);
    return 0;
}

int TConfig_Form::ReadConfigLines(TListBox* box, const std::string& fileName) {
    return ReadConfigFile(box, fileName, false);
}

int TConfig_Form::ReadDeviceConfigLines(TListBox* box, const std::string& fileName) {
    return ReadConfigFile(box, fileName, true);
}

// ---- List files ----

namespace {

using LineParser = ListRow (*)(const std::string&);
using LineFilter = bool (*)(const std::string&);

int ParseListFile(TListBox* box, TListView* view, const std::string& fileName, LineFilter isData, LineParser parse) {
    box->Items()->Clear();
    int result = -1;
    if (FileExists(fileName)) {
        try {
            // Read within bounds; like any text file, up to its first zero byte.
            const std::string bytes = ReadOutsideFile(fileName);
            box->Items()->SetText(bytes.substr(0, bytes.find('\0')));
            result = 0;
        } catch (const std::exception&) {
            box->Items()->Clear();
        }
    }
    view->Items()->Clear();
    try {
        for (int i = 0; i < box->Items()->Count(); ++i) {
            const std::string line = box->Items()->Strings(i);
            if (!isData(line)) continue;
            const ListRow row = parse(line);
            TListItem* item = view->Items()->Add();
            item->SetCaption(row.Caption);
            for (const std::string& sub : row.SubItems) item->SubItems()->Add(sub);
        }
    } catch (const std::exception& e) {
        // A field that is not a number (or any other failure) ends the parse: the rows so far
        // stay, and nothing escapes into the command that asked for the file.
        if (Application) Application->ShowException(e);
        return -1;
    }
    return result;
}

}  // namespace

int TConfig_Form::ParseSiteSurveyFile(TListBox* box, TListView* view, const std::string& fileName) {
    return ParseListFile(box, view, fileName, IsQuotedDataLine, ParseSiteSurveyLine);
}

int TConfig_Form::ParseApListFile(TListBox* box, TListView* view, const std::string& fileName) {
    return ParseListFile(box, view, fileName, IsQuotedDataLine, ParseApListLine);
}

int TConfig_Form::ParseClientInfoFile(TListBox* box, TListView* view, const std::string& fileName) {
    return ParseListFile(box, view, fileName, IsClientDataLine, ParseClientInfoLine);
}
