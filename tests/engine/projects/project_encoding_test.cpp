/*
 * Checks how the bytes of a project file become text: which encoding is chosen, what text results,
 * and whether the bytes could serve as they are. Tables of inputs and expected results drive the
 * calls. DeclaredEncoding picks the name out of an XML declaration, CodePageOfEncoding turns a
 * name into a number, and DecodeProjectText gives the text with its form, code page and
 * completeness. Utf8AsWritten runs on the same inputs as DecodeProjectText, because the two have
 * to agree. Decoding is done twice per input, so that a result depending on an earlier call would
 * show.
 */
#include "engine/projects/project_encoding.h"

#include <gtest/gtest.h>
#include <string>

#include "support/codepage.h"

namespace lm {
namespace {

// One input and what DecodeProjectText must make of it. In the table, codePage is 0 wherever the
// text stays in the system code page, and complete is false where bytes that could not be decoded
// became U+FFFD.
struct DecodeCase {
    std::string bytes;
    ProjectSyntax syntax;
    std::string text;
    TextForm form;
    unsigned codePage;
    bool complete;
};

// Stands in both the input and the expected text: the declaration is plain ASCII and is not
// rewritten, so a text converted to UTF-8 still says shift_jis.
const std::string kSjisDeclaration = "<?xml version=\"1.0\" encoding=\"shift_jis\"?>\r\n";

TEST(DecodeProjectText, FollowsTheMarkThenTheDeclaration) {
    const ProjectSyntax xml = ProjectSyntax::kXml;
    const ProjectSyntax plain = ProjectSyntax::kPlain;
    const TextForm utf8 = TextForm::kUtf8;
    const TextForm system = TextForm::kSystemCodePage;
    // Inputs with NUL bytes pass their length, or the string would end at the first NUL. Literals
    // are split where a letter such as "b" would be read as part of the hex escape before it. In
    // the first UTF-16 case the bytes 68 88 are U+8868, low byte first, which is E8 A1 A8 in
    // UTF-8.
    const DecodeCase cases[] = {
        // Byte order marks, for either syntax; the mark is dropped.
        {"\xEF\xBB\xBF<Project/>", xml, "<Project/>", utf8, kCodePageUtf8, true},
        {"\xEF\xBB\xBF\r\nMicrosoft", plain, "\r\nMicrosoft", utf8, kCodePageUtf8, true},
        {"\xEF\xBB\xBF"
         "a\x95"
         "b",
         plain,
         "a\xEF\xBF\xBD"
         "b",
         utf8, kCodePageUtf8, false},
        {std::string("\xFF\xFE"
                     "M\0\x68\x88\r\0\n\0",
                     10),
         plain, "M\xE8\xA1\xA8\r\n", utf8, kCodePageUtf16Le, true},
        {std::string("\xFE\xFF\0M\x88\x68", 6), plain, "M\xE8\xA1\xA8", utf8, kCodePageUtf16Be,
         true},
        {std::string("\xFF\xFE"
                     "M",
                     3),
         plain, "\xEF\xBF\xBD", utf8, kCodePageUtf16Le, false},
        // The mark wins over the declaration.
        {"\xEF\xBB\xBF" + kSjisDeclaration + "\xE8\xA1\xA8", xml, kSjisDeclaration + "\xE8\xA1\xA8",
         utf8, kCodePageUtf8, true},
        // UTF-16 XML without a mark, by its first characters.
        {std::string("<\0?\0x\0", 6), xml, "<?x", utf8, kCodePageUtf16Le, true},
        {std::string("\0<\0?\0x", 6), xml, "<?x", utf8, kCodePageUtf16Be, true},
        // Declared code pages.
        {kSjisDeclaration + "<File RelativePath=\"\x95\x5C.c\"/>", xml,
         kSjisDeclaration + "<File RelativePath=\"\xE8\xA1\xA8.c\"/>", utf8, kCodePageShiftJis,
         true},
        {"<?xml version='1.0' encoding='Shift-JIS'?>\x83\x5C", xml,
         "<?xml version='1.0' encoding='Shift-JIS'?>\xE3\x82\xBD", utf8, kCodePageShiftJis, true},
        {"<?xml version=\"1.0\" encoding=\"Windows-1252\"?>caf\xE9\x80", xml,
         "<?xml version=\"1.0\" encoding=\"Windows-1252\"?>caf\xC3\xA9\xE2\x82\xAC", utf8,
         kCodePageWindows1252, true},
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\xE9", xml,
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\xC3\xA9", utf8, kCodePageLatin1, true},
        {"<?xml version=\"1.0\" encoding=\"us-ascii\"?>a", xml,
         "<?xml version=\"1.0\" encoding=\"us-ascii\"?>a", utf8, kCodePageAscii, true},
        {"<?xml version=\"1.0\" encoding=\"us-ascii\"?>\x95\x5C", xml,
         "<?xml version=\"1.0\" encoding=\"us-ascii\"?>\x95\x5C", system, 0, true},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\xE8\xA1\xA8", xml,
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\xE8\xA1\xA8", utf8, kCodePageUtf8, true},
        // Declared UTF-8 or UTF-16 in bytes that are not: as written.
        {"<?xml version=\"1.0\" encoding=\"utf-8\"?>\x95\x5C", xml,
         "<?xml version=\"1.0\" encoding=\"utf-8\"?>\x95\x5C", system, 0, true},
        {"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\xE8\xA1\xA8", xml,
         "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\xE8\xA1\xA8", utf8, kCodePageUtf8, true},
        {"<?xml version=\"1.0\" encoding=\"EUC-JP\"?>\xC9\xBD", xml,
         "<?xml version=\"1.0\" encoding=\"EUC-JP\"?>\xC9\xBD", system, 0, true},
        // No declaration: UTF-8 when it is, otherwise the system code page.
        {"<Project>\xE8\xA1\xA8</Project>", xml, "<Project>\xE8\xA1\xA8</Project>", utf8,
         kCodePageUtf8, true},
        {"<Project>\x95\x5C</Project>", xml, "<Project>\x95\x5C</Project>", system, 0, true},
        {"", xml, "", utf8, kCodePageUtf8, true},
        // Plain texts without a mark are never converted.
        {"SOURCE=.\\\x95\x5C.c\r\n", plain, "SOURCE=.\\\x95\x5C.c\r\n", system, 0, true},
        {"Form=\xE8\xA1\xA8.frm", plain, "Form=\xE8\xA1\xA8.frm", system, 0, true},
        {"", plain, "", system, 0, true},
        // A declaration elsewhere than at the start is none.
        {" " + kSjisDeclaration + "\x95\x5C", xml, " " + kSjisDeclaration + "\x95\x5C", system, 0,
         true},
    };
    for (const DecodeCase& c : cases) {
        for (int round = 0; round < 2; ++round) {
            ProjectText t = DecodeProjectText(c.bytes.data(), c.bytes.size(), c.syntax);
            EXPECT_EQ(t.text, c.text) << c.bytes;
            EXPECT_EQ(t.form, c.form) << c.bytes;
            EXPECT_EQ(t.codePage, c.codePage) << c.bytes;
            EXPECT_EQ(t.complete, c.complete) << c.bytes;
            EXPECT_EQ(t.text.c_str()[t.text.size()], '\0');
            // Read in place exactly when the decoding is the bytes
            // themselves, less a UTF-8 mark.
            std::string_view written = c.bytes;
            // Comparing from position 0 is fine on inputs shorter than three bytes, the empty one
            // included: the range is cut to what is there.
            if (written.compare(0, 3, "\xEF\xBB\xBF") == 0) written.remove_prefix(3);
            // The form matters as well as the bytes. The plain text with \x95\x5C comes back
            // unchanged, but in the system code page, so Utf8AsWritten must refuse it.
            bool same = t.form == TextForm::kUtf8 && t.text == written;
            std::string_view inPlace;
            // An ASSERT, since inPlace is looked at below only on the strength of this answer.
            ASSERT_EQ(Utf8AsWritten(c.bytes.data(), c.bytes.size(), c.syntax, &inPlace), same)
                << c.bytes;
            if (same) {
                // The view must point into the caller's buffer, not at a copy. For the marked
                // "<Project/>" that is 13 - 10 = 3 bytes in; without a mark it is the very start,
                // even for an empty text.
                EXPECT_EQ(inPlace.data(), c.bytes.data() + (c.bytes.size() - written.size()));
                EXPECT_EQ(inPlace, t.text) << c.bytes;
            }
        }
    }
}

TEST(DeclaredEncoding, ReadsThePseudoAttribute) {
    // The name comes back in the letter case it was written in. An empty result stands for no
    // usable declaration: one never closed, a value without both quotes, no white space after
    // "<?xml", or an "encoding" that comes only after the "?>".
    struct Case {
        std::string bytes;
        std::string encoding;
    } cases[] = {
        {"<?xml version=\"1.0\" encoding=\"shift_jis\"?>", "shift_jis"},
        {"<?xml version='1.0' encoding='x'?>", "x"},
        {"<?xml\r\n\tversion = \"1.0\"\r\n\tencoding = \"Windows-1252\" standalone=\"yes\"?>",
         "Windows-1252"},
        {"<?xml version=\"1.0\"?><a encoding=\"x\"/>", ""},
        {"<?xml version=\"1.0\" standalone=\"yes\"?>", ""},
        {"<?xml version=\"1.0\" encoding=\"shift_jis\"", ""},  // never closed
        {"<?xml version=\"1.0\" encoding=\"shift_jis?>", ""},
        {"<?xml version=\"1.0\" encoding=shift_jis?>", ""},
        {"<?xmlversion=\"1.0\" encoding=\"x\"?>", ""},
        {"<?xml-stylesheet encoding=\"x\"?>", ""},
        {"<?xml", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(std::string(DeclaredEncoding(c.bytes.data(), c.bytes.size())), c.encoding)
            << c.bytes;
    }
}

// Spellings that differ only in letter case give the same number, and a name must match as a
// whole: "shift_jis2" gives 0, as unknown names do. Plain "utf-16" means little-endian.
TEST(CodePageOfEncoding, KnowsTheNamesVisualStudioWrites) {
    struct Case {
        const char* name;
        unsigned codePage;
    } cases[] = {
        {"utf-8", kCodePageUtf8},
        {"UTF-8", kCodePageUtf8},
        {"utf-16", kCodePageUtf16Le},
        {"shift_jis", kCodePageShiftJis},
        {"Shift-JIS", kCodePageShiftJis},
        {"SJIS", kCodePageShiftJis},
        {"Windows-31J", kCodePageShiftJis},
        {"cp932", kCodePageShiftJis},
        {"windows-1252", kCodePageWindows1252},
        {"Windows-1252", kCodePageWindows1252},
        {"iso-8859-1", kCodePageLatin1},
        {"ISO-8859-1", kCodePageLatin1},
        {"us-ascii", kCodePageAscii},
        {"euc-jp", 0},
        {"shift_jis2", 0},
        {"", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(CodePageOfEncoding(c.name), c.codePage) << c.name;
}

// Megabytes of Shift-JIS decode to the same UTF-8 as a character-by-character
// conversion, and a text read twice reads the same.
TEST(DecodeProjectText, DecodesLargeShiftJisProjects) {
    // Both texts are built side by side, one line at a time, so the expected UTF-8 does not come
    // from the converter under test.
    std::string sjis = kSjisDeclaration;
    std::string utf8 = kSjisDeclaration;
    for (int i = 0; i < 200000; ++i) {
        // Three characters here have 0x5C as their second byte, and a real backslash stands
        // between the first two. A decoder that lost its place in a pair would mix them up. Each
        // line takes 34 bytes here and 37 in UTF-8, about 6.8 and 7.4 million bytes in all.
        sjis += "<File RelativePath=\"\x95\x5C\\\x94\x5C\x83\x5C.c\"/>\r\n";
        utf8 += "<File RelativePath=\"\xE8\xA1\xA8\\\xE8\x83\xBD\xE3\x82\xBD.c\"/>\r\n";
    }
    for (int round = 0; round < 2; ++round) {
        ProjectText t = DecodeProjectText(sjis.data(), sjis.size(), ProjectSyntax::kXml);
        EXPECT_EQ(t.form, TextForm::kUtf8);
        EXPECT_TRUE(t.complete);
        // Compared inside EXPECT_TRUE because EXPECT_EQ would print both texts, megabytes long, on
        // a mismatch.
        EXPECT_TRUE(t.text == utf8);
    }
}

}  // namespace
}  // namespace lm
