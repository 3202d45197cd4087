#include "analyzer/source/character_classes.h"

#include <string_view>

namespace trg::source {

namespace {
void mark(std::array<bool, 256>& table, std::string_view chars) {
  for (char c : chars) table[static_cast<unsigned char>(c)] = true;
}
}  // namespace

CharacterClasses::CharacterClasses(const AnalyzerOptions& options) {
  for (int c = 0; c < 256; ++c) {
    bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    // Bytes 0x80 to 0xFE count as identifier bytes; 0xFF does not.
    identifier_[c] = alnum || c == '_' || (c >= 0x80 && c != 0xff);
    plain_[c] = true;
  }
  mark(fixed_delimiter_, "+-*/=()[]:,.'#");
  mark(free_delimiter_, "+-*/=()[]:,.'#!\"%@;<>?");
  if (options.dollar_identifier) {
    mark(identifier_, "$");
    mark(fixed_delimiter_, "$");
    mark(free_delimiter_, "$");
  }
  if (options.extended_identifiers) mark(identifier_, options.extra_identifier_chars);
  // Cleared after -J is applied, so extra identifier characters can never make 0xFF or NUL part of
  // a name.
  identifier_[0xff] = false;
  identifier_[0] = false;
  for (unsigned char c : {'\n', '\r', '\0', '\x1a', '\xff'}) plain_[c] = false;
  // With tab warnings on, a tab is no longer plain, so the character reader must check it.
  if (options.tabwarn) plain_['\t'] = false;
}

}  // namespace trg::source
