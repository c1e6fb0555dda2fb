#include "engine/count_job.h"

namespace lm {

// Projects and workspaces are not read yet.
int ReadProjectFiles(CountJob&, const char*, std::uint16_t) { return 1; }

}  // namespace lm
