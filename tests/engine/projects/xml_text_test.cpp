/*
 * Runs the XML decoder and the node reader over tables of input and expected output. Decode calls
 * AppendDecoded on one string. Nodes drains a Reader and writes each node as a string, so a whole
 * parse compares as one vector, while RootOf drains a Reader and returns just its root state. Each
 * helper copies its input into a vector of exactly its size and keeps no state between calls.
 */
#include "engine/projects/xml_text.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/projects/xml_reader.h"

namespace lm::xml {
namespace {

std::string Decode(const std::string& raw, Normalize how) {
    std::vector<char> exact(raw.begin(), raw.end());  // no NUL: nothing past the end is read
    std::string out;
    AppendDecoded(out, exact.data(), 0, exact.size(), how);
    return out;
}

TEST(AppendDecoded, DecodesEveryReferenceRange) {
    struct Case {
        std::string raw;
        // The rows sit where the UTF-8 length changes: 0x7F takes one byte, 0x80 two (C2 80),
        // 0x800 three (E0 A0 80), 0x10000 four (F0 90 80 80). 1114111 is 0x10FFFF, the last code
        // point; 1114112 stays as written. Decoding is a single pass, so "&amp;amp;" gives "&amp;"
        // and not "&".
        std::string decoded;
    } cases[] = {
        {"&amp;&lt;&gt;&quot;&apos;", "&<>\"'"},
        {"&#65;&#x41;&#x000000000041;&#0000000065;", "AAAA"},
        {"&#x" + std::string(500, '0') + "41;", "A"},
        {"&#x7F;&#x80;&#xA9;", "\x7F\xC2\x80\xC2\xA9"},
        {"&#x7FF;&#x800;&#x8868;&#xFFFD;", "\xDF\xBF\xE0\xA0\x80\xE8\xA1\xA8\xEF\xBF\xBD"},
        {"&#x10000;&#x1F600;&#1114111;", "\xF0\x90\x80\x80\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF"},
        {"&#9;&#10;&#13;", "\t\n\r"},
        // Not characters, or not references: as written.
        {"&#x110000;&#1114112;&#0;&#x0;&#1;&#xD800;&#xDFFF;&#xFFFE;&#xFFFF;",
         "&#x110000;&#1114112;&#0;&#x0;&#1;&#xD800;&#xDFFF;&#xFFFE;&#xFFFF;"},
        {"&#99999999999999999999999;&#x" + std::string(30, 'F') + ";",
         "&#99999999999999999999999;&#x" + std::string(30, 'F') + ";"},
        {"&#X41;&#x;&#;&#x41&#65 ;&#6A;&#x4G;", "&#X41;&#x;&#;&#x41&#65 ;&#6A;&#x4G;"},
        {"&AMP;&amp &unknown;&;&", "&AMP;&amp &unknown;&;&"},
        {"&amp;amp;", "&amp;"},
        {"a&amp", "a&amp"},
        {"", ""},
    };
    // One expected value serves both modes because characters that come from references are exempt
    // from normalization: "&#9;" stays a tab even in an attribute. A raw tab or line end in this
    // table would need two values.
    for (const auto& c : cases) {
        EXPECT_EQ(Decode(c.raw, Normalize::kText), c.decoded) << c.raw;
        EXPECT_EQ(Decode(c.raw, Normalize::kAttribute), c.decoded) << c.raw;
    }
}

TEST(AppendDecoded, NormalizesLineEndsAndAttributeSpaces) {
    struct Case {
        std::string raw;
        std::string text;
        // A CR LF pair is one line end, so "\r\n\r\n" gives two spaces here, not four.
        std::string attribute;
    } cases[] = {
        {"a\r\nb\rc\nd\te", "a\nb\nc\nd\te", "a b c d e"},
        {"\r\n\r\n", "\n\n", "  "},
        {"\r", "\n", " "},
        {"a&#13;&#10;b", "a\r\nb", "a\r\nb"},
        {"a&#9;\tb", "a\t\tb", "a\t b"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Decode(c.raw, Normalize::kText), c.text) << c.raw;
        EXPECT_EQ(Decode(c.raw, Normalize::kAttribute), c.attribute) << c.raw;
    }
}

// The nodes of a text as one line each: "<name a=v>" (decoded values),
// "</name>", "T:text", "C:cdata".
std::vector<std::string> Nodes(const std::string& text) {
    std::vector<char> exact(text.begin(), text.end());
    Reader reader(exact.data(), exact.size());
    std::vector<std::string> nodes;
    // The loop ends at kDone alone, so the reader has to reach it on malformed and cut-off input
    // too.
    for (;;) {
        Node node = reader.Next();
        std::string line;
        switch (node) {
            case Node::kStart: {
                line = "<" + std::string(reader.Name());
                for (const Attribute& a : reader.Attributes()) {
                    std::string value;
                    // The value is looked up by name, so an attribute that Attributes() lists must
                    // also be found by AttributeValue.
                    EXPECT_TRUE(reader.AttributeValue(a.name, value));
                    line += " " + std::string(a.name) + "=" + value;
                }
                // A self-closing element still yields an end node afterwards: "<a/>" makes two
                // strings, "<a/>" and "</a>".
                line += reader.SelfClosing() ? "/>" : ">";
                break;
            }
            case Node::kEnd:
                line = "</" + std::string(reader.Name()) + ">";
                break;
            case Node::kText:
                line = "T:";
                reader.AppendContent(line);
                break;
            case Node::kCdata:
                line = "C:";
                reader.AppendContent(line);
                break;
            case Node::kDone:
                return nodes;
        }
        nodes.push_back(line);
    }
}

TEST(Reader, ReadsElementsTextAndCdata) {
    using V = std::vector<std::string>;
    struct Case {
        std::string text;
        // The number and order of nodes count. A comment splits text in two ("T:1", "T:2"); CDATA
        // keeps "&amp;" as written, yet its CR LF becomes LF; a "<" inside an unfinished tag ends
        // that tag and starts the next. Strings holding a NUL are built with their lengths, 11 and
        // 7, because construction from a bare literal stops at the first NUL.
        V nodes;
    } cases[] = {
        {"<a>x</a>", {"<a>", "T:x", "</a>"}},
        {"<a/>", {"<a/>", "</a>"}},
        {"<a b=\"1\" c='2'/>", {"<a b=1 c=2/>", "</a>"}},
        {"<a\r\n  b = \"x>y\"\tc='\"'>", {"<a b=x>y c=\">"}},
        {"<a b=\"&lt;&#x0041;\r\n\"/>", {"<a b=<A />", "</a>"}},
        {"<?xml version=\"1.0\"?><!-- <a/> --><b/>", {"<b/>", "</b>"}},
        {"<!DOCTYPE p [ <!ENTITY x \"<a>\"> ]><b/>", {"<b/>", "</b>"}},
        {"<a><![CDATA[<b/>&amp;\r\n]]></a>", {"<a>", "C:<b/>&amp;\n", "</a>"}},
        {"<a>1<!--c-->2</a>", {"<a>", "T:1", "T:2", "</a>"}},
        {"<a>&amp;&#x41;\r\n</a>", {"<a>", "T:&A\n", "</a>"}},
        {"<x:a xmlns:x=\"u\"></x:a >", {"<x:a xmlns:x=u>", "</x:a>"}},
        {"<a b c=\"1\"/>", {"<a c=1/>", "</a>"}},  // an attribute without a value
        {"<a b=1 c=\"2\">", {"<a b=1 c=2>"}},      // unquoted, as written
        // Malformed pieces: a "<" that starts nothing is text, and what the
        // end cuts short is dropped.
        {"a < b", {"T:a ", "T:< b"}},
        {"<a b=\"1", {}},
        {"<a", {}},
        {"<a><!-- x", {"<a>"}},
        {"<a><![CDATA[x", {"<a>"}},
        {"<a></a", {"<a>"}},
        {"<a <b/>", {"<a>", "<b/>", "</b>"}},
        {"<?pi", {}},
        {"<", {"T:<"}},
        // A NUL is no name character.
        {std::string("<\0a/><b\0c/>", 11), {std::string("T:<\0a/>", 7), "<b/>", "</b>"}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Nodes(c.text), c.nodes) << c.text;
}

// Names of any length are whole names.
TEST(Reader, ReadsLongNamesWhole) {
    std::string name(5000, 'n');
    std::string attribute(3000, 'a');
    EXPECT_EQ(Nodes("<" + name + " " + attribute + "Include=\"x\"/>"),
              (std::vector<std::string>{"<" + name + " " + attribute + "Include=x/>",
                                        "</" + name + ">"}));
}

Root RootOf(const std::string& text) {
    std::vector<char> exact(text.begin(), text.end());  // no NUL: nothing past the end is read
    Reader reader(exact.data(), exact.size());
    // The state is read after the last node because a later tag can change it:
    // "<Project><ItemGroup>" is kNotClosed until "</Project>" follows.
    while (reader.Next() != Node::kDone) {
    }
    return reader.RootState();
}

// A text without its root element, or whose root the text ends inside, is
// no XML document; an end tag that closes nothing is passed over, and one
// that closes an outer element closes all inside it.
TEST(Reader, TellsWhetherTheRootIsWhole) {
    const struct {
        std::string text;
        // Names match by case, so "</project>" leaves "<Project>" open. An end tag closes the
        // innermost open element of its name: in "<Project><Project></Project>" the outer one
        // stays open. Once the root has closed, another "<Project>" does not reopen it.
        Root root;
    } cases[] = {
        {"", Root::kMissing},
        {"hello\r\nworld", Root::kMissing},
        {"\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<!-- c -->\r\n", Root::kMissing},
        {"< Project>", Root::kMissing},
        {"<Project/>", Root::kClosed},
        {"<?xml version=\"1.0\"?><Project></Project>\r\n", Root::kClosed},
        {"<Project><ItemGroup><X Include=\"a\"/></ItemGroup></Project>", Root::kClosed},
        {"<Project><ItemGroup></Project>", Root::kClosed},
        {"<Project></Project><Project>", Root::kClosed},
        {"<Project><ItemGroup>", Root::kNotClosed},
        {"<Project><Project></Project>", Root::kNotClosed},
        {"<Project></x></project>", Root::kNotClosed},
        {"<Project><X Include=\"a", Root::kNotClosed},
        {"<Project><X Include=\"a\"", Root::kNotClosed},
        {"<Project><!-- </Project>", Root::kNotClosed},
        {"<Project><![CDATA[</Project>", Root::kNotClosed},
        {"<Project></Project", Root::kNotClosed},
    };
    for (const auto& c : cases) EXPECT_EQ(RootOf(c.text), c.root) << c.text;
}

// Deep nesting and end tags that close nothing stay cheap: each is looked
// at once.
TEST(Reader, DeepNestingWithStrayEndTags) {
    std::string text = "<Project>";
    for (int i = 0; i < 200000; ++i) text += "<a>";
    // No open element is named z. Searching all open ones for each stray tag would take 200000
    // times 200000 steps, 40 billion, which would show only as running time.
    for (int i = 0; i < 200000; ++i) text += "</z>";
    EXPECT_EQ(RootOf(text), Root::kNotClosed);
    // The stray tags must leave the open elements alone, so that one "</Project>" still finds the
    // root and closes it over 200000 open children.
    EXPECT_EQ(RootOf(text + "</Project>"), Root::kClosed);
}

}  // namespace
}  // namespace lm::xml
