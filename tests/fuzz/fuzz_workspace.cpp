// The workspace reader with its projects from memory: the input is split at
// each "\x01" into the workspace text and project texts, handed out to the
// projects in the order they are named (an empty one cannot be read).
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/count_result.h"
#include "engine/listing.h"
#include "engine/projects/project_reader.h"
#include "engine/projects/workspace_reader.h"
#include "engine/report/formatters.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

std::vector<std::string> g_projects;
std::size_t g_next = 0;

lm::ReadOutcome LoadFromMemory(const char*, lm::HeapBuffer& text, std::size_t* size) {
    if (g_projects.empty()) return lm::ReadOutcome::kCannotOpen;
    const std::string& p = g_projects[g_next++ % g_projects.size()];
    if (p.empty()) return lm::ReadOutcome::kCannotOpen;
    if (text.Allocate(p.size() + 1) != 0) return lm::ReadOutcome::kNoMemory;
    std::memcpy(text.Data(), p.data(), p.size());
    text.Data()[p.size()] = '\0';
    *size = p.size();
    return lm::ReadOutcome::kOk;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string input(reinterpret_cast<const char*>(data), size);
    std::size_t cut = input.find('\x01');
    std::string workspace = input.substr(0, cut);
    g_projects.clear();
    g_next = 0;
    while (cut != std::string::npos) {
        std::size_t next = input.find('\x01', cut + 1);
        g_projects.push_back(
            input.substr(cut + 1, next == std::string::npos ? next : next - cut - 1));
        cut = next;
    }
    char* text = new char[workspace.size() + 1];
    std::memcpy(text, workspace.data(), workspace.size() + 1);
    lm::CountResult result;
    lm::Listing listing(result);
    lm::ProjectSource source;
    source.load = LoadFromMemory;
    FUZZ_CHECK(lm::ReadWorkspaceText(listing, text, workspace.size(), source,
                                     lm::ReadNestedProject) == lm::ReadOutcome::kOk);
    // Every name is a project's value joined to a workspace path and one
    // separator, each held whole: a decoded project's byte becomes at most
    // three (a replacement character), so never more than three times the
    // input and one byte.
    for (const lm::FileEntry& e : result.files) {
        FUZZ_CHECK(std::strlen(e.path) == e.length && e.length <= 3 * size + 1);
        FUZZ_CHECK(e.project < result.projects.size());
    }
    std::string missing = lm::FormatMissing(result);
    if (!missing.empty()) {
        FUZZ_CHECK(missing.compare(0, 2, "\r\n") == 0);
        FUZZ_CHECK(missing.compare(missing.size() - 2, 2, "\r\n") == 0);
    }
    delete[] text;
    return 0;
}
