/*
 * Passes the Path of each Project and File element of an XML solution to the sink for that
 * element, in document order, until a sink answers other than kOk.
 */
#include "engine/projects/slnx_grammar.h"

#include <string>

#include "engine/projects/xml_reader.h"

namespace lm {

GrammarOutcome ScanSlnx(const char* text, std::size_t size, const SlnxSink& sink) {
    xml::Reader reader(text, size);
    std::string path;
    for (;;) {
        xml::Node node = reader.Next();
        if (node == xml::Node::kDone) return GrammarOutcome::kOk;
        if (node != xml::Node::kStart) continue;
        const TextSink* to = nullptr;
        if (reader.Name() == "Project") {
            to = &sink.project;
        } else if (reader.Name() == "File") {
            to = &sink.file;
        }
        // One buffer serves all elements, so a view handed to a sink holds only until the next
        // Path is read.
        if (to == nullptr || to->yield == nullptr || !reader.AttributeValue("Path", path)) continue;
        std::string_view value = UpToNul(path);
        if (value.empty()) continue;
        if (GrammarOutcome r = to->Yield(value); r != GrammarOutcome::kOk) return r;
    }
}

}  // namespace lm
