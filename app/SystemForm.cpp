#include "SystemForm.h"

#include <vector>

#include "Dialogs.h"
#include "KsCipher.h"
#include "KsEditConstraint.h"
#include "KsIni.h"
#include "KsInterfaceText.h"
#include "Main.h"
#include "SysUtils.h"

TSystemForm* SystemForm = nullptr;

namespace {
constexpr int RowTop = 8;
constexpr int RowHeight = 24;
constexpr int EditLeft = 210;
constexpr int EditWidth = 52;

// A time field (ticks of 10 ms) as the seconds the dialog shows.
std::string Seconds(float ticks) { return FloatToStr(static_cast<double>(ticks) * 0.01); }
}  // namespace

TSystemForm::TSystemForm(TComponent* AOwner) : TForm(AOwner) {
    SetName("SystemForm");
    SetCaption("System setting");
    SetBorderStyle(bsSingle);
    SetBorderIcons(biSystemMenu);
    SetPosition(poMainFormCenter);
    SetShowHint(true);
    SetClientWidth(268);
    SetClientHeight(422);

    EdQumpPassword = AddRow("Label1", "Access Password", "EdQumpPassword", "Password to access devices");
    EdQumpPassword->SetMaxLength(12);
    EdQumpPassword->SetPasswordChar('*');
    EdQumpSetTimeout =
        AddRow("Label2", "Setting Timeout (s)", "EdQumpSetTimeout", "Qump set timeout ( IP setting timeout... )");
    EdRebootTime = AddRow("Label3", "Reboot Time (s)", "EdRebootTime", "Device reboot time");
    EdConfigUploadTime = AddRow("Label4", "Configuration Upload Time (s)", "EdConfigUploadTime",
                                "Transmission time for reading configuration");
    EdConfigDownloadTime = AddRow("Label5", "Configuration Download Time (s)", "EdConfigDownloadTime",
                                  "Transmisson time for setting configuration");
    EdConfigFlashUpdateTime = AddRow("Label6", "Configuration Flash Update Time (s)", "EdConfigFlashUpdateTime",
                                     "Update time for setting configuration");
    EdFactoryResetTime = AddRow("Label7", "Factory Reset Time (s)", "EdFactoryResetTime", "Device factory reset time");
    EdFWDownloadTime =
        AddRow("Label8", "F/W Download Time (s)", "EdFWDownloadTime", "Transmission time for firmware upgrade");
    EdFWFlashUpdateTime =
        AddRow("Label9", "F/W Flash Update Time (s)", "EdFWFlashUpdateTime", "Update time for firmware upgrade");
    EdTimingTolerance =
        AddRow("Label10", "Timing Tolerance (s) ", "EdTimingTolerance", "Vantrel internal timing tolerance");
    EdDiscoveryTimeout =
        AddRow("Label11", "Discovery Timeout (s) ", "EdDiscoveryTimeout", "Vantrel internal timing tolerance");
    EdDiscoveryRetry =
        AddRow("Label12", "Discovery Packets Number", "EdDiscoveryRetry", "Vantrel internal timing tolerance");
    EdSiteSurveyGetTime =
        AddRow("Label13", "SiteSurvey GetTime(s)", "EdSiteSurveyGetTime", "Vantrel internal timing tolerance");
    EdClientInfoGetTime =
        AddRow("Label14", "ClientInfo GetTime(s)", "EdClientInfoGetTime", "Vantrel internal timing tolerance");

    EdInterval = AddRow("Label15", "Auto Refresh", "EdInterval", "");
    EdInterval->SetMaxLength(4);
    CBoxAutoRefresh = new TComboBox(this);
    CBoxAutoRefresh->SetName("CBoxAutoRefresh");
    CBoxAutoRefresh->SetParent(this);
    CBoxAutoRefresh->SetStyle(csDropDownList);
    CBoxAutoRefresh->SetBounds(EditLeft - 76, EdInterval->Top(), 70, 21);
    CBoxAutoRefresh->Items()->Add("Disable");
    CBoxAutoRefresh->Items()->Add("Enable");
    CBoxAutoRefresh->SetTabOrder(EdInterval->TabOrder());
    CBoxAutoRefresh->OnChange = [this](TObject* sender) { CBoxAutoRefreshChange(sender); };

    const int buttonTop = ClientHeight() - 36;
    const auto button = [this, buttonTop](const char* name, const char* caption, int left) {
        auto* b = new TButton(this);
        b->SetName(name);
        b->SetParent(this);
        b->SetBounds(left, buttonTop, 75, 25);
        b->SetCaption(caption);
        return b;
    };
    BtnParamDefault = button("BtnParamDefault", "Default", 8);
    BtnParamDefault->SetHint("Set parameters to default values");
    BtnParamDefault->OnClick = [this](TObject* sender) { BtnParamDefaultClick(sender); };
    BtnParamOK = button("BtnParamOK", "OK", 97);
    BtnParamOK->SetModalResult(mrOk);
    BtnParamOK->SetDefault(true);
    BtnParamOK->OnClick = [this](TObject* sender) { BtnParamOKClick(sender); };
    BtnParamCancel = button("BtnParamCancel", "Cancel", 186);
    BtnParamCancel->SetModalResult(mrCancel);
    BtnParamCancel->SetCancel(true);

    EdQumpPassword->OnChange = [this](TObject* sender) { EdQumpPasswordChange(sender); };
    OnCreate = [this](TObject* sender) { FormCreate(sender); };
    OnShow = [this](TObject* sender) { FormShow(sender); };
}

TSystemForm::~TSystemForm() {
    if (SystemForm == this) SystemForm = nullptr;
    // The edits go first: their handlers refer to the constraint set.
    DestroyComponents();
    delete Constraints;
}

TEdit* TSystemForm::AddRow(const char* labelName, const char* caption, const char* editName, const char* hint) {
    const int top = RowTop + FRow * RowHeight;
    ++FRow;
    auto* label = new TLabel(this);
    label->SetName(labelName);
    label->SetParent(this);
    label->SetLeft(6);
    label->SetTop(top + 3);
    label->SetCaption(caption);
    auto* edit = new TEdit(this);
    edit->SetName(editName);
    edit->SetParent(this);
    edit->SetBounds(EditLeft, top, EditWidth, 21);
    edit->SetHint(hint);
    edit->SetTabStop(true);
    return edit;
}

void TSystemForm::FormCreate(TObject*) {
    TMainForm* main = TheMainForm();
    const std::string appDir = main ? main->AppDir : ExtractFilePath(Application->ExeName());
    LoadComponentProperties(this, appDir + "system.ini", "System Form", appDir + "bmp");
    Constraints = new KsEditConstraint(this, true);
    Constraints->Add("%i{n1x10}", EdQumpSetTimeout);
    Constraints->Add("%i{n5x180}", EdRebootTime);
    Constraints->Add("%i{n5x300}", EdConfigUploadTime);
    Constraints->Add("%i{n5x300}", EdConfigDownloadTime);
    Constraints->Add("%i{n5x300}", EdConfigFlashUpdateTime);
    Constraints->Add("%i{n5x300}", EdFactoryResetTime);
    Constraints->Add("%i{n5x300}", EdFWDownloadTime);
    Constraints->Add("%i{n5x300}", EdFWFlashUpdateTime);
    Constraints->Add("%i{n1x10}", EdTimingTolerance);
    Constraints->Add("%i{n3x30}", EdDiscoveryTimeout);
    Constraints->Add("%i{n1x3}", EdDiscoveryRetry);
    Constraints->Add("%i{n1x30}", EdSiteSurveyGetTime);
    Constraints->Add("%i{n1x30}", EdClientInfoGetTime);
    Constraints->Add("%i{n1x3000}", EdInterval);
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
