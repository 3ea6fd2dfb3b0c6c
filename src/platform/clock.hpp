/*
 * Gives today's date through one interface: read anew from the system at each call, or held at the
 * day given on construction.
 */
#pragma once
#include "platform/calendar_day.hpp"

namespace ksd {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual CalendarDay today() = 0;
};

class FixedClock : public Clock {
 public:
  explicit FixedClock(CalendarDay d) : date_(d) {}
  CalendarDay today() override { return date_; }

 private:
  CalendarDay date_;
};

class SystemClock : public Clock {
 public:
  CalendarDay today() override;
};

}  // namespace ksd
