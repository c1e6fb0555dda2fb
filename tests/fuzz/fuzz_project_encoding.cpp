// Project text decoding: a decoded text is valid UTF-8, a text left in the
// system code page is the input itself, and both end in a NUL; the decoded
// text then converts to code page 932 and back without a fault.
#include <string_view>

#include "engine/projects/project_encoding.h"
#include "support/codepage.h"
#include "support/utf8.h"
#include "tests/fuzz/text_grammar_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool chosen = lm::UseAnsiCodePage(lm::kCodePageShiftJis) == 0;
    FUZZ_CHECK(chosen);
    lm::fuzz::ExactText bytes(data, size);
    std::string_view input(bytes.Data(), bytes.Size());
    for (lm::ProjectSyntax syntax : {lm::ProjectSyntax::kXml, lm::ProjectSyntax::kPlain}) {
        lm::ProjectText t = lm::DecodeProjectText(bytes.Data(), bytes.Size(), syntax);
        FUZZ_CHECK(t.text.c_str()[t.text.size()] == '\0');
        if (t.form == lm::TextForm::kSystemCodePage) {
            FUZZ_CHECK(t.text == input && t.codePage == 0);
            continue;
        }
        FUZZ_CHECK(lm::IsValidUtf8(t.text));
        bool utf8Mark = input.compare(0, 3, "\xEF\xBB\xBF") == 0;
        if (utf8Mark && lm::IsValidUtf8(input.substr(3))) FUZZ_CHECK(t.text == input.substr(3));
        if (t.complete && t.codePage == lm::kCodePageUtf8 && !utf8Mark) FUZZ_CHECK(t.text == input);
        lm::ConvertedText system = lm::Utf8ToSystem(t.text);
        if (system.complete) {
            lm::ConvertedText back = lm::ToUtf8(system.out, lm::kCodePageShiftJis);
            FUZZ_CHECK(back.complete);
        }
    }
    return 0;
}
