#include "shell/app_state.h"

#include <cstring>

namespace lm {

namespace {
// Made at start-up, before the entry point runs, with no owner.
AppState g_app;
}  // namespace

AppState& App() {
    return g_app;
}

const char* LoadResourceText(UINT id) {
    std::memset(g_app.resourceText, 0, sizeof g_app.resourceText);
    LoadStringA(g_app.instance, id, g_app.resourceText, sizeof g_app.resourceText);
    return g_app.resourceText;
}

}  // namespace lm
