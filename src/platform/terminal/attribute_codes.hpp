#pragma once
#include <string>

namespace ksd {

// One attribute code (SGR) of a terminal, split so that several can go in
// one sequence: "\e[33m" and "\e[44m" become "\e[33;44m", a normal "\e(B\e[m"
// before them "\e(B\e[0;33;44m". The character set selections a normal may
// carry (ESC ( B, SI) go first, as attributes do not touch them. A code of
// another form is sent as it is.
struct AttributeCode {
  std::string asItIs;
  std::string charsets;
  std::string params;  // "0", "33", "38;5;200"
  bool joinable = false;
};
AttributeCode attributeCode(std::string code);

// The attribute codes of one change, in one sequence where they allow it.
class AttributeSequence {
 public:
  void add(const AttributeCode& code);
  void appendTo(std::string& out) const;

 private:
  std::string asTheyAre_, charsets_, params_;
  bool joinable_ = true;
};

}  // namespace ksd
