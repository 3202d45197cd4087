/*
 * Builds the HTML page paths from one directory and one prefix. The prefix is lowered once, and
 * each page name appends a fixed suffix to it. The directory is then joined with '/' unless it is
 * empty, and the result goes through platform::forward_separators.
 */
#include "analyzer/documents/html_file_names.h"

#include <cctype>

#include "platform/path_separators.h"

namespace trg::documents {

namespace {

std::string lower(std::string text) {
  // The unsigned char cast keeps bytes above 127 within std::tolower's valid input range.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

HtmlFileNames HtmlFileNames::build(const std::string& directory, const std::string& prefix) {
  const std::string base = lower(prefix);
  auto path = [&](const std::string& name) {
    return platform::forward_separators(directory + (directory.empty() ? "" : "/") + name);
  };
  HtmlFileNames names;
  const char* suffixes[] = {".htm", "names.htm", "files.htm", "xref.htm", "stat.htm"};
  // The suffix order follows the Page enum, so report_pages[kCallTree] is "<prefix>.htm" and
  // report_pages[kStatistics] is "<prefix>stat.htm".
  for (int i = 0; i < 5; ++i) names.report_pages[i] = path(base + suffixes[i]);
  names.index_page = path(base + "index.htm");
  names.frame_page = path(base + "main.htm");
  names.navigation_page = path(base + "navig.htm");
  names.content_page = path(base + "cont.htm");
  names.help_project = path(base + ".hhp");
  return names;
}

}  // namespace trg::documents
