// A dialog that takes a name and starts.
#include <windows.h>

#include "resource.h"

static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
        EndDialog(window, 0);
        return TRUE;
    }
    return message == WM_INITDIALOG;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    /* The dialog is the whole program. */
    return (int)DialogBoxParam(instance, MAKEINTRESOURCE(IDD_MAIN), NULL, DialogProc, 0);
}
