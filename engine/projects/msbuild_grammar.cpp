// Follows the element path from the root: an element is read for what its
// parent and grandparent are, so an item's metadata elements, a target's
// item groups and anything a misplaced element holds are never taken for
// items or properties.
#include "engine/projects/msbuild_grammar.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/projects/text_sink.h"
#include "engine/projects/xml_reader.h"

namespace lm {
namespace {

class MsbuildScan {
  public:
    MsbuildScan(const char* text, std::size_t size, const MsbuildSink& sink)
        : reader_(text, size), sink_(sink) {}

    GrammarOutcome Run() {
        for (;;) {
            switch (reader_.Next()) {
                case xml::Node::kStart:
                    if (GrammarOutcome r = Start(); r != GrammarOutcome::kOk) return r;
                    break;
                case xml::Node::kEnd:
                    if (GrammarOutcome r = End(); r != GrammarOutcome::kOk) return r;
                    break;
                case xml::Node::kText:
                case xml::Node::kCdata:
                    if (!properties_.empty() && path_.size() == properties_.back().depth + 1) {
                        reader_.AppendContent(properties_.back().value);
                    }
                    break;
                case xml::Node::kDone:
                    return GrammarOutcome::kOk;
            }
        }
    }

  private:
    // The name of the element `up` levels above the one being started.
    std::string_view Ancestor(std::size_t up) const {
        return path_.size() >= up ? path_[path_.size() - up] : std::string_view();
    }

    // The element being started is in a group (its parent) that stands
    // where groups are read: in the root <Project>, a <When> or an <Otherwise>.
    bool InReadGroup(std::string_view group) const {
        if (Ancestor(1) != group) return false;
        std::string_view holder = Ancestor(2);
        return (holder == "Project" && path_.size() == 2) || holder == "When" ||
               holder == "Otherwise";
    }

    std::string_view Attribute(const char* name, std::string& buffer) const {
        if (!reader_.AttributeValue(name, buffer)) buffer.clear();
        return UpToNul(buffer);
    }

    GrammarOutcome Start() {
        std::string_view name = reader_.Name();
        std::string_view parent = Ancestor(1);
        GrammarOutcome r = GrammarOutcome::kOk;
        if (path_.empty() && name == "Project") {
            r = Sdk(Attribute("Sdk", include_));
        } else if (parent == "Project" && path_.size() == 1 && name == "Sdk") {
            r = Sdk(Attribute("Name", include_));
        } else if (name == "Import" &&
                   ((parent == "Project" && path_.size() == 1) || parent == "ImportGroup")) {
            if (sink_.import != nullptr) {
                r = sink_.import(sink_.context, Attribute("Project", include_),
                                 Attribute("Sdk", exclude_));
            }
        } else if (InReadGroup("ItemGroup")) {
            if (sink_.item != nullptr) {
                MsbuildItem item = {UpToNul(name), Attribute("Include", include_),
                                    Attribute("Exclude", exclude_), Attribute("Remove", remove_),
                                    Attribute("Update", update_)};
                r = sink_.item(sink_.context, item);
            }
        } else if (InReadGroup("PropertyGroup")) {
            properties_.push_back(Property{path_.size(), name, std::string()});
        }
        path_.push_back(name);
        ++openNames_[name];
        return r;
    }

    GrammarOutcome End() {
        // The innermost open element of that name closes, with all inside it;
        // an end tag that closes nothing open is passed over.
        auto named = openNames_.find(reader_.Name());
        if (named == openNames_.end() || named->second == 0) return GrammarOutcome::kOk;
        // Each element searched past closes with it: the search costs no
        // more than the elements it closes.
        for (;;) {
            std::string_view last = path_.back();
            path_.pop_back();
            --openNames_[last];
            if (last == reader_.Name()) break;
        }
        // Every property that closes with it, the innermost first.
        while (!properties_.empty() && properties_.back().depth >= path_.size()) {
            Property p = std::move(properties_.back());
            properties_.pop_back();
            if (sink_.property == nullptr) continue;
            if (GrammarOutcome r = sink_.property(sink_.context, UpToNul(p.name), UpToNul(p.value));
                r != GrammarOutcome::kOk) {
                return r;
            }
        }
        return GrammarOutcome::kOk;
    }

    GrammarOutcome Sdk(std::string_view sdk) {
        if (sdk.empty() || sink_.sdk == nullptr) return GrammarOutcome::kOk;
        return sink_.sdk(sink_.context, sdk);
    }

    xml::Reader reader_;
    const MsbuildSink& sink_;
    std::vector<std::string_view> path_;
    std::unordered_map<std::string_view, std::size_t> openNames_;  // how many of path_ each
    // The properties open now; one may hold another only through a
    // <Choose> inside it.
    struct Property {
        std::size_t depth;  // of its element
        std::string_view name;
        std::string value;
    };
    std::vector<Property> properties_;
    std::string include_, exclude_, remove_, update_;
};

}  // namespace

GrammarOutcome ScanMsbuild(const char* text, std::size_t size, const MsbuildSink& sink) {
    return MsbuildScan(text, size, sink).Run();
}

}  // namespace lm
