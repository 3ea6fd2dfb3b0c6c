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

// The outline of an XML text, or nullopt when the text is not of the plain
// form it reads (a <!DOCTYPE …>, tags that do not pair up, a comment that
// does not end, …): the caller parses the whole text instead. Only the tags
// are looked at; the outline and each element are still for the XML parser
// to check.
std::optional<XmlOutline> xmlOutline(std::string_view text, std::string_view localName);

}  // namespace ksd
