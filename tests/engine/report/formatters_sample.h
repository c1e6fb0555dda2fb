// CountResult values built by hand, for the formatters' tests: every figure
// is chosen, so the tests do not depend on what the line counter makes.
#pragma once

#include <cstdint>
#include <string>

#include "engine/count_result.h"

namespace lm::test {

inline void AddEntry(CountResult& r, const std::string& path, std::uint32_t project,
                     FileStatus status, std::uint32_t bytes = 0, std::uint64_t lines = 0,
                     std::uint64_t comment = 0, std::uint64_t blank = 0,
                     std::uint64_t generated = 0) {
    FileEntry e = {};
    e.path = r.names.Add(path.data(), path.size());
    e.length = static_cast<std::uint32_t>(path.size());
    e.project = project;
    e.status = status;
    e.bytes = bytes;
    e.lines = lines;
    e.comment = comment;
    e.blank = blank;
    e.generated = generated;
    r.files.push_back(e);
}

inline ProjectEntry Project(const std::string& path, KindCode kind, ProjectStatus status,
                            std::uint32_t files, std::uint64_t bytes, std::uint64_t lines) {
    ProjectEntry p;
    p.path = path;
    p.kind = kind;
    p.status = status;
    p.files = files;
    p.bytes = bytes;
    p.lines = lines;
    return p;
}

// A workspace of three projects (one read, one missing, one of another
// language) with names that need quoting or escaping: a comma, quotes, a
// line end inside a quoted name, and 表 (0x95 0x5C in code page 932); a
// file generated whole (its comment and blank lines are generated) and a
// form whose designer header is (its comment and blank lines are not).
inline CountResult SampleWorkspace() {
    CountResult r;
    r.chosenName = "w.dsw";
    r.kindName = "Visual C++ワークスペース";
    r.kind = 0x200;
    r.flags = 0x23;
    r.projects.push_back(Project("a\\a.dsp", 0x100, ProjectStatus::kRead, 5, 82, 13));
    r.projects.push_back(Project("b\\b.dsp", 0x100, ProjectStatus::kMissing, 0, 0, 0));
    r.projects.push_back(Project("c\\c.csproj", 0xFF05FF, ProjectStatus::kNotCounted, 0, 0, 0));
    AddEntry(r, "a\\表.c", 0, FileStatus::kCounted, 20, 5, 1, 1);
    AddEntry(r, "a\\x,\"y\".h", 0, FileStatus::kCounted, 10, 2, 0, 1);
    AddEntry(r, "a\\x_i.c", 0, FileStatus::kCounted, 12, 3, 1, 1, 3);
    AddEntry(r, "a\\f.frm", 0, FileStatus::kCounted, 40, 6, 1, 1, 3);
    AddEntry(r, "a\\h\r\ni.c", 0, FileStatus::kMissing);
    AddEntry(r, "a\\r.rc", 0, FileStatus::kExcludedResource);
    AddEntry(r, "solo.txt", kNoProject, FileStatus::kOtherKind);
    r.fileCount = 5;
    r.totalBytes = 82;
    r.totalLines = 13;
    r.split = true;
    r.lines = 16;
    r.comment = 2;
    r.blank = 3;
    r.generated = 6;
    r.missing = {"b\\b.dsp", "a\\h\r\ni.c"};
    return r;
}

}  // namespace lm::test
