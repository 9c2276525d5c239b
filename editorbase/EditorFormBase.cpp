#include "EditorFormBase.h"

TEditorFormBase::TEditorFormBase(TComponent* AOwner) : TConfig_Form(AOwner) {}

TEditorFormBase::~TEditorFormBase() = default;
