#include "engine/scan/generated_code.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

#include "engine/scan/byte_search.h"
#include "engine/scan/designer_header.h"
#include "engine/scan/generated_lines.h"
#include "engine/scan/generated_markers.h"
#include "engine/scan/line_scan.h"
#include "tests/common/code_page_scope.h"
#include "tests/common/reference_counter.h"
#include "tests/common/reference_generated.h"
#include "tests/common/test_texts.h"

namespace lm {
namespace {

std::vector<const SearchVariant*> RunnableVariants() {
    std::vector<const SearchVariant*> all;
    for (const SearchVariant* v : CompiledSearchVariants()) {
        if (RunsHere(v->isa)) all.push_back(v);
    }
    return all;
}

std::string Crlf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// The same text as the line counter reads it in each encoding it knows.
struct Encoding {
    const char* name;
    std::string (*encode)(const std::string&);
};
const Encoding kEncodings[] = {
    {"bytes", [](const std::string& t) { return t; }},
    {"UTF-8 mark", [](const std::string& t) { return "\xEF\xBB\xBF" + t; }},
    {"UTF-16 LE", [](const std::string& t) { return "\xFF\xFE" + test::WidenBytes(t, false); }},
    {"UTF-16 BE", [](const std::string& t) { return "\xFE\xFF" + test::WidenBytes(t, true); }},
};

struct Figures {
    std::uint64_t lines, comment, blank, generated;
};

// The figures of text on every variant in every split, and the reference's.
void ExpectGenerated(const std::string& text, GeneratedTest test, CountMode mode,
                     const Figures& want, const std::string& what) {
    for (const SearchVariant* v : RunnableVariants()) {
        std::string where = std::string(v->name) + ", " + what;
        for (LineSplit split : {LineSplit::kFull, LineSplit::kComments, LineSplit::kLines}) {
            LineFigures f = CountLineFiguresWith(*v, text.data(), text.size(), mode, split, test);
            EXPECT_EQ(f.lines, want.lines) << where;
            EXPECT_EQ(f.generated, want.generated) << where;
            EXPECT_EQ(f.comment, split == LineSplit::kLines ? 0 : want.comment) << where;
            EXPECT_EQ(f.blank, split == LineSplit::kFull ? want.blank : 0) << where;
        }
        // Not looked for, nothing is generated, and the rest is as it was.
        LineFigures none = CountLineFiguresWith(*v, text.data(), text.size(), mode,
                                                LineSplit::kFull, GeneratedTest::kNone);
        EXPECT_EQ(none.generated, 0u) << where;
        EXPECT_EQ(none.comment, want.comment) << where;
        EXPECT_EQ(none.blank, want.blank) << where;
    }
    EXPECT_EQ(test::ReferenceGeneratedLines(text, test, mode),
              static_cast<std::int64_t>(want.generated))
        << "reference, " << what;
}

const char kForm[] =
    "VERSION 5.00\n"
    "Object = \"{831FDD16-0C5C-11D2-A9FC-0000F8754DA1}#2.0#0\"; \"MSCOMCTL.OCX\"\n"
    "Begin VB.Form frmMain \n"
    "   Caption         =   \"Main\"\n"
    "   ClientHeight    =   3000\n"
    "   BeginProperty Font \n"
    "      Name            =   \"MS UI Gothic\"\n"
    "      Size            =   9\n"
    "   EndProperty\n"
    "   Begin VB.CommandButton cmdOK \n"
    "      Caption         =   \"OK\"\n"
    "      Height          =   375\n"
    "   End\n"
    "   Begin MSComctlLib.ListView lvFiles \n"
    "      Height          =   2000\n"
    "   End\n"
    "   Begin VB.Menu mnuFile \n"
    "      Caption         =   \"File\"\n"
    "      Begin VB.Menu mnuExit \n"
    "         Caption         =   \"Exit\"\n"
    "      End\n"
    "   End\n"
    "End\n"
    "Attribute VB_Name = \"frmMain\"\n"
    "Attribute VB_GlobalNameSpace = False\n"
    "Attribute VB_Creatable = False\n"
    "Attribute VB_PredeclaredId = True\n"
    "Attribute VB_Exposed = False\n"
    "' The main form\n"
    "Option Explicit\n"
    "\n"
    "Private Sub cmdOK_Click()\n"
    "    Unload Me\n"
    "End Sub\n";

const char kClass[] =
    "VERSION 1.0 CLASS\n"
    "BEGIN\n"
    "  MultiUse = -1  'True\n"
    "  Persistable = 0  'NotPersistable\n"
    "END\n"
    "Attribute VB_Name = \"Counter\"\n"
    "Attribute VB_Exposed = False\n"
    "Option Explicit\n"
    "Private m As Long";

const char kDesignerVb[] =
    "<Global.Microsoft.VisualBasic.CompilerServices.DesignerGenerated()> _\n"
    "Partial Class Form1\n"
    "    Inherits System.Windows.Forms.Form\n"
    "\n"
    "    'Form overrides dispose to clean up the component list.\n"
    "    Protected Overrides Sub Dispose(ByVal disposing As Boolean)\n"
    "    End Sub\n"
    "End Class\n";

// As Visual Studio writes it beside a resource script.
const char kResourceH[] =
    "//{{NO_DEPENDENCIES}}\n"
    "// Microsoft Visual C++ generated include file.\n"
    "// Used by app.rc\n"
    "//\n"
    "#define IDD_ABOUTBOX                    100\n"
    "#define IDR_MAINFRAME                   128\n"
    "\n"
    "// Next default values for new objects\n"
    "// \n"
    "#ifdef APSTUDIO_INVOKED\n"
    "#ifndef APSTUDIO_READONLY_SYMBOLS\n"
    "#define _APS_NEXT_RESOURCE_VALUE        129\n"
    "#define _APS_NEXT_COMMAND_VALUE         32771\n"
    "#define _APS_NEXT_CONTROL_VALUE         1000\n"
    "#define _APS_NEXT_SYMED_VALUE           101\n"
    "#endif\n"
    "#endif\n";

struct GeneratedCase {
    const char* name;
    std::string text;
    CountMode mode;
    Figures figures;  // lines, comment and blank by the rule, generated
};

TEST(CountLineFigures, GeneratedCodeCases) {
    const std::string codeLines = test::Repeat("int a;\n", 19);  // 7 bytes a line
    const GeneratedCase cases[] = {
        // The header's 28 lines, then a comment, code, a blank line, code
        // and the empty line after the last line feed.
        {"frmMain.frm", kForm, CountMode::kApostrophe, {35, 1, 2, 28}},
        {"FRMMAIN.FRM", kForm, CountMode::kApostrophe, {35, 1, 2, 28}},
        {"Counter.cls", kClass, CountMode::kApostrophe, {9, 0, 0, 7}},
        {"Counter.cls",
         "Attribute VB_Name = \"Counter\"\nOption Explicit\n' a count\nx = 1\n",
         CountMode::kApostrophe,
         {5, 1, 1, 0}},
        // A header and no code.
        {"Empty.frm",
         "VERSION 5.00\nBegin VB.Form frmEmpty\n   Caption = \"x\"\nEnd\n"
         "Attribute VB_Name = \"frmEmpty\"\n",
         CountMode::kApostrophe,
         {6, 0, 1, 5}},
        {"Empty.frm", "VERSION 5.00\nBegin VB.Form F\nEnd", CountMode::kApostrophe, {3, 0, 0, 3}},
        // No Attribute line: the header ends with the block's End.
        {"Ctl.ctl",
         "VERSION 5.00\nBegin VB.UserControl Ctl\n   ClientHeight = 1\nEnd\nx = 1\n",
         CountMode::kApostrophe,
         {6, 0, 1, 4}},
        {"Page.PAG",
         "VERSION 5.00\nBegin VB.PropertyPage P\nEnd\nAttribute VB_Name = \"P\"\n",
         CountMode::kApostrophe,
         {5, 0, 1, 4}},
        {"Env.dsr",
         "VERSION 5.00\nBegin {C0E45035-5775-11D0-B388-00A0C9055D8E} Env\n"
         "   ClientHeight = 6150\nEnd\nAttribute VB_Name = \"Env\"\n",
         CountMode::kApostrophe,
         {6, 0, 1, 5}},
        {"Doc.dob",
         "VERSION 5.00\nBegin VB.UserDocument D\nEnd\nAttribute VB_Name = \"D\"\n",
         CountMode::kApostrophe,
         {5, 0, 1, 4}},
        // A block the text never closes runs to its end.
        {"Broken.frm",
         "VERSION 5.00\nBegin VB.Form F\n   Caption = 1\n",
         CountMode::kApostrophe,
         {4, 0, 1, 3}},
        // A blank and a comment line inside the header stay what they are.
        {"Odd.frm",
         "VERSION 5.00\nBegin VB.Form F\n\n   ' note\nEnd\nAttribute VB_Name = \"F\"\nx = 1\n",
         CountMode::kApostrophe,
         {8, 1, 2, 4}},
        // Keywords are whole words: "Ending" closes nothing, "End Sub" is
        // not an Attribute line.
        {"Words.frm",
         "VERSION 5.00\nBegin VB.Form F\n   Ending = 1\nEnd\nEnd Sub\n",
         CountMode::kApostrophe,
         {6, 0, 1, 4}},
        {"Words.frm",
         "VERSION 5.00\nBegin VB.Form F\nEnd\nAttribute   VB_Name = 1\nAttributes\n",
         CountMode::kApostrophe,
         {6, 0, 1, 4}},
        // No header: VERSION not first, or a kind without one.
        {"Late.frm", " VERSION 5.00\nBegin VB.Form F\nEnd\n", CountMode::kApostrophe, {4, 0, 1, 0}},
        {"Late.frm",
         "' VERSION 5.00\nVERSION 5.00\nBegin VB.Form F\nEnd\n",
         CountMode::kApostrophe,
         {5, 1, 1, 0}},
        {"VERSIONED.frm",
         "VERSIONS 5.00\nBegin VB.Form F\nEnd\n",
         CountMode::kApostrophe,
         {4, 0, 1, 0}},
        {"Module.bas",
         "VERSION 5.00\nBegin VB.Form F\nEnd\n",
         CountMode::kApostrophe,
         {4, 0, 1, 0}},
        // The header under the C-style rule of a project that lists it: its
        // End stands in a comment, so it is a comment line.
        {"Main.frm",
         "VERSION 5.00\nBegin VB.Form F\n   Caption = \"/*\"\nEnd\n*/ x\n",
         CountMode::kCStyle,
         {6, 1, 1, 3}},
        // Generated files: every line, comment and blank ones too.
        {"Form1.Designer.vb", kDesignerVb, CountMode::kApostrophe, {9, 1, 2, 9}},
        {"form1.designer.VB", kDesignerVb, CountMode::kApostrophe, {9, 1, 2, 9}},
        {"resource.h", kResourceH, CountMode::kCStyle, {18, 6, 2, 18}},
        {"Resource.h",
         "// Microsoft Visual C++ generated include file.\n#define A 1\n",
         CountMode::kCStyle,
         {3, 1, 1, 3}},
        {"app_i.c", "const IID IID_IApp = {0};\n", CountMode::kCStyle, {2, 0, 1, 2}},
        {"APP_P.C", "int x;", CountMode::kCStyle, {1, 0, 0, 1}},
        {"dlldata.c", "int x;", CountMode::kCStyle, {1, 0, 0, 1}},
        {"DllData.C", "int x;", CountMode::kCStyle, {1, 0, 0, 1}},
        {"view.g.cpp", "int x;", CountMode::kCStyle, {1, 0, 0, 1}},
        {"view.g.h", "int x;", CountMode::kCStyle, {1, 0, 0, 1}},
        {"app.h",
         "/* this ALWAYS GENERATED file contains the definitions */\nint x;\n",
         CountMode::kCStyle,
         {3, 1, 1, 3}},
        {"a.cpp", "// @generated\nint x;\n", CountMode::kCStyle, {3, 1, 1, 3}},
        {"a.vb",
         "'------\n' <auto-generated>\n'     This code was generated by a tool.\nx = 1\n",
         CountMode::kApostrophe,
         {5, 3, 1, 5}},
        {"a.c",
         "/* Generated by gen.py */\n" + codeLines.substr(7) + "/* do not edit */\n",
         CountMode::kCStyle,
         {21, 2, 1, 21}},
        {"a.c", "// THIS CODE WAS GENERATED BY A TOOL\n", CountMode::kCStyle, {2, 1, 1, 2}},
        // A marker on line 20 counts; on line 21 it does not.
        {"a.c", codeLines + "// <auto-generated/>\n", CountMode::kCStyle, {21, 1, 1, 21}},
        {"a.c", codeLines + "int a;\n// <auto-generated/>\n", CountMode::kCStyle, {22, 1, 1, 0}},
        {"a.c",
         "/* Generated by gen.py */\n" + codeLines + "/* DO NOT EDIT */\n",
         CountMode::kCStyle,
         {22, 2, 1, 0}},
        // A C file that merely mentions generated code.
        {"tables.c",
         "// The tables below are generated at start-up.\n// Do not edit them by hand.\nint t;\n",
         CountMode::kCStyle,
         {4, 2, 1, 0}},
        {"a.c", "/* Generated by hand, with care. */\nint x;\n", CountMode::kCStyle, {3, 1, 1, 0}},
        {"a.c", "/* auto-generated */\nint generated;\n", CountMode::kCStyle, {3, 1, 1, 0}},
        // Names that only look like generated ones.
        {"ag.cpp", "int x;", CountMode::kCStyle, {1, 0, 0, 0}},
        {"x_ic", "int x;", CountMode::kCStyle, {1, 0, 0, 0}},
        {"mydlldata.c", "int x;", CountMode::kCStyle, {1, 0, 0, 0}},
        {"dlldata.c.bak", "int x;", CountMode::kCStyle, {1, 0, 0, 0}},
        {"g.h", "int x;", CountMode::kCStyle, {1, 0, 0, 0}},
    };
    for (const GeneratedCase& c : cases) {
        GeneratedTest test = GeneratedTestOf(c.name);
        for (bool crlf : {false, true}) {
            for (const Encoding& e : kEncodings) {
                std::string text = e.encode(crlf ? Crlf(c.text) : c.text);
                ExpectGenerated(text, test, c.mode, c.figures,
                                std::string(c.name) + ", " + e.name + (crlf ? ", CR LF" : ", LF") +
                                    ", case " + std::to_string(&c - cases));
            }
        }
    }
}

TEST(GeneratedTestOf, NamesAreComparedAsWindowsDoes) {
    const struct {
        const char* path;
        GeneratedTest test;
    } cases[] = {
        {"Form1.Designer.vb", GeneratedTest::kWholeByName},
        {"sub\\FORM1.DESIGNER.VB", GeneratedTest::kWholeByName},
        {"a/b/Form1.designer.cs", GeneratedTest::kWholeByName},
        {"x.g.i.cs", GeneratedTest::kWholeByName},
        {"x.g.cs", GeneratedTest::kWholeByName},
        {"x.i.cs", GeneratedTest::kMarkers},
        {"dlldata.c", GeneratedTest::kWholeByName},
        {".\\rpc\\DLLDATA.C", GeneratedTest::kWholeByName},
        {"dlldata.c\\x.c", GeneratedTest::kMarkers},  // a folder of that name
        {"表_i.c", GeneratedTest::kWholeByName},
        {"表\\dlldata.c", GeneratedTest::kWholeByName},
        {"a.frm", GeneratedTest::kDesigner},
        {"A.CLS", GeneratedTest::kDesigner},
        {"a.ctl", GeneratedTest::kDesigner},
        {"a.bas", GeneratedTest::kMarkers},
        {"a.frm.c", GeneratedTest::kMarkers},
        {"resource.h", GeneratedTest::kMarkers},
        {"", GeneratedTest::kMarkers},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GeneratedTestOf(c.path), c.test) << c.path;
    }
    // A name longer than a path opens no file; it is read for markers only.
    EXPECT_EQ(GeneratedTestOf((std::string(300, 'a') + "_i.c").c_str()), GeneratedTest::kMarkers);
}

// Under code page 932 the second byte of a character may be "_" or a
// letter: ＼ is 0x81 0x5F, so "\x81_i.c" ends in ＼ and "i.c", not "_i.c".
TEST(GeneratedTestOf, AnEndingStartsOnAWholeCharacter) {
    test::CodePageScope scope(kCodePageShiftJis);
    if (!scope.Active()) GTEST_SKIP() << "code page 932 is not in force";
    EXPECT_EQ(GeneratedTestOf("\x81_i.c"), GeneratedTest::kMarkers);
    EXPECT_EQ(GeneratedTestOf("a\x81_i.c"), GeneratedTest::kMarkers);
    EXPECT_EQ(GeneratedTestOf("\x81\x40_i.c"), GeneratedTest::kWholeByName);
    EXPECT_EQ(GeneratedTestOf("\x95\x5C"
                              "dlldata.c"),
              GeneratedTest::kMarkers);
    EXPECT_EQ(GeneratedTestOf("\x95\x5C\\dlldata.c"), GeneratedTest::kWholeByName);
}

// Texts whose markers stand at the start, across the search's chunks, at the
// end of a long first line, and past the lines looked at.
std::vector<std::string> MarkerTexts() {
    std::vector<std::string> texts;
    for (std::size_t before : {0u, 1u, 2000u, 2040u, 2047u, 2048u, 2100u, 4090u, 70000u}) {
        texts.push_back(std::string(before, 'x') + "// <AUTO-generated>\nint a;\n");
        texts.push_back(std::string(before, ' ') + "generated by\n" + std::string(before, 'y') +
                        "do not EDIT\n");
        // The pair's second text first, pieces before the first.
        texts.push_back(std::string(before, 'y') + "DO NOT EDIT\n" + std::string(before, ' ') +
                        "Generated By\n");
        texts.push_back(test::Repeat(std::string(before % 97, 'z') + "\n", 19) + "@generated");
        texts.push_back(test::Repeat(std::string(before % 97, 'z') + "\n", 20) + "@generated");
    }
    texts.push_back("");
    texts.push_back("//{{NO_DEPENDENCIES}");
    texts.push_back("//{{NO_DEPENDENCIES}}");
    return texts;
}

// The search fed a text in pieces of every size finds what it finds in the
// whole text, and what the reference finds.
TEST(MarkerSearch, PiecesOfEverySizeFindWhatTheWholeFinds) {
    for (const std::string& bytes : MarkerTexts()) {
        for (bool wide : {false, true}) {
            std::string data = wide ? test::WidenBytes(bytes, false) : bytes;
            TextUnits kind = wide ? TextUnits::kUtf16Le : TextUnits::kBytes;
            std::size_t unit = wide ? 2 : 1;
            std::size_t units = bytes.size();
            bool expected = test::ReferenceHasMarker(wide ? "\xFF\xFE" + data : data);
            std::string what = std::to_string(units) + " units" + (wide ? ", UTF-16" : "");
            ASSERT_EQ(HasGeneratedMarker(data.data(), units, kind), expected) << what;
            for (std::size_t piece : {1u, 2u, 3u, 7u, 63u, 64u, 65u, 1000u, 2048u, 5000u}) {
                MarkerSearch search;
                for (std::size_t at = 0; at < units; at += piece) {
                    std::size_t n = std::min(piece, units - at);
                    if (!search.Feed(data.data() + at * unit, n, kind)) break;
                }
                ASSERT_EQ(search.Found(), expected) << what << ", pieces of " << piece;
            }
        }
    }
}

// Texts fed in pieces of every size give the generated lines of the whole
// text: headers and markers cut anywhere, marks and UTF-16 units split.
TEST(GeneratedLines, PiecesGiveTheWholeTextsLines) {
    std::vector<std::pair<std::string, std::string>> texts = {
        {"frmMain.frm", kForm},
        {"Counter.cls", kClass},
        {"Form1.Designer.vb", kDesignerVb},
        {"resource.h", kResourceH},
        {"Broken.frm", "VERSION 5.00\nBegin VB.Form F\n   Caption = 1"},
        {"Short.frm", "VE"},
        {"a.c", test::Repeat("int a;\n", 19) + "// <auto-generated/>\n"},
        {"a.c", test::Repeat("int a;\n", 20) + "// <auto-generated/>\n"},
        {"Main.frm", "VERSION 5.00\nBegin VB.Form F\n   Caption = \"/*\"\nEnd\n*/ x\n"},
        {"Long.frm", "VERSION 5.00\nBegin VB.Form F\n   Caption = \"" + std::string(5000, 'x') +
                         "\"\nEnd\nAttribute VB_Name = \"F\"\n' c\nx = 1\n"},
    };
    for (const auto& named : texts) {
        GeneratedTest test = GeneratedTestOf(named.first.c_str());
        for (CountMode mode : {CountMode::kCStyle, CountMode::kApostrophe}) {
            for (bool crlf : {false, true}) {
                for (const Encoding& e : kEncodings) {
                    const std::string text = e.encode(crlf ? Crlf(named.second) : named.second);
                    LineFigures whole =
                        CountLineFigures(text.data(), text.size(), mode, LineSplit::kLines, test);
                    for (std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{3},
                                              std::size_t{5}, std::size_t{64}, text.size() + 1}) {
                        GeneratedLines lines;
                        // One text after another on one object: nothing carries over.
                        for (int round = 0; round < 2; ++round) {
                            lines.Start(test, mode);
                            for (std::size_t at = 0; at < text.size(); at += piece) {
                                lines.Feed(text.data() + at, std::min(piece, text.size() - at));
                            }
                            ASSERT_EQ(lines.Finish(whole.lines), whole.generated)
                                << named.first << ", mode " << int(mode) << ", " << e.name
                                << (crlf ? ", CR LF" : ", LF") << ", pieces of " << piece;
                        }
                    }
                }
            }
        }
    }
}

// Designer-like texts of random lines, in pieces of every size and whole,
// against the line-by-line reference.
TEST(DesignerHeader, RandomTextsAgreeWithTheReference) {
    const char* const lines[] = {"VERSION 5.00",
                                 "Version 1.0 CLASS",
                                 "Object = {x}",
                                 "Object=\"y\"",
                                 "Objects = 1",
                                 "Begin VB.Form F",
                                 "BEGIN",
                                 "  BeginProperty Font",
                                 "  EndProperty",
                                 "   End",
                                 "END",
                                 "Ending = 1",
                                 "Attribute VB_Name",
                                 "attribute \t vb_x = 1",
                                 "Attribute Other",
                                 "' comment",
                                 "",
                                 "   ",
                                 "x = 1",
                                 "End Sub",
                                 "VERSION",
                                 "  Caption = \"/*\"",
                                 "*/",
                                 "\xE4\xB8\x8A"};
    const std::size_t kLines = sizeof lines / sizeof lines[0];
    std::mt19937 rng(2323);
    for (int round = 0; round < 3000; ++round) {
        std::string text = rng() % 8 != 0 ? "VERSION 5.00" : lines[rng() % kLines];
        std::size_t n = rng() % (round % 10 == 0 ? 400 : 16);
        bool crlf = rng() % 2 == 0;
        for (std::size_t i = 0; i < n; ++i) {
            text += crlf ? "\r\n" : "\n";
            // Mostly the header's own lines, so that blocks nest and close.
            text += lines[rng() % (rng() % 3 == 0 ? kLines : 15)];
        }
        if (rng() % 2 == 0) text += "\n";
        const std::string what = "round " + std::to_string(round);
        const std::int64_t expected = test::ReferenceHeaderLines(text);
        for (std::size_t piece : {std::size_t{1}, std::size_t{5}, text.size() + 1}) {
            DesignerHeader header;
            bool more = true;
            for (std::size_t at = 0; at < text.size() && more; at += piece) {
                more = header.Feed(text.data() + at, std::min(piece, text.size() - at),
                                   TextUnits::kBytes);
            }
            if (more) header.Finish();
            ASSERT_EQ(static_cast<std::int64_t>(header.Lines()), expected)
                << what << ", pieces of " << piece << ":\n"
                << text;
        }
        for (CountMode mode : {CountMode::kCStyle, CountMode::kApostrophe}) {
            for (const Encoding& e : kEncodings) {
                std::string encoded = e.encode(text);
                LineFigures f = CountLineFigures(encoded.data(), encoded.size(), mode,
                                                 LineSplit::kLines, GeneratedTest::kDesigner);
                ASSERT_EQ(static_cast<std::int64_t>(f.generated),
                          test::ReferenceGeneratedLines(encoded, GeneratedTest::kDesigner, mode))
                    << what << ", mode " << static_cast<int>(mode) << ", " << e.name << ":\n"
                    << text;
                // And in pieces.
                GeneratedLines lines;
                lines.Start(GeneratedTest::kDesigner, mode);
                const std::size_t piece = 1 + rng() % 9;
                for (std::size_t at = 0; at < encoded.size(); at += piece) {
                    lines.Feed(encoded.data() + at, std::min(piece, encoded.size() - at));
                }
                ASSERT_EQ(lines.Finish(f.lines), f.generated)
                    << what << ", mode " << int(mode) << ", " << e.name << ", pieces of " << piece
                    << ":\n"
                    << text;
            }
        }
    }
}

// Inputs at the scale of real code bases: a form of thousands of controls,
// a designer file of several MiB, megabytes of blank lines after a header,
// markers past a long first line; each counted twice in a row.
TEST(CountLineFigures, LargeGeneratedInputs) {
    std::string controls;
    for (int i = 0; i < 20000; ++i) {
        controls += "   Begin VB.TextBox txt" + std::to_string(i) +
                    " \r\n      Height = 315\r\n      BeginProperty Font \r\n"
                    "         Size = 9\r\n      EndProperty\r\n   End\r\n";
    }
    const std::string form = "VERSION 5.00\r\nBegin VB.Form F\r\n" + controls +
                             "End\r\nAttribute VB_Name = \"F\"\r\n" +
                             test::Repeat("' c\r\nx = 1\r\n\r\n", 30000);
    const std::string designer = test::Repeat("    Me.Button1.Text = \"OK\"\r\n'\r\n\r\n", 200000);
    const std::string blank = "VERSION 5.00\nBegin VB.Form F\nEnd\n" + std::string(4 << 20, '\n');
    const std::string longLine = std::string(3 << 20, 'x') + " <auto-generated>\nint a;\n";
    const std::string late =
        test::Repeat("int a = b + c;\r\n", 20) + test::Repeat("// <auto-generated>\r\n", 100000);
    const struct {
        const char* name;
        const std::string& text;
        CountMode mode;
        Figures figures;
    } cases[] = {
        {"big.frm",
         form,
         CountMode::kApostrophe,
         {120000 + 4 + 90000 + 1, 30000, 30001, 120000 + 4}},
        {"Big.Designer.vb", designer, CountMode::kApostrophe, {600001, 200000, 200001, 600001}},
        {"blank.frm", blank, CountMode::kApostrophe, {(4 << 20) + 4, 0, (4 << 20) + 1, 3}},
        {"long.c", longLine, CountMode::kCStyle, {3, 0, 1, 3}},
        {"late.c", late, CountMode::kCStyle, {100021, 100000, 1, 0}},
    };
    for (const auto& c : cases) {
        GeneratedTest test = GeneratedTestOf(c.name);
        for (int round = 0; round < 2; ++round) {
            ExpectGenerated(c.text, test, c.mode, c.figures,
                            std::string(c.name) + ", round " + std::to_string(round));
        }
    }
}

}  // namespace
}  // namespace lm
