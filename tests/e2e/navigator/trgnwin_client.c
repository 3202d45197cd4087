/* A small C host of libtrgnwin for the whole-program tests: runs one query
 * sequence given on the command line and prints every result with its buffers.
 * Built twice: linked against the library, and (TRGNWIN_DLOPEN) loading it with
 * dlopen, as a program that only has the file would. */
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "trgnwin.h"

#ifdef TRGNWIN_DLOPEN
#include <dlfcn.h>
#endif

typedef int32_t (*LocationFn)(const char*, const char*, char*);
typedef int32_t (*StepFn)(const char*, char*);
typedef int32_t (*CalledFn)(const char*, const char*, char*, char*);
typedef int32_t (*CallingFn)(const char*, const char*, char*);

static struct {
  LocationFn location;
  StepFn first_name, next_name, first_def_name, next_def_name, first_file, next_file;
  CalledFn first_called, next_called;
  CallingFn first_calling, next_calling;
} api;

#ifdef TRGNWIN_DLOPEN
static int bind(void* library, const char* name, void* slot, size_t size) {
  void* symbol = dlsym(library, name);
  if (symbol == NULL) {
    printf("missing %s\n", name);
    return 0;
  }
  memcpy(slot, &symbol, size); /* the POSIX way from object to function pointer */
  return 1;
}
#define BIND(field, name) ok &= bind(library, name, &api.field, sizeof api.field)

static int load(void) {
  void* library = dlopen(TRGNWIN_PATH, RTLD_NOW | RTLD_LOCAL);
  int ok = 1;
  if (library == NULL) {
    printf("dlopen: %s\n", dlerror());
    return 0;
  }
  BIND(location, "trgnGetLocation");
  BIND(first_name, "trgnGetFirstName");
  BIND(next_name, "trgnGetNextName");
  BIND(first_def_name, "trgnGetFirstDefName");
  BIND(next_def_name, "trgnGetNextDefName");
  BIND(first_called, "trgnGetFirstCalledItem");
  BIND(next_called, "trgnGetNextCalledItem");
  BIND(first_calling, "trgnGetFirstCallingItem");
  BIND(next_calling, "trgnGetNextCallingItem");
  BIND(first_file, "trgnGetFirstFile");
  BIND(next_file, "trgnGetNextFile");
  return ok;
}
#else
static int load(void) {
  api.location = trgnGetLocation;
  api.first_name = trgnGetFirstName;
  api.next_name = trgnGetNextName;
  api.first_def_name = trgnGetFirstDefName;
  api.next_def_name = trgnGetNextDefName;
  api.first_called = trgnGetFirstCalledItem;
  api.next_called = trgnGetNextCalledItem;
  api.first_calling = trgnGetFirstCallingItem;
  api.next_calling = trgnGetNextCallingItem;
  api.first_file = trgnGetFirstFile;
  api.next_file = trgnGetNextFile;
  return 1;
}
#endif

/* Calls first, then next until a result other than TRGN_FOUND, printing each. */
static void step_all(const char* db, StepFn first, StepFn next) {
  char text[TRGN_FILE_SIZE];
  int32_t result = first(db, text);
  printf("%d|%s\n", (int)result, text);
  while (result == TRGN_FOUND) {
    result = next(db, text);
    printf("%d|%s\n", (int)result, text);
  }
}

int main(int argc, char** argv) {
  char name[TRGN_NAME_SIZE], location[TRGN_LOCATION_SIZE], file[TRGN_FILE_SIZE];
  const char* db;
  const char* query;
  const char* item;
  int32_t result;
  if (argc < 3 || !load()) return 2;
  db = argv[1];
  query = argv[2];
  item = argc > 3 ? argv[3] : "";
  if (strcmp(query, "location") == 0) {
    strcpy(location, "garbage");
    result = api.location(db, item, location);
    printf("%d|%s\n", (int)result, location);
  } else if (strcmp(query, "files") == 0) {
    step_all(db, api.first_file, api.next_file);
  } else if (strcmp(query, "names") == 0) {
    step_all(db, api.first_name, api.next_name);
  } else if (strcmp(query, "defnames") == 0) {
    step_all(db, api.first_def_name, api.next_def_name);
  } else if (strcmp(query, "called") == 0) {
    result = api.first_called(db, item, name, location);
    printf("%d|%s|%s\n", (int)result, name, location);
    while (result == TRGN_FOUND) {
      result = api.next_called(db, item, name, location);
      printf("%d|%s|%s\n", (int)result, name, location);
    }
  } else if (strcmp(query, "calling") == 0) {
    result = api.first_calling(db, item, name);
    printf("%d|%s\n", (int)result, name);
    while (result == TRGN_FOUND) {
      result = api.next_calling(db, item, name);
      printf("%d|%s\n", (int)result, name);
    }
  } else if (strcmp(query, "next-file-first") == 0) {
    /* No First call before: Next starts from the beginning. */
    result = api.next_file(db, file);
    printf("%d|%s\n", (int)result, file);
  } else if (strcmp(query, "shared-names") == 0) {
    /* The two name queries share one position. */
    result = api.first_name(db, name);
    printf("%d|%s\n", (int)result, name);
    result = api.next_def_name(db, name);
    printf("%d|%s\n", (int)result, name);
    result = api.next_name(db, name);
    printf("%d|%s\n", (int)result, name);
  } else if (strcmp(query, "null-buffers") == 0) {
    printf("%d %d %d %d %d %d %d\n", (int)api.location(db, "REPORT", NULL),
           (int)api.first_called(db, "MAIN", NULL, location),
           (int)api.next_called(db, "MAIN", name, NULL), (int)api.first_calling(db, "STEP", NULL),
           (int)api.first_name(db, NULL), (int)api.next_def_name(db, NULL),
           (int)api.first_file(db, NULL));
  } else {
    return 2;
  }
  return 0;
}
