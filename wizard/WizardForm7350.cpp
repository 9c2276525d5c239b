#include "WizardForm7350.h"

#include <exception>
#include <optional>

#include "Application.h"
#include "CmdQueue.h"
#include "ComCtrls.h"
#include "ConfigEnvelope.h"
#include "ConfigText.h"
#include "DeviceConfigText.h"
#include "Dialogs.h"
#include "EditorLinks.h"
#include "ExtCtrls.h"
#include "KsEditConstraintExt.h"
#include "MainFormBase.h"
#include "OutsideFile.h"
#include "StdCtrls.h"
#include "SysUtils.h"
#include "WepKeyCheck.h"

TWizardForm7350* WizardForm7350 = nullptr;

namespace {

const char* const DefaultSsid = "kestrune";
const char* const FinishCaption = "&Finish";
const char* const BannerPicture = "WizardBanner.bmp";

// The groups of a key of the shown key size; 0 for any other size.
int KeyGroups(const std::string& keySize) {
    if (keySize == "64") return 5;
    if (keySize == "128") return 13;
    if (keySize == "152") return 16;
    return 0;
}

// The device of the wizard: the first selected row of the main window's list.
TListItem* SelectedRow() {
    return MainForm && MainForm->DeviceListView ? MainForm->DeviceListView->Selected() : nullptr;
}

// The text of a configuration file up to its first line end.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find_first_of("\r\n")); }

}  // namespace

TWizardForm7350::TWizardForm7350(TComponent* AOwner) : TConfig_Form(AOwner) {
    LoadResource(this);
    // The engine's load step of a wizard run reaches the program's wizard.
    WizardLoadConfigFile = [](const std::string& fileName) {
        return WizardForm7350 ? WizardForm7350->LoadWizardConfigFile(fileName) : -1;
    };
}

TWizardForm7350::~TWizardForm7350() {
    if (WizardForm7350 == this) WizardForm7350 = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Creation and showing

void TWizardForm7350::FormCreate(TObject*) {
    RegisterCombo("80211g_channel=", CBoxChannel);
    RegisterEdit("80211g_ssid=", EdSSID, 32);
    RegisterCombo("80211g_wep_status=", CBoxWepStatus);
    RegisterKeyEdit("80211g_wep_key1=", EdFirstKey, ' ', 0);
    RegisterEdit("password=", EdPassword, 12);
    RegisterEdit("80211g_passphrase=", EdPassPhrase, 63);
    RegisterEdit("80211g_group_key_update_interval=", Edupdateinterval, 7);

    CBoxChannel->SetItemIndex(CBoxChannel->Items()->Count() > 5 ? 5 : -1);
    CBoxKeySize->SetText("64");
    CBoxKeySizeChange(CBoxKeySize);
    CBoxWepStatus->SetItemIndex(1);

    // The banner of every page; without its picture a page shows none.
    const std::string banner = ExtractFilePath(Application->ExeName()) + "bmp/" + BannerPicture;
    if (!FileExists(banner)) return;
    for (TImage* image : {Image1, Image2, Image3, Image4, Image5}) {
        try {
            image->Picture()->LoadFromFile(banner);
        } catch (const std::exception&) {
            // The page goes without its banner.
        }
    }
}

void TWizardForm7350::FormShow(TObject*) {
    // The channels of the previous run (or the design list) until the device's list arrives.
    CBoxChannel->SetItemIndex(CBoxChannel->Items()->Count() > 5 ? 5 : -1);
    // The key type first, so that the key's mask is built for the hex pairs the type shows.
    ComBoxKeyType->SetItemIndex(0);
    CBoxKeySize->SetText("64");
    CBoxKeySizeChange(CBoxKeySize);
    CBoxWepStatus->SetItemIndex(1);
    EdSSID->SetText(DefaultSsid);
    EdPassword->SetText("");
    EdVfPassword->SetText("");
    Edupdateinterval->SetText("1800");
    CBciphertype->SetItemIndex(0);
    CBoxWepStatusChange(CBoxWepStatus);
    ConfigListBox = LBoxCfgFile;
}

// ---------------------------------------------------------------------------------------------
// Page flow

void TWizardForm7350::ShowPage(int index) {
    WizardControl->SetActivePageIndex(index);
    // The page's first field takes the focus, so what is typed next goes into it; a page without
    // fields leaves the focus on the button that showed it.
    TTabSheet* page = WizardControl->ActivePage();
    if (!page || !Visible()) return;
    TWinControl* first = FindNextControl(page, true, true);
    if (first && page->ContainsControl(first) && first->CanFocus()) first->SetFocus();
}

void TWizardForm7350::btNextClick(TObject*) {
    const int index = WizardControl->ActivePageIndex();
    if (!PageAllowed(index + 1)) return;
    if (btNext->Caption() == FinishCaption) {
        Finish();
        return;
    }
    const int last = WizardControl->PageCount() - 1;
    if (index >= last) return;
    ShowPage(index + 1);
    if (index + 1 == last) btNext->SetCaption(FinishCaption);
    btPrev->SetEnabled(true);
}

void TWizardForm7350::btPrevClick(TObject*) {
    const int index = WizardControl->ActivePageIndex();
    if (index <= 0) return;
    ShowPage(index - 1);
    if (index - 1 != WizardControl->PageCount() - 1) btNext->SetCaption("&Next");
    if (index - 1 == 0) btPrev->SetEnabled(false);
}

void TWizardForm7350::btExitClick(TObject*) { Close(); }

bool TWizardForm7350::PageAllowed(int page) {
    switch (page) {
        case 2:
            if (!IsAscii(EdPassword->Text())) {
                ShowMessage("Invalid value in Password.");
                EdPassword->SetText("");
                EdVfPassword->SetText("");
                return false;
            }
            return PasswordCharactersAllowed() && PasswordsMatch();
        case 3:
            if (!IsAscii(EdSSID->Text())) {
                EdSSID->SetText(DefaultSsid);
                ShowMessage("Invalid value in 11g SSID.");
                return false;
            }
            return SsidAllowed();
        case 4:
            if (EdPassPhrase->Enabled()) {
                if (EdPassPhrase->Text().empty()) {
                    ShowMessage("The length of 11g'Passphrase' must be 8 to 63");
                    return false;
                }
                if (!IsAscii(EdPassPhrase->Text())) {
                    ShowMessage("Invalid value in 11g 'Passphrase'.");
                    return false;
                }
                if (!PassPhraseAllowed()) return false;
            }
            return !Edupdateinterval->Enabled() || IntervalAllowed();
        default:
            return true;
    }
}

void TWizardForm7350::Finish() {
    // Every value is checked again before anything is written; a refusal shows its page.
    for (int page = 2; page <= 4; ++page) {
        if (!PageAllowed(page)) {
            ShowPage(page - 1);
            btNext->SetCaption("&Next");
            btPrev->SetEnabled(true);
            return;
        }
    }
    if (!CheckFirstWepKeyLength(ComBoxKeyType, CBoxKeySize, EdFirstKey)) return;
    ExitControl(EdFirstKey);
    ExitControl(Edupdateinterval);
    const auto refresh = [this](const char* key, const std::string& value) {
        const int index = IndexOfKey(key);
        if (index >= 0) KeyTable->SetString(index, std::string(key) + "=" + value);
    };
    refresh("80211g_channel", CBoxChannel->Text());
    refresh("80211g_ssid", EdSSID->Text());
    refresh("80211g_wep_status", CBoxWepStatus->Text());
    refresh("password", EdPassword->Text());
    SetVisible(false);
    // The device's channel list, still on its way, is no longer wanted: its answer must not end
    // a step of the write.
    DropChannelListRequests();
    if (MainForm) MainForm->ApplyConfiguration("wizard");
    Close();
}

// ---------------------------------------------------------------------------------------------
// Field checks

bool TWizardForm7350::PasswordsMatch() {
    if (EdPassword->Text() == EdVfPassword->Text()) return true;
    ShowMessage("The two passwords don't match,please try again");
    EdPassword->SetFocus();
    return false;
}

bool TWizardForm7350::PasswordCharactersAllowed() {
    if (EdPassword->Text().find_first_of("=\"") == std::string::npos) return true;
    ShowMessage("Password don't support ' = ' or ' \" '.");
    EdPassword->SetFocus();
    return false;
}

bool TWizardForm7350::SsidAllowed() {
    const std::string ssid = EdSSID->Text();
    if (ssid.empty() || ssid[0] == ' ') {
        ShowMessage(ssid.empty() ? "Please input SSID" : "The first character can't be blank");
        EdSSID->SetFocus();
        return false;
    }
    ExitControl(EdSSID);
    return true;
}

bool TWizardForm7350::PassPhraseAllowed() {
    const std::string phrase = EdPassPhrase->Text();
    if (phrase.size() < 8 || phrase.size() > 63) {
        ShowMessage("The length of 'Passphrase' must be 8 to 63");
        EdPassPhrase->SetFocus();
        return false;
    }
    WizardPassPhrase = phrase;
    ExitControl(EdPassPhrase);
    return true;
}

bool TWizardForm7350::IntervalAllowed() {
    const std::string text = Edupdateinterval->Text();
    if (Trim(text).empty()) {
        // The key table keeps its value; the edit keeps the focus, so that the click that left
        // it does not repeat the message.
        ShowMessage("Please input value ");
        Edupdateinterval->SetFocus();
        return false;
    }
    const int interval = StrToIntDef(text, 0);
    const bool inRange = interval >= 300 && interval <= 9999999;
    if (!inRange) {
        ShowMessage("Please input value between 300 and 9999999!");
        Edupdateinterval->SetFocus();
    }
    ExitControl(Edupdateinterval);
    return inRange;
}

void TWizardForm7350::TabSheet2Exit(TObject*) { PasswordsMatch(); }

void TWizardForm7350::EdPasswordExit(TObject*) { PasswordCharactersAllowed(); }

void TWizardForm7350::EdSSIDExit(TObject*) { SsidAllowed(); }

void TWizardForm7350::EdPassPhraseExit(TObject*) {
    if (EdPassPhrase->Enabled()) PassPhraseAllowed();
}

void TWizardForm7350::EdupdateintervalExit(TObject*) { IntervalAllowed(); }

// ---------------------------------------------------------------------------------------------
// Security choices

void TWizardForm7350::RB_nosecurityClick(TObject*) {
    if (!RB_nosecurity->Checked()) return;
    CBoxKeySize->SetEnabled(false);
    EdFirstKey->SetEnabled(false);
    EdPassPhrase->SetEnabled(false);
    CBciphertype->SetEnabled(false);
    Edupdateinterval->SetEnabled(false);
    CBoxWepStatus->SetText("Disable");
    ComBoxKeyType->SetEnabled(false);
}

void TWizardForm7350::RB_wepClick(TObject*) {
    if (!RB_wep->Checked()) return;
    EdPassPhrase->SetEnabled(false);
    CBciphertype->SetEnabled(false);
    Edupdateinterval->SetEnabled(false);
    CBoxKeySize->SetEnabled(true);
    EdFirstKey->SetEnabled(true);
    CBoxWepStatus->SetText("Enable");
    ComBoxKeyType->SetEnabled(true);
}

void TWizardForm7350::RB_wpapskClick(TObject*) {
    if (!RB_wpapsk->Checked()) return;
    EdPassPhrase->SetEnabled(true);
    CBciphertype->SetText("TKIP");
    CBciphertype->SetEnabled(false);
    Edupdateinterval->SetEnabled(true);
    CBoxKeySize->SetEnabled(false);
    EdFirstKey->SetEnabled(false);
    CBoxWepStatus->SetText("Enable");
    ComBoxKeyType->SetEnabled(false);
}

void TWizardForm7350::CBoxWepStatusChange(TObject*) {
    const bool enable = CBoxWepStatus->Text() != "Disable";
    ComBoxKeyType->SetEnabled(enable);
    CBoxKeySize->SetEnabled(enable);
    EdFirstKey->SetEnabled(enable);
}

void TWizardForm7350::CBoxKeySizeChange(TObject*) {
    if (ComBoxKeyType->Text() == "HEX") Constraints->SetHexMode(true);
    ComBoxKeyType->SetEnabled(true);
    Constraints->SetKeyMask(EdFirstKey, ' ', KeyGroups(CBoxKeySize->Text()));
}

void TWizardForm7350::ComBoxKeyTypeChange(TObject*) {
    const int groups = KeyGroups(CBoxKeySize->Text());
    const std::string type = ComBoxKeyType->Text();
    if (type != "ASCII" && type != "HEX") return;
    Constraints->SetHexMode(type == "HEX");
    Constraints->SetKeyMask(EdFirstKey, ' ', groups);
}

void TWizardForm7350::CBoxAutoChannelScanChange(TObject*) {
    CBoxChannel->SetEnabled(CBoxAutoChannelScan->Text() != "Enable");
}

// ---------------------------------------------------------------------------------------------
// The device exchange

void TWizardForm7350::ReadDeviceConfig() {
    // Nothing of an earlier run survives into this one, whatever the read brings.
    WriteCharCodes = false;
    ChannelScanOff = false;
    WizardPassPhrase.clear();
    LBoxCfgFile->Items()->Clear();
    CBoxAutoChannelScan->SetText("Disable");
    CBoxAutoChannelScanChange(CBoxAutoChannelScan);

    TListItem* row = SelectedRow();
    if (!row || !CommandQueue1) return;
    const std::string file = DeviceFile(MainForm->AppDir, row, ".RD");
    SetDeviceStatus(row, ".....");
    CommandQueue1->AddCommand(CmdReadConfig, row, SettingTicks(MainForm->ConfigUploadTime, MainForm->TimingTolerance),
                              MainForm->AccessPassword, file);
    CommandQueue1->AddCommand(CmdWizardLoadConfig, row, 0, file);
    CommandQueue1->Run();
}

void TWizardForm7350::RequestChannelList() {
    TListItem* row = SelectedRow();
    if (!row || !CommandQueue1) return;
    SetDeviceStatus(row, ".....");
    CommandQueue1->AddCommand(CmdSetRetry, row, 0, "0");
    CommandQueue1->AddCommand(CmdGetChannelList, row, 0, MainForm->AccessPassword);
    CommandQueue1->Run();
}

int TWizardForm7350::LoadWizardConfigFile(const std::string& fileName) {
    WriteCharCodes = false;
    ChannelScanOff = false;
    WizardPassPhrase.clear();
    TStrings* lines = LBoxCfgFile->Items();
    lines->Clear();
    if (!FileExists(fileName)) return -1;
    try {
        // Read within bounds; a damaged text is refused whole, with the reason in the log.
        std::string text = ReadOutsideFile(fileName);
        // Kept enciphered since it landed, whatever form the device sent it in; an envelope is
        // known by its digest (or, as a device may send one, by a first line without the model).
        {
            std::string plain;
            bool digestMatches = false;
            if (DecipherConfigText(text, plain, digestMatches) &&
                (digestMatches || !IsPlainConfigHead(FirstLine(text))))
                text = plain;
        }
        CheckConfigText(text, fileName);
        lines->SetText(text);
    } catch (const std::exception& e) {
        if (ConfigFileLog && dynamic_cast<const EFileRefused*>(&e)) ConfigFileLog(e.what());
        lines->Clear();
        return -1;
    }
    for (int i = 0; i < lines->Count(); ++i) {
        const ConfigLine line = SplitConfigLine(lines->Strings(i));
        if (line.Name == "80211g_channel_scan") {
            if (line.Value == "enable") CBoxAutoChannelScan->SetText("Enable");
            if (line.Value == "disable") CBoxAutoChannelScan->SetText("Disable");
            if (line.Value == "enable" || line.Value == "disable") ChannelScanOff = line.Value == "disable";
        }
        if (line.Value == "USEASCII") WriteCharCodes = true;
    }
    CBoxAutoChannelScanChange(CBoxAutoChannelScan);
    return 0;
}

void TWizardForm7350::SetChannelList(const std::string& channels) {
    TStrings* items = CBoxChannel->Items();
    items->SetCommaText(channels);
    CBoxChannel->SetItemIndex(items->IndexOf("6"));
}

std::string TWizardForm7350::WepKeyToDevice(const std::string& key) { return ::WepKeyToDevice(key); }

namespace {

// A key-table entry as the wizard writes it, or nothing when its pages did not set it this run:
// a disabled control sets nothing (the fields of the security choices not taken, the channel
// while the device scans for one), nor does a channel left unselected, so the device keeps its
// own. The key goes as the editors write a key (left empty, the device keeps its own), the texts
// in quotes (under character codes when ascii), the pass phrase from the one the user typed.
std::optional<ConfigLine> WizardLine(const std::string& text, const TWinControl* control, const std::string& passPhrase,
                                     bool ascii) {
    if (!control || !control->Enabled()) return std::nullopt;
    const size_t eq = text.find('=');
    ConfigLine entry{text.substr(0, eq), eq == std::string::npos ? "" : Trim(text.substr(eq + 1))};
    if (WepKeyKindOf(entry.Name) != WepKeyKind::None) return DeviceKeyLine(entry.Name, entry.Value, {ascii, ""});
    // An empty password is one the user chose.
    if (entry.Name == "password") return ConfigLine{entry.Name, QuotedDeviceText(entry.Value, ascii)};
    if (entry.Name == "80211g_passphrase") entry.Value = passPhrase;
    if (entry.Value.empty()) return std::nullopt;
    if (entry.Name == "80211g_ssid" || entry.Name == "80211g_passphrase") {
        entry.Value = QuotedDeviceText(entry.Value, ascii);
    }
    return entry;
}

}  // namespace

int TWizardForm7350::SaveWizardConfigFile(TListItem* device, const std::string& fileName) {
    const bool ascii = WriteCharCodes;
    TStrings* lines = LBoxCfgFile->Items();
    ConfigWriteFailure.clear();
    try {
        lines->Clear();
        for (int i = 0; i < KeyTable->Count(); ++i) {
            const auto* control = static_cast<const TWinControl*>(KeyTable->Objects(i));
            const std::optional<ConfigLine> line = WizardLine(KeyTable->Strings(i), control, WizardPassPhrase, ascii);
            if (!line) continue;
            lines->Add(DeviceLineText(line->Name, line->Value));
            // A device of the run that scans for its channel keeps to the one chosen.
            if (line->Name == "80211g_channel" && ChannelScanOff) lines->Add("80211g_channel_scan =disable");
        }
        // What switches the device to the security chosen; WEP makes its one key the active one.
        if (RB_nosecurity->Checked()) {
            lines->Add("80211g_auth_type = open");
        } else if (RB_wep->Checked()) {
            lines->Add("80211g_auth_type = open");
            lines->Add("80211g_active_key_index = 1");
        } else if (RB_wpapsk->Checked()) {
            lines->Add("80211g_auth_type = wpa-psk");
            lines->Add("80211g_cipher_type = tkip");
        }
        lines->Add("80211g_ap_mode =normal");
        if (ascii) lines->Insert(0, "USEASCII");
        if (device) lines->Insert(0, GetDeviceField(device, "Model Name"));
        // On disk only enciphered; the device fetches the plain text from memory.
        WriteDeviceConfig(fileName, ConfigText(lines->List()), false);
        return 0;
    } catch (const std::exception& failure) {
        // A file that could not be written says why.
        if (dynamic_cast<const EInOutError*>(&failure)) ConfigWriteFailure = failure.what();
        // Nothing half written stays behind.
        DeleteFile(fileName);
        return -1;
    }
}
