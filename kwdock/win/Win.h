#pragma once
// Everything of the window system in one include.

#include "kwdock/win/Desktop.h"
#include "kwdock/win/DeviceContext.h"
#include "kwdock/win/Input.h"
#include "kwdock/win/Keyboard.h"
#include "kwdock/win/MessageViews.h"
#include "kwdock/win/Messages.h"
#include "kwdock/win/Metrics.h"
#include "kwdock/win/Paint.h"
#include "kwdock/win/Styles.h"
#include "kwdock/win/SysColors.h"
#include "kwdock/win/Timers.h"
#include "kwdock/win/Types.h"
#include "kwdock/win/Window.h"
#include "kwdock/win/WindowProcedure.h"
