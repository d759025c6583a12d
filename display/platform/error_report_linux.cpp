/*
 * Writes the line and a line end to stderr through stdio.
 */
#include <cstdio>

#include "display/platform/error_report.h"

namespace quorvane::display {

void reportError(const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }

}  // namespace quorvane::display
