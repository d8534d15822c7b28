# The two commands of a newcomer: `make run` and `make test`. Each installs what it needs.
JOBS ?= $(shell nproc)

.PHONY: all deps build programs programs-with-man run install deb dist-windows test format-check format test-linux \
        test-asan test-windows test-reproducible fuzz fuzz-short bench demo screenshots

all: build

deps:
	@scripts/install-deps.sh core gui

build: deps
	cmake --preset default
	cmake --build --preset default -j $(JOBS)

# The two programs alone, without the test suites, in build-programs: what `make run`,
# `make install` and `make deb` build.
programs:
	@scripts/install-deps.sh run
	cmake --preset programs
	cmake --build --preset programs -j $(JOBS)

run: programs
	build-programs/src/mainwindow/vantor

# The same with their man pages, which an install and the package must have.
programs-with-man:
	@scripts/install-deps.sh run package
	cmake --preset programs -DVANTOR_REQUIRE_MAN_PAGES=ON
	cmake --build --preset programs -j $(JOBS)

# `make install PREFIX=DIR` (default /usr/local; DESTDIR is honoured): the programs stripped,
# the menu entry, icons, man pages, bash completion and licences.
PREFIX ?= /usr/local
install: programs-with-man
	cmake --install build-programs --prefix $(PREFIX) --strip

# vantor_VERSION_amd64.deb here, with the dependencies dpkg-shlibdeps finds, checked by lintian
# as Debian checks its own packages: an error or a warning fails.
deb: programs-with-man
	@scripts/install-deps.sh package-check
	rm -rf build-programs/package
	cd build-programs && cpack -G DEB -B $(CURDIR)/build-programs/package
	lintian --pedantic --fail-on error,warning build-programs/package/vantor_*_amd64.deb
	cp build-programs/package/vantor_*_amd64.deb .

# vantor-VERSION-windows-x64.zip here: both programs, the DLLs they need, licences, 说明.txt.
dist-windows:
	scripts/dist-windows.sh

test: format-check test-linux test-asan test-windows test-reproducible fuzz-short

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

# Cross-builds everything for 64-bit Windows, the window against a shared Qt built once into
# /var/cache/vantor-qt, runs every suite and the window under Wine, then the zip's programs in
# a Wine prefix of their own.
test-windows:
	scripts/test-windows.sh

# Two clean clones of this commit at different paths must give the same zip.
test-reproducible:
	scripts/test-zip-reproducible.sh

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
