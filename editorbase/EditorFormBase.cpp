#include "EditorFormBase.h"

TEditorFormBase::TEditorFormBase(TComponent* AOwner, TEditorState& sharedState)
    : TConfig_Form(AOwner), SharedState(sharedState) {}

TEditorFormBase::~TEditorFormBase() = default;
