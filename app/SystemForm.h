// The System-settings dialog: shows section System of system.ini in its edits and writes the keys
// it owns back when OK is pressed; the access password follows its edit as the user types.
#pragma once

#include <string>

#include "Forms.h"
#include "StdCtrls.h"
#include "SystemForm.form.h"

class KsEditConstraint;

class TSystemForm : public TForm, public TSystemFormComponents {
public:
    explicit TSystemForm(TComponent* AOwner);
    ~TSystemForm() override;

    KsEditConstraint* Constraints = nullptr;

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void BtnParamDefaultClick(TObject* Sender);
    void BtnParamOKClick(TObject* Sender);
    void EdQumpPasswordChange(TObject* Sender);
    void CBoxAutoRefreshChange(TObject* Sender);
};

// Created on the first click of the main window's System button, kept afterwards.
extern TSystemForm* SystemForm;
