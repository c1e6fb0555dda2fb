// Counting a chosen file through the one entry point, and a fixture with a
// temporary directory.
#pragma once

#include <gtest/gtest.h>
#include <string>

#include "engine/count.h"
#include "engine/report/formatters.h"
#include "tests/common/temp_dir.h"

namespace lm::test {

inline CountOutcome CountAs(CountResult& result, const std::string& path, ScanFlags flags = 0,
                            unsigned threads = 0, bool split = false) {
    CountRequest request;
    request.path = path.c_str();
    request.flags = flags;
    request.threads = threads;
    request.split = split;
    return RunCount(request, result);
}

// Every listed name, each followed by "|".
inline std::string Listed(const CountResult& result) {
    std::string seen;
    for (const FileEntry& e : result.files) seen += std::string(e.path, e.length) + "|";
    return seen;
}

class CountFixture : public ::testing::Test {
  protected:
    CountOutcome CountChosen(const std::string& path, ScanFlags flags = 0, unsigned threads = 0) {
        result_ = CountResult();
        return CountAs(result_, path, flags, threads);
    }
    std::string Missing() const { return FormatMissing(result_); }

    TempDir dir_;
    CountResult result_;
};

}  // namespace lm::test
