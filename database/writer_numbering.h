// The numbers the database writer gives the model before it writes a record: they
// are the record numbers of the tables, so every ID_ field is one of them. Types
// are numbered by walking the type pool's buckets, files in file-list order, items
// in the writer's item order, bodies in the order those items first refer to them.
#pragma once

#include <vector>

#include "analyzer/model/model.h"

namespace trg::database {

struct WriterOrder {
  std::vector<model::Item*> items;      // item_number = position + 1
  std::vector<model::TypeName*> types;  // number = position + 1
  unsigned body_count = 0;
};

// Numbers every type text, file, item and body of `model` and returns the items
// and types in record order. The writer's item order is the index order by name
// (name, type text, file name ignoring case, then line), so names being unique it
// never depends on creation order.
WriterOrder number_for_database(model::Model& model);

}  // namespace trg::database
