#include "engine/projects/grammars.h"

#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace lm {
namespace {

using Scan = GrammarOutcome (*)(const char*, std::size_t, const ValueSink&);
using Values = std::vector<std::string>;

GrammarOutcome Collect(void* context, const char* value) {
    static_cast<Values*>(context)->push_back(value);
    return GrammarOutcome::kOk;
}

// Runs a grammar over a heap copy of text that ends in its NUL, with no
// slack after it, so that a sanitizer build catches any read past the end.
Values RunScan(Scan scan, const std::string& text) {
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    Values values;
    ValueSink sink = {Collect, &values};
    EXPECT_EQ(scan(buffer.data(), text.size(), sink), GrammarOutcome::kOk);
    return values;
}

struct GrammarCase {
    std::string text;
    Values values;
};

void CheckCases(Scan scan, const std::vector<GrammarCase>& cases) {
    for (const GrammarCase& c : cases) EXPECT_EQ(RunScan(scan, c.text), c.values) << c.text;
}

TEST(ScanDsp, FindsEverySourceValue) {
    const std::string longName(300, 'n');
    CheckCases(ScanDsp, {
                            {"", {}},
                            {"# Begin Source File\r\n\r\nSOURCE=.\\main.c\r\n# End Source File\r\n",
                             {".\\main.c"}},
                            {"x SOURCE=a.c\r\nSOURCE=b.c\r\n", {"a.c", "b.c"}},
                            {"source=a.c\r\nSource=b.c\r\n", {}},
                            {"SOURCE= \t a.c\r\n", {"a.c"}},
                            {"SOURCE=\\a.c\r\n", {"\\a.c"}},
                            {"SOURCE=\"a b.c\"\r\n", {"a b.c"}},
                            {"SOURCE=\"a\r\nb.c\"\r\n", {"a\r\nb.c"}},
                            {"SOURCE=\r\n", {""}},
                            {"SOURCE=\"\"\r\n", {""}},
                            {"SOURCE=a b\t\"c\r\n", {"a b\t\"c"}},
                            // Line feeds alone end a value as carriage returns do.
                            {"SOURCE=a.c\nSOURCE=b.c\n", {"a.c", "b.c"}},
                            // Cut short by the end of the text.
                            {"SOURCE=a.c", {"a.c"}},
                            {"SOURCE=", {""}},
                            {"SOURCE=\"a.c", {}},
                            {"SOURCE", {}},
                            // Held whole, however long.
                            {"SOURCE=" + longName + "\r\nSOURCE=b.c\r\n", {longName, "b.c"}},
                            // A custom build section's SOURCE= counts like any other.
                            {"# Begin Custom Build\r\nSOURCE=$(InputPath)\r\n", {"$(InputPath)"}},
                        });
}

TEST(ScanWorkspace, FindsEveryProjectEntry) {
    const std::string dependency =
        "Package=<4>\r\n{{{\r\n    Begin Project Dependency\r\n    Project_Dep_Name a\r\n"
        "    End Project Dependency\r\n}}}\r\n\r\n";
    const std::string rule =
        "###############################################################################\r\n\r\n";
    CheckCases(ScanWorkspace,
               {
                   {"", {}},
                   {"Project: \"a\"=.\\a.dsp - Package Owner=<4>\r\n", {".\\a.dsp"}},
                   {"Project \"a\"=a.dsp - x\r\n", {"a.dsp"}},
                   {"Project: \"a\"=\"sub dir\\a.dsp\" - x\r\n", {"sub dir\\a.dsp"}},
                   {"Project: \"a\"=  \ta.dsp - x\r\n", {"a.dsp"}},
                   {"# Project: \"a\"=a.dsp - x\r\nProject: \"b\"=b.dsp - x\r\n", {"b.dsp"}},
                   {"x # y Project: \"a\"=a.dsp - x\r\n", {}},
                   // The mark is off again after the line feed.
                   {"#\nProject: \"a\"=a.dsp -\n", {"a.dsp"}},
                   // A "#" inside a name or path does not hide the next entry.
                   {"Project: \"a#\"=a.dsp -\r\nProject: \"b\"=b.dsp -\r\n", {"a.dsp", "b.dsp"}},
                   // Dependency blocks: every project once.
                   {rule + "Project: \"a\"=.\\a\\a.dsp - Package Owner=<4>\r\n\r\n" + dependency +
                        rule + "Project: \"b\"=.\\b\\b.dsp - Package Owner=<4>\r\n\r\n" +
                        dependency + rule + "Project: \"c\"=.\\c.dsp - Package Owner=<4>\r\n\r\n" +
                        dependency + rule + "Global:\r\n\r\nPackage=<5>\r\n{{{\r\n}}}\r\n",
                    {".\\a\\a.dsp", ".\\b\\b.dsp", ".\\c.dsp"}},
                   // A path last on its line, LF or CR LF.
                   {"Project: \"a\"=a.dsp\nProject: \"b\"=b.dsp\r\n", {"a.dsp", "b.dsp"}},
                   {"Project: \"a\"=a.dsp", {"a.dsp"}},
                   // Two quotes as a name: the second is the name's first byte.
                   {"Project: \"\"x\"=a.dsp -\r\n", {"a.dsp"}},
                   // Cut short: no project.
                   {"Project: \"a", {}},
                   {"Project: \"a\"", {}},
                   {"Project: \"a\"=\"a.dsp", {}},
                   {"Project", {}},
                   // An empty path is passed over.
                   {"Project: \"a\"=\r\nProject: \"b\"=\"\" -\r\n", {}},
                   {"Project: \"a\"= - x\r\n", {"-"}},
                   {"Project: \"a\"=" + std::string(300, 'p') + " -\r\n", {std::string(300, 'p')}},
               });
}

TEST(ScanVbp, FindsFormsModulesClassesAndDesignerFiles) {
    CheckCases(ScanVbp,
               {
                   {"", {}},
                   {"Type=Exe\r\nReference=*\\G{00020430-0000-0000-C000-000000000046}#2.0#"
                    "0#..\\stdole2.tlb#OLE\r\n"
                    "Object={831FDD16-0C5C-11D2-A9FC-0000F8754DA1}#2.0#0; MSCOMCTL.OCX\r\n"
                    "Form=f1.frm\r\nForm=f2.frm\r\nModule=M1; m1.bas\r\nClass=C1; "
                    "c1.cls\r\nStartup=\"Form1\"\r\nY=2\r\n",
                    {"f1.frm", "f2.frm", "m1.bas", "c1.cls"}},
                   {"form=a.frm\r\nMODULE=M;  m.bas\r\n", {"a.frm", "m.bas"}},
                   // The other designer files, each by its whole value.
                   {"UserControl=ctlList.ctl\r\nPropertyPage=ppg.pag\r\n"
                    "UserDocument=doc.dob\r\nDesigner=DataEnvironment1.Dsr\r\n"
                    "usercontrol=b c.ctl\r\nUserControls=x.ctl\r\nDesigners=y\r\n",
                    {"ctlList.ctl", "ppg.pag", "doc.dob", "DataEnvironment1.Dsr", "b c.ctl"}},
                   {"Form = a.frm\r\n Form=b.frm\r\n", {}},
                   {"Form=\r\n", {""}},
                   {"Module=M;\r\n", {""}},
                   {"Module=M;\tm.bas\r\n", {"\tm.bas"}},
                   {"X=Form=y\r\nForm=z.frm\r\n", {"z.frm"}},
                   {"Class=C; ..\\shared\\c.cls\r\n", {"..\\shared\\c.cls"}},
                   {"Form=a b.frm\r\n", {"a b.frm"}},
                   {"X=a; b\r\nForm=f.frm\r\n", {"f.frm"}},
                   // Line feeds alone, and a last line without a line end.
                   {"Form=a.frm\nForm=b.frm\n", {"a.frm", "b.frm"}},
                   {"Form=a.frm", {"a.frm"}},
                   {"Module=M; m.bas", {"m.bas"}},
                   {"Form=a.frm\r", {"a.frm"}},
                   // The semicolon must be on the entry's own line.
                   {"Class=C c.cls\r\nX=1;y\r\n", {}},
                   {"Form=" + std::string(300, 'f') + "\r\nForm=b.frm\r\n",
                    {std::string(300, 'f'), "b.frm"}},
               });
}

TEST(ScanVcproj, FindsTheRelativePathOfEveryFileElement) {
    const std::string project =
        "<?xml version=\"1.0\" encoding=\"shift_jis\"?>\r\n"
        "<VisualStudioProject\r\n\tProjectType=\"Visual C++\"\r\n\tName=\"app\">\r\n"
        "\t<Files>\r\n\t\t<Filter\r\n\t\t\tName=\"Source Files\"\r\n\t\t\tFilter=\"cpp;c\">\r\n"
        "\t\t\t<File\r\n\t\t\t\tRelativePath=\".\\main.cpp\">\r\n"
        "\t\t\t\t<FileConfiguration\r\n\t\t\t\t\tName=\"Debug|Win32\">\r\n"
        "\t\t\t\t\t<Tool\r\n\t\t\t\t\t\tName=\"VCCLCompilerTool\"/>\r\n"
        "\t\t\t\t</FileConfiguration>\r\n\t\t\t</File>\r\n"
        "\t\t\t<File\r\n\t\t\t\tRelativePath=\".\\util.c\">\r\n\t\t\t</File>\r\n"
        "\t\t</Filter>\r\n\t</Files>\r\n</VisualStudioProject>\r\n";
    CheckCases(
        ScanVcproj,
        {
            {"", {}},
            {project, {".\\main.cpp", ".\\util.c"}},
            {"<file relativepath=\"a.c\"/><FILE RELATIVEPATH=\"b.c\"/>", {"a.c", "b.c"}},
            {"<File\tRelativePath = \"a.c\">", {"a.c"}},
            {"<File \r\n  RelativePath=\"a.c\">", {"a.c"}},
            // Line feeds alone.
            {"<File\n\tRelativePath=\"a.c\">\n</File>\n", {"a.c"}},
            // RelativePath among the element's attributes, not only first.
            {"<File Name=\"x>y\" Other='q' RelativePath=\"a.c\">", {"a.c"}},
            {"<File Name=\"x\">\r\n<Tool RelativePath=\"no.c\"/>", {}},
            // An empty value is passed over, and the scan goes on.
            {"<File RelativePath=\"\"/><File RelativePath=\"b.c\"/>", {"b.c"}},
            {"<File RelativePath=\"a\rb.c\"/>", {"a"}},
            // References decoded.
            {"<File RelativePath=\"Q&amp;A.cpp\"/>", {"Q&A.cpp"}},
            {"<File RelativePath=\"&lt;&gt;&quot;&apos;&#65;&#x42;&#x7e;.c\"/>", {"<>\"'AB~.c"}},
            {"<File RelativePath=\"&#10;&#x80;&unknown;&amp.c\"/>", {"&#10;&#x80;&unknown;&amp.c"}},
            {"<!-- <File RelativePath=\"c.c\"/> -->", {"c.c"}},
            {"<Files><FileConfiguration RelativePath=\"x.c\"/></Files>", {}},
            {"<File RelativePath='a.c'/><X Name=\"b.c\"/>", {"b.c"}},
            {"<File RelativePath=\"" + std::string(300, 'v') + "\"/><File RelativePath=\"b.c\"/>",
             {std::string(300, 'v'), "b.c"}},
            // Cut short by the end of the text.
            {"<File", {}},
            {"<File RelativePath", {}},
            {"<File RelativePath=", {}},
            {"<File RelativePath=\"a.c", {"a.c"}},
            {"<", {}},
        });
}

// Numeric references may carry any number of leading zeros, and a name of
// any length is one name: its tail is never read as another attribute.
TEST(ScanVcproj, ReadsLongReferencesAndNamesWhole) {
    const std::string longName(259, 'x');
    CheckCases(
        ScanVcproj,
        {
            {"<File RelativePath=\"&#x000000000041;.c\"/>", {"A.c"}},
            {"<File RelativePath=\"&#0000000000000000065;&#X41;.c\"/>", {"A&#X41;.c"}},
            {"<File RelativePath=\"&#x" + std::string(40, '0') + "7e;\"/>", {"~"}},
            {"<File RelativePath=\"&#x0;&#x00110000;&#99999999999999999999;\"/>",
             {"&#x0;&#x00110000;&#99999999999999999999;"}},
            {"<File " + longName + "RelativePath=\"a.c\"/>", {}},
            {"<File " + longName + "xxRelativePath=\"a.c\" RelativePath=\"b.c\"/>", {"b.c"}},
            {"<File " + longName + "=\"a.c\" RelativePath=\"b.c\"/>", {"b.c"}},
            {"<File " + longName + " RelativePath=\"b.c\"/>", {"b.c"}},
            {"<" + longName + "File RelativePath=\"a.c\"/><File RelativePath=\"b.c\"/>", {"b.c"}},
        });
}

// Random texts of the grammars' own tokens, cut at every length: no grammar
// reads past the NUL, and no value is longer than the text.
TEST(Grammars, SurviveRandomAndTruncatedText) {
    const char* tokens[] = {
        "SOURCE=", "\"",           "\r\n",  "\n",     "\r", " ",
        "\t",      "Project",      ":",     "#",      "=",  ";",
        "Form",    "Module",       "Class", "<File",  "<",  ">",
        "/",       "RelativePath", "&amp;", "&#x41;", "&",  "a.c",
        "\\",      "\x95\x5C",     "",      ""};  // the last two stand for a long name and a NUL
    std::mt19937 rng(20261222);
    const Scan scans[] = {ScanDsp, ScanWorkspace, ScanVbp, ScanVcproj};
    std::string longToken(280, 'z');
    for (int round = 0; round < 300; ++round) {
        std::string text;
        int n = static_cast<int>(rng() % 40);
        for (int i = 0; i < n; ++i) {
            std::size_t t = rng() % (sizeof tokens / sizeof tokens[0]);
            if (t == 26) {
                text += longToken;
            } else if (t == 27) {
                text += '\0';
            } else {
                text += tokens[t];
            }
        }
        for (std::size_t cut = 0; cut <= text.size(); cut += 1 + rng() % 7) {
            std::string piece = text.substr(0, cut);
            for (Scan scan : scans) {
                for (const std::string& v : RunScan(scan, piece)) {
                    EXPECT_LE(v.size(), piece.size());
                }
            }
        }
    }
}

}  // namespace
}  // namespace lm
