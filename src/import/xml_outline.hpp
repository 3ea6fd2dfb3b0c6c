#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ksd {

// A document with its many like elements cut out, so that it is parsed as a
// small outline and the elements one at a time: each outermost element of
// the local name is replaced by an empty one of its name whose attribute
// i="k" is its place in `cut`, which says where it stands in the text.
struct XmlOutline {
  struct Span {
    size_t offset = 0;  // of its '<'
    size_t length = 0;
  };
  std::string skeleton;
  std::vector<Span> cut;
};

// The outline of an XML text (read by expat), or nullopt when the text is
// no well-formed XML or has a <!DOCTYPE …>: the caller parses the whole text
// instead, so that its messages stay those of the one parser that reads the
// statement.
std::optional<XmlOutline> xmlOutline(std::string_view text, std::string_view localName);

}  // namespace ksd
