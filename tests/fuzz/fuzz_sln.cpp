// The .sln grammar: every value is a view into the text, without a NUL or a
// line end; the folder flag follows the type; the version is in range.
#include "engine/projects/sln_grammar.h"
#include "support/text.h"
#include "tests/fuzz/text_grammar_target.h"

namespace {

const lm::fuzz::ExactText* g_text;

void CheckValue(std::string_view v) {
    FUZZ_CHECK(g_text->Holds(v));
    FUZZ_CHECK(!lm::fuzz::HasNul(v));
    FUZZ_CHECK(v.find('\n') == std::string_view::npos);
}

lm::GrammarOutcome OnProject(void*, const lm::SlnProject& p) {
    for (std::string_view v : {p.typeGuid, p.name, p.path, p.projectGuid}) CheckValue(v);
    bool folder = p.typeGuid.size() == lm::kSolutionFolderType.size();
    for (std::size_t i = 0; folder && i < p.typeGuid.size(); ++i) {
        folder = lm::AsciiUpper(p.typeGuid[i]) == lm::kSolutionFolderType[i];
    }
    FUZZ_CHECK(p.solutionFolder == folder);
    return lm::GrammarOutcome::kOk;
}

lm::GrammarOutcome OnItem(void*, std::string_view path) {
    CheckValue(path);
    FUZZ_CHECK(!path.empty() && path.find('=') == std::string_view::npos);
    return lm::GrammarOutcome::kOk;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    lm::fuzz::ExactText text(data, size);
    g_text = &text;
    lm::SlnSink sink = {OnProject, OnItem, nullptr};
    FUZZ_CHECK(lm::ScanSln(text.Data(), text.Size(), sink) == lm::GrammarOutcome::kOk);
    FUZZ_CHECK(lm::SlnFormatVersion(text.Data(), text.Size()) <= 999999);
    return 0;
}
