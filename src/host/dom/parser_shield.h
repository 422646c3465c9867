// Characters that the HTML parser would not keep: it turns controls (other than tab, line
// feed, form feed and carriage return), U+007F to U+009F and the noncharacters into U+FFFD. A
// page in windows-1252 with the byte 0x81, or in Big5 with a lone 0x80, would then not come
// back as it was. So before parsing they are moved, one for one, into a block of private-use
// characters that the page does not use, and moved back in what the parser gives out.
#pragma once

#include <string>

namespace host::dom {

class ParserShield {
 public:
  // Moves the characters of `text` that need it. With none, or when every candidate block is in
  // use (a page cannot shield then), the text stays as it is and Restore does nothing.
  void Protect(std::u16string& text);
  // Moves them back.
  void Restore(std::u16string& text) const;

 private:
  char16_t high_ = 0;  // the high surrogate of the block in use; 0 for none
};

}  // namespace host::dom
