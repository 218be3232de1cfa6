#include "core/stop_request.h"

namespace dorvalin {

namespace {
StopRequest g_programStop;  // constant-initialised: no guard, no constructor at start-up
}  // namespace

StopRequest& ProgramStopRequest() noexcept { return g_programStop; }

}  // namespace dorvalin
