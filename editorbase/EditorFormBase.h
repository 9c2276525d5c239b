// TEditorFormBase: the form both configuration editors derive from (TConfig_VNX_7350,
// TVNX_7350V240). Its components are those of the base form resource both editors' resources
// inherit (EditorFormBase.form): the controls, layout and handler bindings the two firmware
// generations share.
#pragma once

#include "ConfigForm.h"
#include "EditorFormBase.form.h"

class TEditorFormBase : public TConfig_Form, public TEditorFormBaseComponents {
public:
    explicit TEditorFormBase(TComponent* AOwner);
    ~TEditorFormBase() override;
};
