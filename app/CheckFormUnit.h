// The single-instance marker: a hidden top-level window whose title other starts of the program
// look for. It is never shown; it exists from its creation to the end of the program.
#pragma once

#include "CheckFormUnit.form.h"
#include "Forms.h"

// "Kestrune Skymast Multiple Vantrel " (with the trailing blank): the title its resource gives it.
extern const char* const CheckFormCaption;

class TCheckForm : public TForm, public TCheckFormComponents {
public:
    explicit TCheckForm(TComponent* AOwner);
    ~TCheckForm() override;
};

extern TCheckForm* CheckForm;
