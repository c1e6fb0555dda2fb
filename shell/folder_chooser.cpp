/*
 * Lets the user pick a folder in the shell's dialog. StartFolder turns the text of a box into a
 * folder to open on; ChooseFolder passes that to SelectStart through the dialog's callback
 * parameter, then converts the chosen item list into a path.
 */
#include "shell/folder_chooser.h"

#include <objbase.h>
#include <shlobj.h>

#include "support/scoped_handle.h"

namespace lm {

namespace {

// The dialog's new style needs COM in an apartment on this thread; the
// initialisation is undone only when this call made it.
class ScopedApartment {
  public:
    // S_FALSE, for a thread already initialised the same way, counts as success too and needs its
    // own CoUninitialize.
    ScopedApartment() : ok_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~ScopedApartment() {
        if (ok_) CoUninitialize();
    }
    ScopedApartment(const ScopedApartment&) = delete;
    ScopedApartment& operator=(const ScopedApartment&) = delete;

  private:
    bool ok_;
};

// An item list the shell allocated, freed with CoTaskMemFree.
struct ItemListTraits {
    using Handle = PIDLIST_ABSOLUTE;
    static Handle Invalid() { return nullptr; }
    static bool IsValid(Handle h) { return h != nullptr; }
    static void Close(Handle h) { CoTaskMemFree(h); }
};
using ScopedItemList = ScopedHandle<ItemListTraits>;

int CALLBACK SelectStart(HWND dialog, UINT message, LPARAM, LPARAM start) {
    // The selection can be set only once the dialog exists; TRUE marks start as a path string, not
    // an item list.
    if (message == BFFM_INITIALIZED && start != 0) {
        SendMessageA(dialog, BFFM_SETSELECTIONA, TRUE, start);
    }
    return 0;
}

bool IsFolder(const std::string& name) {
    DWORD attributes = GetFileAttributesA(name.c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, so the directory test alone would accept a
    // missing name.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

std::string StartFolder(const std::string& name) {
    if (name.empty() || IsFolder(name)) return name;
    const char* last = nullptr;
    for (const char* at = name.c_str(); *at != '\0'; at = CharNextA(at)) {
        if (*at == '\\' || *at == '/') last = at;
    }
    if (last == nullptr) return std::string();
    // The separator itself is left out: "C:\src\a.cpp" gives "C:\src".
    std::string folder(name.c_str(), last);
    // "C:\x" lives in "C:\", not in the drive-relative "C:".
    if (folder.size() == 2 && folder[1] == ':') folder += '\\';
    return folder;
}

bool ChooseFolder(HWND owner, const std::string& title, const std::string& start,
                  std::string* folder) {
    // Declared before the item list, so COM is released after the list is freed.
    ScopedApartment apartment;
    char display[MAX_PATH] = {};
    BROWSEINFOA info = {};
    info.hwndOwner = owner;
    info.pszDisplayName = display;
    info.lpszTitle = title.c_str();
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    info.lpfn = SelectStart;
    // The pointer is borrowed; start outlives the modal call below.
    info.lParam = start.empty() ? 0 : reinterpret_cast<LPARAM>(start.c_str());
    ScopedItemList chosen(SHBrowseForFolderA(&info));
    if (chosen.Get() == nullptr) return false;
    char path[MAX_PATH] = {};
    if (!SHGetPathFromIDListA(chosen.Get(), path) || path[0] == '\0') return false;
    *folder = path;
    return true;
}

}  // namespace lm
