// The resources as linked: every dialog's style, place and controls, in tab
// order, read back from the templates; the manifest in LineMeasure.exe.
#include <windows.h>

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/kinds.h"
#include "engine/report/failure_reason.h"
#include "resources/resource_ids.h"

namespace lm::test {
namespace {

// One control of a dialog, either read from a template or written as an expected row. The rows in
// the tests are filled by position, so the order of the fields here is the order of their values:
// id, class, text, style, then place and size.
struct Item {
    int id;
    std::string className;  // "BUTTON", "EDIT", "STATIC"
    std::string text;       // "#n" for an ordinal (an icon)
    DWORD style;
    short x, y, cx, cy;

    // EXPECT_EQ compares whole controls through this. A field added to the struct must be added
    // here too, or a difference in it passes unnoticed.
    bool operator==(const Item& o) const {
        return id == o.id && className == o.className && text == o.text && style == o.style &&
               x == o.x && y == o.y && cx == o.cx && cy == o.cy;
    }
};

// gtest prints a failed comparison through this operator. The style is shown in hex so that it can
// be held against the literals in the expected tables.
std::ostream& operator<<(std::ostream& out, const Item& i) {
    char style[16];
    std::snprintf(style, sizeof style, "0x%08lX", static_cast<unsigned long>(i.style));
    return out << i.id << " " << i.className << " \"" << i.text << "\" " << style << " " << i.x
               << "," << i.y << "," << i.cx << "," << i.cy;
}

// The fixed part of a template and its controls in template order. pointSize and font keep their
// empty defaults when the template names no font.
struct Dialog {
    DWORD style = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    std::string caption;
    WORD pointSize = 0;
    std::string font;
    std::vector<Item> items;
};

// Reads one text of a template (a NUL-ended UTF-16 string, or 0xFFFF and an
// ordinal) into the system code page, and steps past it.
std::string ReadText(const WORD*& p) {
    // An ordinal is two WORDs with no NUL after them: 0xFFFF, 128 becomes "#128" and p moves on by
    // two.
    if (*p == 0xFFFF) {
        std::string ordinal = "#" + std::to_string(p[1]);
        p += 2;
        return ordinal;
    }
    std::wstring wide;
    while (*p != 0) wide += static_cast<wchar_t>(*p++);
    // The NUL is stepped over for an empty text as well. A lone 0 therefore gives "" and still
    // leaves p at the next field.
    ++p;
    if (wide.empty()) return std::string();
    // Given -1, the call counts the ending NUL, so n is one more than the text needs. In code page
    // 932, 計測開始 gives n = 9, and the resize below cuts it to 8 bytes; without it the NUL would
    // spoil comparisons.
    int n = WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string text(n, '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, &text[0], n, nullptr, nullptr);
    text.resize(n - 1);
    return text;
}

// Brings both spellings of a class to one form: the predefined classes are stored as ordinals,
// others by name. Names are put in capitals, so the expected tables must spell them that way.
std::string ClassName(const std::string& read) {
    if (read == "#128") return "BUTTON";
    if (read == "#129") return "EDIT";
    if (read == "#130") return "STATIC";
    std::string upper = read;
    for (char& c : upper) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return upper;
}

// Rounds an address up to the next multiple of four: one ending in 0x12 becomes 0x14, and 0x14
// stays as it is.
const WORD* AlignDword(const WORD* p) {
    return reinterpret_cast<const WORD*>((reinterpret_cast<UINT_PTR>(p) + 3) & ~UINT_PTR{3});
}

// The template of id as linked into this program (an old-style DIALOG).
bool ReadDialog(int id, Dialog* d) {
    // The null name means the running test program, so the templates checked are those linked into
    // it, not those in LineMeasure.exe.
    HMODULE self = GetModuleHandleA(nullptr);
    HRSRC found = FindResourceA(self, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(5));  // RT_DIALOG
    if (found == nullptr) return false;
    // The pointer leads into the loaded module itself, so there is nothing to free, and p can walk
    // the template in place.
    const auto* t = static_cast<const DLGTEMPLATE*>(LockResource(LoadResource(self, found)));
    d->style = t->style;
    d->x = t->x;
    d->y = t->y;
    d->cx = t->cx;
    d->cy = t->cy;
    // The fields of varying length follow the fixed header without a gap. They can only be found
    // by reading them in order, which is why the menu and class are read though their values are
    // dropped.
    const WORD* p = reinterpret_cast<const WORD*>(t + 1);
    ReadText(p);  // menu
    ReadText(p);  // class
    d->caption = ReadText(p);
    // Size and font name are stored only when this style bit is set. Read without it, they would
    // consume the start of the first control and shift everything after.
    if (t->style & DS_SETFONT) {
        d->pointSize = *p++;
        d->font = ReadText(p);
    }
    for (int i = 0; i < t->cdit; ++i) {
        // Each control begins on a DWORD boundary, while the text or data before it can end on any
        // WORD.
        p = AlignDword(p);
        const auto* item = reinterpret_cast<const DLGITEMTEMPLATE*>(p);
        Item read;
        // The id is stored as an unsigned WORD. The cast turns 0xFFFF back into the -1 that the
        // expected tables use; without it the id would read 65535.
        read.id = static_cast<short>(item->id);
        read.style = item->style;
        read.x = item->x;
        read.y = item->y;
        read.cx = item->cx;
        read.cy = item->cy;
        p = reinterpret_cast<const WORD*>(item + 1);
        read.className = ClassName(ReadText(p));
        read.text = ReadText(p);
        // The last WORD of a control counts the bytes of creation data after it. The step is made
        // through a BYTE pointer because adding to a WORD pointer would move twice as far.
        WORD extra = *p++;
        p = reinterpret_cast<const WORD*>(reinterpret_cast<const BYTE*>(p) + extra);
        d->items.push_back(read);
    }
    return true;
}

// Controls are compared by position, so a change of tab order fails even if no control changed.
// The sizes are checked first because the loop indexes d.items by the expected rows.
void ExpectItems(const Dialog& d, const std::vector<Item>& expected) {
    ASSERT_EQ(d.items.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(d.items[i], expected[i]) << i;
}

TEST(Resources, TheMainWindowTemplate) {
    Dialog d;
    ASSERT_TRUE(ReadDialog(IDD_MAIN, &d));
    EXPECT_EQ(d.style, 0x80CA0040u);
    EXPECT_EQ(d.cx, 259);
    EXPECT_EQ(d.cy, 167);  // 15 more for each of the blank-line, generated-code and
                           // blank-comparison boxes, 16 for the 比較元 row
    EXPECT_EQ(d.caption, "");
    EXPECT_EQ(d.pointSize, 9);
    EXPECT_EQ(d.font, "ＭＳ Ｐゴシック");
    ExpectItems(
        d,
        {
            {IDC_NAME, "EDIT", "", 0x50810080, 6, 10, 224, 12},
            {IDC_BROWSE, "BUTTON", "...", 0x50010000, 235, 10, 20, 10},
            {-1, "STATIC", "比較元", 0x50000000, 6, 28, 30, 10},
            {IDC_BASELINE, "EDIT", "", 0x50810080, 38, 26, 192, 12},
            {IDC_BASELINE_BROWSE, "BUTTON", "...", 0x50010000, 235, 26, 20, 10},
            {IDC_START, "BUTTON", "計測開始", 0x50010001, 5, 46, 115, 15},  // the default button
            {IDCANCEL, "BUTTON", "終了", 0x50010000, 5, 101, 115, 15},
            {-1, "BUTTON", "オプション", 0x50000007, 125, 41, 130, 120},
            {IDC_EXCLUDE_COMMENTS, "BUTTON", "コメントを除外", 0x50010003, 130, 56, 65, 10},
            {IDC_EXCLUDE_RESOURCE, "BUTTON", "リソーススクリプトを除外", 0x50010003, 130, 71, 95,
             10},
            {IDC_EXCLUDE_HEADER, "BUTTON", "ヘッダファイルを除外", 0x50010003, 130, 86, 100, 10},
            {IDC_EXCLUDE_DEF, "BUTTON", "リンカ定義ファイルを除外", 0x50010003, 130, 101, 120, 10},
            {IDC_EXCLUDE_BLANK, "BUTTON", "空行を除外", 0x50010003, 130, 116, 65, 10},
            {IDC_EXCLUDE_GENERATED, "BUTTON", "自動生成コードを除外", 0x50010003, 130, 131, 100,
             10},
            {IDC_IGNORE_BLANKS, "BUTTON", "空白の違いを無視 (比較)", 0x50010003, 130, 146, 110, 10},
            {IDC_ABOUT, "BUTTON", "バージョン情報", 0x50010000, 5, 81, 115, 15},
        });
    // The boxes lie inside the options group, the 比較元 row above it and
    // the buttons.
    const Item& group = d.items[7];
    // Items 8 to 14 are the seven check boxes, from IDC_EXCLUDE_COMMENTS to IDC_IGNORE_BLANKS.
    // These indexes, like 0, 3, 5 and 7, follow the table above and must move with it when a
    // control is inserted. The lowest box ends at 146 + 10 = 156, within the group's 41 + 120 =
    // 161.
    for (std::size_t box = 8; box <= 14; ++box) {
        EXPECT_GE(d.items[box].y, group.y) << box;
        EXPECT_LE(d.items[box].y + d.items[box].cy, group.y + group.cy) << box;
    }
    EXPECT_LE(group.y + group.cy, d.cy);
    const Item& baseline = d.items[3];
    // The name box ends at 10 + 12 = 22 and this row starts at 26; it ends at 38, above the group
    // at 41 and the start button at 46.
    EXPECT_GT(baseline.y, d.items[0].y + d.items[0].cy);
    EXPECT_LT(baseline.y + baseline.cy, group.y);
    EXPECT_LT(baseline.y + baseline.cy, d.items[5].y);
}

// The title and version controls are empty in the template; the main window's test expects them
// filled once the box is open.
TEST(Resources, TheAboutBoxTemplate) {
    Dialog d;
    ASSERT_TRUE(ReadDialog(IDD_ABOUT, &d));
    EXPECT_EQ(d.style, 0x80C800C0u);
    EXPECT_EQ(d.cx, 230);
    EXPECT_EQ(d.cy, 60);
    EXPECT_EQ(d.caption, "バージョン情報");
    ExpectItems(d, {
                       {-1, "STATIC", "#" + std::to_string(IDI_APP), 0x50000003, 5, 5, 20, 20},
                       {IDC_ABOUT_TITLE, "STATIC", "", 0x50000000, 35, 10, 185, 10},
                       {-1, "STATIC", "(C) 2026 LineMeasure", 0x50000000, 35, 30, 95, 10},
                       {IDCANCEL, "BUTTON", "閉じる", 0x50010001, 175, 40, 50, 15},
                       {IDC_ABOUT_VERSION, "STATIC", "", 0x50000000, 35, 45, 90, 10},
                   });
}

// The parts stack without gaps: the report ends at 15 + 75 = 90 where the tabs start, the tabs end
// at 104 where the list starts, and the list ends at 260, the dialog's height.
TEST(Resources, TheResultsWindowTemplate) {
    Dialog d;
    ASSERT_TRUE(ReadDialog(IDD_RESULTS, &d));
    EXPECT_EQ(d.style, 0x00CF0040u);
    EXPECT_EQ(d.cx, 360);  // room for the list below the report
    EXPECT_EQ(d.cy, 260);
    EXPECT_EQ(d.caption, "検索結果");
    ExpectItems(d, {
                       {IDCANCEL, "BUTTON", "閉じる", 0x50010001, 0, 0, 60, 15},
                       {IDC_RESULT_TEXT, "EDIT", "", 0x50B108C4, 0, 15, 105, 75},
                       {IDC_COPY, "BUTTON", "結果をコピー", 0x50010000, 60, 0, 60, 15},
                       {IDC_COPY_FILES, "BUTTON", "ファイル別にコピー", 0x50010000, 120, 0, 70, 15},
                       // The views' tabs, and the list: report style, virtual (windres
                       // spells the class names in capitals).
                       {IDC_RESULT_VIEWS, "SYSTABCONTROL32", "", 0x50010000, 0, 90, 360, 14},
                       {IDC_RESULT_LIST, "SYSLISTVIEW32", "", 0x50811009, 0, 104, 360, 156},
                   });
}

TEST(Resources, TheStringTable) {
    const struct {
        UINT id;
        const char* text;
    } cases[] = {
        {IDS_NO_MEMORY, "メモリ不足のため、アクションを実行できませんでした。"},
        {IDS_BAD_NAME, "ファイル名が不正です。"},
        {IDS_COUNT_FAILED, "カウントに失敗しました。"},
        {IDS_COUNT_CANCELLED, "計測を中止しました。"},
    };
    for (const auto& c : cases) {
        char text[256] = {};
        LoadStringA(GetModuleHandleA(nullptr), c.id, text, sizeof text);
        EXPECT_STREQ(text, c.text) << c.id;
    }
    // Pins the number itself. The loop above would not notice a renumbering, since it loads by
    // whatever value the header gives.
    EXPECT_EQ(IDS_COUNT_CANCELLED, 4);
}

std::string ProgramBesideThisOne(const char* name) {
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, sizeof self);
    std::string path = self;
    return path.substr(0, path.find_last_of("\\/") + 1) + name;
}

// linemeasure-cli says why a count failed in the window's words: the
// engine's reasons equal the string table's, filled in.
TEST(Resources, TheReasonsAreThoseOfTheCommandLine) {
    char extensions[kExtensionListCapacity];
    ASSERT_LT(OfferedExtensions(extensions, sizeof extensions), sizeof extensions);
    // Written as code page 932 bytes. The second byte of 表 equals a backslash, so the name also
    // tries text handling that goes byte by byte. In the next line the space after \x5B also ends
    // that escape; a digit there would be read as part of it.
    const std::string name = "\x95\x5C\\a.x";                 // 表\a.x
    const std::string reason = "\x83\x47\x83\x89\x81\x5B 5";  // エラー 5
    const struct {
        UINT id;
        CountOutcome outcome;
        std::string second;  // the value of a second "%s"
    } cases[] = {
        {IDS_WHY_EMPTY, CountOutcome::kEmptyName, ""},
        {IDS_WHY_TOO_LONG, CountOutcome::kNameTooLong, ""},
        {IDS_WHY_UNKNOWN_KIND, CountOutcome::kUnknownKind, extensions},
        {IDS_WHY_CANNOT_OPEN, CountOutcome::kCannotOpen, reason},
        {IDS_NO_MEMORY, CountOutcome::kNoMemory, ""},
        {IDS_COUNT_CANCELLED, CountOutcome::kCancelled, ""},
        {IDS_WHY_NO_DESCRIPTORS, CountOutcome::kNoDescriptors, reason},
        {IDS_WHY_READ_ERROR, CountOutcome::kReadError, reason},
    };
    // A listed file's fault names that file, as the result holds it.
    CountResult result;
    // The same name goes in here and as an argument below, so the expected text is the same
    // whichever one the engine uses.
    result.failedFile = name;
    result.systemReason = reason;
    for (const auto& c : cases) {
        char text[512] = {};
        ASSERT_GT(LoadStringA(GetModuleHandleA(nullptr), c.id, text, sizeof text), 0) << c.id;
        std::string filled = text;
        // Each value replaces the first "%s" still left, so the name goes in before the second
        // value. Strings with fewer placeholders simply skip the rest, as the npos check allows.
        for (const std::string& value : {name, c.second}) {
            std::size_t at = filled.find("%s");
            if (at != std::string::npos) filled.replace(at, 2, value);
        }
        EXPECT_EQ(filled, FailureReason(c.outcome, name, result)) << c.id;
    }
    // A project that is no XML document: the reason after the sentence.
    char cannot[512] = {};
    char notXml[512] = {};
    ASSERT_GT(LoadStringA(GetModuleHandleA(nullptr), IDS_WHY_CANNOT_OPEN, cannot, sizeof cannot),
              0);
    ASSERT_GT(LoadStringA(GetModuleHandleA(nullptr), IDS_WHY_NOT_XML, notXml, sizeof notXml), 0);
    // The joined sentence must hold three placeholders, taken by the name, an empty system reason
    // and the line number. There is no npos check here: a missing one makes replace throw, which
    // fails the test.
    std::string filled = std::string(cannot) + notXml;
    for (const std::string& value : {name, std::string(), std::string("12")})
        filled.replace(filled.find("%s"), 2, value);
    result.systemReason.clear();
    // The outcome is still kCannotOpen; the line number with an empty system reason is what sets
    // this case apart from the one in the table.
    result.notXmlLine = 12;
    EXPECT_EQ(filled, FailureReason(CountOutcome::kCannotOpen, name, result));
}

TEST(Resources, TheProgramCarriesItsManifest) {
    std::string exe = ProgramBesideThisOne("LineMeasure.exe");
    // Loaded as a data file, the program is mapped for its resources only and none of its code
    // runs.
    HMODULE module = LoadLibraryExA(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr) << exe;
    // RT_MANIFEST 24, id 1: the one Windows reads when it starts the program.
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));
    ASSERT_NE(found, nullptr);
    const char* bytes = static_cast<const char*>(LockResource(LoadResource(module, found)));
    // The bytes carry no NUL of their own, so the length comes from SizeofResource. The copy must
    // be made before FreeLibrary unmaps them.
    std::string manifest(bytes, SizeofResource(module, found));
    FreeLibrary(module);
    const char* parts[] = {
        "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"",
        "publicKeyToken=\"6595b64144ccf1df\"",
        "<requestedExecutionLevel level=\"asInvoker\"",
        "<dpiAware>true</dpiAware>",
        "<supportedOS Id=\"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}\"/>",  // 7
        "<supportedOS Id=\"{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}\"/>",  // 8
        "<supportedOS Id=\"{1f676c76-80e1-4239-95bb-83d0f6d0da78}\"/>",  // 8.1
        "<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>",  // 10 and 11
    };
    for (const char* part : parts) EXPECT_NE(manifest.find(part), std::string::npos) << part;
}

// This test program links the same resources, manifest included: the
// common controls it loads are version 6, from the side-by-side store, with
// the version 6 classes (the version 5 DLL has no task dialog).
TEST(Resources, TheManifestLoadsCommonControlsSix) {
    HMODULE controls = LoadLibraryA("comctl32.dll");
    ASSERT_NE(controls, nullptr);
    char path[MAX_PATH] = {};
    GetModuleFileNameA(controls, path, sizeof path);
    std::string lower = path;
    for (char& c : lower) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    // The side-by-side folder name holds the assembly name, key token and version. Matching from
    // "common-controls" on leaves out the processor prefix, and the path is lowered first because
    // its case may vary.
    EXPECT_NE(lower.find("common-controls_6595b64144ccf1df_6."), std::string::npos) << path;
    EXPECT_NE(GetProcAddress(controls, "TaskDialogIndirect"), nullptr);
}

}  // namespace
}  // namespace lm::test
