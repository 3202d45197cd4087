/*
 * Runs one fuzzing round. The first three bytes set the options, the source form and a steering
 * value, and the rest is scanned as source text. After a few tokens, the text's first half is
 * pushed as an include, and both readers are read to the end with recognizer calls mixed in.
 * Unless the scan is abandoned, two rewound passes must then agree, and the per-file counts must
 * add up to the reader's totals.
 */
#include "analyzer/source/scanner_fuzz_harness.h"

#include <cstdlib>
#include <string>
#include <utility>  // fake_host.h uses std::exchange

#include "analyzer/run/engine.h"
#include "analyzer/source/scanner.h"
#include "tests/support/fake_host.h"

namespace trg::source {

namespace {

// Reads to the end; returns a digest of the stream (types and text lengths).
std::uint64_t read_all(Scanner& scanner, std::size_t size, std::uint8_t steer) {
  // This caps the tokens per pass, for example 130 for a 10-byte input; the full size is also used
  // for the include, which reads only half.
  const std::size_t limit = 3 * size + 100;
  std::uint64_t digest = 1469598103934665603ull;
  for (std::size_t count = 0;; ++count) {
    if (count > limit) std::abort();  // every token must consume input
    int result = scanner.next_token();
    digest =
        (digest ^ scanner.token_type() ^ (scanner.token_text().size() << 10)) * 1099511628211ull;
    // The end token (end of file or an error) is hashed before returning, so both passes must also
    // end the same way.
    if (result < 0) return digest;
    if (scanner.token_text().size() > kTokenLimit) std::abort();
    (void)scanner.token_line();
    // The recognizer's moves: look at the rest, skip into it, drop it, keywords off.
    if ((count + steer) % 7 == 0) scanner.set_keywords_on(!scanner.keywords_on());
    // Statement-rest calls run only in fixed form. Free form instead skips blanks and puts the
    // next character back, which exercises the pushback and the undoing of a counted line feed.
    if (scanner.current_form() == SourceForm::fixed_form) {
      if ((count + steer) % 11 == 0) scanner.advance_statement(steer % 9);
      if ((count + steer) % 29 == 0) scanner.drop_statement_rest();
      (void)scanner.statement_rest_first();
      (void)scanner.at_statement_start();
    } else if ((count + steer) % 13 == 0) {
      SourceReader& reader = scanner.reader();
      reader.unread_char(reader.skip_blanks());
    }
  }
}

}  // namespace

void fuzz_scanner_once(const std::uint8_t* data, std::size_t size) {
  // Three header bytes are needed: the flags, then two bytes that set the tab size and the
  // continuation limit and whose xor steers the calls.
  if (size < 3) return;
  const std::uint8_t flags = data[0];
  AnalyzerOptions options;
  options.dollar_identifier = flags & 2;
  options.backslash_escapes = flags & 4;
  options.unisys_comment = flags & 8;
  options.ignore_overflow = flags & 16;
  options.charwarn = options.tabwarn = flags & 32;
  options.extended_identifiers = flags & 64;
  options.extra_identifier_chars = "&.'";
  // The tab size ranges from 0 to 11, and the reader expands tabs with 0 treated as 1.
  options.tab_size = data[1] % 12;
  options.max_continuation_lines = data[2] % 40;
  const SourceForm form = (flags & 1) ? SourceForm::free_form : SourceForm::fixed_form;
  // For example, data[1]=5 and data[2]=3 give steer 6, so six tokens are read before the include
  // is pushed.
  const std::uint8_t steer = data[1] ^ data[2];
  std::string text(reinterpret_cast<const char*>(data) + 3, size - 3);

  trg::testing::FakeHost host;
  Engine engine(host);
  engine.messages.bind_warning_mask(&options.warning_mask);
  model::NameList locals;
  locals.append("CALLX");
  locals.append("SIN");
  locals.append("A");
  Scanner scanner(options, engine.messages, &engine.pump);
  scanner.set_unit_locals((flags & 128) ? &locals : nullptr);

  scanner.push_text(text, "/src/", "F.F", form);
  scanner.set_messages_on(true);
  try {
    // An include read in the middle of the file leaves the file's place alone.
    for (int i = 0; i < (steer & 7); ++i) scanner.next_token();
    // The include holds the first half of the same text; once it is popped, the main file goes on
    // from where it stopped.
    scanner.push_text(text.substr(0, text.size() / 2), "/inc/", "I.F", form);
    read_all(scanner, text.size(), steer);
    scanner.pop_reader();
    read_all(scanner, text.size(), steer);
  } catch (const ScanAbandoned&) {
    // An abandoned scan, as on an overlong token, ends the round without the rewind checks, after
    // every reader has been popped.
    scanner.pop_to_depth(0);
    return;
  }
  // Both passes from the start must agree.
  scanner.rewind();
  // read_all toggles keywords, so each pass restarts with them on; the steering depends only on
  // the token count and steer, so both passes make the same calls.
  scanner.set_keywords_on(true);
  std::uint64_t first = read_all(scanner, text.size(), steer);
  std::uint32_t lines = scanner.physical_lines();
  std::uint32_t code = scanner.code_lines();
  scanner.rewind();
  scanner.set_keywords_on(true);
  std::uint64_t second = read_all(scanner, text.size(), steer);
  if (first != second || lines != scanner.physical_lines() || code != scanner.code_lines()) {
    std::abort();
  }
  if (scanner.code_lines() > scanner.physical_lines()) std::abort();
  // What the files of the text count adds up to the reader's counters.
  const SourceReader& reader = scanner.reader();
  std::uint64_t code_sum = 0, comment_sum = 0;
  // Each marker-named file keeps the counts of its own segments, and identity 0 is given what
  // remains, so the sum over all identities must equal the reader's totals.
  for (std::size_t i = 0; i < reader.identity_count(); ++i) {
    code_sum += reader.counts_of(i).code_lines;
    comment_sum += reader.counts_of(i).comment_bytes;
  }
  if (code_sum != reader.code_lines() || comment_sum != reader.comment_bytes()) std::abort();
  host.screen_.take();
}

}  // namespace trg::source
