// The record layer's messages sent to the analyzer's message output, for the
// database writer and reader. Kept out of trg_dbf so the navigators need no analyzer code.
#pragma once

#include <string_view>

#include "analyzer/run/messages.h"
#include "database/message_sink.h"

namespace trg {

class AnalyzerMessageSink final : public dbf::DbfMessageSink {
 public:
  // `messages` must outlive the sink.
  explicit AnalyzerMessageSink(Messages& messages) : messages_(messages) {}
  void report(std::string_view text) override {
    messages_.message("%.*s", static_cast<int>(text.size()), text.data());
  }

 private:
  Messages& messages_;
};

}  // namespace trg
