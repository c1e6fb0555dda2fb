// What a project's items declare that its build writes, item by item, and
// the names written in a build's output folder.
#include "engine/projects/build_outputs.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "support/codepage.h"
#include "tests/common/code_page_scope.h"

namespace lm {
namespace {

// A row is true only when the text holds "$(", one of seven exact names and ")", wherever that
// stands and whatever precedes it. Blanks inside the parentheses and letter case do not count. The
// false rows pin the limits: a longer name such as IntDirs or MyIntDir, a missing "$", "(" or ")",
// and the metadata form "%(IntDir)" do not match.
TEST(NamesOutputFolder, TheSevenPropertiesInAnyCase) {
    const struct {
        const char* written;
        bool output;
    } cases[] = {
        {"$(IntDir)dlldata.c", true},
        {"$(OutDir)app.h", true},
        {"$(TargetDir)x.c", true},
        {"$(GeneratedFilesDir)module.g.cpp", true},
        {"$(IntermediateOutputPath)a.cs", true},
        {"$(OutputPath)b.cs", true},
        {"$(BaseIntermediateOutputPath)c.cs", true},
        {"$(intdir)\\x.c", true},
        {"$(INTDIR)x.c", true},
        {"$( IntDir )x.c", true},
        {"src\\$(Platform)\\$(OutDir)\\x.c", true},
        {"$(ProjectDir)$(IntDir)x.c", true},
        {"$(ProjectDir)x.c", false},
        {"$(IntDirs)x.c", false},
        {"$(MyIntDir)x.c", false},
        {"IntDir\\x.c", false},
        {"$IntDir)x.c", false},
        {"$(IntDir", false},
        {"%(IntDir)x.c", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(NamesOutputFolder(c.written), c.output) << c.written;
}

// One project item as the test replays it: element and path go to BeginItem, then each pair to
// Metadatum.
struct ItemCase {
    const char* element;
    const char* path;  // as the chosen file's directory sees it
    // Pairs in the order they are fed; names may be in any case, as the "outputs" row shows.
    std::vector<std::pair<std::string, std::string>> metadata;
};

struct OutputsCase {
    const char* what;
    // Without a trailing backslash, since JoinToProject adds one; empty means that names stay as
    // written.
    const char* projectDir;
    // Order matters: metadata go to the item begun last.
    std::vector<ItemCase> items;
    // Spelling may differ from the declaration in case and in "." or ".." steps:
    // "lib\\core\\x\\..\\out\\s.c" must match "lib\\core\\out\\s.c".
    std::vector<std::string> written;     // Writes() is true
    // Near misses, such as the right name in the wrong folder or a MIDL default that metadata
    // replaced.
    std::vector<std::string> notWritten;  // Writes() is false
};

// The join that the reader makes: names relative to the project's
// directory are joined to it; one with a property that is not known here
// names nothing.
bool JoinToProject(const std::string& projectDir, const std::string& name, std::string* path) {
    // Tested before the join, so a refused name leaves *path untouched.
    if (name.find("$(") != std::string::npos) return false;
    *path = projectDir.empty() || name[0] == '\\' || (name.size() > 1 && name[1] == ':')
                ? name
                : projectDir + "\\" + name;
    // With "lib\\core", "out\\s.c" has become "lib\\core\\out\\s.c"; a name that starts with a
    // backslash or has a colon second is kept whole.
    return true;
}

// Metadata references expand from the item's path: for "sub\\a.y",
// "%(RelativeDir)%(Filename).tab.c" gives "sub\\a.tab.c". MIDL defaults land in the project's
// directory, not beside the .idl, unless OutputDirectory moves them.
TEST(BuildOutputs, TheFilesThatItemsDeclare) {
    const std::vector<OutputsCase> cases = {
        {"a custom build step's Outputs",
         "p",
         {{"CustomBuild",
           "p\\PurchaseOrder.wsdl",
           {{"Command", "wsdl.exe"},
            {"Outputs", " PurchaseOrder.wsdl.c; PurchaseOrder.wsdl.h ;"}}}},
         {"p\\PurchaseOrder.wsdl.c", "P\\purchaseorder.WSDL.H", "p\\.\\PurchaseOrder.wsdl.c"},
         {"PurchaseOrder.wsdl.c", "p\\PurchaseOrder.wsdl", "p\\wsdl.exe"}},
        {"Outputs with the item's metadata",
         "",
         {{"CustomBuild",
           "sub\\a.y",
           {{"Outputs", "%(RelativeDir)%(Filename).tab.c;%(Identity).h"}}},
          {"CustomBuild", "b.l", {{"outputs", "gen\\%(Filename)%(Extension).c"}}}},
         {"sub\\a.tab.c", "sub\\a.y.h", "gen\\b.l.c"},
         {"a.tab.c", "sub\\a.y"}},
        {"Outputs of any item type, from the project's directory",
         "lib\\core",
         {{"None", "lib\\core\\..\\shared\\s.txt", {{"Outputs", "out\\s.c"}}}},
         {"lib\\core\\out\\s.c", "lib\\core\\x\\..\\out\\s.c"},
         {"lib\\shared\\out\\s.c"}},
        {"an unknown property or metadatum declares nothing",
         "",
         {{"CustomBuild", "a.y", {{"Outputs", "$(Unknown)a.c;%(FullPath).c;%(Filename.c;b.c"}}}},
         {"b.c"},
         {"a.c", "$(Unknown)a.c", "a.y.c"}},
        {"what MIDL writes by default, in the project's directory",
         "uwp",
         {{"Midl", "uwp\\idl\\Widget.idl", {}}},
         {"uwp\\Widget_i.c", "uwp\\Widget_p.c", "uwp\\Widget_h.h", "uwp\\dlldata.c",
          "UWP\\WIDGET_I.C"},
         {"uwp\\idl\\Widget_i.c", "uwp\\Widget.h", "uwp\\Widget.c", "uwp\\Widget.tlb"}},
        {"MIDL's names and folder from the item's own metadata",
         "",
         {{"MIDL",
           "Service.idl",
           {{"OutputDirectory", "generated"},
            {"HeaderFileName", "%(Filename).h"},
            {"DllDataFileName", "$(IntDir)dlldata.c"},
            {"ProxyFileName", "\\abs\\proxy.c"}}}},
         {"generated\\Service.h", "generated\\Service_i.c", "\\abs\\proxy.c"},
         {"Service_h.h", "Service_i.c", "dlldata.c", "generated\\dlldata.c", "Service_p.c",
          "generated\\Service_p.c"}},
        {"metadata belong to the item begun last",
         "",
         {{"Midl", "a.idl", {}}, {"ClCompile", "b.c", {{"HeaderFileName", "b.h"}}}},
         {"a_h.h", "a_i.c"},
         {"b.h", "b_h.h"}},
        {"no item declares anything",
         "",
         {{"ClCompile", "a.c", {{"PrecompiledHeader", "Create"}}}, {"ClInclude", "a.h", {}}},
         {},
         {"a.c", "a.h", "dlldata.c"}},
    };
    for (const OutputsCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::string projectDir = c.projectDir;
        // The callback captures its own copy of the string, so it does not depend on the local
        // variable's lifetime.
        BuildOutputs outputs(projectDir, [projectDir](const std::string& name, std::string* path) {
            return JoinToProject(projectDir, name, path);
        });
        for (const ItemCase& item : c.items) {
            // EndItem is not called in this test, so Writes must also count an item still open:
            // the lone Widget.idl is expected to yield its four defaults.
            outputs.BeginItem(item.element, item.path);
            // Metadata arrive after BeginItem and can replace a default: once HeaderFileName is
            // given, "Service_h.h" must no longer be reported.
            for (const auto& [name, value] : item.metadata) outputs.Metadatum(name, value);
        }
        // Asked twice: asking changes nothing.
        for (int round = 0; round < 2; ++round) {
            for (const std::string& path : c.written) EXPECT_TRUE(outputs.Writes(path)) << path;
            for (const std::string& path : c.notWritten) EXPECT_FALSE(outputs.Writes(path)) << path;
        }
    }
}

// An .idl whose name ends in a byte 0x5C (表 is 0x95 0x5C) keeps it: the
// name is not cut at the second byte.
TEST(BuildOutputs, JapaneseNamesInCodePage932) {
    test::CodePageScope scope(kCodePageShiftJis);
    if (!scope.Active()) GTEST_SKIP() << "code page 932 is not in force";
    BuildOutputs outputs("", [](const std::string& name, std::string* path) {
        *path = name;
        return true;
    });
    // A bytewise search for the last backslash would stop at the 0x5C inside the character and
    // leave an empty file name stem.
    outputs.BeginItem("Midl", "idl\\\x95\x5C.idl");
    outputs.EndItem();
    EXPECT_TRUE(outputs.Writes("\x95\x5C_i.c"));
    // Fails if the trail byte is dropped from the stem.
    EXPECT_FALSE(outputs.Writes("\x95_i.c"));
    // Fails if the trail byte is taken for a folder separator.
    EXPECT_FALSE(outputs.Writes("_i.c"));
}

}  // namespace
}  // namespace lm
