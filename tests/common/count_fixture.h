// Counting a chosen file as the windows do (flags, classify, count), and a
// fixture with a temporary directory whose current directory comes back.
#pragma once

#include <gtest/gtest.h>
#include <string>

#include "engine/count_job.h"
#include "engine/kinds.h"
#include "tests/common/temp_dir.h"

namespace lm::test {

inline int CountAs(CountJob& job, const std::string& path, ScanFlags flags = 0) {
    FileKind kind;
    kind.ClassifyFile(path.c_str());
    job.SetScanFlags(flags);
    return job.RunCount(path.c_str(), kind.Code());
}

class CountFixture : public ::testing::Test {
  protected:
    int CountChosen(const std::string& path, ScanFlags flags = 0) {
        return CountAs(job_, path, flags);
    }

    CurrentDirGuard cwd_;
    TempDir dir_;
    CountJob job_;
};

}  // namespace lm::test
