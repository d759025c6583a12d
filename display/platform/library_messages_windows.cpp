#include "display/platform/library_messages.h"

namespace quorvane::display {

// Qt's windows platform stands on Windows itself, which keeps no such log.
void routeLibraryMessages(void (*)(const std::string&)) {}

}  // namespace quorvane::display
