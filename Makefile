# Orbitra's two commands: `make run` and `make test`.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
CMAKE_ARGS ?=
JOBS ?= $(shell nproc)

# Debian packages the build, the program and the tests need.
PACKAGES := build-essential cmake pkg-config clang-format \
	libwxgtk3.2-dev libgtk-3-dev libsqlite3-dev sqlite3 \
	libgl1-mesa-dev libglu1-mesa-dev libgl1-mesa-dri \
	libgtest-dev libbenchmark-dev time \
	xvfb xauth x11-utils xdotool desktop-file-utils imagemagick librsvg2-bin fonts-dejavu-core

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
RUN_DIR := $(BUILD_DIR)/run
XVFB := $(if $(DISPLAY),,xvfb-run -a -s "-screen 0 1280x1024x24")

.PHONY: run test bench deps build install screenshot clean

run: build
	@if [ ! -e $(RUN_DIR)/orbitra.db ] && [ -x $(BUILD_DIR)/bin/orbitra-gen ]; then \
		echo "Seeding a 25k galaxy in $(RUN_DIR)/orbitra.db"; \
		$(BUILD_DIR)/bin/orbitra-gen 1 $(RUN_DIR)/orbitra.db; \
	fi
	cd $(RUN_DIR) && ../bin/orbitra

test: build
	cd $(BUILD_DIR) && $(XVFB) ctest --output-on-failure -j $(JOBS)

bench: build
	cd $(BUILD_DIR) && $(XVFB) cmake --build . --target run_benchmarks

deps:
	@missing=$$(for p in $(PACKAGES); do \
		dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; \
	done); \
	if [ -n "$$missing" ]; then \
		echo "Installing:" $$missing; \
		$(SUDO) apt-get update -qq && \
		DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq $$missing; \
	fi

build: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_ARGS)
	cmake --build $(BUILD_DIR) -j $(JOBS)

install: build
	cmake --install $(BUILD_DIR) $(if $(PREFIX),--prefix "$(PREFIX)")

screenshot: build
	bash dist/screenshot.sh $(BUILD_DIR) docs/screenshot.png

clean:
	rm -rf $(BUILD_DIR)
