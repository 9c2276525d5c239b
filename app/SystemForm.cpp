#include "SystemForm.h"

#include <algorithm>
#include <vector>

#include "Dialogs.h"
#include "KsCipher.h"
#include "KsEditConstraint.h"
#include "KsIni.h"
#include "KsInterfaceText.h"
#include "Main.h"
#include "SysUtils.h"

TSystemForm* SystemForm = nullptr;

std::string TSettingRange::Format() const { return "%i{n" + IntToStr(Min) + "x" + IntToStr(Max) + "}"; }

int TSettingRange::Clamp(int value) const { return std::clamp(value, Min, Max); }

namespace {
// A time field (ticks of 10 ms) as the seconds the dialog shows.
std::string Seconds(float ticks) { return FloatToStr(static_cast<double>(ticks) * 0.01); }
}  // namespace

void TSystemForm::KeepShownValues() {
    if (!Constraints) return;
    for (int i = 0; i < Constraints->Items->Count(); ++i) {
        Constraints->SaveValue(static_cast<_EditConstraint_s*>(Constraints->Items->Items(i))->Edit);
    }
}

TSystemForm::TSystemForm(TComponent* AOwner) : TForm(AOwner) { LoadResource(this); }

TSystemForm::~TSystemForm() {
    if (SystemForm == this) SystemForm = nullptr;
    // The edits go first: their handlers refer to the constraint set.
    DestroyComponents();
    delete Constraints;
}

void TSystemForm::FormCreate(TObject*) {
    TMainForm* main = TheMainForm();
    const std::string appDir = main ? main->AppDir : ExtractFilePath(Application->ExeName());
    LoadComponentProperties(this, appDir + "system.ini", "System Form", appDir + "bmp");
    Constraints = new KsEditConstraint(this, true);
    Constraints->Add(SettingRange::SetTimeout.Format(), EdQumpSetTimeout);
    Constraints->Add(SettingRange::RebootTime.Format(), EdRebootTime);
    Constraints->Add(SettingRange::TransferTime.Format(), EdConfigUploadTime);
    Constraints->Add(SettingRange::TransferTime.Format(), EdConfigDownloadTime);
    Constraints->Add(SettingRange::TransferTime.Format(), EdConfigFlashUpdateTime);
    Constraints->Add(SettingRange::TransferTime.Format(), EdFactoryResetTime);
    Constraints->Add(SettingRange::TransferTime.Format(), EdFWDownloadTime);
    Constraints->Add(SettingRange::TransferTime.Format(), EdFWFlashUpdateTime);
    Constraints->Add(SettingRange::Tolerance.Format(), EdTimingTolerance);
    Constraints->Add(SettingRange::DiscoveryTimeout.Format(), EdDiscoveryTimeout);
    Constraints->Add(SettingRange::DiscoveryPackets.Format(), EdDiscoveryRetry);
    Constraints->Add(SettingRange::FetchTime.Format(), EdSiteSurveyGetTime);
    Constraints->Add(SettingRange::FetchTime.Format(), EdClientInfoGetTime);
    Constraints->Add(SettingRange::RefreshInterval.Format(), EdInterval);
}

void TSystemForm::FormShow(TObject*) {
    TMainForm* m = TheMainForm();
    if (!m) return;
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
    CBoxAutoRefreshChange(CBoxAutoRefresh);
    EdInterval->SetText(IntToStr(m->RefreshInterval));
    KeepShownValues();
    // However it was left, the dialog opens on its first field.
    SetActiveControl(FindNextControl(nullptr, true, true));
}

void TSystemForm::BtnParamDefaultClick(TObject*) {
    TMainForm* m = TheMainForm();
    EdQumpSetTimeout->SetText("5");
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
    try {
        TMainForm* m = TheMainForm();
        const KsIni ini((m ? m->AppDir : ExtractFilePath(Application->ExeName())) + "system.ini");
        // Every value is converted before any key is written, so a bad field leaves the file as
        // it was.
        struct NumberKey {
            const char* Key;
            TEdit* Edit;
            std::string Value;
        };
        std::vector<NumberKey> first = {{"QumpSetTimeout", EdQumpSetTimeout, ""},
                                        {"RebootTime", EdRebootTime, ""},
                                        {"ConfigUploadTime", EdConfigUploadTime, ""},
                                        {"ConfigDownloadTime", EdConfigDownloadTime, ""},
                                        {"ConfigFlashUpdateTime", EdConfigFlashUpdateTime, ""}};
        std::vector<NumberKey> second = {
            {"FactoryResetTime", EdFactoryResetTime, ""},   {"FWDownloadTime", EdFWDownloadTime, ""},
            {"FWFlashUpdateTime", EdFWFlashUpdateTime, ""}, {"TimingTolerance", EdTimingTolerance, ""},
            {"DiscoveryTimeout", EdDiscoveryTimeout, ""},   {"DiscoveryRetry", EdDiscoveryRetry, ""},
            {"SiteSurveyTime", EdSiteSurveyGetTime, ""},    {"ClinetInfoTime", EdClientInfoGetTime, ""}};
        for (auto* keys : {&first, &second})
            for (NumberKey& k : *keys) k.Value = IntToStr(StrToInt(k.Edit->Text()));
        const std::string password = EncryptTextToHex(EdQumpPassword->Text(), SettingsKeyMaterial);
        const std::string refresh = CBoxAutoRefresh->Text();
        const std::string interval = refresh == "Enable" ? IntToStr(StrToInt(EdInterval->Text())) : "";

        for (const NumberKey& k : first) ini.WriteString("System", k.Key, k.Value);
        ini.WriteString("System", "QumpWirelessAP", password);
        for (const NumberKey& k : second) ini.WriteString("System", k.Key, k.Value);
        if (refresh == "Disable") {
            ini.WriteString("System", "AutoRefresh", "0");
        } else if (refresh == "Enable") {
            ini.WriteString("System", "AutoRefresh", "1");
            ini.WriteString("System", "RefreshInterval", interval);
        }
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
    const bool enable = combo && combo->Text() == "Enable";
    EdInterval->SetEnabled(enable);
    EdInterval->SetColor(enable ? clWindow : clMenu);
}
