# Thin front door over CMake. `make run` starts the tool, `make test` runs every test,
# `make install` / `make uninstall` put it under PREFIX and take it away again, and
# `make package` builds the Debian package. Those that build install whatever Debian
# packages are missing first.

BUILD ?= build
TYPE ?= RelWithDebInfo
SANITIZE ?= OFF
BENCH ?= ON
JOBS ?= $(shell nproc)
# Expanded once here, so that the install recipe below can hand the folder name to the
# shell through the environment untouched, whatever characters it holds.
ifeq ($(origin PREFIX),undefined)
PREFIX := $(HOME)/.local
endif

# What an install or a package holds: the program and its icon files, not the tests.
INSTALLED_TARGETS = tolvan tolvan_access_module tolvan_wayland_module tolvan_icons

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

# PREFIX reaches the shell as an environment variable, never as text of the command line,
# so a quote, a backtick, a dollar sign or a space in it is just part of the name. The
# prefix is recorded beside the manifest, as an absolute path, for the uninstall. Only a
# semicolon, a backslash or a line break is refused, before anything is installed: CMake
# writes the manifest from a list, one file a line, which a semicolon or a line break
# would break apart, and takes a backslash in a path for a separator.
install: export TOLVAN_PREFIX = $(value PREFIX)
install: configure
	@nl=$$(printf '\nx'); nl=$${nl%x}; case "$$TOLVAN_PREFIX" in *';'* | *'\'* | *"$$nl"*) \
	    echo "make install: PREFIX must not hold a semicolon, a backslash or a line break" >&2; \
	    exit 1 ;; esac
	@cmake --build $(BUILD) -j $(JOBS) --target $(INSTALLED_TARGETS)
	@cmake --install $(BUILD) --prefix "$$TOLVAN_PREFIX" --component tolvan
	@case "$$TOLVAN_PREFIX" in /*) ;; *) TOLVAN_PREFIX="$$PWD/$$TOLVAN_PREFIX" ;; esac; \
	printf '%s' "$$TOLVAN_PREFIX" > $(BUILD)/install_prefix_tolvan.txt

# Removes what the last make install listed, only under the prefix it installed into.
uninstall:
	@cmake -DMANIFEST=$(BUILD)/install_manifest_tolvan.txt \
	    -DPREFIX_FILE=$(BUILD)/install_prefix_tolvan.txt -P packaging/Uninstall.cmake

package: configure
	@cmake --build $(BUILD) -j $(JOBS) --target $(INSTALLED_TARGETS)
	@cpack --config $(BUILD)/CPackConfig.cmake -B $(BUILD)/package
	@ls $(BUILD)/package/*.deb

clean:
	rm -rf $(BUILD)
