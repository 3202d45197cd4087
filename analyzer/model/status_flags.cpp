#include "analyzer/model/status_flags.h"

namespace trg::model {

std::string status_text(StatusFlags flags, StatusMarkup markup) {
  if ((flags & kStatusLettered) == 0) return std::string();
  // The letter order differs from the bit order on purpose; reports rely on it.
  static constexpr struct {
    StatusFlags bit;
    char letter;
  } kLetters[] = {
      {kStatusIntrinsic, 'I'}, {kStatusDefined, 'D'}, {kStatusEntry, 'E'},
      {kStatusDeclared, 'P'},  {kStatusCalled, 'C'},  {kStatusAssembler, 'A'},
      {kStatusLibrary, 'L'},
  };
  bool html = markup == StatusMarkup::html;
  std::string text = html ? "&lt;" : "<";
  for (const auto& letter : kLetters) {
    if (flags & letter.bit) text += letter.letter;
  }
  text += html ? "&gt;" : ">";
  return text;
}

}  // namespace trg::model
