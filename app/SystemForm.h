// The System-settings dialog: shows section System of system.ini in its edits and writes the keys
// it owns back when OK is pressed; the access password follows its edit as the user types.
#pragma once

#include <string>

#include "Forms.h"
#include "StdCtrls.h"

class KsEditConstraint;

class TSystemForm : public TForm {
public:
    explicit TSystemForm(TComponent* AOwner);
    ~TSystemForm() override;

    TEdit* EdQumpPassword;
    TEdit* EdQumpSetTimeout;
    TEdit* EdRebootTime;
    TEdit* EdConfigUploadTime;
    TEdit* EdConfigDownloadTime;
    TEdit* EdConfigFlashUpdateTime;
    TEdit* EdFactoryResetTime;
    TEdit* EdFWDownloadTime;
    TEdit* EdFWFlashUpdateTime;
    TEdit* EdTimingTolerance;
    TEdit* EdDiscoveryTimeout;
    TEdit* EdDiscoveryRetry;
    TEdit* EdSiteSurveyGetTime;
    TEdit* EdClientInfoGetTime;
    TComboBox* CBoxAutoRefresh;
    TEdit* EdInterval;
    TButton* BtnParamDefault;
    TButton* BtnParamOK;
    TButton* BtnParamCancel;

    KsEditConstraint* Constraints = nullptr;

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void BtnParamDefaultClick(TObject* Sender);
    void BtnParamOKClick(TObject* Sender);
    void EdQumpPasswordChange(TObject* Sender);
    void CBoxAutoRefreshChange(TObject* Sender);

private:
    TEdit* AddRow(const char* labelName, const char* caption, const char* editName, const char* hint);
    int FRow = 0;
};

// Created on the first click of the main window's System button, kept afterwards.
extern TSystemForm* SystemForm;
