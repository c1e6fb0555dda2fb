// Visual C++ .NET サンプル
#include <windows.h>

/* エントリポイント */
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    MessageBoxA(NULL, "Hello", "Sample", MB_OK);
    return 0;
}
