#pragma once
// Windows 7 and later.
#include <winsdkver.h>
#define _WIN32_WINNT 0x0601
#include <sdkddkver.h>
