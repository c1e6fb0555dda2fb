// The MSBuild grammar: no value holds a NUL; without references and white
// space to normalize, names and attribute values are runs of the text's
// bytes; a second scan of the same text gives the same events.
#include <string>
#include <vector>

#include "engine/projects/msbuild_grammar.h"
#include "tests/fuzz/text_grammar_target.h"

namespace {

struct Run {
    const lm::fuzz::ExactText* text;
    bool plain;  // no reference, no white space: values are copies
    std::vector<std::string> events;

    void Check(std::string_view v) {
        FUZZ_CHECK(!lm::fuzz::HasNul(v));
        if (plain && !v.empty()) FUZZ_CHECK(text->Contains(v));
    }
    static Run& Of(void* c) { return *static_cast<Run*>(c); }
};

lm::GrammarOutcome OnItem(void* c, const lm::MsbuildItem& i) {
    Run& r = Run::Of(c);
    for (std::string_view v : {i.element, i.include, i.exclude, i.remove, i.update}) r.Check(v);
    FUZZ_CHECK(!i.element.empty());
    r.events.push_back("i" + std::string(i.element) + "|" + std::string(i.include) + "|" +
                       std::string(i.exclude) + "|" + std::string(i.remove) + "|" +
                       std::string(i.update));
    return lm::GrammarOutcome::kOk;
}

lm::GrammarOutcome OnImport(void* c, std::string_view project, std::string_view sdk) {
    Run& r = Run::Of(c);
    r.Check(project);
    r.Check(sdk);
    r.events.push_back("m" + std::string(project) + "|" + std::string(sdk));
    return lm::GrammarOutcome::kOk;
}

lm::GrammarOutcome OnSdk(void* c, std::string_view sdk) {
    Run& r = Run::Of(c);
    r.Check(sdk);
    FUZZ_CHECK(!sdk.empty());
    r.events.push_back("s" + std::string(sdk));
    return lm::GrammarOutcome::kOk;
}

lm::GrammarOutcome OnProperty(void* c, std::string_view name, std::string_view value) {
    Run& r = Run::Of(c);
    r.Check(name);
    FUZZ_CHECK(!lm::fuzz::HasNul(value));
    r.events.push_back("p" + std::string(name) + "=" + std::string(value));
    return lm::GrammarOutcome::kOk;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    lm::fuzz::ExactText text(data, size);
    bool plain = !text.HasAny("&\t\r\n");
    Run first{&text, plain, {}};
    Run second{&text, plain, {}};
    for (Run* run : {&first, &second}) {
        lm::MsbuildSink sink = {OnItem, OnImport, OnSdk, OnProperty, run};
        FUZZ_CHECK(lm::ScanMsbuild(text.Data(), text.Size(), sink) == lm::GrammarOutcome::kOk);
    }
    FUZZ_CHECK(first.events == second.events);
    return 0;
}
