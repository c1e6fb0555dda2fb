/*
 * Answers the terminal questions with isatty; binary mode needs no work on POSIX.
 */
#include <unistd.h>

#include "cli/console.h"

namespace lm::cli {

const char kLineEnd[] = "\n";

void UseBinaryConsole() {}

bool ErrorIsTerminal() {
    return isatty(STDERR_FILENO) != 0;
}

bool OutputIsTerminal() {
    return isatty(STDOUT_FILENO) != 0;
}

}  // namespace lm::cli
