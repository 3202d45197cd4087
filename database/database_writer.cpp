// The order of a write: numbers, the layout check, the lock, the tables and text
// files under temporary names, the three phases, and at the end all eight files
// put in place one after another under the lock. No table exists before every
// number is known to fit, and a write that does not reach its end leaves the
// old database whole.
#include "database/database_writer.h"

#include <array>
#include <cassert>
#include <memory>
#include <optional>

#include "database/analyzer_message_sink.h"
#include "database/base_name_notice.h"
#include "database/command_files.h"
#include "database/database_file_name.h"
#include "database/database_lock.h"
#include "database/database_progress.h"
#include "database/database_table.h"
#include "database/model_records.h"
#include "database/width_check.h"
#include "database/writer_numbering.h"

namespace trg::database {

using dbf::DbfTable;
using dbf::NumberWidths;
using dbf::TableKind;

namespace {

using Tables = std::array<std::unique_ptr<DbfTable>, 6>;

DbfTable& table_of(Tables& tables, TableKind kind) {
  return *tables[static_cast<std::size_t>(kind)];
}

// Writes records into the open tables, pumping before each. Field values were
// checked against the layout beforehand, so setting a field cannot fail; an
// append that fails is a write error, and write errors are fatal.
class TableSink final : public RecordSink {
 public:
  TableSink(Tables& tables, Engine& engine) : tables_(tables), engine_(engine) {}

  void text(TableKind table, std::string_view field, std::string_view value) override {
    [[maybe_unused]] const bool set = table_of(tables_, table).set_text(field, value);
    assert(set);
  }
  void number(TableKind table, std::string_view field, std::int64_t value) override {
    [[maybe_unused]] const bool set = table_of(tables_, table).set_number(field, value);
    assert(set);
  }
  void append(TableKind table) override {
    engine_.pump.pump();
    if (!table_of(tables_, table).append_record()) engine_.fatal.disk_full();
  }

 private:
  Tables& tables_;
  Engine& engine_;
};

std::string table_file_name(std::string_view base_name, TableKind table) {
  return dbf::database_file_name(base_name, dbf::table_layout(table).names);
}

unsigned field_width(TableKind table, std::string_view field) {
  for (const dbf::FieldDef& def : dbf::table_layout(table).fields) {
    if (def.name == field) return def.width;
  }
  return 0;
}

// The layout that holds every number of the model, or nullopt (reported) when
// even the widened one cannot.
std::optional<NumberWidths> choose_layout(const WriterOrder& order, const model::Model& model,
                                          unsigned empty_type_number, std::string_view base_name,
                                          Messages& messages) {
  WidthCheck check;
  ModelRecords records(empty_type_number);
  for (const model::Item* item : order.items) records.emit_item(*item, check);
  for (const model::SourceFile* file : model.files()) records.emit_file(*file, check);
  for (const model::TypeName* type : order.types) records.emit_type(*type, check);

  // Texts are cut to their fields, as dBASE does; the screen says so, since a cut
  // name or path reads back as another.
  if (const auto cut = check.first_cut_text()) {
    messages.screen("database: field %.*s of %s gets a text of %lld characters, cut to %u\n",
                    static_cast<int>(cut->field.size()), cut->field.data(),
                    table_file_name(base_name, cut->table).c_str(),
                    static_cast<long long>(cut->value), field_width(cut->table, cut->field));
  }

  const auto misfit = check.first_misfit(NumberWidths::standard);
  if (!misfit) return NumberWidths::standard;
  const auto wide_misfit = check.first_misfit(NumberWidths::widened);
  if (wide_misfit) {
    messages.screen(
        "error: field %.*s of %s would hold %lld, more than any database field takes - "
        "database not written\n",
        static_cast<int>(wide_misfit->field.size()), wide_misfit->field.data(),
        table_file_name(base_name, wide_misfit->table).c_str(),
        static_cast<long long>(wide_misfit->value));
    return std::nullopt;
  }
  messages.screen(
      "database: field %.*s of %s holds %lld, more than its standard width takes - "
      "numeric fields widened to 10 digits\n",
      static_cast<int>(misfit->field.size()), misfit->field.data(),
      table_file_name(base_name, misfit->table).c_str(), static_cast<long long>(misfit->value));
  return NumberWidths::widened;
}

}  // namespace

bool write_database(model::Model& model, const WriteRequest& request, Engine& engine) {
  Messages& messages = engine.messages;
  messages.message("writing database %.*s\n", static_cast<int>(request.base_name.size()),
                   request.base_name.data());
  report_cut_base_name(request.base_name, messages);

  // Numbers first: every value is checked before a table exists.
  const WriterOrder order = number_for_database(model);
  const model::TypeName* empty_type = model.types().find("");
  const unsigned empty_type_number = empty_type != nullptr ? empty_type->number : 0;
  const std::optional<NumberWidths> widths =
      choose_layout(order, model, empty_type_number, request.base_name, messages);
  if (!widths) return false;

  // Readers wait while the tables change; a run that reads and writes one base
  // took and released its shared lock when it read.
  dbf::DatabaseLock lock;
  if (lock.acquire(request.base_name, dbf::DatabaseLock::Kind::exclusive, engine.host.clock(),
                   [&engine] { engine.pump.pump(); }) == dbf::LockOutcome::busy) {
    messages.screen("%s", dbf::locked_message(request.base_name).c_str());
    return false;
  }

  AnalyzerMessageSink sink(messages);
  Tables tables;
  for (TableKind kind : dbf::kTableOpenOrder) {
    dbf::DbfFailure failure;
    auto table = dbf::create_database_table(kind, *widths, request.base_name, sink, &failure);
    if (table == nullptr) {
      if (failure.is_write_failure()) engine.fatal.disk_full();
      messages.message("error opening database\n");
      return false;
    }
    tables[static_cast<std::size_t>(kind)] = std::move(table);
  }

  OutputFile command_file(engine.fatal);
  OutputFile source_list(engine.fatal);
  write_command_files(request.base_name, request.options, request.arguments, messages, command_file,
                      source_list);

  {
    DatabaseProgress progress(engine.host, messages, "Database Write: ", 3);
    TableSink out(tables, engine);
    ModelRecords records(empty_type_number);

    progress.start_phase(1);
    unsigned record = 0;
    for (const model::Item* item : order.items) {
      records.emit_item(*item, out);
      progress.show_record(++record);
    }

    progress.start_phase(2);
    record = 0;
    for (const model::SourceFile* file : model.files()) {
      progress.show_record(++record);
      records.emit_file(*file, out);
    }

    progress.start_phase(3);
    record = 0;
    for (const model::TypeName* type : order.types) {
      records.emit_type(*type, out);
      progress.show_record(++record);
    }
  }

  // Everything is written before the first file takes its place, so that what
  // can still fail (a full disk) fails while the old database is whole.
  for (TableKind kind : dbf::kTableOpenOrder) {
    if (!table_of(tables, kind).finish_writing()) engine.fatal.disk_full();
  }
  // An interrupt that came during the write keeps the old database (the pump's
  // gate may not have opened since).
  engine.pump.unwind_if_aborted();
  bool replaced = true;
  for (TableKind kind : dbf::kTableOpenOrder) {
    DbfTable& table = table_of(tables, kind);
    if (!table.close()) {
      const dbf::DbfFailure& failure = table.last_failure();
      engine.fatal.on_replace_failed(table.path(), failure.error_number);
      replaced = false;
    }
  }
  command_file.commit();
  source_list.commit();
  return replaced;
}

}  // namespace trg::database
