// MSBuild's evaluation rules, each written down as a small project and the
// list of names that MSBuild's evaluation gives for it (worked out from
// MSBuild's documented rules, not from this code): properties, imports,
// property functions, conditions and items. Every row is counted through
// the one entry point, in a fresh directory.
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "engine/count.h"
#include "engine/projects/msbuild_glob.h"
#include "engine/report/formatters.h"
#include "tests/common/code_page_scope.h"
#include "tests/common/count_fixture.h"

namespace lm {
namespace {

// Wraps body in a whole project file. The body goes in as it is, with nothing escaped, so a caller
// must pass complete elements that are already valid XML and end their own lines. Rows that need
// another root element, such as the SDK-style projects, write their text by hand instead.
std::string Project(const std::string& body) {
    return "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
           "<Project DefaultTargets=\"Build\" ToolsVersion=\"17.0\" "
           "xmlns=\"http://schemas.microsoft.com/developer/msbuild/2003\">\r\n" +
           body + "</Project>\r\n";
}

// The configurations Visual Studio writes first in a C++ project.
const char* const kConfigurations =
    "  <ItemGroup Label=\"ProjectConfigurations\">\r\n"
    "    <ProjectConfiguration Include=\"Debug|Win32\">\r\n"
    "      <Configuration>Debug</Configuration>\r\n"
    "      <Platform>Win32</Platform>\r\n"
    "    </ProjectConfiguration>\r\n"
    "    <ProjectConfiguration Include=\"Release|x64\">\r\n"
    "      <Configuration>Release</Configuration>\r\n"
    "      <Platform>x64</Platform>\r\n"
    "    </ProjectConfiguration>\r\n"
    "  </ItemGroup>\r\n";

// Builds one property group from elements that are already written out. The condition lands inside
// a double-quoted attribute, so strings in it have to use single quotes, as in
// '$(Configuration)'=='Debug'. Several calls joined with + give several groups, evaluated in the
// order they are joined.
std::string Props(const std::string& properties, const std::string& condition = "") {
    // An empty condition leaves the attribute out altogether, so the group is unconditional and
    // not a test of what an empty Condition means.
    std::string open = condition.empty() ? "  <PropertyGroup>\r\n"
                                         : "  <PropertyGroup Condition=\"" + condition + "\">\r\n";
    return open + properties + "  </PropertyGroup>\r\n";
}

// The item counterpart of Props: the elements go in unchanged and the condition, if there is one,
// belongs to the whole group. A condition on a single item goes through Compile.
std::string Items(const std::string& items, const std::string& condition = "") {
    std::string open = condition.empty() ? "  <ItemGroup>\r\n"
                                         : "  <ItemGroup Condition=\"" + condition + "\">\r\n";
    return open + items + "  </ItemGroup>\r\n";
}

// Gives only the element, which has to be placed in a group by Items. The include may be a list:
// Compile("$(B)\\x.cpp;$(A)\\y.cpp") is one element that names two files, and a condition given
// here lets in or keeps out both together.
std::string Compile(const std::string& include, const std::string& condition = "") {
    std::string c = condition.empty() ? "" : " Condition=\"" + condition + "\"";
    return "    <ClCompile Include=\"" + include + "\"" + c + " />\r\n";
}

// A condition's verdict, as the file it lets in: yes.cpp when it holds.
std::string Verdict(const std::string& condition) {
    // The condition sits on the item and not on its group. When it fails, nothing is listed, so a
    // row that uses this always pairs it with an expected "yes.cpp|" to show that it held.
    return Items(Compile("yes.cpp", condition));
}

// One file to write below a row's temporary directory before the count. Files that a project names
// but the row does not write are how the rows produce missing entries.
struct File {
    const char* path;  // "/" between names
    // May be empty: marker.txt has no text and is there only to be found by Exists and by the
    // search through parent folders.
    std::string text;
};

// One row of the table: the files to write, the one to count, and the two lists that the count
// must give. The members are filled by position in Rules(), so a new one in the middle would shift
// the values of every row.
struct Rule {
    const char* what;
    std::vector<File> files;
    const char* chosen;
    // Empty leaves the choice to the count, which then takes the first configuration the project
    // lists. The Choose row lists none and still expects the branch for Debug, so Debug is also
    // what holds when there is no list.
    const char* configuration;  // --config
    // Order counts, since the whole string is compared. In the Directory.Build row common.cpp
    // comes first because the .props is read before the project body, and last.cpp comes last
    // because the .targets is read after it. late.cpp is let in although its property is set only
    // in that .targets, because item conditions see the final properties.
    const char* listed;         // every listed name, each followed by "|"
    // Names in the same form and order as listed, but only those reported as not found. In the
    // Exists row e.cpp is written to disk, so it is listed and not missing, while d.cpp and t.cpp
    // are in both lists. A listed name need not be missing just because no row wrote it: x.vcxproj
    // is listed only.
    const char* missing;        // the report's missing list, "|"-separated
};

// Builds the table afresh on each call. Rows do not depend on one another, since each gets its own
// directory, but their positions matter: EachCountStandsAlone takes the row at index 8, so a row
// added or removed before that one means changing the index there.
std::vector<Rule> Rules() {
    // Joined into the SharedDir row, where it completes
    // $([MSBuild]::GetDirectoryNameOfFileAbove(...)). The other rows write the name straight into
    // their literals.
    const std::string msbuild = "MSBuild";
    // An undefined property has three outcomes below, depending on where it is used. In an Include
    // it stays as written: $(Nowhere)\x.cpp. In a condition it is empty. In another property's
    // value it is empty too, so List becomes ";a.cpp" and then ";a.cpp;b.cpp", and the item that
    // uses it lists a.cpp and b.cpp, with the empty entry at the front dropped.
    return {
        // Properties.
        {"a later definition replaces an earlier one",
         {{"p.vcxproj", Project(Props("    <Src>a</Src>\r\n") + Props("    <Src>b</Src>\r\n") +
                                Items(Compile("$(Src)\\x.cpp")))}},
         "p.vcxproj",
         "",
         "b\\x.cpp|",
         "b\\x.cpp|"},
        {"names without regard to case",
         {{"p.vcxproj", Project(Props("    <SrcDir>lib</SrcDir>\r\n") +
                                Items(Compile("$(SRCDIR)\\x.cpp;$(srcdir)\\y.cpp")))}},
         "p.vcxproj",
         "",
         "lib\\x.cpp|lib\\y.cpp|",
         "lib\\x.cpp|lib\\y.cpp|"},
        {"a property made of properties, expanded where it is defined",
         {{"p.vcxproj", Project(Props("    <A>one</A>\r\n    <B>$(A)\\two</B>\r\n"
                                      "    <A>three</A>\r\n") +
                                Items(Compile("$(B)\\x.cpp;$(A)\\y.cpp")))}},
         "p.vcxproj",
         "",
         "one\\two\\x.cpp|three\\y.cpp|",
         "one\\two\\x.cpp|three\\y.cpp|"},
        {"a property nothing defines stays as written",
         {{"p.vcxproj", Project(Items(Compile("$(Nowhere)\\x.cpp")))}},
         "p.vcxproj",
         "",
         "$(Nowhere)\\x.cpp|",
         "$(Nowhere)\\x.cpp|"},
        {"in a property's value an undefined property is empty",
         {{"p.vcxproj", Project(Props("    <Src>$(Nowhere)src</Src>\r\n") +
                                Props("    <List>$(List);a.cpp</List>\r\n") +
                                Props("    <List>$(List);b.cpp</List>\r\n") +
                                Items(Compile("$(Src)\\x.cpp;$(List)")))}},
         "p.vcxproj",
         "",
         "src\\x.cpp|a.cpp|b.cpp|",
         "src\\x.cpp|a.cpp|b.cpp|"},
        {"global properties cannot be overwritten",
         {{"p.vcxproj",
           Project(kConfigurations +
                   Props("    <Configuration>Release</Configuration>\r\n"
                         "    <VisualStudioVersion>9.0</VisualStudioVersion>\r\n") +
                   Items(Compile("$(Configuration)\\$(Platform)\\$(VisualStudioVersion).cpp")))}},
         "p.vcxproj",
         "",
         "Debug\\Win32\\17.0.cpp|",
         "Debug\\Win32\\17.0.cpp|"},
        {"the project's own names",
         {{"src/app.vcxproj",
           Project(Items(Compile("$(MSBuildProjectName).cpp;$(ProjectName)2.cpp;"
                                 "$(MSBuildProjectFile).cpp;x$(MSBuildProjectExtension)")))}},
         "src/app.vcxproj",
         "",
         "app.cpp|app2.cpp|app.vcxproj.cpp|x.vcxproj|",
         "app.cpp|app2.cpp|app.vcxproj.cpp|"},
        {"directories end in their separator: one written after them adds nothing",
         {{"s/all.sln",
           "\xEF\xBB\xBF\r\nMicrosoft Visual Studio Solution File, Format Version 12.00\r\n"
           "Project(\"{8BC9CEB8-8B4A-11D0-8D11-00A0C91BC942}\") = \"p\", \"p\\p.vcxproj\", "
           "\"{00000000-0000-0000-0000-000000000001}\"\r\nEndProject\r\nGlobal\r\nEndGlobal\r\n"},
          {"s/p/p.vcxproj",
           Project(Items(Compile("$(SolutionDir)\\..\\up.cpp;$(ProjectDir)\\in.cpp;"
                                 "$(SolutionDir)top.cpp;$(MSBuildProjectDirectory)\\d.cpp;"
                                 "$(SolutionName).cpp")))}},
         "s/all.sln",
         "",
         "..\\up.cpp|p\\in.cpp|top.cpp|p\\d.cpp|p\\all.cpp|",
         "..\\up.cpp|p\\in.cpp|top.cpp|p\\d.cpp|p\\all.cpp|"},

        {"paths that directory properties start are the chosen file's own, in a project below it",
         {{"s.sln",
           "\xEF\xBB\xBF\r\nMicrosoft Visual Studio Solution File, Format Version 12.00\r\n"
           "Project(\"{8BC9CEB8-8B4A-11D0-8D11-00A0C91BC942}\") = \"p\", \"p\\p.vcxproj\", "
           "\"{00000000-0000-0000-0000-000000000001}\"\r\nEndProject\r\nGlobal\r\nEndGlobal\r\n"},
          {"marker.txt", ""},
          {"common.props", Project(Props("    <C>yes</C>\r\n"))},
          {"p/p.vcxproj",
           Project(
               "  <Import Project=\"$(SolutionDir)common.props\" />\r\n" +
               Props(
                   "    <M>$([MSBuild]::GetDirectoryNameOfFileAbove($(MSBuildThisFileDirectory), "
                   "marker.txt))</M>\r\n"
                   "    <F>$([System.IO.Path]::GetFullPath('$(ProjectDir)..\\full.cpp'))</F>\r\n") +
               Items(Compile("$(C).cpp;$(M)\\m.cpp;$(F)") +
                     Compile("e.cpp", "Exists('$(SolutionDir)marker.txt')") +
                     Compile("ne.cpp", "Exists('$(ProjectDir)marker.txt')")))}},
         "s.sln",
         "",
         "p\\yes.cpp|m.cpp|full.cpp|p\\e.cpp|",
         "p\\yes.cpp|m.cpp|full.cpp|p\\e.cpp|"},

        // Imports.
        {"an import defines a source folder, relative to the importing file",
         {{"p.vcxproj", Project("  <Import Project=\"build\\paths.props\" />\r\n" +
                                Items(Compile("$(SourceDir)main.cpp")))},
          {"build/paths.props",
           Project(Props("    <SourceDir>$(MSBuildThisFileDirectory)..\\src\\</SourceDir>\r\n"))},
          {"src/main.cpp", "int main() {}\r\n"}},
         "p.vcxproj",
         "",
         "build\\..\\src\\main.cpp|",
         ""},
        {"imports of imports, each relative to its own file",
         {{"p.vcxproj",
           Project("  <Import Project=\"a\\one.props\" />\r\n" + Items(Compile("$(Two).cpp")))},
          {"a/one.props", Project("  <Import Project=\"b\\two.props\" />\r\n")},
          {"a/b/two.props", Project(Props("    <Two>$(MSBuildThisFileName)</Two>\r\n"))}},
         "p.vcxproj",
         "",
         "two.cpp|",
         "two.cpp|"},
        {"an import whose condition fails is not read; toolsets not on disk are passed over",
         {{"p.vcxproj",
           Project(
               "  <Import Project=\"$(VCTargetsPath)\\Microsoft.Cpp.Default.props\" />\r\n"
               "  <Import Project=\"no.props\" Condition=\"'$(Configuration)'=='Release'\" />\r\n"
               "  <ImportGroup Condition=\"false\">\r\n"
               "    <Import Project=\"no.props\" />\r\n"
               "  </ImportGroup>\r\n"
               "  <Import Project=\"absent.props\" />\r\n" +
               Items(Compile("$(Src)x.cpp")))},
          {"no.props", Project(Props("    <Src>bad\\</Src>\r\n"))}},
         "p.vcxproj",
         "",
         "$(Src)x.cpp|",
         "$(Src)x.cpp|"},
        {"an import loop is read once",
         {{"p.vcxproj",
           Project("  <Import Project=\"a.props\" />\r\n" + Items(Compile("$(N).cpp")))},
          {"a.props",
           Project(Props("    <N>$(N)a</N>\r\n") + "  <Import Project=\"b.props\" />\r\n")},
          {"b.props",
           Project(Props("    <N>$(N)b</N>\r\n") + "  <Import Project=\"A.PROPS\" />\r\n" +
                   "  <Import Project=\"p.vcxproj\" />\r\n")}},
         "p.vcxproj",
         "",
         "ab.cpp|",
         "ab.cpp|"},
        {"Directory.Build.props comes first and Directory.Build.targets last",
         {{"Directory.Build.props",
           Project(Props("    <Where>props</Where>\r\n") + Items(Compile("common.cpp")))},
          {"sub/Directory.Build.targets",
           Project(Props("    <Late>yes</Late>\r\n") + Items(Compile("last.cpp")))},
          {"sub/p.vcxproj",
           Project(Props("    <Where>$(Where)-body</Where>\r\n") +
                   Items(Compile("$(Where).cpp") + Compile("late.cpp", "'$(Late)'=='yes'")))}},
         "sub/p.vcxproj",
         "",
         "common.cpp|props-body.cpp|late.cpp|last.cpp|",
         "common.cpp|props-body.cpp|late.cpp|last.cpp|"},

        // Property functions.
        {"GetDirectoryNameOfFileAbove finds the folder a file is in",
         {{"Shared/Marker.props", Project("")},
          {"app/sub/p.vcxproj",
           Project(Props("    <SharedDir>$([" + msbuild +
                         "]::GetDirectoryNameOfFileAbove($(MSBuildThisFileDirectory), "
                         "Shared\\Marker.props))\\Shared\\</SharedDir>\r\n") +
                   Items(Compile("$(SharedDir)s.cpp")))},
          {"Shared/s.cpp", "x\r\n"}},
         "app/sub/p.vcxproj",
         "",
         "..\\..\\Shared\\s.cpp|",
         ""},
        {"GetPathOfFileAbove, and not found is empty",
         {{"x/m.props", Project(Props("    <Found>yes</Found>\r\n"))},
          {"x/y/p.vcxproj",
           Project("  <Import Project=\"$([MSBuild]::GetPathOfFileAbove('m.props', "
                   "'$(MSBuildThisFileDirectory)'))\" />\r\n" +
                   Props("    <None>[$([MSBuild]::GetDirectoryNameOfFileAbove(., "
                         "nothing.here))]</None>\r\n") +
                   Items(Compile("$(Found)$(None).cpp")))}},
         "x/y/p.vcxproj",
         "",
         "yes[].cpp|",
         "yes[].cpp|"},
        {"NormalizeDirectory, EnsureTrailingSlash, Combine, GetFullPath, TrimEnd",
         {{"p/p.vcxproj",
           Project(Props("    <A>$([MSBuild]::NormalizeDirectory($(MSBuildThisFileDirectory), "
                         "'..', 'lib'))</A>\r\n"
                         "    <B>$([MSBuild]::EnsureTrailingSlash('gen'))</B>\r\n"
                         "    <C>$([System.IO.Path]::Combine('one', 'two.cpp'))</C>\r\n"
                         "    <D>$([System.IO.Path]::GetFullPath('x\\..\\full.cpp'))</D>\r\n"
                         "    <E>inc\\\\\\</E>\r\n") +
                   Items(Compile("$(A)a.cpp;$(B)b.cpp;$(C);$(D);$(E.TrimEnd('\\')).cpp")))}},
         "p/p.vcxproj",
         "",
         "..\\lib\\a.cpp|gen\\b.cpp|one\\two.cpp|full.cpp|inc.cpp|",
         "..\\lib\\a.cpp|gen\\b.cpp|one\\two.cpp|full.cpp|inc.cpp|"},
        {"a function not known here leaves the name as written",
         {{"p.vcxproj", Project(Items(Compile("$([System.IO.Path]::GetTempPath())x.cpp;"
                                              "$(Src.Replace('a','b'))y.cpp")))}},
         "p.vcxproj",
         "",
         "$([System.IO.Path]::GetTempPath())x.cpp|$(Src.Replace('a','b'))y.cpp|",
         "$([System.IO.Path]::GetTempPath())x.cpp|$(Src.Replace('a','b'))y.cpp|"},

        {"item lists and metadata are a build's: the name stays as written",
         {{"p.vcxproj", Project(Items(Compile("@(Generated).cpp") + Compile("%(Identity).cpp")))},
          {"@(Generated).cpp", "x\r\n"}},
         "p.vcxproj",
         "",
         "@(Generated).cpp|%(Identity).cpp|",
         "@(Generated).cpp|%(Identity).cpp|"},

        // Conditions.
        {"the first configuration, compared without regard to case",
         {{"p.vcxproj",
           Project(kConfigurations + Verdict("'$(Configuration)|$(Platform)'=='debug|WIN32'") +
                   Items(Compile("rel.cpp", "'$(Configuration)|$(Platform)'=='Release|x64'")))}},
         "p.vcxproj",
         "",
         "yes.cpp|",
         "yes.cpp|"},
        {"--config chooses another configuration",
         {{"p.vcxproj",
           Project(kConfigurations + Items(Compile("dbg.cpp", "'$(Configuration)'=='Debug'")) +
                   Items(Compile("rel.cpp", "'$(Configuration)|$(Platform)'=='Release|x64'")))}},
         "p.vcxproj",
         "Release|x64",
         "rel.cpp|",
         "rel.cpp|"},
        {"and, or, !, parentheses",
         {{"p.vcxproj", Project(Verdict("('a'=='a' or 'a'=='b') and !('x'!='x') and !false") +
                                Items(Compile("no1.cpp", "'a'=='a' and 'a'=='b'")) +
                                Items(Compile("no2.cpp", "!(true or false)")))}},
         "p.vcxproj",
         "",
         "yes.cpp|",
         "yes.cpp|"},
        {"an undefined property is empty in a condition",
         {{"p.vcxproj", Project(Verdict("'$(Nowhere)' == '' and $(Nowhere) == ''"))}},
         "p.vcxproj",
         "",
         "yes.cpp|",
         "yes.cpp|"},
        {"Exists and HasTrailingSlash",
         {{"p/p.vcxproj",
           Project(Items(Compile("e.cpp", "Exists('e.cpp')") +
                         Compile("ne.cpp", "Exists('$(ProjectDir)ne.cpp')") +
                         Compile("d.cpp", "Exists('$(SolutionDir)..\\q')") +
                         Compile("t.cpp", "HasTrailingSlash('$(ProjectDir)')") +
                         Compile("nt.cpp", "HasTrailingSlash('$(MSBuildProjectDirectory)')")))},
          {"p/e.cpp", "e\r\n"},
          {"q/keep.txt", ""}},
         "p/p.vcxproj",
         "",
         "e.cpp|d.cpp|t.cpp|",
         "d.cpp|t.cpp|"},
        {"a condition that cannot be parsed holds",
         {{"p.vcxproj",
           Project(Verdict("'@(Things)' == ''") + Items(Compile("too.cpp", "'a' == ")))}},
         "p.vcxproj",
         "",
         "yes.cpp|too.cpp|",
         "yes.cpp|too.cpp|"},
        {"conditions on properties and property groups",
         {{"p.vcxproj", Project(kConfigurations +
                                Props("    <Src>dbg</Src>\r\n", "'$(Configuration)'=='Debug'") +
                                Props("    <Src>rel</Src>\r\n", "'$(Configuration)'=='Release'") +
                                Props("    <Src Condition=\"'$(Platform)'=='x64'\">x64</Src>\r\n") +
                                Items(Compile("$(Src).cpp")))}},
         "p.vcxproj",
         "",
         "dbg.cpp|",
         "dbg.cpp|"},
        {"Choose takes its first true branch",
         {{"p.vcxproj", Project("  <Choose>\r\n"
                                "    <When Condition=\"'$(Configuration)'=='Release'\">\r\n" +
                                Items(Compile("when1.cpp")) +
                                "    </When>\r\n"
                                "    <When Condition=\"'$(Configuration)'=='Debug'\">\r\n" +
                                Props("    <Src>w2</Src>\r\n") + Items(Compile("when2.cpp")) +
                                "    </When>\r\n"
                                "    <When Condition=\"true\">\r\n" +
                                Items(Compile("when3.cpp")) +
                                "    </When>\r\n"
                                "    <Otherwise>\r\n" +
                                Items(Compile("other.cpp")) +
                                "    </Otherwise>\r\n"
                                "  </Choose>\r\n" +
                                Items(Compile("$(Src).cpp")))}},
         "p.vcxproj",
         "",
         "when2.cpp|w2.cpp|",
         "when2.cpp|w2.cpp|"},
        {"item conditions see the final properties",
         {{"p.vcxproj", Project(Items(Compile("late.cpp", "'$(Late)'=='1'")) +
                                Props("    <Late>1</Late>\r\n"))}},
         "p.vcxproj",
         "",
         "late.cpp|",
         "late.cpp|"},

        // Items.
        {"Remove and Exclude of literal names, folded as Windows folds them",
         {{"p.vcxproj",
           Project(Items("    <ClCompile Include=\"a.cpp;b.cpp;c.cpp\" Exclude=\"B.CPP\" />\r\n"
                         "    <ClCompile Remove=\".\\x\\..\\C.cpp\" />\r\n"
                         "    <ClInclude Remove=\"a.cpp\" />\r\n"))}},
         "p.vcxproj",
         "",
         "a.cpp|",
         "a.cpp|"},
        {"Remove of some, then all, of a wildcard's files, and of other types' files",
         {{"a.c", "x"},
          {"b.c", "x"},
          {"c.c", "x"},
          {"p.vcxproj", Project(Items("    <ClCompile Include=\"*.c\" />\r\n"
                                      "    <ClInclude Include=\"*.c\" />\r\n"
                                      "    <ClCompile Remove=\"B.C\" />\r\n"
                                      "    <ClInclude Remove=\"?.c\" />\r\n"
                                      "    <ClCompile Include=\"b.c;d.c\" />\r\n"
                                      "    <ClCompile Remove=\"a.c;c*\" />\r\n"))}},
         "p.vcxproj",
         "",
         "b.c|d.c|",
         "d.c|"},
        {"a build's private lists and references are no files; ExcludedFromBuild still counts",
         {{"p.vcxproj", Project(Items("    <_Private Include=\"hidden.cpp\" />\r\n"
                                      "    <ProjectReference Include=\"other.vcxproj\" />\r\n"
                                      "    <ClCompile Include=\"off.cpp\">\r\n"
                                      "      <ExcludedFromBuild>true</ExcludedFromBuild>\r\n"
                                      "    </ClCompile>\r\n"))}},
         "p.vcxproj",
         "",
         "off.cpp|",
         "off.cpp|"},
        {"SDK-style default items, unless turned off",
         {{"a/a.vbproj", "<Project Sdk=\"Microsoft.NET.Sdk\">\r\n</Project>\r\n"},
          {"a/One.vb", "x\r\n"},
          {"a/bin/Gen.vb", "x\r\n"},
          {"a/obj/Gen.vb", "x\r\n"},
          {"a/.hidden/Gen.vb", "x\r\n"},
          {"a/sub/Two.vb", "x\r\n"},
          {"b/b.vbproj",
           "<Project Sdk=\"Microsoft.NET.Sdk\">\r\n" +
               Props("    <EnableDefaultCompileItems>false</EnableDefaultCompileItems>\r\n") +
               "</Project>\r\n"},
          {"b/Three.vb", "x\r\n"},
          {"both.sln",
           "\xEF\xBB\xBF\r\nMicrosoft Visual Studio Solution File, Format Version 12.00\r\n"
           "Project(\"{778DAE3C-4631-46EA-AA77-85C1314464D9}\") = \"a\", \"a\\a.vbproj\", "
           "\"{00000000-0000-0000-0000-000000000001}\"\r\nEndProject\r\n"
           "Project(\"{778DAE3C-4631-46EA-AA77-85C1314464D9}\") = \"b\", \"b\\b.vbproj\", "
           "\"{00000000-0000-0000-0000-000000000002}\"\r\nEndProject\r\nGlobal\r\nEndGlobal\r\n"}},
         "both.sln",
         "",
         "a\\One.vb|a\\sub\\Two.vb|",
         ""},
    };
}

// Adds nothing to the shared fixture but a name for the tests. The wildcard test writes into the
// fixture's dir_, while the others make a TempDir of their own.
class MsbuildRules : public test::CountFixture {};

// Brings the missing names into the form the tables use, each followed by "|", so that one string
// comparison checks names, number and order. No missing names gives an empty string.
std::string MissingList(const CountResult& result) {
    std::string out;
    for (const std::string& m : result.missing) out += m + "|";
    return out;
}

// Runs every row the same way: write its files, count the chosen one, compare both lists. For the
// row that removes wildcard files, *.c gives a.c, b.c and c.c, removing B.C leaves a.c and c.c,
// b.c and d.c are then added, and removing a.c;c* leaves b.c and d.c. Only d.c was never written,
// so only it is missing.
TEST_F(MsbuildRules, EvaluateAsMsbuildDoes) {
    for (const Rule& rule : Rules()) {
        // Made inside the loop so that each row starts with an empty directory. Several rules
        // search parent folders or pick up Directory.Build.props, and files left by an earlier row
        // could change what a later one finds.
        test::TempDir dir;
        for (const File& f : rule.files) ASSERT_TRUE(dir.Write(f.path, f.text)) << f.path;
        CountRequest request;
        // Held in a named string because the request is given a pointer into it, which has to stay
        // valid until RunCount returns.
        std::string chosen = dir.Join(rule.chosen);
        request.path = chosen.c_str();
        request.configuration = rule.configuration;
        CountResult result;
        // An outcome other than kOk ends the whole test, because the lists would mean nothing. The
        // two comparisons after it only record a failure, so one run shows every row whose lists
        // differ.
        ASSERT_EQ(RunCount(request, result), CountOutcome::kOk) << rule.what;
        EXPECT_EQ(test::Listed(result), rule.listed) << rule.what;
        EXPECT_EQ(MissingList(result), rule.missing) << rule.what;
    }
}

// The same project counted twice, and after another, lists the same.
TEST_F(MsbuildRules, EachCountStandsAlone) {
    // The row at index 8 is the solution s.sln with a project below it, an imported .props, a
    // search for marker.txt, a full path and two Exists conditions. It therefore uses the
    // directory of the solution, of the project and of the importing file in a single count.
    std::vector<Rule> rules = Rules();
    test::TempDir dir;
    for (const File& f : rules[8].files) ASSERT_TRUE(dir.Write(f.path, f.text)) << f.path;
    std::string chosen = dir.Join(rules[8].chosen);
    std::string first;
    // Each round has its own CountResult but the same files on disk, so a difference between
    // rounds can come only from something kept from an earlier count.
    for (int round = 0; round < 3; ++round) {
        CountResult result;
        ASSERT_EQ(test::CountAs(result, chosen), CountOutcome::kOk);
        if (round == 0) first = test::Listed(result);
        EXPECT_EQ(test::Listed(result), first) << round;
    }
    // Equal rounds could all be wrong in the same way, so the first is also held against the list
    // the table expects.
    EXPECT_EQ(first, rules[8].listed);
}

// A wildcard over a tree of thousands of files, in folders and names of
// mixed case and of characters whose second byte is 0x5C, with an
// Exclude, a Remove and a file named before in other letters: the count
// on many threads lists what the plain order of the found files less those
// gives, count after count.
TEST_F(MsbuildRules, AWildcardOverALargeTreeListsTheSameOnAnyThreads) {
    // Set up before the first file is written, because the names below are bytes in code page 932
    // and mean other characters under another one. The object has to live until the end of the
    // test, which covers both the writing and the counts.
    test::CodePageScope scope(kCodePageShiftJis);
    // Skipping leaves the test at once, so nothing below runs when those bytes would not be read
    // as these characters.
    if (!scope.Active()) GTEST_SKIP() << "the ANSI code page is not 932";
    const std::string hyou = "\x95\x5C";  // 表 in code page 932
    const std::string nou = "\x94\x5C";   // 能
    // The empty entry puts files directly in the folder. The last one is two levels deep, and its
    // second level starts with a character whose second byte equals a backslash, so code that
    // split on bytes would see one level too many.
    const char* const subs[] = {"", "e1", "E2", "e3\\\x95\x5Cx"};
    std::vector<std::string> kept;
    for (int d = 0; d < 60; ++d) {
        // Folders cycle through three forms: 0 gives 表0, 1 gives Dir1, 2 gives dir2. The change
        // between Dir and dir makes the expected order depend on how letter case is compared.
        std::string folder = d % 3 == 0 ? hyou + std::to_string(d)
                                        : (d % 3 == 1 ? "Dir" : "dir") + std::to_string(d);
        for (const char* sub : subs) {
            // The separator is added only when there is a subfolder, so the path has no doubled
            // backslash that the expected list would then carry.
            std::string dir = "src\\" + folder + (sub[0] != '\0' ? "\\" + std::string(sub) : "");
            for (int n = 0; n < 30; ++n) {
                // Of the 30 names in a folder, 5 are headers (5, 11, 17, 23, 29), 10 are F*.C, 10
                // are f*.c and 5 start with 能 (2, 8, 14, 20, 26). The header test has to come
                // first, since 5 and 11 would otherwise fall into the last group. That leaves 25
                // names for the *.c pattern, which must match .C as well.
                std::string name = n % 6 == 5   ? "h" + std::to_string(n) + ".h"
                                   : n % 3 == 0 ? "F" + std::to_string(n) + ".C"
                                   : n % 3 == 1 ? "f" + std::to_string(n) + ".c"
                                                : nou + std::to_string(n) + ".c";
                std::string path = dir + "\\" + name;
                // Only the separators between names become "/": 表's second
                // byte stays.
                std::string slashed;
                // Walks characters and not bytes. In src\表0\F0.C the byte 0x95 is a lead byte, so
                // it is copied together with the 0x5C after it, and only the three real separators
                // are changed.
                for (std::size_t at = 0; at < path.size(); ++at) {
                    // Without the cast a lead byte such as 0x95 is negative where char is signed,
                    // and the range tests below would not match it.
                    unsigned char c = static_cast<unsigned char>(path[at]);
                    if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) {
                        slashed += path.substr(at, 2);
                        // Steps over the second byte, in addition to the loop's own step, so that
                        // it is never looked at as a separator.
                        ++at;
                    } else {
                        slashed += c == '\\' ? '/' : path[at];
                    }
                }
                ASSERT_TRUE(dir_.Write(slashed, "x\n"));
                // Mirrors the Exclude in the project below: everything in dir2, and f7.c in every
                // folder. Number 7 falls in the f*.c group, so n == 7 is exactly that name.
                bool excluded = d == 2 || n == 7;
                // Mirrors the Remove: the .c files of Dir4\E2, and 能2.c in 表9\e1. sub is turned
                // into a std::string because comparing it directly would compare pointers and not
                // text.
                bool removed = (d == 4 && std::string(sub) == "E2") ||
                               (d == 9 && std::string(sub) == "e1" && n == 2);
                // This is F3.C in Dir1\e1, which the project names in other letters before the
                // wildcard. It is listed once, at that first place and in that spelling, so it
                // must not appear again among the wildcard's files.
                bool namedBefore = d == 1 && std::string(sub) == "e1" && n == 3;
                // 60 folders with 4 places each and 25 .c files give 6000. The Exclude takes 100
                // in dir2 and 236 more f7.c, the Remove takes 24 not already excluded and 1 more,
                // and the file named before takes 1, which leaves 5638.
                if (n % 6 != 5 && !excluded && !removed && !namedBefore) kept.push_back(path);
            }
        }
    }
    // The files were made in the order of the loops, which is not the order in which they are
    // listed. The comparison used here is the engine's, so the test shows that the count follows
    // that order and does not check the order's own rules.
    std::sort(kept.begin(), kept.end(), [](const std::string& a, const std::string& b) {
        return ComparePathsAsWindows(a, b) < 0;
    });
    ASSERT_GT(kept.size(), 4096u);  // enough for the threads to share the work
    // The literal item comes before the wildcard in the project, so it leads the list, spelled as
    // the project spells it and not as the file is on disk.
    std::string expected = "SRC\\DIR1\\E1\\f3.c|";
    for (const std::string& path : kept) expected += path + "|";
    // The project text is UTF-8, so 表 and 能 are three bytes each here but two in the expected
    // list. The literals are broken after \xA8 and \xBD because the digit that follows would
    // otherwise be read as part of the hex escape. The ClInclude pattern x*.h matches none of the
    // h*.h files, and a wildcard that finds nothing adds no name and no missing entry.
    ASSERT_TRUE(dir_.Write(
        "p.vcxproj", Project(Items("    <ClCompile Include=\"SRC\\DIR1\\E1\\f3.c\" />\r\n"
                                   "    <ClCompile Include=\"src\\**\\*.c\" "
                                   "Exclude=\"src\\dir2\\**;src\\**\\f7.c\" />\r\n"
                                   "    <ClInclude Include=\"src\\**\\x*.h\" />\r\n"
                                   "    <ClCompile Remove=\"src\\Dir4\\E2\\*.c;src\\\xE8\xA1\xA8"
                                   "9\\e1\\\xE8\x83\xBD"
                                   "2.c\" />\r\n"))));
    std::string chosen = dir_.Join("p.vcxproj");
    // One thread checks the expected list without any sharing of work. Sixteen is run twice, since
    // the way threads interleave can differ between runs that are otherwise equal.
    for (unsigned threads : {1u, 2u, 8u, 16u, 16u}) {
        CountResult result;
        ASSERT_EQ(test::CountAs(result, chosen, 0, threads), CountOutcome::kOk);
        EXPECT_EQ(test::Listed(result), expected) << threads << " threads";
        // The one added to kept is the file named before the wildcard: 5638 + 1 = 5639.
        EXPECT_EQ(result.fileCount, static_cast<std::int32_t>(kept.size() + 1)) << threads;
        // Each file holds "x" and a line end, which counts as two lines, the second one empty. For
        // 5639 files that is 11278.
        EXPECT_EQ(result.lines, 2 * (kept.size() + 1)) << threads << " threads";
        EXPECT_TRUE(result.missing.empty());
    }
}

// Release|x86 is written first, so the default must come from the order in the file and not from a
// preference for Debug. That configuration maps p to Release|Win32 and q to Debug|x64, while
// Debug|x86 maps them to Debug|Win32 and Release|Win32. One of p's lines has its GUID in lower
// case, so matching must ignore case. Only one mapping has a Build.0 line, and the projects
// without one are counted all the same.
std::string SlnWithConfigurations() {
    return "\xEF\xBB\xBF\r\nMicrosoft Visual Studio Solution File, Format Version 12.00\r\n"
           "Project(\"{8BC9CEB8-8B4A-11D0-8D11-00A0C91BC942}\") = \"p\", \"p\\p.vcxproj\", "
           "\"{3F5A1C2E-6B7D-4E8F-9A0B-1C2D3E4F5A61}\"\r\nEndProject\r\n"
           "Project(\"{8BC9CEB8-8B4A-11D0-8D11-00A0C91BC942}\") = \"q\", \"q\\q.vcxproj\", "
           "\"{7B2E4D6F-8A1C-4B3E-9D5F-2A4C6E8B0D12}\"\r\nEndProject\r\n"
           "Global\r\n"
           "\tGlobalSection(SolutionConfigurationPlatforms) = preSolution\r\n"
           "\t\tRelease|x86 = Release|x86\r\n"
           "\t\tDebug|x86 = Debug|x86\r\n"
           "\tEndGlobalSection\r\n"
           "\tGlobalSection(ProjectConfigurationPlatforms) = postSolution\r\n"
           "\t\t{3F5A1C2E-6B7D-4E8F-9A0B-1C2D3E4F5A61}.Release|x86.ActiveCfg = Release|Win32\r\n"
           "\t\t{3F5A1C2E-6B7D-4E8F-9A0B-1C2D3E4F5A61}.Release|x86.Build.0 = Release|Win32\r\n"
           "\t\t{3f5a1c2e-6b7d-4e8f-9a0b-1c2d3e4f5a61}.Debug|x86.ActiveCfg = Debug|Win32\r\n"
           "\t\t{7B2E4D6F-8A1C-4B3E-9D5F-2A4C6E8B0D12}.Release|x86.ActiveCfg = Debug|x64\r\n"
           "\t\t{7B2E4D6F-8A1C-4B3E-9D5F-2A4C6E8B0D12}.Debug|x86.ActiveCfg = Release|Win32\r\n"
           "\tEndGlobalSection\r\n"
           "EndGlobal\r\n";
}

// The XML form of a similar solution. p has no rules of its own, so Release with x86 becomes
// Release|Win32 for it. q turns Release into Debug and any platform into x64. When Debug is asked
// for, q's BuildType rule does not match and Debug stays, which gives Debug|x64 in both cases.
std::string Slnx() {
    return "<Solution>\r\n"
           "  <Configurations>\r\n"
           "    <BuildType Name=\"Release\" />\r\n"
           "    <BuildType Name=\"Debug\" />\r\n"
           "    <Platform Name=\"x86\" />\r\n"
           "  </Configurations>\r\n"
           "  <Project Path=\"p/p.vcxproj\" />\r\n"
           "  <Project Path=\"q/q.vcxproj\">\r\n"
           "    <BuildType Solution=\"Release|*\" Project=\"Debug\" />\r\n"
           "    <Platform Project=\"x64\" />\r\n"
           "  </Project>\r\n"
           "</Solution>\r\n";
}

// Each project of a solution is evaluated in the configuration that the
// solution's first configuration (or the one asked for) maps it to.
TEST_F(MsbuildRules, ASolutionChoosesEachProjectsConfiguration) {
    // The file each configuration lets in.
    const std::string body =
        Project(kConfigurations +
                Items(Compile("$(Configuration)-$(Platform).cpp",
                              "'$(Configuration)|$(Platform)' != 'Debug|Win32'")) +
                Items(Compile("dw.cpp", "'$(Configuration)|$(Platform)' == 'Debug|Win32'")));
    // Both projects share one body, in which dw.cpp stands for Debug|Win32 and a file named after
    // the configuration stands for anything else. Debug|Win32 is also the first configuration the
    // project lists, so a mapping that was ignored would show up as dw.cpp. Release|Win32 and
    // Debug|x64 are not in the project's own list, yet the solution's mapping still applies. The
    // last row asks for "Debug" with no platform.
    const struct {
        const char* solution;
        const char* configuration;
        const char* listed;
        const char* configurations;
    } cases[] = {
        {"all.sln", "", "p\\Release-Win32.cpp|q\\Debug-x64.cpp|", "Release|Win32,Debug|x64,"},
        {"all.sln", "Debug|x86", "p\\dw.cpp|q\\Release-Win32.cpp|", "Debug|Win32,Release|Win32,"},
        {"all.slnx", "", "p\\Release-Win32.cpp|q\\Debug-x64.cpp|", "Release|Win32,Debug|x64,"},
        {"all.slnx", "Debug", "p\\dw.cpp|q\\Debug-x64.cpp|", "Debug|Win32,Debug|x64,"},
    };
    // One directory serves all the cases, because both solutions point at the same two projects
    // and the counts only read them.
    test::TempDir dir;
    ASSERT_TRUE(dir.Write("all.sln", SlnWithConfigurations()));
    ASSERT_TRUE(dir.Write("all.slnx", Slnx()));
    ASSERT_TRUE(dir.Write("p/p.vcxproj", body));
    ASSERT_TRUE(dir.Write("q/q.vcxproj", body));
    for (const auto& c : cases) {
        CountRequest request;
        std::string chosen = dir.Join(c.solution);
        request.path = chosen.c_str();
        request.configuration = c.configuration;
        CountResult result;
        ASSERT_EQ(RunCount(request, result), CountOutcome::kOk) << c.solution;
        EXPECT_EQ(test::Listed(result), c.listed) << c.solution << " " << c.configuration;
        // Joined with a comma because the configurations themselves contain "|". The order is that
        // of the projects in the solution: p, then q.
        std::string configurations;
        for (const ProjectEntry& p : result.projects) configurations += p.configuration + ",";
        EXPECT_EQ(configurations, c.configurations) << c.solution << " " << c.configuration;
    }
}

// A native path below tests/fixtures/vs/evaluated; relative uses "/".
std::string Evaluated(const std::string& relative) {
    std::string path = std::string(LM_FIXTURES_DIR) + "/vs/evaluated/" + relative;
    // Changes every "/" in the path, including those in the fixture directory that the build
    // passes in, so the whole path uses one kind of separator.
    for (char& c : path) {
        if (c == '/') c = test::NativeSeparator();
    }
    return path;
}

// The evaluated fixture (tests/fixtures/vs/EXPECTED.md, "evaluated", whose
// totals table expected_figures_test.cpp checks): a
// source folder from a .props, Directory.Build.props adding a header, a
// shared folder found by GetDirectoryNameOfFileAbove, and files that one
// configuration alone has.
TEST_F(MsbuildRules, TheEvaluatedFixtureCountsAsWorkedOutByHand) {
    // The other cases differ from this list in few names. trace.cpp is in no other solution case,
    // and release_only.cpp appears only for Release|x86. The names keep their ".." steps, such as
    // app\..\build\..\src, and are not shortened.
    const char* const debugWin32 =
        "common\\version.h|app\\..\\build\\..\\src\\main.cpp|app\\..\\build\\..\\src\\util.cpp|"
        "app\\..\\build\\..\\src\\debug_log.cpp|app\\..\\build\\..\\src\\trace.cpp|"
        "SharedContent\\cpp\\Scenario.cpp|app\\app.h|SharedContent\\cpp\\SampleConfiguration.h|";
    // The last case chooses the project directly and not the solution. The files are those of
    // Debug|Win32 again, but the names are now relative to app, so app\app.h becomes app.h and
    // common\version.h gains a leading "..\".
    const struct {
        const char* chosen;
        const char* configuration;
        const char* listed;
        const char* evaluated;
    } cases[] = {
        {"Evaluated.sln", "", debugWin32, "Debug|Win32"},
        {"Evaluated.sln", "Release|x86",
         "common\\version.h|app\\..\\build\\..\\src\\main.cpp|app\\..\\build\\..\\src\\util.cpp|"
         "app\\..\\build\\..\\src\\debug_log.cpp|SharedContent\\cpp\\Scenario.cpp|"
         "app\\..\\build\\..\\src\\release_only.cpp|app\\app.h|"
         "SharedContent\\cpp\\SampleConfiguration.h|",
         "Release|Win32"},
        {"Evaluated.sln", "Debug|x64",
         "common\\version.h|app\\..\\build\\..\\src\\main.cpp|app\\..\\build\\..\\src\\util.cpp|"
         "app\\..\\build\\..\\src\\debug_log.cpp|SharedContent\\cpp\\Scenario.cpp|app\\app.h|"
         "SharedContent\\cpp\\SampleConfiguration.h|",
         "Debug|x64"},
        {"app/app.vcxproj", "",
         "..\\common\\version.h|..\\build\\..\\src\\main.cpp|..\\build\\..\\src\\util.cpp|"
         "..\\build\\..\\src\\debug_log.cpp|..\\build\\..\\src\\trace.cpp|"
         "..\\SharedContent\\cpp\\Scenario.cpp|app.h|..\\SharedContent\\cpp\\SampleConfiguration."
         "h|",
         ""},
    };
    for (const auto& c : cases) {
        CountRequest request;
        std::string chosen = Evaluated(c.chosen);
        request.path = chosen.c_str();
        request.configuration = c.configuration;
        CountResult result;
        ASSERT_EQ(RunCount(request, result), CountOutcome::kOk) << c.chosen;
        EXPECT_EQ(test::Listed(result), c.listed) << c.chosen << " " << c.configuration;
        // Every file of the fixture exists, so a name that was put together wrongly shows up here
        // as missing even if its list looked plausible.
        EXPECT_EQ(MissingList(result), "") << c.chosen << " " << c.configuration;
        // Looks at the first project only, and guards against an empty list. The case that chooses
        // app.vcxproj expects an empty string, which either no project entry or an entry without a
        // configuration would give.
        std::string evaluated = result.projects.empty() ? "" : result.projects[0].configuration;
        EXPECT_EQ(evaluated, c.evaluated) << c.chosen << " " << c.configuration;
    }
}

// Shared items importing shared items, 10 000 deep: every file of the chain
// is read, in order, and the count does not depend on the stack's depth.
TEST_F(MsbuildRules, ImportsAtAnyDepth) {
    // Deep enough that an evaluation which called itself once for each import would need 10000
    // nested calls.
    constexpr int kDepth = 10000;
    test::TempDir dir;
    for (int i = 0; i < kDepth; ++i) {
        // The last file imports nothing, which ends the chain. The others each import the next by
        // name, all in one directory.
        std::string next =
            i + 1 < kDepth ? "  <Import Project=\"s" + std::to_string(i + 1) + ".vcxitems\" />\r\n"
                           : std::string();
        // The item stands before the import, so a file's own name is listed before those of the
        // files below it: f0.cpp, f1.cpp and so on. With the import first the order would be
        // reversed. None of these .cpp files is written, so the entries checked below are for
        // files that do not exist.
        std::string body =
            Items(Compile("$(MSBuildThisFileDirectory)f" + std::to_string(i) + ".cpp")) + next;
        ASSERT_TRUE(dir.Write("s" + std::to_string(i) + ".vcxitems", Project(body))) << i;
    }
    CountResult result;
    ASSERT_EQ(test::CountAs(result, dir.Join("s0.vcxitems")), CountOutcome::kOk);
    // Has to stop the test when it fails, since the loop below indexes the entries up to kDepth.
    ASSERT_EQ(result.files.size(), static_cast<std::size_t>(kDepth));
    for (int i = 0; i < kDepth; ++i) {
        const FileEntry& e = result.files[static_cast<std::size_t>(i)];
        // The name is taken by pointer and length, without relying on a terminating zero. Stopping
        // at the first difference keeps one lost or extra entry from being reported thousands of
        // times.
        ASSERT_EQ(std::string(e.path, e.length), "f" + std::to_string(i) + ".cpp") << i;
    }
}

// A property that refers to itself twice doubles with each file that sets
// it: after 64 imports it would hold 2^64 copies. The evaluation stops
// substituting once the values it made reach a few times the texts read (a
// budget with room for every real project), the reference stays as
// written, and the count goes on: the items of every file are listed, the one
// named with the doubled property as written and missing.
TEST_F(MsbuildRules, ASelfDoublingPropertyStaysCheap) {
    constexpr int kDepth = 64;
    test::TempDir dir;
    for (int i = 0; i < kDepth; ++i) {
        std::string next =
            i + 1 < kDepth ? "  <Import Project=\"s" + std::to_string(i + 1) + ".vcxitems\" />\r\n"
                           : std::string();
        // The import comes after the property, so each file starts from the value its importer
        // left. With full substitution the first file gives ";;x", 3 characters, and each later
        // one gives twice the length plus 3: 9, 21, 45 and so on. The number of x's goes 1, 3, 7.
        std::string body = Props("    <All>$(All);$(All);x</All>\r\n") +
                           Items(Compile("f" + std::to_string(i) + ".cpp")) + next;
        // Only the last file uses the property in an item, at the point where its value would be
        // longest. It is therefore the last entry, after f0.cpp to f63.cpp.
        if (i + 1 == kDepth) body += Items(Compile("$(All).cpp"));
        ASSERT_TRUE(dir.Write("s" + std::to_string(i) + ".vcxitems", Project(body))) << i;
    }
    for (int round = 0; round < 2; ++round) {
        CountResult result;
        ASSERT_EQ(test::CountAs(result, dir.Join("s0.vcxitems")), CountOutcome::kOk);
        // The 64 plain items and the one named with the property. A value put in its place would
        // bring semicolons with it and split the item into many names, so exactly one extra entry
        // shows that it stayed whole.
        ASSERT_EQ(result.files.size(), static_cast<std::size_t>(kDepth + 1));
        const FileEntry& last = result.files.back();
        EXPECT_EQ(last.status, FileStatus::kMissing);
        // A generous limit of 1048576 characters: it does not fix the exact length, only that the
        // name has not grown with the doubling.
        EXPECT_LT(last.length, std::size_t{1} << 20);
        EXPECT_NE(std::string(last.path, last.length).find("$(All)"), std::string::npos);
    }
}

}  // namespace
}  // namespace lm
