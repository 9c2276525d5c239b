// The About box: program name, version, a hidden sub-version (Shift+Alt+F3 on the OK button
// shows it), a further line and a device picture.
#pragma once

#include "About.form.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "StdCtrls.h"

class TAboutForm : public TForm, public TAboutFormComponents {
public:
    explicit TAboutForm(TComponent* AOwner);
    ~TAboutForm() override;

    void FormCreate(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void Button1Click(TObject* Sender);
    void Button1KeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
};

// Created on the first click of the main window's About button, kept afterwards.
extern TAboutForm* AboutForm;
