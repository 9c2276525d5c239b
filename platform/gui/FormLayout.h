// The layout check of a form: what a person would see as broken. Every visible control lies
// inside its parent's client area; no two visible siblings overlap, unless the resource marks them
// as taking turns in one place ("turns <Group>"); the caption of a label, check box, radio button
// or button fits its control in the control's font (measured by the renderer when one is
// installed). Tab sheets are placed by their page control and tool buttons by their bar.
#pragma once

#include <string>
#include <vector>

#include "FormResource.h"

class TForm;

// The problems found, one line each ("SetIPForm: LabelMask overlaps PanelMask"); none: empty.
std::vector<std::string> CheckFormLayout(const TForm* form, const TResObject& resource);
