/*
 * Turns the system time into a local day; tm counts years from 1900, months from 0.
 */
#include "platform/clock.hpp"

#include <ctime>

namespace ksd {

CalendarDay SystemClock::today() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

}  // namespace ksd
