#include "cli/console.h"

namespace lm::cli {

const char kLineEnd[] = "\n";

void UseBinaryConsole() {}

}  // namespace lm::cli
