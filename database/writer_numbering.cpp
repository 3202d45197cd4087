// The writer's numbering; see writer_numbering.h for the rules.
#include "database/writer_numbering.h"

namespace trg::database {

WriterOrder number_for_database(model::Model& model) {
  WriterOrder order;
  order.types = model.types().in_bucket_order();
  unsigned type_number = 0;
  for (model::TypeName* type : order.types) type->number = ++type_number;

  unsigned file_number = 0;
  for (model::SourceFile* file : model.files()) file->file_number = ++file_number;

  std::vector<model::Item*> items;
  items.reserve(model.item_count());
  for (model::Item& item : model.items()) items.push_back(&item);
  model::ItemIndex sorted(std::move(items));
  sorted.sort(model::ItemOrder::by_name);
  order.items.assign(sorted.begin(), sorted.end());

  // Bodies merged away by -D have no item left and so get no number.
  for (model::Item* item : order.items) item->body->body_number = 0;
  unsigned item_number = 0;
  for (model::Item* item : order.items) {
    item->item_number = ++item_number;
    if (item->body->body_number == 0) item->body->body_number = ++order.body_count;
  }
  return order;
}

}  // namespace trg::database
