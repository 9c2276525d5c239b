/*
 * Fills a settings dialog from the main window's live values and writes its fields to section
 * System of system.ini. One table of number fields drives both the exit checks installed in
 * FormCreate and the conversion and writing done by OK, so a new number field needs a table row as
 * well as lines in FormShow and the defaults handler. OK never sets the main window's times
 * itself: it writes the file and then has the main window reload it. FormCreate must run before
 * the exit checks and their fallback values exist.
 */
#include "SystemForm.h"

#include <algorithm>
#include <vector>

#include "Dialogs.h"
#include "KsCipher.h"
#include "KsEditConstraint.h"
#include "KsIni.h"
#include "KsInterfaceText.h"
#include "KsMessages.h"
#include "KsText.h"
#include "Main.h"
#include "SysUtils.h"

TSystemForm* SystemForm = nullptr;

// RebootTime, with Min 5 and Max 180, gives "%i{n5x180}".
std::string TSettingRange::Format() const { return "%i{n" + IntToStr(Min) + "x" + IntToStr(Max) + "}"; }

// A value below Min becomes Min and one above Max becomes Max; std::clamp requires Min <= Max.
int TSettingRange::Clamp(int value) const { return std::clamp(value, Min, Max); }

namespace {
// A time field (ticks of 10 ms) as the seconds the dialog shows.
std::string Seconds(float ticks) { return FloatToStr(static_cast<double>(ticks) * 0.01); }

// The message of a value out of the range, as the fields' own check words it.
std::string RangeMessage(const TSettingRange& range) {
    const std::string message = ReplaceAll(GetCommonMessage(-8), "[MIN]", IntToStr(range.Min));
    return ReplaceAll(message, "[MAX]", IntToStr(range.Max));
}
}  // namespace

// Built anew on each call from the form's current component pointers, so the components must exist
// by then. The row order is also the order in which OK writes the keys, and each key goes into the
// file exactly as spelled here.
std::vector<TSystemForm::NumberField> TSystemForm::NumberFields() const {
    return {{"QumpSetTimeout", EdQumpSetTimeout, Label2, SettingRange::SetTimeout},
            {"RebootTime", EdRebootTime, Label3, SettingRange::RebootTime},
            {"ConfigUploadTime", EdConfigUploadTime, Label4, SettingRange::TransferTime},
            {"ConfigDownloadTime", EdConfigDownloadTime, Label5, SettingRange::TransferTime},
            {"ConfigFlashUpdateTime", EdConfigFlashUpdateTime, Label6, SettingRange::TransferTime},
            {"FactoryResetTime", EdFactoryResetTime, Label7, SettingRange::TransferTime},
            {"FWDownloadTime", EdFWDownloadTime, Label8, SettingRange::TransferTime},
            {"FWFlashUpdateTime", EdFWFlashUpdateTime, Label9, SettingRange::TransferTime},
            {"TimingTolerance", EdTimingTolerance, Label10, SettingRange::Tolerance},
            {"DiscoveryTimeout", EdDiscoveryTimeout, Label11, SettingRange::DiscoveryTimeout},
            {"DiscoveryRetry", EdDiscoveryRetry, Label12, SettingRange::DiscoveryPackets},
            {"SiteSurveyTime", EdSiteSurveyGetTime, Label13, SettingRange::FetchTime},
            {"ClinetInfoTime", EdClientInfoGetTime, Label14, SettingRange::FetchTime},
            {"RefreshInterval", EdInterval, Label16, SettingRange::RefreshInterval}};
}

void TSystemForm::KeepShownValues() {
    // The set is null until FormCreate has made it.
    if (!Constraints) return;
    for (int i = 0; i < Constraints->Items->Count(); ++i) {
        // The cast is unchecked, so the set's Items may hold nothing but _EditConstraint_s
        // pointers.
        Constraints->SaveValue(static_cast<_EditConstraint_s*>(Constraints->Items->Items(i))->Edit);
    }
}

TSystemForm::TSystemForm(TComponent* AOwner) : TForm(AOwner) { LoadResource(this); }

TSystemForm::~TSystemForm() {
    // Only the instance the global points to clears it; the end of another instance leaves it
    // alone.
    if (SystemForm == this) SystemForm = nullptr;
    // The edits go first: their handlers refer to the constraint set.
    DestroyComponents();
    delete Constraints;
}

void TSystemForm::FormCreate(TObject*) {
    TMainForm* main = TheMainForm();
    // The folder is joined to the file names as it stands, so it has to end in a separator.
    const std::string appDir = main ? main->AppDir : ExtractFilePath(Application->ExeName());
    LoadComponentProperties(this, appDir + "system.ini", "System Form", appDir + "bmp");
    Constraints = new KsEditConstraint(this, true);
    for (const NumberField& field : NumberFields()) {
        Constraints->Add(field.Range.Format(), field.Edit);
        // An emptied field is refused as a value out of range is: the range is told and the last
        // valid value comes back.
        TNotifyEvent check = field.Edit->OnExit;
        // The handler present after Add is kept and called for text that is not empty. The field
        // is captured by value because the table is a temporary that ends with the loop, while the
        // handler lives as long as the edit.
        field.Edit->OnExit = [this, field, check](TObject* sender) {
            if (field.Edit->Visible() && field.Edit->Text().empty()) {
                MessageBox(this, RangeMessage(field.Range), "warning", MB_OK);
                if (_EditConstraint_s* rule = FindEditConstraint(Constraints->Items, field.Edit))
                    field.Edit->SetText(rule->LastValue);
                field.Edit->SetFocus();
                // Returning here skips the kept check, so an empty field brings up one message,
                // not two.
                return;
            }
            if (check) check(sender);
        };
    }
}

void TSystemForm::FormShow(TObject*) {
    TMainForm* m = TheMainForm();
    if (!m) return;
    // The times are scaled by 0.01, so 500 ticks show as "5"; the retry count and the refresh
    // interval are shown unscaled.
    EdQumpSetTimeout->SetText(Seconds(m->QumpSetTimeout));
    EdRebootTime->SetText(Seconds(m->RebootTime));
    EdConfigUploadTime->SetText(Seconds(m->ConfigUploadTime));
    EdConfigDownloadTime->SetText(Seconds(m->ConfigDownloadTime));
    EdConfigFlashUpdateTime->SetText(Seconds(m->ConfigFlashUpdateTime));
    EdFactoryResetTime->SetText(Seconds(m->FactoryResetTime));
    EdFWDownloadTime->SetText(Seconds(m->FWDownloadTime));
    EdFWFlashUpdateTime->SetText(Seconds(m->FWFlashUpdateTime));
    EdTimingTolerance->SetText(Seconds(m->TimingTolerance));
    EdQumpPassword->SetText(m->AccessPassword);
    EdDiscoveryTimeout->SetText(Seconds(m->DiscoveryTimeout));
    EdDiscoveryRetry->SetText(IntToStr(m->DiscoveryRetry));
    EdSiteSurveyGetTime->SetText(Seconds(m->SiteSurveyTime));
    EdClientInfoGetTime->SetText(Seconds(m->ClientInfoTime));
    CBoxAutoRefresh->SetText(m->AutoRefresh == 0 ? "Disable" : "Enable");
    // Called directly, so the interval field matches the switch whether or not SetText raises the
    // change event.
    CBoxAutoRefreshChange(CBoxAutoRefresh);
    EdInterval->SetText(IntToStr(m->RefreshInterval));
    // Has to follow the last SetText, or a refused entry would bring back a value from before this
    // showing.
    KeepShownValues();
    // However it was left, the dialog opens on its first field.
    SetActiveControl(FindNextControl(nullptr, true, true));
}

// Changes only what the fields show: the file is untouched until OK, and the password keeps its
// text.
void TSystemForm::BtnParamDefaultClick(TObject*) {
    TMainForm* m = TheMainForm();
    EdQumpSetTimeout->SetText("5");
    // DefRebootTime is already in seconds, unlike RebootTime, so it is not scaled; 50 serves when
    // there is no main window.
    EdRebootTime->SetText(FloatToStr(m ? m->DefRebootTime : 50));
    EdConfigUploadTime->SetText("30");
    EdConfigDownloadTime->SetText("30");
    EdConfigFlashUpdateTime->SetText("60");
    EdFactoryResetTime->SetText("60");
    EdFWDownloadTime->SetText("60");
    EdFWFlashUpdateTime->SetText("60");
    EdTimingTolerance->SetText("5");
    EdDiscoveryTimeout->SetText("5");
    EdDiscoveryRetry->SetText("1");
    EdInterval->SetText("300");
    EdSiteSurveyGetTime->SetText("10");
    EdClientInfoGetTime->SetText("6");
    CBoxAutoRefresh->SetText("Disable");
    CBoxAutoRefreshChange(CBoxAutoRefresh);
    KeepShownValues();
}

void TSystemForm::BtnParamOKClick(TObject*) {
    // Enter presses OK while a field still has the focus: its check runs first, as leaving it
    // would run it, and a value it refuses keeps the dialog open on that field.
    if (auto* edit = dynamic_cast<TEdit*>(ActiveControl()); edit && edit->OnExit) {
        // A refusal is recognised by the text changing, since the check puts the last valid value
        // back: an emptied field goes from "" to, say, "5", and the dialog stays open.
        const std::string typed = edit->Text();
        edit->OnExit(edit);
        if (edit->Text() != typed) {
            SetModalResult(mrNone);
            return;
        }
    }
    try {
        TMainForm* m = TheMainForm();
        const KsIni ini((m ? m->AppDir : ExtractFilePath(Application->ExeName())) + "system.ini");
        const std::string refresh = CBoxAutoRefresh->Text();
        // Every value is converted before any key is written, so a bad field leaves the file as
        // it was; the message names the field and its range.
        std::vector<std::pair<const char*, std::string>> values;
        for (const NumberField& field : NumberFields()) {
            // With refresh off the interval is neither checked nor written, so leftover text in
            // the disabled field cannot block OK.
            if (field.Edit == EdInterval && refresh != "Enable") continue;
            int value = 0;
            if (!TryStrToInt(field.Edit->Text(), value)) {
                MessageBox(this, Trim(field.Label->Caption()) + ":" + RangeMessage(field.Range), "Error", MB_OK);
                SetModalResult(mrNone);
                return;
            }
            values.emplace_back(field.Key, IntToStr(value));
        }
        // Enciphered before the first write, so an exception here also leaves the file as it was.
        const std::string password = EncryptTextToHex(EdQumpPassword->Text(), SettingsKeyMaterial);

        // The times, the password after the flash update time, the rest; the refresh interval
        // goes with the refresh switch.
        std::string interval;
        for (const auto& [key, value] : values) {
            if (std::string(key) == "RefreshInterval") {
                interval = value;
                continue;
            }
            ini.WriteString("System", key, value);
            // The password hangs on this key's name: if the table row were renamed without this
            // line, the password would no longer be written.
            if (std::string(key) == "ConfigFlashUpdateTime") ini.WriteString("System", "QumpWirelessAP", password);
        }
        if (refresh == "Disable") {
            ini.WriteString("System", "AutoRefresh", "0");
        } else if (refresh == "Enable") {
            // The interval is filled here, because the same copy of the switch's text decided
            // above that it was collected.
            ini.WriteString("System", "AutoRefresh", "1");
            ini.WriteString("System", "RefreshInterval", interval);
        }
        // Comes after the last write, so the reload sees the complete set of keys.
        if (m) m->LoadSystemSettings();
    } catch (const std::exception& e) {
        MessageBox(this, e.what(), "Error", MB_OK);
        SetModalResult(mrNone);
    }
}

void TSystemForm::EdQumpPasswordChange(TObject*) {
    if (TMainForm* m = TheMainForm()) m->AccessPassword = EdQumpPassword->Text();
}

void TSystemForm::CBoxAutoRefreshChange(TObject* Sender) {
    auto* combo = dynamic_cast<TComboBox*>(Sender);
    // "Enable" must match the text that FormShow sets and OK compares; other text, or a sender
    // that is not a combo box, disables the interval.
    const bool enable = combo && combo->Text() == "Enable";
    EdInterval->SetEnabled(enable);
    EdInterval->SetColor(enable ? clWindow : clMenu);
}
