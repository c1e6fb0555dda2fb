#include "shell/file_chooser.h"

#include <cstring>

namespace lm {

const char kSourceFilter[] =
    "全てのサポートファイル\0*.c;*.cpp;*.h;*.hpp;*.rc;*.def;*.dsp;*.dsw;*.vcproj;*.vbp;*.frm;*.cls;"
    "*.bas\0"
    "Visual C++ プロジェクト(*.dsp)\0*.dsp\0"
    "Visual C++ ワークスペース(*.dsw)\0*.dsw\0"
    "Visual C++.NET プロジェクト(*.vcproj)\0*.vcproj\0"
    "C / C++ ファイル(*.c,*.h,*.cpp,*.hpp,*.rc,*.def)\0*.c;*.h;*.cpp;*.hpp;*.rc;*.def\0"
    "Visual Basic プロジェクト(*.vbp)\0*.vbp\0"
    "Visual Basic ファイル(*.frm,*.bas,*.cls)\0*.frm;*.bas;*.cls\0";

FileChooser::FileChooser(HWND owner) : owner_(owner) {
    std::memset(&params_, 0, sizeof params_);
    std::memset(file_, 0, sizeof file_);
}

BOOL FileChooser::ChooseFile(const char* filter) {
    // 76 bytes: the block as Windows 98 and NT 4 knew it.
    params_.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
    params_.hwndOwner = owner_;
    if (filter != nullptr) params_.lpstrFilter = filter;
    params_.lpstrFile = file_;
    params_.nMaxFile = sizeof file_;
    params_.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
    return GetOpenFileNameA(&params_);
}

}  // namespace lm
