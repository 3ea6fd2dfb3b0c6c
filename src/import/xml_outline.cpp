#include "import/xml_outline.hpp"

#include <expat.h>

#include <algorithm>
#include <memory>

namespace ksd {
namespace {

std::string_view localPart(std::string_view name) {
  const size_t colon = name.rfind(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

struct ParserDeleter {
  void operator()(XML_ParserStruct* p) const { XML_ParserFree(p); }
};

// Expat walks the tags and says where each stands in the text; the wanted
// elements are cut out on the way. A document type declaration stops it:
// its entities could reach into an element cut out on its own.
class Outliner {
 public:
  Outliner(std::string_view text, std::string_view wanted)
      : text_(text), wanted_(wanted), parser_(XML_ParserCreate("UTF-8")) {}

  std::optional<XmlOutline> outline() {
    if (!parser_) return std::nullopt;
    XML_SetUserData(parser_.get(), this);
    XML_SetElementHandler(parser_.get(), &Outliner::started, &Outliner::ended);
    XML_SetStartDoctypeDeclHandler(parser_.get(), &Outliner::doctype);
    // In pieces, as expat copies what it is given into a buffer of its own.
    constexpr size_t kPiece = size_t{1} << 16;
    for (size_t at = 0;; at += kPiece) {
      const size_t length = std::min(kPiece, text_.size() - std::min(at, text_.size()));
      const bool last = at + length >= text_.size();
      if (XML_Parse(parser_.get(), text_.data() + at, static_cast<int>(length), last) !=
          XML_STATUS_OK)
        return std::nullopt;
      if (last) break;
    }
    out_.skeleton.append(text_.substr(copied_));
    return std::move(out_);
  }

 private:
  static void XMLCALL started(void* self, const XML_Char* name, const XML_Char** /*attributes*/) {
    static_cast<Outliner*>(self)->start(name);
  }
  static void XMLCALL ended(void* self, const XML_Char* /*name*/) {
    static_cast<Outliner*>(self)->end();
  }
  static void XMLCALL doctype(void* self, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    XML_StopParser(static_cast<Outliner*>(self)->parser_.get(), XML_FALSE);
  }

  void start(std::string_view name) {
    const size_t at = static_cast<size_t>(XML_GetCurrentByteIndex(parser_.get()));
    startTagEnd_ = at + static_cast<size_t>(XML_GetCurrentByteCount(parser_.get()));
    if (!cutting_ && localPart(name) == wanted_) {
      cutting_ = true;
      cutFrom_ = at;
      cutName_ = name;
      cutDepth_ = depth_;
    }
    ++depth_;
  }

  void end() {
    --depth_;
    if (!cutting_ || depth_ != cutDepth_) return;
    // The end of an empty element's tag is counted as none: it ends where
    // its start tag ended.
    const int count = XML_GetCurrentByteCount(parser_.get());
    const size_t end = count == 0 ? startTagEnd_
                                  : static_cast<size_t>(XML_GetCurrentByteIndex(parser_.get())) +
                                        static_cast<size_t>(count);
    out_.skeleton.append(text_.substr(copied_, cutFrom_ - copied_));
    out_.skeleton.append("<").append(cutName_);
    out_.skeleton.append(" i=\"" + std::to_string(out_.cut.size()) + "\"/>");
    out_.cut.push_back({cutFrom_, end - cutFrom_});
    copied_ = end;
    cutting_ = false;
  }

  std::string_view text_, wanted_;
  std::unique_ptr<XML_ParserStruct, ParserDeleter> parser_;
  XmlOutline out_;
  size_t depth_ = 0;        // the elements open
  bool cutting_ = false;    // inside an element being cut
  size_t cutFrom_ = 0;      // where it starts
  size_t cutDepth_ = 0;     // the elements open around it
  std::string cutName_;     // its name as the text writes it
  size_t startTagEnd_ = 0;  // of the last start tag
  size_t copied_ = 0;       // of the text into the skeleton
};

}  // namespace

std::optional<XmlOutline> xmlOutline(std::string_view text, std::string_view localName) {
  return Outliner(text, localName).outline();
}

}  // namespace ksd
