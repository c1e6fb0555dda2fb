// The MSBuild reader against pugixml on generated projects: random element
// names and nesting (the names MSBuild gives meaning to among them),
// attributes in any order quoted with ' or ", references, comments, CDATA,
// processing instructions, white space with CR LF. pugixml builds the tree;
// the same rules read off it must give the same events in the same order.
#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <random>
#include <string>
#include <vector>

#include "tests/engine/projects/msbuild_events.h"

namespace lm {
namespace {

using Events = std::vector<std::string>;

// Writes random but well-formed project texts, drawing every choice from one seeded engine, so a
// failing seed gives its text again when rerun with the same standard library. Project writes the
// prolog and the root and calls Element until the budget is spent; Element calls itself for
// children, and Attributes, Misc and Value fill in the rest.
class Generator {
  public:
    explicit Generator(unsigned seed) : rng_(seed) {}

    std::string Project(int elements) {
        std::string out;
        if (Chance(2)) out += "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
        Space(out);
        if (Chance(4)) out += "<!-- header -->";
        Space(out);
        out += "<";
        // One root in ten is "Projects": by the rules in Reference, an Import, an Sdk element or a
        // group directly below it then gives no events.
        std::string root = Chance(10) ? "Projects" : "Project";
        out += root;
        Attributes(out, {"Sdk", "DefaultTargets", "ToolsVersion", "xmlns"});
        out += ">";
        // Element takes one off as it starts and a parent adds no child at zero, so exactly
        // `elements` elements end up below the root. Zero gives a root without any.
        budget_ = elements;
        while (budget_ > 0) Element(out, 1);
        Space(out);
        out += "</" + root + ">";
        Space(out);
        return out;
    }

  private:
    // True about once in n calls. Here and in Pick, which gives 0 to n - 1, n must not be zero.
    bool Chance(unsigned n) { return rng_() % n == 0; }
    std::size_t Pick(std::size_t n) { return rng_() % n; }

    void Space(std::string& out) {
        static const char* const kSpaces[] = {"", " ", "\r\n", "\r\n  ", "\n\t", "\t"};
        out += kSpaces[Pick(6)];
    }

    std::string Name() {
        static const char* const kNames[] = {
            "ItemGroup", "PropertyGroup", "Import",    "ImportGroup", "Target",
            "Choose",    "When",          "Otherwise", "Sdk",         "Project",
            "ClCompile", "ClInclude",     "Compile",   "None",        "EnableDefaultCompileItems",
        };
        // Two names in three come from the list, so that groups, imports and items often nest in
        // ways that are read.
        if (!Chance(3)) return kNames[Pick(sizeof kNames / sizeof kNames[0])];
        static const char kFirst[] = "abcXYZ_";
        static const char kRest[] = "abcXYZ_09.-";
        // An XML name cannot start with a digit, a dot or a hyphen, hence the separate set for the
        // first character. The "- 1" leaves out the literal's closing NUL. One made-up name in
        // twenty has 301 characters, the others 1 to 8.
        std::string name(1, kFirst[Pick(sizeof kFirst - 1)]);
        std::size_t n = Chance(20) ? 300 : Pick(8);
        for (std::size_t i = 0; i < n; ++i) name += kRest[Pick(sizeof kRest - 1)];
        return name;
    }

    // Character data without "<" or a raw "&"; `quote` is left out too.
    void Value(std::string& out, char quote) {
        static const char* const kPieces[] = {
            "a",
            "src\\main.cpp",
            ";",
            "**",
            "*.vb",
            " ",
            "\t",
            "\r\n",
            "\n",
            "\r",
            "&amp;",
            "&lt;",
            "&gt;",
            "&quot;",
            "&apos;",
            "&#65;",
            "&#x41;",
            "&#x000000000041;",
            "&#0000000065;",
            "&#x8868;",
            "&#x1F600;",
            "&#10;",
            "&#13;",
            "&#9;",
            "\xE8\xA1\xA8",
            "\xE3\x82\xBD",
            ">",
            "'",
            "\"",
            "$(Dir)",
            "%3B",
            "]",
        };
        std::size_t n = Pick(7);
        for (std::size_t i = 0; i < n; ++i) {
            std::string piece = kPieces[Pick(sizeof kPieces / sizeof kPieces[0])];
            // Only a bare quote of the delimiting kind would end the value early; &quot; and
            // &apos; are longer pieces and stay. Misc passes '<', which no piece equals, so its
            // text keeps both kinds of quote.
            if (piece.size() == 1 && piece[0] == quote) continue;
            out += piece;
        }
    }

    void Attributes(std::string& out, std::vector<std::string> names) {
        names.push_back("Condition");
        names.push_back("Label");
        names.push_back("x" + std::to_string(Pick(3)));
        // Taking the first n after a shuffle gives any subset in any order and never repeats a
        // name, which XML forbids within one tag. Element passes seven names and three are added,
        // so n runs from 0 to 10 there.
        std::shuffle(names.begin(), names.end(), rng_);
        std::size_t n = Pick(names.size() + 1);
        for (std::size_t i = 0; i < n; ++i) {
            out += Chance(3) ? "\r\n    " : " ";
            out += names[i];
            out += Chance(5) ? " = " : "=";
            char quote = Chance(2) ? '"' : '\'';
            out += quote;
            Value(out, quote);
            out += quote;
        }
    }

    void Misc(std::string& out) {
        // The first three cases hide project markup where XML has no elements. A reader that took
        // it for real would give events the tree does not have.
        switch (Pick(5)) {
            case 0:
                out += "<!-- <ItemGroup><ClCompile Include=\"hidden.cpp\"/></ItemGroup> -->";
                break;
            case 1:
                out += "<![CDATA[<ClCompile Include=\"c.cpp\"/> & ]]>";
                break;
            case 2:
                out += "<?pi <Import Project=\"p\"/> ?>";
                break;
            case 3:
                Value(out, '<');
                break;
            default:
                Space(out);
        }
    }

    void Element(std::string& out, int depth) {
        // Paid before any child is written, so the recursion stops with the budget.
        --budget_;
        Space(out);
        std::string name = Name();
        out += "<" + name;
        Attributes(out, {"Include", "Exclude", "Remove", "Update", "Project", "Sdk", "Name"});
        if (Chance(3)) {
            out += Chance(2) ? "/>" : " />";
            return;
        }
        out += ">";
        // Elements right below the root have depth 1, so nesting ends at depth 7, whose elements
        // may still hold text. The others get up to four children, fewer when the budget runs out.
        std::size_t children = depth > 6 ? 0 : Pick(5);
        for (std::size_t i = 0; i < children && budget_ > 0; ++i) {
            if (Chance(2)) Misc(out);
            Element(out, depth + 1);
        }
        if (Chance(2)) Misc(out);
        out += "</" + name + (Chance(4) ? " >" : ">");
    }

    std::mt19937 rng_;
    int budget_ = 0;
};

// States the reading rules over a finished tree. Walk visits it in document order, with path_
// holding the names of the enclosing elements, root first, and writes each event as one string so
// that two readings compare with ==.
class Reference {
  public:
    Events Read(const pugi::xml_document& doc) {
        // path_ needs no clearing: Walk pops each name it pushes.
        events_.clear();
        Walk(doc);
        return events_;
    }

  private:
    std::string Attribute(const pugi::xml_node& node, const char* name) {
        // pugixml gives an empty string for an attribute that is not there, so absent and empty
        // look the same in the events.
        return node.attribute(name).value();
    }

    // Tells whether the element being looked at is a direct child of a group that is read. The
    // group must sit right below the root Project, or below a When or Otherwise at any depth:
    // Project/ItemGroup and Project/Choose/When/ItemGroup count, Project/Target/ItemGroup does
    // not.
    bool InReadGroup(const char* group) const {
        std::size_t n = path_.size();
        if (n < 1 || path_[n - 1] != group) return false;
        if (n < 2) return false;
        const std::string& holder = path_[n - 2];
        return (holder == "Project" && n == 2) || holder == "When" || holder == "Otherwise";
    }

    void Walk(const pugi::xml_node& node) {
        for (const pugi::xml_node& child : node.children()) {
            if (child.type() != pugi::node_element) continue;
            std::string name = child.name();
            std::string parent = path_.empty() ? "" : path_.back();
            bool property = false;
            // The first rule that fits wins. An Import inside an ItemGroup has the wrong parent
            // for the import rule and falls through to be an item.
            if (path_.empty() && name == "Project") {
                if (!Attribute(child, "Sdk").empty())
                    events_.push_back("sdk:" + Attribute(child, "Sdk"));
            } else if (path_.size() == 1 && parent == "Project" && name == "Sdk") {
                if (!Attribute(child, "Name").empty())
                    events_.push_back("sdk:" + Attribute(child, "Name"));
            } else if (name == "Import" &&
                       ((parent == "Project" && path_.size() == 1) || parent == "ImportGroup")) {
                events_.push_back("import:" + Attribute(child, "Project") + "|" +
                                  Attribute(child, "Sdk"));
            } else if (InReadGroup("ItemGroup")) {
                events_.push_back("item:" + name + "|" + Attribute(child, "Include") + "|" +
                                  Attribute(child, "Exclude") + "|" + Attribute(child, "Remove") +
                                  "|" + Attribute(child, "Update"));
            } else if (InReadGroup("PropertyGroup")) {
                // Reported only after the children are walked, as the value is complete at the end
                // tag. An Import in an ImportGroup nested inside property X therefore comes before
                // X's own event.
                property = true;
            }
            path_.push_back(name);
            Walk(child);
            path_.pop_back();
            if (property) {
                std::string value;
                // Only the element's own text and CDATA are joined: "a", a comment and "b" give
                // "ab", while text inside a nested element is left out.
                for (const pugi::xml_node& c : child.children()) {
                    if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
                        value += c.value();
                    }
                }
                events_.push_back("property:" + name + "=" + value);
            }
        }
    }

    std::vector<std::string> path_;
    Events events_;
};

// How many events of each kind the comparisons saw, so that a generator
// that stopped making some kind shows.
struct Seen {
    std::size_t item = 0, import = 0, sdk = 0, property = 0;
};
// Nothing resets these counts; each Compare of either test adds to them.
Seen g_seen;

// A failed ASSERT leaves only this function, so a caller that should stop as well has to ask
// HasFatalFailure.
void Compare(const std::string& text) {
    pugi::xml_document doc;
    // parse_ws_pcdata keeps text that is white space alone, which pugixml drops by default;
    // without it a property holding one space would be expected to be empty.
    pugi::xml_parse_result parsed = doc.load_buffer(
        text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata, pugi::encoding_utf8);
    ASSERT_TRUE(parsed) << parsed.description() << " at " << parsed.offset << "\n" << text;
    Events expected = Reference().Read(doc);
    Events actual = test::MsbuildEvents(text);
    ASSERT_EQ(actual, expected) << text;
    for (const std::string& e : actual) {
        g_seen.item += e.compare(0, 5, "item:") == 0;
        g_seen.import += e.compare(0, 7, "import:") == 0;
        g_seen.sdk += e.compare(0, 4, "sdk:") == 0;
        g_seen.property += e.compare(0, 9, "property:") == 0;
    }
}

TEST(ScanMsbuild, ReadsGeneratedProjectsAsAnXmlParserDoes) {
    for (unsigned seed = 1; seed <= 3000; ++seed) {
        // Sizes run from 1 to 60 elements: seed 59 gives 60, seed 60 starts again at 1.
        std::string text = Generator(seed).Project(static_cast<int>(1 + seed % 60));
        Compare(text);
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(g_seen.item, 300u);
    EXPECT_GT(g_seen.import, 100u);
    EXPECT_GT(g_seen.sdk, 100u);
    EXPECT_GT(g_seen.property, 300u);
}

// Projects of several megabytes, read twice each.
TEST(ScanMsbuild, ReadsLargeGeneratedProjectsAsAnXmlParserDoes) {
    for (unsigned seed = 100; seed < 103; ++seed) {
        std::string text = Generator(seed).Project(60000);
        // 2u << 20 is 2 097 152 bytes, about 35 for each of the 60 000 elements.
        ASSERT_GT(text.size(), 2u << 20);
        Compare(text);
        Compare(text);
    }
}

}  // namespace
}  // namespace lm
