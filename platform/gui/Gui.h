// Every header of the component layer at once.
#pragma once

#include "Application.h"
#include "ComCtrls.h"
#include "Component.h"
#include "Controls.h"
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "Graphics.h"
#include "Lists.h"
#include "Menus.h"
#include "Renderer.h"
#include "SocketNotifier.h"
#include "StdCtrls.h"
#include "Strings.h"
#include "SyncObjs.h"
#include "Timer.h"
