// Runs a reader on the fuzzer's bytes through ReadProjectFiles, as a count
// does: the input is split at each "\x01" into the chosen file's text and
// the texts of the projects and shared items it names, handed out in the
// order they are asked for (an empty one cannot be read; after 256, none
// can). Nothing is looked up on the disk: wildcards find nothing. The same
// input read twice lists the same; every listed name is a whole text; a
// file is listed once.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/count_result.h"
#include "engine/listing.h"
#include "engine/projects/project_reader.h"
#include "engine/report/formatters.h"
#include "tests/fuzz/fuzz_check.h"

namespace lm::fuzz {

class MemoryProjects {
  public:
    explicit MemoryProjects(const std::string& input) {
        std::size_t cut = input.find('\x01');
        chosen_ = input.substr(0, cut);
        while (cut != std::string::npos) {
            std::size_t next = input.find('\x01', cut + 1);
            named_.push_back(
                input.substr(cut + 1, next == std::string::npos ? next : next - cut - 1));
            cut = next;
        }
    }

    const std::string& Chosen() const { return chosen_; }

    ProjectSource Source() {
        next_ = 0;
        return ProjectSource{[this](const char*, HeapBuffer& text, std::size_t* size) {
                                 // A disk holds so many files, not one for every
                                 // name: imports that name their own folder over
                                 // and over would otherwise find a file each.
                                 if (named_.empty() || next_ >= kMaxLoads)
                                     return ReadOutcome::kCannotOpen;
                                 const std::string& p = named_[next_++ % named_.size()];
                                 if (p.empty()) return ReadOutcome::kCannotOpen;
                                 if (text.Allocate(p.size() + 1) != 0)
                                     return ReadOutcome::kNoMemory;
                                 std::memcpy(text.Data(), p.data(), p.size());
                                 text.Data()[p.size()] = '\0';
                                 *size = p.size();
                                 return ReadOutcome::kOk;
                             },
                             std::string(), nullptr, std::string()};
    }

  private:
    static constexpr std::size_t kMaxLoads = 256;
    std::string chosen_;
    std::vector<std::string> named_;
    std::size_t next_ = 0;
};

// One read's listing as one text, for comparing two reads.
inline std::string Summary(const CountResult& result) {
    std::string out;
    for (const FileEntry& e : result.files) {
        out.append(e.path, e.length);
        out += e.status == FileStatus::kMissing ? "!|" : "|";
        out += std::to_string(e.project) + "|";
    }
    for (const ProjectEntry& p : result.projects) {
        out += p.path + "#" + ProjectStatusName(p.status) + "|";
    }
    return out + FormatMissing(result);
}

// Reads the input as `format` twice and checks what every reader promises.
inline void RunReader(const std::uint8_t* data, std::size_t size, ProjectFormat format,
                      bool unique) {
    MemoryProjects projects(std::string(reinterpret_cast<const char*>(data), size));
    std::string summaries[2];
    for (std::string& summary : summaries) {
        // A heap block that ends with the NUL: AddressSanitizer sees any
        // read past the text.
        const std::string& chosen = projects.Chosen();
        char* text = new char[chosen.size() + 1];
        std::memcpy(text, chosen.data(), chosen.size() + 1);
        CountResult result;
        Listing listing(result);
        ReadOutcome r = ReadProjectFiles(listing, text, chosen.size(), format, projects.Source());
        delete[] text;
        // Only an empty text, or an XML one that is no XML document (which
        // then says where its text ends), cannot be read.
        FUZZ_CHECK(r == ReadOutcome::kOk || r == ReadOutcome::kCannotOpen);
        if (r == ReadOutcome::kCannotOpen) FUZZ_CHECK(chosen.empty() || result.notXmlLine != 0);
        if (result.notXmlLine != 0) FUZZ_CHECK(r == ReadOutcome::kCannotOpen);
        for (const ProjectEntry& p : result.projects) {
            if (p.notXmlLine != 0) FUZZ_CHECK(p.status == ProjectStatus::kMissing);
        }
        std::unordered_set<std::string> keys;
        for (const FileEntry& e : result.files) {
            FUZZ_CHECK(std::strlen(e.path) == e.length);
            FUZZ_CHECK(e.project == kNoProject || e.project < result.projects.size());
            FUZZ_CHECK(e.status == FileStatus::kCounted || e.status == FileStatus::kMissing);
            // A name longer than the system takes is never opened.
            if (e.length > 259) FUZZ_CHECK(e.status == FileStatus::kMissing);
            if (unique) FUZZ_CHECK(keys.insert(PathKey(e.path, e.length)).second);
        }
        std::string missing = FormatMissing(result);
        if (!missing.empty()) {
            FUZZ_CHECK(missing.compare(0, 2, "\r\n") == 0);
            FUZZ_CHECK(missing.compare(missing.size() - 2, 2, "\r\n") == 0);
        }
        summary = Summary(result);
    }
    FUZZ_CHECK(summaries[0] == summaries[1]);
}

}  // namespace lm::fuzz
