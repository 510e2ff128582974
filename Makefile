# Thin front door over CMake. `make run` starts the tool, `make test` runs every test,
# `make install` / `make uninstall` put it under PREFIX and take it away again, and
# `make package` builds the Debian package. Those that build install whatever Debian
# packages are missing first.

BUILD ?= build
TYPE ?= RelWithDebInfo
SANITIZE ?= OFF
BENCH ?= ON
JOBS ?= $(shell nproc)
PREFIX ?= $(HOME)/.local

# What an install or a package holds: the program and its icon files, not the tests.
INSTALLED_TARGETS = tolvan tolvan_access_module tolvan_icons

.PHONY: deps configure build run test install uninstall package clean

deps:
	@./scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(TYPE) -DTOLVAN_SANITIZE=$(SANITIZE) -DTOLVAN_BENCH=$(BENCH) > /dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: configure
	@cmake --build $(BUILD) -j $(JOBS) --target tolvan
	@./scripts/run-tool.sh $(BUILD)

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) --timeout 300

install: configure
	@cmake --build $(BUILD) -j $(JOBS) --target $(INSTALLED_TARGETS)
	@cmake --install $(BUILD) --prefix "$(PREFIX)" --component tolvan

uninstall:
	@cmake -DMANIFEST=$(BUILD)/install_manifest_tolvan.txt -P packaging/Uninstall.cmake

package: configure
	@cmake --build $(BUILD) -j $(JOBS) --target $(INSTALLED_TARGETS)
	@cpack --config $(BUILD)/CPackConfig.cmake -B $(BUILD)/package
	@ls $(BUILD)/package/*.deb

clean:
	rm -rf $(BUILD)
