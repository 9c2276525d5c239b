// TEditorFormBase: the form both configuration editors derive from (TConfig_VNX_7350,
// TVNX_7350V240). Its components are those of the base form resource both editors' resources
// inherit (EditorFormBase.form): the controls, layout and handler bindings the two firmware
// generations share.
#pragma once

#include "ConfigForm.h"
#include "EditorFormBase.form.h"
#include "EditorState.h"

class TEditorFormBase : public TConfig_Form, public TEditorFormBaseComponents {
public:
    // sharedState: the shared part of the editor's own state, which may not be constructed yet.
    TEditorFormBase(TComponent* AOwner, TEditorState& sharedState);
    ~TEditorFormBase() override;

    // The state both editors keep under one name each: the code both editors share reaches it
    // here, each editor's own code through its State.
    TEditorState& SharedState;
};
