// Runs a test under an ANSI code page: the POSIX build emulates the one
// asked for and goes back to UTF-8 after; Windows has only its own (932
// under the Japanese locale the tests run in), so Active() tells whether
// the one asked for is in force.
#pragma once

#include "support/codepage.h"

namespace lm::test {

class CodePageScope {
  public:
    explicit CodePageScope(unsigned codePage) : active_(UseAnsiCodePage(codePage) == 0) {}
    ~CodePageScope() { (void)UseAnsiCodePage(kCodePageUtf8); }
    CodePageScope(const CodePageScope&) = delete;
    CodePageScope& operator=(const CodePageScope&) = delete;

    bool Active() const { return active_; }

  private:
    bool active_;
};

}  // namespace lm::test
