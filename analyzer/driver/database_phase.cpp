// Reading the model from the database tables (-g) and writing it to them (-G).
#include "analyzer/driver/phases.h"

namespace trg {

void read_database(Run&) {}

void write_database(Run&) {}

}  // namespace trg
