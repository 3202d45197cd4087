// Option parsing of trgn.
#include "navigator/trgn_options.h"

#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/ignore_case.h"

namespace trg::nav {

namespace {

// The output name that -o uses when given no value.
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
  // strtoll returns 0 when no digits start the value and clamps a value out of range to the int64
  // limits.
  return std::strtoll(value.c_str(), nullptr, 10);
}

std::vector<std::string_view> split_at_commas(std::string_view text) {
  std::vector<std::string_view> parts;
  // Every comma splits, so "A,,B" gives three parts with an empty middle one, and a trailing comma
  // gives an empty last part.
  for (std::size_t comma; (comma = text.find(',')) != std::string_view::npos;) {
    parts.push_back(text.substr(0, comma));
    text.remove_prefix(comma + 1);
  }
  parts.push_back(text);
  return parts;
}

// A bound of -PATHS: empty keeps `*value`; otherwise 1 to 2^32 - 1 in decimal.
bool path_bound(std::string_view text, std::uint32_t* value) {
  if (text.empty()) return true;
  // Ten digits at most stay far below the 64-bit limit, so the sum cannot overflow before the
  // range check.
  if (text.size() > 10) return false;
  std::uint64_t number = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    number = number * 10 + static_cast<std::uint64_t>(c - '0');
  }
  // Zero is refused, and so is any value from 4294967296 to 9999999999, such as "5000000000".
  if (number == 0 || number > 0xFFFFFFFFu) return false;
  *value = static_cast<std::uint32_t>(number);
  return true;
}

// The request of a graph option, or nullopt when its value cannot be used.
std::optional<GraphRequest> graph_request(std::string_view name, bool has_value,
                                          std::string_view value) {
  GraphRequest request;
  if (name == "PATHS") {
    const std::vector<std::string_view> parts = split_at_commas(value);
    // -PATHS needs FROM and TO and takes at most two bounds: "ABC,XYZ,3,2" gives four parts, while
    // "ABC" alone gives one and is refused.
    if (!has_value || parts.size() < 2 || parts.size() > 4) return std::nullopt;
    request.query = GraphQuery::paths;
    request.from = item_name_argument(parts[0]);
    request.to = item_name_argument(parts[1]);
    if (request.from.empty() || request.to.empty()) return std::nullopt;
    // An empty bound, as in "ABC,XYZ,,2", keeps the request's preset max_length.
    if (parts.size() > 2 && !path_bound(parts[2], &request.max_length)) return std::nullopt;
    if (parts.size() > 3 && !path_bound(parts[3], &request.max_count)) return std::nullopt;
  } else if (name == "UNREACHED") {
    request.query = GraphQuery::unreached;
    request.start = item_name_argument(value);
  } else if (name == "CYCLES") {
    // -CYCLES takes no value, so even "-CYCLES=" is refused.
    if (has_value) return std::nullopt;
    request.query = GraphQuery::cycles;
  } else {  // IMPACT
    request.query = GraphQuery::impact;
    // The IMPACT value is kept as given, without upper-casing, for example a.f or /ABC/.
    request.target = value;
    if (request.target.empty()) return std::nullopt;
  }
  return request;
}

bool is_graph_option(std::string_view name) {
  return name == "PATHS" || name == "UNREACHED" || name == "CYCLES" || name == "IMPACT";
}

}  // namespace

TrgnOptions parse_trgn_options(std::span<const std::string> arguments) {
  TrgnOptions options;
  for (const std::string& argument : arguments) {
    // An empty argument is skipped and never taken as the pattern.
    if (argument.empty()) continue;
    // The first argument that does not start with '-' is the pattern, and every argument after it
    // is ignored.
    if (argument[0] != '-') {
      options.pattern = argument;
      break;
    }
    const std::size_t equals = argument.find('=');
    // Without '=', equals is npos and npos - 1 is a huge count, so substr takes the rest:
    // "-CYCLES" gives CYCLES, and "-PATHS=A,B" gives PATHS.
    const std::string_view long_name = std::string_view(argument).substr(1, equals - 1);
    if (is_graph_option(long_name)) {
      const bool has_value = equals != std::string::npos;
      const std::string_view value =
          has_value ? std::string_view(argument).substr(equals + 1) : std::string_view();
      std::optional<GraphRequest> request = graph_request(long_name, has_value, value);
      if (!request) {
        // Only the first unusable graph option is kept for the message, and only the first usable
        // one becomes the request; later ones are ignored.
        if (!options.illegal) options.illegal = argument;
      } else if (!options.graph) {
        options.graph = std::move(request);
      }
      continue;
    }
    // A lone "-" has no letter and falls to default, which ignores it like every unknown letter.
    const char letter = argument.size() > 1 ? argument[1] : '\0';
    const std::string value = argument.size() > 2 ? argument.substr(2) : std::string();
    switch (letter) {
      case '?':
      case 'h':
        options.usage = true;
        // -? or -h ends parsing at once, so later arguments, a pattern among them, are never read.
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
        // Only the first -o counts.
        if (!options.output_name) {
          options.output_name = value.empty() ? std::string(kDefaultOutputName) : value;
        }
        break;
      case 'r':
        // -r with no leading digits sets the filter to 0 through decimal_value.
        if (!value.empty()) options.record_filter = decimal_value(value);
        break;
      default:
        break;
    }
  }
  return options;
}

}  // namespace trg::nav
