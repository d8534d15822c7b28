# The two commands of a newcomer: `make run` and `make test`. Each installs what it needs.
JOBS ?= $(shell nproc)
CORE_PKGS := build-essential cmake pkg-config libgtest-dev libgmock-dev libcli11-dev \
             nlohmann-json3-dev tzdata util-linux
GUI_PKGS := qt6-base-dev qt6-charts-dev libgl-dev fonts-noto-cjk xvfb xauth

.PHONY: all deps build run test

all: build

deps:
	@scripts/install-deps.sh $(CORE_PKGS) $(GUI_PKGS)

build: deps
	cmake --preset default
	cmake --build --preset default -j $(JOBS)

run: build
	build-default/src/mainwindow/vantor

test: deps
	cmake --preset default
	cmake --build --preset default -j $(JOBS)
	ctest --preset default -j $(JOBS)
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)
