/*
 * Holds ChooserFilter to an expected filter written out in full, NULs included. One test compares
 * the bytes it writes into a roomy buffer, the other checks what it returns and leaves untouched
 * when the capacity is short or exact. Both rely on the returned size being the full size needed,
 * whatever the capacity.
 */
#include "shell/chooser_filter.h"

#include <gtest/gtest.h>
#include <string>

namespace lm {
namespace {

// The open-file dialog's filter, as the main window's "..." button shows it.
const char kExpectedFilter[] =
    "全てのサポートファイル\0"
    "*.c;*.cpp;*.h;*.hpp;*.rc;*.def;*.dsp;*.dsw;*.vcproj;*.vbp;*.frm;*.cls;*.bas;*.cc;*.cxx;*.hh;"
    "*.hxx;*.inl;*.sln;*.slnx;*.vcxproj;*.vcxitems;*.vbproj;*.vbg;*.vb;*.cs;*.csproj;*.ctl;*.dsr;"
    "*.pag;*.dob\0"
    "Visual Studio ソリューション(*.sln,*.slnx)\0*.sln;*.slnx\0"
    "Visual C++ プロジェクト(*.dsp)\0*.dsp\0"
    "Visual C++ ワークスペース(*.dsw)\0*.dsw\0"
    "Visual C++.NET プロジェクト(*.vcproj)\0*.vcproj\0"
    "Visual C++ プロジェクト(*.vcxproj)\0*.vcxproj\0"
    "C / C++ ファイル(*.c,*.h,*.cpp,*.hpp,*.rc,*.def,*.cc,*.cxx,*.hh,*.hxx,*.inl)\0"
    "*.c;*.h;*.cpp;*.hpp;*.rc;*.def;*.cc;*.cxx;*.hh;*.hxx;*.inl\0"
    "Visual Basic プロジェクト(*.vbp)\0*.vbp\0"
    "Visual Basic プロジェクト グループ(*.vbg)\0*.vbg\0"
    "Visual Basic .NET プロジェクト(*.vbproj)\0*.vbproj\0"
    "Visual Basic ファイル(*.frm,*.bas,*.cls,*.ctl,*.dsr,*.pag,*.dob,*.vb)\0"
    "*.frm;*.bas;*.cls;*.ctl;*.dsr;*.pag;*.dob;*.vb\0"
    "C# プロジェクト(*.csproj)\0*.csproj\0"
    "C# ファイル(*.cs)\0*.cs\0";
// The literal's own NUL is the filter's last.
const std::string kFilterBytes(kExpectedFilter, sizeof kExpectedFilter);

TEST(ChooserFilter, IsTheThirteenPairsByteForByte) {
    char out[kChooserFilterCapacity];
    std::size_t size = ChooserFilter(out, sizeof out);
    // An assertion, not an expectation: a size above the buffer's would make the string below read
    // past out.
    ASSERT_LE(size, sizeof out);
    // Built with an explicit size, since the filter has NULs inside it and a plain C string would
    // end at the first.
    EXPECT_EQ(std::string(out, size), kFilterBytes);
    // Asked again into the same buffer, the same bytes.
    EXPECT_EQ(ChooserFilter(out, sizeof out), size);
    EXPECT_EQ(std::string(out, size), kFilterBytes);
}

TEST(ChooserFilter, ABufferTooSmallIsLeftAsItWas) {
    const std::size_t size = kFilterBytes.size();
    // From no buffer at all up to one byte short; each must still report the full size.
    for (std::size_t capacity : {std::size_t{0}, std::size_t{1}, size / 2, size - 1}) {
        // Eight bytes beyond the full size, so that a write past the filter's end would show as
        // well.
        std::string buffer(size + 8, '#');
        EXPECT_EQ(ChooserFilter(capacity == 0 ? nullptr : &buffer[0], capacity), size);
        EXPECT_EQ(buffer, std::string(size + 8, '#')) << capacity;
    }
    // A capacity of exactly size is enough, and the one spare '#' must survive.
    std::string exact(size + 1, '#');
    EXPECT_EQ(ChooserFilter(&exact[0], size), size);
    EXPECT_EQ(exact, kFilterBytes + "#");
}

}  // namespace
}  // namespace lm
