// The configuration editors as far as the start-up needs them, and the setup wizard: their forms
// exist from the start to the end of the program, created in their order.
#pragma once

#include <string>

#include "ConfigForm.h"
#include "Config_VNX_7350.h"
#include "Forms.h"
#include "StdCtrls.h"
#include "V240State.h"
#include "VNX_7350V240.h"
#include "WizardForm7350.h"
