// The names of the HTML page set, built from the output directory (-HTMLx) and
// the file prefix (-HTMLPREx). Page names are lower case; the paths join the
// directory and the name with '/' and are normalised.
#pragma once

#include <array>
#include <string>

namespace trg::documents {

struct HtmlFileNames {
  enum Page { kCallTree = 0, kNames, kFiles, kCrossReference, kStatistics };

  // The five report pages in the order they are opened, as paths.
  std::array<std::string, 5> report_pages;
  std::string index_page;    // "<prefix>index.htm"
  std::string frame_page;    // "<prefix>main.htm"
  std::string navigation_page;  // "<prefix>navig.htm"
  std::string content_page;  // "<prefix>cont.htm"
  std::string help_project;  // "<prefix>.hhp"

  static HtmlFileNames build(const std::string& directory, const std::string& prefix);
};

}  // namespace trg::documents
