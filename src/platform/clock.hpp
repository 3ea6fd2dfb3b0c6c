/*
 * Supplies the current date through an interface, so that a caller gets either the host's date or
 * one fixed at construction.
 */
#pragma once

namespace ksd {

struct CalendarDate {
  int day, month, year;  // year with century
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual CalendarDate today() = 0;
};

class FixedClock : public Clock {
 public:
  explicit FixedClock(CalendarDate d) : date_(d) {}
  CalendarDate today() override { return date_; }

 private:
  CalendarDate date_;
};

class SystemClock : public Clock {
 public:
  CalendarDate today() override;
};

}  // namespace ksd
