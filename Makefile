# The two commands of the README: `make demo` and `make test`.
# Both install what is missing (scripts/setup), build with CMake and run.

BUILD      ?= build
SAN_BUILD  ?= build-sanitize
JOBS       ?= 2
GENERATOR  ?= Ninja
WERROR     := $(if $(CI),ON,OFF)

.PHONY: all setup build demo test test-plain test-sanitize fuzz clean

all: build

setup:
	@scripts/setup

build: setup
	@cmake -S . -B $(BUILD) -G $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRG_WERROR=$(WERROR) >/dev/null
	@cmake --build $(BUILD) -j$(JOBS)

demo: build
	@scripts/demo $(BUILD)

test: test-plain test-sanitize

test-plain: build
	@ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

test-sanitize: setup
	@cmake -S . -B $(SAN_BUILD) -G $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DTRG_SANITIZE=ON -DTRG_WERROR=$(WERROR) >/dev/null
	@cmake --build $(SAN_BUILD) -j$(JOBS)
	@ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir $(SAN_BUILD) --output-on-failure -j$(JOBS)

# Fuzzing (not part of `make test`): builds the libFuzzer targets (the scanner,
# the table reader, the navigator's queries over a damaged table) with clang in
# their own build folder and runs each with one worker for FUZZ_SECONDS. The
# growing corpus stays in fuzz-corpus/; inputs kept from earlier runs seed it.
FUZZ_BUILD   ?= build-fuzz
FUZZ_SECONDS ?= 120
FUZZ_FLAGS   := -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined

fuzz:
	@scripts/setup fuzz
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DTRG_FUZZ=ON -DTRG_TESTS=OFF -DCMAKE_CXX_FLAGS="$(FUZZ_FLAGS)" -DCMAKE_C_FLAGS="$(FUZZ_FLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
	@cmake --build $(FUZZ_BUILD) -j$(JOBS) --target scanner_fuzzer dbf_table_fuzz navigator_fuzz
	@mkdir -p fuzz-corpus/scanner fuzz-corpus/dbf fuzz-corpus/navigator
	$(FUZZ_BUILD)/analyzer/source/scanner_fuzzer -max_total_time=$(FUZZ_SECONDS) -max_len=8192 \
	  -timeout=10 -artifact_prefix=fuzz-corpus/ \
	  fuzz-corpus/scanner analyzer/source/fuzz_inputs
	$(FUZZ_BUILD)/database/dbf_table_fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=8192 \
	  -timeout=10 -artifact_prefix=fuzz-corpus/ fuzz-corpus/dbf
	$(FUZZ_BUILD)/navigator/navigator_fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=4096 \
	  -timeout=10 -artifact_prefix=fuzz-corpus/ fuzz-corpus/navigator

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(FUZZ_BUILD)
