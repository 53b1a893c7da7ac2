#pragma once
// Everything of the window system in one include.

#include "platform/win/Desktop.h"
#include "platform/win/DeviceContext.h"
#include "platform/win/Input.h"
#include "platform/win/Keyboard.h"
#include "platform/win/MessageViews.h"
#include "platform/win/Messages.h"
#include "platform/win/Metrics.h"
#include "platform/win/Paint.h"
#include "platform/win/Styles.h"
#include "platform/win/SysColors.h"
#include "platform/win/Timers.h"
#include "platform/win/Types.h"
#include "platform/win/Window.h"
#include "platform/win/WindowProcedure.h"
