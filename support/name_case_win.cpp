// Windows: the file system already finds a name in any letter case, so
// there is nothing to look up; two names of one file differ at most in case.
#include "support/name_case.h"
#include "support/path.h"

namespace lm {

struct NameCase::Cache {};

NameCase::NameCase() = default;

NameCase::~NameCase() = default;

bool NameCase::Find(const std::string&, std::string&) const {
    return false;
}

std::string NameCase::Identity(const std::string& native) const {
    return NormalPath(native, '\\', true);
}

}  // namespace lm
