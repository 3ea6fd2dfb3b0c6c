#include "import/xml_outline.hpp"

namespace ksd {
namespace {

constexpr size_t kNone = std::string_view::npos;

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view localPart(std::string_view name) {
  const size_t colon = name.rfind(':');
  return colon == kNone ? name : name.substr(colon + 1);
}

// Past the end mark of a comment, CDATA section or instruction; kNone when
// it has none.
size_t past(std::string_view text, size_t from, std::string_view end) {
  const size_t at = text.find(end, from);
  return at == kNone ? kNone : at + end.size();
}

// Past the '>' that ends a tag, quoted attribute values skipped; kNone when
// there is none.
size_t tagEnd(std::string_view text, size_t from) {
  char quote = 0;
  for (size_t i = from; i < text.size(); ++i) {
    const char c = text[i];
    if (quote)
      quote = c == quote ? 0 : quote;
    else if (c == '"' || c == '\'')
      quote = c;
    else if (c == '>')
      return i + 1;
  }
  return kNone;
}

// The tags of the text in order, the wanted elements cut out on the way.
class Outliner {
 public:
  Outliner(std::string_view text, std::string_view wanted) : text_(text), wanted_(wanted) {}

  std::optional<XmlOutline> outline() {
    for (size_t at = text_.find('<'); at != kNone; at = text_.find('<', at)) {
      at = tagAt(at);
      if (at == kNone) return std::nullopt;
    }
    if (!open_.empty()) return std::nullopt;
    out_.skeleton.append(text_.substr(copied_));
    return std::move(out_);
  }

 private:
  // Past the construct at `at` ('<'); kNone when it is none this reads.
  size_t tagAt(size_t at) {
    const std::string_view rest = text_.substr(at);
    if (rest.starts_with("<!--")) return past(text_, at + 4, "-->");
    if (rest.starts_with("<![CDATA[")) return past(text_, at + 9, "]]>");
    if (rest.starts_with("<?")) return past(text_, at + 2, "?>");
    if (rest.starts_with("<!")) return kNone;
    const bool closing = rest.starts_with("</");
    const size_t nameFrom = at + (closing ? 2 : 1);
    const size_t end = tagEnd(text_, nameFrom);
    if (end == kNone) return kNone;
    size_t nameEnd = nameFrom;
    while (nameEnd < end - 1 && !isSpace(text_[nameEnd]) && text_[nameEnd] != '/') ++nameEnd;
    const std::string_view name = text_.substr(nameFrom, nameEnd - nameFrom);
    if (name.empty()) return kNone;
    if (closing) {
      if (open_.empty() || open_.back() != name) return kNone;
      open_.pop_back();
    } else {
      if (cutFrom_ == kNone && localPart(name) == wanted_) {
        cutFrom_ = at;
        cutDepth_ = open_.size();
      }
      if (text_[end - 2] != '/') open_.push_back(name);
    }
    if (cutFrom_ != kNone && open_.size() == cutDepth_) cut(end, name);
    return end;
  }

  void cut(size_t end, std::string_view name) {
    out_.skeleton.append(text_.substr(copied_, cutFrom_ - copied_));
    out_.skeleton.append("<").append(name);
    out_.skeleton.append(" i=\"" + std::to_string(out_.cut.size()) + "\"/>");
    out_.cut.push_back({cutFrom_, end - cutFrom_});
    copied_ = end;
    cutFrom_ = kNone;
  }

  std::string_view text_, wanted_;
  XmlOutline out_;
  std::vector<std::string_view> open_;  // the names of the open elements
  size_t cutFrom_ = kNone;              // the start of the element being cut
  size_t cutDepth_ = 0;                 // the elements open around it
  size_t copied_ = 0;                   // of the text into the skeleton
};

}  // namespace

std::optional<XmlOutline> xmlOutline(std::string_view text, std::string_view localName) {
  return Outliner(text, localName).outline();
}

}  // namespace ksd
