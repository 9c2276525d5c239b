#include "CheckFormUnit.h"

const char* const CheckFormCaption = "Kestrune Skymast Multiple Vantrel ";

TCheckForm* CheckForm = nullptr;

TCheckForm::TCheckForm(TComponent* AOwner) : TForm(AOwner) {
    SetName("CheckForm");
    SetCaption(CheckFormCaption);
}

TCheckForm::~TCheckForm() {
    if (CheckForm == this) CheckForm = nullptr;
}
