# The two commands of a newcomer: `make run` and `make test`. Each installs what it needs.
JOBS ?= $(shell nproc)

.PHONY: all deps build run test format-check format test-linux test-asan test-windows fuzz fuzz-short \
        bench demo screenshots

all: build

deps:
	@scripts/install-deps.sh core gui

build: deps
	cmake --preset default
	cmake --build --preset default -j $(JOBS)

run: build
	build-default/src/mainwindow/vantor

test: format-check test-linux test-asan test-windows fuzz-short

# Every C++ file as .clang-format has it (Debian's clang-format 14); `make format` rewrites them.
FORMATTED = $(shell find src tests bench fuzz -name '*.cpp' -o -name '*.h')
format-check: deps
	@clang-format --dry-run --Werror $(FORMATTED) || \
	    { echo "format-check: files differ from .clang-format; make format rewrites them" >&2; exit 1; }

format: deps
	clang-format -i $(FORMATTED)

test-linux: build
	ctest --preset default -j $(JOBS)

test-asan: deps
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

# Cross-builds everything for 64-bit Windows, the window against a static Qt built once into
# /var/cache/vantor-qt, and runs every suite and the window under Wine.
test-windows:
	scripts/test-windows.sh

# Each fuzz target for FUZZ_SECONDS (default 60); fuzz-short is the bounded run of CI.
FUZZ_SECONDS ?= 60
fuzz:
	scripts/fuzz.sh $(FUZZ_SECONDS)
fuzz-short:
	scripts/fuzz.sh 20

bench:
	scripts/bench.sh

demo: build
	scripts/demo.sh

screenshots: build
	scripts/screenshots.sh
