// The form filler of the batch and editor lines.
#include "navigator/location_form.h"

namespace trg::nav {

std::string fill_location_form(std::string_view form, std::string_view path, std::uint32_t line) {
  std::string out;
  bool placeholder = false;
  for (std::size_t i = 0; i < form.size(); ++i) {
    const char next = i + 1 < form.size() ? form[i + 1] : '\0';
    // A '%' counts only before 's', 'd' or '%'; at the end of the form `next` is '\0', so a
    // trailing '%' is copied as text and "end%" keeps it.
    if (form[i] == '%' && (next == 's' || next == 'd' || next == '%')) {
      if (next == 's') {
        out += path;
        placeholder = true;
      } else if (next == 'd') {
        out += std::to_string(line);
        placeholder = true;
      } else {
        out += '%';
      }
      // Skips the letter after '%' so that it is not copied as well.
      ++i;
    } else {
      out += form[i];
    }
  }
  // Without a "%s" or "%d" the form as written, not `out`, gets a blank and the path: "open" gives
  // "open /src/a.f".
  if (form.empty() || placeholder) return out;
  std::string plain(form);
  plain += ' ';
  plain += path;
  return plain;
}

}  // namespace trg::nav
