// A forward reader of XML as project files use it: elements, their
// attributes, text and CDATA. Comments, processing instructions and
// document type declarations are passed over. Well-formedness is checked
// only as far as a project's loader needs it (Root: the text has its root
// element, and closes it); any other malformed piece is taken as text or
// dropped, and nothing is ever read past the text's end. The text must be
// UTF-8 (see project_encoding.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lm::xml {

enum class Node {
    kStart,  // <name attributes> or <name attributes/>
    kEnd,    // </name>, and after every <name/> the same name again
    kText,   // character data between tags
    kCdata,  // the content of <![CDATA[...]]>
    kDone,   // the end of the text
};

// Whether the text read so far holds a whole root element.
enum class Root {
    kClosed,     // its root element opened and closed (what follows is not looked at)
    kMissing,    // no element at all
    kNotClosed,  // the root is still open where the text ends
};

struct Attribute {
    std::string_view name;
    std::string_view raw;  // as written, between its quotes
};

class Reader {
  public:
    Reader(const char* text, std::size_t size) : text_(text), size_(size) {}

    Node Next();

    // kStart and kEnd: the element's name, whole (names have no length limit).
    std::string_view Name() const { return name_; }
    // kStart: the element ends in "/>"; a kEnd of it comes next.
    bool SelfClosing() const { return selfClosing_; }
    // kStart: the attributes in the order written.
    const std::vector<Attribute>& Attributes() const { return attributes_; }
    // kStart: false when the element has no attribute named `name`; else
    // out holds its value with references decoded and white space
    // normalized as XML does.
    bool AttributeValue(std::string_view name, std::string& out) const;
    // kText and kCdata: the content as written.
    std::string_view Raw() const { return raw_; }
    // kText and kCdata: appends the content with line ends normalized (and,
    // for text, references decoded).
    void AppendContent(std::string& out) const;
    // kStart: where the element's name begins in the text, for ReadTagAt.
    std::size_t NameOffset() const { return static_cast<std::size_t>(name_.data() - text_); }
    // Reads the start tag whose name begins at offset (a NameOffset) again,
    // without moving on: Name, SelfClosing, Attributes and AttributeValue
    // then tell of it. False when it is cut short.
    bool ReadTagAt(std::size_t offset);
    // After kDone: whether the text had its root element whole. An end tag
    // closes the innermost open element of its name and all inside it; one
    // that closes nothing open is passed over.
    Root RootState() const;

  private:
    // The position of `what` at or after `from`, or size_.
    std::size_t FindText(std::size_t from, std::string_view what) const;
    // Reads a start tag whose name begins at p; false when the text ends first.
    bool ReadStartTag(std::size_t p);
    // Passes over a declaration "<!...>" from p, brackets and quotes included.
    std::size_t SkipDeclaration(std::size_t p) const;
    // The root's bookkeeping for the element named name_ starting or ending.
    void Opened();
    void Closed();

    const char* text_;
    std::size_t size_;
    std::size_t pos_ = 0;
    Node node_ = Node::kDone;
    std::string_view name_;
    std::string_view raw_;
    bool selfClosing_ = false;
    bool pendingEnd_ = false;
    std::vector<Attribute> attributes_;
    // The elements open now, the root first; rootSeen_ once the root started.
    std::vector<std::string_view> open_;
    // How many of open_ have each name: an end tag that closes nothing is
    // told without a search through a deep nesting.
    std::unordered_map<std::string_view, std::size_t> openNames_;
    bool rootSeen_ = false;
    bool rootClosed_ = false;
};

// 0 when the text holds its root element whole (Reader::RootState); else
// the line, from 1, on which the text ends: where a reader finds it ending
// without its root, or inside it.
std::uint32_t NotXmlLine(const char* text, std::size_t size);

}  // namespace lm::xml
