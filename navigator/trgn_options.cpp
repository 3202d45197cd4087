// Option parsing of trgn.
#include "navigator/trgn_options.h"

#include <cstdlib>
#include <string_view>

#include "platform/ignore_case.h"

namespace trg::nav {

namespace {

constexpr std::string_view kDefaultOutputName = "TRGN.OUT";

// The -R value: a leading double quote is skipped and a trailing one removed
// (for shells that pass them on), then the name is upper-cased like a pattern.
std::string item_name_of(std::string_view value) {
  if (value.starts_with('"')) value.remove_prefix(1);
  if (value.ends_with('"')) value.remove_suffix(1);
  return to_upper(value);
}

// Decimal digits after optional white space and sign; anything else ends the number.
std::int64_t decimal_value(const std::string& value) {
  return std::strtoll(value.c_str(), nullptr, 10);
}

}  // namespace

TrgnOptions parse_trgn_options(std::span<const std::string> arguments) {
  TrgnOptions options;
  for (const std::string& argument : arguments) {
    if (argument.empty()) continue;
    if (argument[0] != '-') {
      options.pattern = argument;
      break;
    }
    const char letter = argument.size() > 1 ? argument[1] : '\0';
    const std::string value = argument.size() > 2 ? argument.substr(2) : std::string();
    switch (letter) {
      case '?':
      case 'h':
        options.usage = true;
        return options;
      case 'B':
        options.list_numbers = true;
        break;
      case 'D':
        options.contents = true;
        if (!value.empty()) options.file_name = value;
        break;
      case 'E':
        if (!value.empty()) options.editor_command = value;
        break;
      case 'F':
        options.files = true;
        break;
      case 'R':
        options.cross_reference = true;
        if (!value.empty()) options.item_name = item_name_of(value);
        break;
      case 'a':
        options.list = true;
        break;
      case 'b':
        options.batch = true;
        if (!value.empty()) options.batch_form = value;
        break;
      case 'e':
        options.editor = true;
        break;
      case 'f':
        if (!value.empty()) options.base_name = value;
        break;
      case 'o':
        if (!options.output_name) {
          options.output_name = value.empty() ? std::string(kDefaultOutputName) : value;
        }
        break;
      case 'r':
        if (!value.empty()) options.record_filter = decimal_value(value);
        break;
      default:
        break;
    }
  }
  return options;
}

}  // namespace trg::nav
