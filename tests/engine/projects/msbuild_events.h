// The MSBuild grammar's events as lines of text, for comparing:
//   item:Element|Include|Exclude|Remove|Update
//   import:Project|Sdk
//   sdk:Name
//   property:Name=Value
#pragma once

#include <string>
#include <vector>

#include "engine/projects/msbuild_grammar.h"
#include "tests/engine/projects/grammar_run.h"

namespace lm::test {

// Each callback copies its views into a string, so the lines outlive the scan, and returns kOk, so
// nothing here cuts the scan short. A scan that ends with another outcome adds "stopped" after the
// lines it had already given.
inline std::vector<std::string> MsbuildEvents(const std::string& text) {
    struct Sink {
        static std::vector<std::string>& Of(void* c) {
            return *static_cast<std::vector<std::string>*>(c);
        }
        // An absent attribute leaves its field empty but keeps the bar: an X with just Include="a"
        // gives "item:X|a|||". A bar inside a value is not escaped.
        static GrammarOutcome Item(void* c, const MsbuildItem& i) {
            Of(c).push_back("item:" + std::string(i.element) + "|" + std::string(i.include) + "|" +
                            std::string(i.exclude) + "|" + std::string(i.remove) + "|" +
                            std::string(i.update));
            return GrammarOutcome::kOk;
        }
        static GrammarOutcome Import(void* c, std::string_view project, std::string_view sdk) {
            Of(c).push_back("import:" + std::string(project) + "|" + std::string(sdk));
            return GrammarOutcome::kOk;
        }
        static GrammarOutcome Sdk(void* c, std::string_view sdk) {
            Of(c).push_back("sdk:" + std::string(sdk));
            return GrammarOutcome::kOk;
        }
        static GrammarOutcome Property(void* c, std::string_view name, std::string_view value) {
            Of(c).push_back("property:" + std::string(name) + "=" + std::string(value));
            return GrammarOutcome::kOk;
        }
    };
    std::vector<std::string> events;
    // The order is that of the struct's members, and the context must stay a vector of strings,
    // the type Of() casts it back to.
    MsbuildSink sink = {Sink::Item, Sink::Import, Sink::Sdk, Sink::Property, &events};
    GrammarOutcome r =
        RunOnExactCopy(text, [&](const char* t, std::size_t n) { return ScanMsbuild(t, n, sink); });
    if (r != GrammarOutcome::kOk) events.push_back("stopped");
    return events;
}

}  // namespace lm::test
