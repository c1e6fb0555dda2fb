/*
 * Feeds project texts to ScanMsbuild and checks which items, imports, SDKs and properties it
 * reports, and in what order. Most tests go through MsbuildEvents, which turns the callbacks into
 * lines of text that compare as a list. The last test builds its own sink instead, since it needs
 * a callback that stops the scan. Broken documents are part of the table: they give the events
 * read up to the break, and no "stopped" line.
 */
#include "engine/projects/msbuild_grammar.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "tests/engine/projects/msbuild_events.h"

namespace lm {
namespace {

using Events = std::vector<std::string>;

// Holds things that must give no event beside those that must: metadata inside items
// (Configuration, PrecompiledHeader) and the item and property groups inside Target, so neither
// gen.cpp nor X is expected. The bar in "Debug|Win32" is part of the Include value, which is why
// that event has one bar more than the others.
const std::string kVcxproj =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
    "<Project DefaultTargets=\"Build\" "
    "xmlns=\"http://schemas.microsoft.com/developer/msbuild/2003\">\r\n"
    "  <ItemGroup Label=\"ProjectConfigurations\">\r\n"
    "    <ProjectConfiguration Include=\"Debug|Win32\">\r\n"
    "      <Configuration>Debug</Configuration>\r\n"
    "    </ProjectConfiguration>\r\n  </ItemGroup>\r\n"
    "  <PropertyGroup Label=\"Globals\">\r\n"
    "    <ProjectGuid>{6A1F3E2B-0000-4000-8000-000000000001}</ProjectGuid>\r\n"
    "  </PropertyGroup>\r\n"
    "  <Import Project=\"$(VCTargetsPath)\\Microsoft.Cpp.Default.props\" />\r\n"
    "  <ImportGroup Label=\"Shared\">\r\n"
    "    <Import Project=\"..\\shared\\shared.vcxitems\" Label=\"Shared\" />\r\n"
    "  </ImportGroup>\r\n"
    "  <ItemGroup>\r\n"
    "    <ClCompile Include=\"main.cpp\" />\r\n"
    "    <ClCompile Include=\"util.cpp\">\r\n"
    "      <PrecompiledHeader "
    "Condition=\"'$(Configuration)'=='Debug'\">Create</PrecompiledHeader>\r\n"
    "    </ClCompile>\r\n  </ItemGroup>\r\n"
    "  <ItemGroup>\r\n    <ClInclude Include=\"util.h\" />\r\n  </ItemGroup>\r\n"
    "  <Target Name=\"Extra\">\r\n    <ItemGroup>\r\n      <ClCompile Include=\"gen.cpp\" />\r\n"
    "    </ItemGroup>\r\n    <PropertyGroup><X>1</X></PropertyGroup>\r\n  </Target>\r\n"
    "</Project>\r\n";

// Values are decoded as XML asks. In an attribute a line end and a tab become one space each, so
// "\r\n\t" gives two; in element text "\r\n" becomes "\n", and CDATA keeps "&amp;" as it stands. A
// property takes its own text without that of child elements: R holds "yes", not "noyes". An item
// without a known attribute is still reported, as "item:X||||", but an Sdk element with an empty
// Name is not.
TEST(ScanMsbuild, ReadsItemsImportsSdksAndProperties) {
    struct Case {
        std::string text;
        Events events;
    } cases[] = {
        {kVcxproj,
         {"item:ProjectConfiguration|Debug|Win32|||",
          "property:ProjectGuid={6A1F3E2B-0000-4000-8000-000000000001}",
          "import:$(VCTargetsPath)\\Microsoft.Cpp.Default.props|",
          "import:..\\shared\\shared.vcxitems|", "item:ClCompile|main.cpp|||",
          "item:ClCompile|util.cpp|||", "item:ClInclude|util.h|||"}},
        // SDK style: the Sdk attribute, <Sdk> elements, Import with Sdk.
        {"<Project Sdk=\"Microsoft.NET.Sdk\">\r\n  <PropertyGroup>\r\n"
         "    <EnableDefaultCompileItems>false</EnableDefaultCompileItems>\r\n"
         "  </PropertyGroup>\r\n  <ItemGroup>\r\n"
         "    <Compile Include=\"**\\*.vb\" Exclude=\"obj\\**;bin\\**\" />\r\n"
         "    <Compile Remove=\"old.vb\" />\r\n    <Compile Update=\"a.vb\" "
         "DependentUpon=\"b\"/>\r\n"
         "  </ItemGroup>\r\n  <Sdk Name=\"My.Sdk\" Version=\"1.0\" />\r\n"
         "  <Import Project=\"Sdk.targets\" Sdk=\"Microsoft.NET.Sdk\" />\r\n</Project>\r\n",
         {"sdk:Microsoft.NET.Sdk", "property:EnableDefaultCompileItems=false",
          "item:Compile|**\\*.vb|obj\\**;bin\\**||", "item:Compile|||old.vb|",
          "item:Compile||||a.vb", "sdk:My.Sdk", "import:Sdk.targets|Microsoft.NET.Sdk"}},
        // Visual Basic's namespace imports are items named Import, not imports.
        {"<Project><ItemGroup><Import Include=\"System\" /></ItemGroup>"
         "<Import Project=\"vb.targets\" /></Project>",
         {"item:Import|System|||", "import:vb.targets|"}},
        // Conditions are not looked at; Choose branches are all read.
        {"<Project><ItemGroup Condition=\"false\"><None Include=\"a\"/></ItemGroup>"
         "<Choose><When Condition=\"x\"><ItemGroup><Compile Include=\"w.vb\"/></ItemGroup>"
         "</When><Otherwise><PropertyGroup><P>o</P></PropertyGroup></Otherwise></Choose>"
         "</Project>",
         {"item:None|a|||", "item:Compile|w.vb|||", "property:P=o"}},
        // Quoting, entities, white space and line ends in values.
        {"<Project><ItemGroup><ClCompile Include='a&amp;b.cpp;&#x8868;.cpp' "
         "Exclude=\"&quot;x&quot;\r\n\ty\"/></ItemGroup></Project>",
         {"item:ClCompile|a&b.cpp;\xE8\xA1\xA8.cpp|\"x\"  y||"}},
        {"<Project><PropertyGroup><P> a&lt;<![CDATA[&amp;]]><!--c-->\r\nb </P>"
         "<Q/><R><Sub>no</Sub>yes</R></PropertyGroup></Project>",
         {"property:P= a<&amp;\nb ", "property:Q=", "property:R=yes"}},
        // Comments, CDATA and processing instructions hide what they hold.
        {"<Project><!-- <ItemGroup><ClCompile Include=\"c.cpp\"/></ItemGroup> -->"
         "<ItemGroup><?pi <ClCompile Include=\"p.cpp\"/> ?><![CDATA[<ClCompile "
         "Include=\"d.cpp\"/>]]>"
         "<ClCompile Include=\"e.cpp\"/></ItemGroup></Project>",
         {"item:ClCompile|e.cpp|||"}},
        // Only where MSBuild reads them: not a metadata element, not outside
        // a group, not in an item group that is not in Project.
        {"<Project><ClCompile Include=\"a\"/><ItemGroup><X Include=\"b\"><Y Include=\"c\"/></X>"
         "</ItemGroup><Other><ItemGroup><Z Include=\"d\"/></ItemGroup><Import Project=\"i\"/>"
         "</Other></Project>",
         {"item:X|b|||"}},
        {"<NotProject Sdk=\"s\"><ItemGroup><X Include=\"a\"/></ItemGroup></NotProject>", {}},
        {"<Project><Project Sdk=\"inner\"/><Sdk Name=\"\"/></Project>", {}},
        // Element names and attribute names are case-sensitive.
        {"<Project><itemgroup><X Include=\"a\"/></itemgroup><ItemGroup><X include=\"b\"/>"
         "</ItemGroup></Project>",
         {"item:X||||"}},
        // Broken documents: what the end cuts short is dropped, a stray end
        // tag is passed over, a group that never closes goes on.
        {"<Project><ItemGroup><X Include=\"a\"/></Other><X Include=\"b\"/>",
         {"item:X|a|||", "item:X|b|||"}},
        {"<Project><ItemGroup><X Include=\"a", {}},
        {"<Project><PropertyGroup><P>v", {}},
        {"<Project><ItemGroup></Project><X Include=\"a\"/>", {}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(test::MsbuildEvents(c.text), c.events) << c.text;
}

// The first attribute's name is 300 letters followed by "Include". Were a long name cut, or
// compared by its end, it could pass for Include and give "x" in place of "y".
TEST(ScanMsbuild, TakesLongNamesWhole) {
    std::string longName(300, 'L');
    EXPECT_EQ(test::MsbuildEvents("<Project><ItemGroup><" + longName + " " + longName +
                                  "Include=\"x\" Include=\"y\"/></ItemGroup></Project>"),
              (Events{"item:" + longName + "|y|||"}));
}

// Deep nesting and end tags that close nothing stay cheap: an item after
// them is still found where it stands.
TEST(ScanMsbuild, DeepNestingWithStrayEndTags) {
    // Only the first "a" is a direct child of the item group and so an item; the rest nest inside
    // it as metadata. No "</z>" has an open element to close, so all 200000 "a" are still open
    // when "</ItemGroup>" closes them together with the group. The second group then stands
    // directly in Project again, and its item is found.
    std::string text = "<Project><ItemGroup>";
    for (int i = 0; i < 200000; ++i) text += "<a>";
    for (int i = 0; i < 200000; ++i) text += "</z>";
    text += "</ItemGroup><ItemGroup><X Include=\"b\"/></ItemGroup></Project>";
    EXPECT_EQ(test::MsbuildEvents(text), (Events{"item:a||||", "item:X|b|||"}));
}

// An outcome other than kOk from a callback ends the scan and is handed back to the caller
// unchanged.
TEST(ScanMsbuild, StopsWhenTheSinkSays) {
    std::string text =
        "<Project><ItemGroup><A Include=\"1\"/><B Include=\"2\"/></ItemGroup></Project>";
    int calls = 0;
    // The text holds no import, SDK or property, so those three callbacks are left null. The
    // context is the call counter: the first item gets kNoMemory, and a wrongly made second call
    // would get kOk and show up in the count.
    MsbuildSink sink = {[](void* c, const MsbuildItem&) {
                            return ++*static_cast<int*>(c) == 1 ? GrammarOutcome::kNoMemory
                                                                : GrammarOutcome::kOk;
                        },
                        nullptr, nullptr, nullptr, &calls};
    EXPECT_EQ(ScanMsbuild(text.data(), text.size(), sink), GrammarOutcome::kNoMemory);
    // The return value alone would not show whether B was still reported after the stop.
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace lm
