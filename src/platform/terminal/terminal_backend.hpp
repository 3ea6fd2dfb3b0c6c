#pragma once
#include "platform/backend.hpp"

namespace ksd {

void makeTerminalPlatformParts(Platform& platform, const TerminalOptions& options);

}  // namespace ksd
