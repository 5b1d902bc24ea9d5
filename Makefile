# Set-up and test entry points. `make test` works on a fresh Debian 12 machine as root: it installs
# what it needs, builds both trees and runs both suites.
SHELL := /bin/bash
FUZZ_SECONDS ?= 60

.PHONY: all setup native mingw test test-native test-mingw fuzz demo clean

all: mingw

setup:
	scripts/setup

native: setup
	cmake --preset native >/dev/null
	cmake --build --preset native

# The Windows build uses the native signing tool for its test keys.
mingw: native
	cmake --preset mingw >/dev/null
	cmake --build --preset mingw

test-native: native
	ctest --preset native

test-mingw: mingw
	ctest --preset mingw

test: test-native test-mingw

# Runs every libFuzzer target of the native tree for FUZZ_SECONDS each.
fuzz: native
	scripts/run-fuzzers build/native $(FUZZ_SECONDS)

# Walks through what each component does, in its own Wine prefix and Xvfb; outputs in build/demo.
demo: mingw
	scripts/demo

clean:
	rm -rf build
