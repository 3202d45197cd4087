// Where the record layer's few messages go ("error: cannot open database file
// ...", "file ... not up-to-date, information touched!"). The analyzer passes its
// message output, the navigators their own; the layer knows neither.
#pragma once

#include <string_view>

namespace trg::dbf {

class DbfMessageSink {
 public:
  virtual ~DbfMessageSink() = default;
  // `text` is complete, with its line end.
  virtual void report(std::string_view text) = 0;
};

}  // namespace trg::dbf
