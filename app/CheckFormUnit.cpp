/*
 * Builds the marker window from its resource and clears the global pointer upon its destruction.
 */
#include "CheckFormUnit.h"

const char* const CheckFormCaption = "Kestrune Skymast Multiple Vantrel ";

TCheckForm* CheckForm = nullptr;

TCheckForm::TCheckForm(TComponent* AOwner) : TForm(AOwner) { LoadResource(this); }

TCheckForm::~TCheckForm() {
    if (CheckForm == this) CheckForm = nullptr;
}
