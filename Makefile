# Orbitra's two commands: `make run` and `make test`.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
CMAKE_ARGS ?=
JOBS ?= $(shell nproc)

# Debian packages that building and running the program need, installed
# without the packages they merely recommend (ImageMagick's alone would add
# Ghostscript and its fonts). The guide archive's faces and the icon are
# rendered at build time with rsvg-convert (librsvg2-bin) and convert
# (imagemagick); librsvg2-common lets GTK draw its SVG icons; gettext's
# msgfmt builds the translations' catalogues.
RUN_PACKAGES := build-essential cmake pkg-config \
	libwxgtk3.2-dev libgtk-3-dev libsqlite3-dev \
	libgl1-mesa-dev libglu1-mesa-dev libgl1-mesa-dri \
	imagemagick librsvg2-bin librsvg2-common fonts-dejavu-core gettext
# What only the tests, the benchmarks and the developer's tools add, also
# without recommends: none is needed. The screen reader's test reads the
# window over AT-SPI (at-spi2-core, python3-pyatspi) on a session bus of its
# own (dbus-run-session, from dbus-daemon).
DEV_PACKAGES := clang-format libgtest-dev libbenchmark-dev sqlite3 time \
	xvfb xauth x11-utils xdotool desktop-file-utils python3 \
	at-spi2-core python3-pyatspi dbus-daemon

RUN_DIR := $(BUILD_DIR)/run
XVFB := $(if $(DISPLAY),,xvfb-run -a -s "-screen 0 1280x1024x24")

# `make run` builds the program, the generator and the archive, nothing else.
# A new build folder is configured without tests and benchmarks, so that
# neither GoogleTest nor Google Benchmark is needed; a folder that `make test`
# has configured keeps them, so switching between the two rebuilds nothing.
PROGRAM_TARGETS := orbitra orbitra-gen orbitra_run_dir
PROGRAM_CONFIG := $(if $(wildcard $(BUILD_DIR)/CMakeCache.txt),,\
	-DORBITRA_BUILD_TESTS=OFF -DORBITRA_BUILD_BENCHMARKS=OFF)
DEV_CONFIG := -DORBITRA_BUILD_TESTS=ON -DORBITRA_BUILD_BENCHMARKS=ON

.PHONY: run test bench deps deps-program configure build program install screenshot clean \
	format-check deb deb-check

run: program
	@if [ ! -e $(RUN_DIR)/orbitra.db ] && [ -x $(BUILD_DIR)/bin/orbitra-gen ]; then \
		echo "Seeding a 25k galaxy in $(RUN_DIR)/orbitra.db"; \
		$(BUILD_DIR)/bin/orbitra-gen 1 $(RUN_DIR)/orbitra.db; \
	fi
	cd $(RUN_DIR) && ../bin/orbitra

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

bench: build
	cd $(BUILD_DIR) && $(XVFB) cmake --build . --target run_benchmarks

# Both install what is missing through dist/install_packages.sh: as root,
# through sudo, or with a message naming the line to run as root.
deps-program:
	@bash dist/install_packages.sh "that Orbitra needs" $(RUN_PACKAGES)

deps:
	@bash dist/install_packages.sh "that Orbitra and its tests need" $(RUN_PACKAGES) $(DEV_PACKAGES)

program: deps-program
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(PROGRAM_CONFIG) $(CMAKE_ARGS)
	cmake --build $(BUILD_DIR) -j $(JOBS) --target $(PROGRAM_TARGETS)

configure: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(DEV_CONFIG) $(CMAKE_ARGS)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# Fails when a source is off the format of .clang-format; builds nothing.
format-check: configure
	cmake --build $(BUILD_DIR) --target format-check

install: program
	cmake --install $(BUILD_DIR) $(if $(PREFIX),--prefix "$(PREFIX)")

# `make deb` builds orbitra_VERSION_ARCH.deb in $(DEB_DIR) from the install
# rules, with Debian's build flags and every date from the last commit, so a
# second build of one commit gives the same files. `make deb-check` adds the
# checkers and runs them on it (lintian, appstreamcli, desktop-file-validate),
# then starts the packaged program from a scratch root on a virtual screen.
DEB_DIR ?= build-deb
DEB_CHECK_PACKAGES := lintian appstream desktop-file-utils xvfb xauth xdotool
# Debian's flags map the source folder away; the build folder goes too, so
# that the folder a package is built in leaves no trace in it.
DEB_MAP = -ffile-prefix-map=$(abspath $(DEB_DIR))=.
deb: deps-program
	SOURCE_DATE_EPOCH=$$(git log -1 --format=%ct 2>/dev/null || date +%s) && export SOURCE_DATE_EPOCH && \
	export DEB_BUILD_MAINT_OPTIONS=hardening=+all && \
	cmake -S . -B $(DEB_DIR) -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr \
		-DORBITRA_BUILD_TESTS=OFF -DORBITRA_BUILD_BENCHMARKS=OFF \
		-DCMAKE_C_FLAGS="$$(dpkg-buildflags --get CFLAGS) $$(dpkg-buildflags --get CPPFLAGS) $(DEB_MAP)" \
		-DCMAKE_CXX_FLAGS="$$(dpkg-buildflags --get CXXFLAGS) $$(dpkg-buildflags --get CPPFLAGS) $(DEB_MAP)" \
		-DCMAKE_EXE_LINKER_FLAGS="$$(dpkg-buildflags --get LDFLAGS)" $(CMAKE_ARGS) && \
	cmake --build $(DEB_DIR) -j $(JOBS) && \
	cd $(DEB_DIR) && cpack -G DEB

deb-check: deb
	@bash dist/install_packages.sh "that checking the package needs" $(DEB_CHECK_PACKAGES)
	bash dist/check_deb.sh $(DEB_DIR)/orbitra_*.deb

screenshot: build
	bash dist/screenshot.sh $(BUILD_DIR) docs/screenshot.png

# Removes the build but keeps the learner's work: run/ is the program's working
# directory, holding their galaxy orbitra.db and the queries they saved there,
# so only the files the build put in it go. A folder holding a CMakeLists.txt is
# a source tree, never a build, and is left alone.
clean:
	@if [ -e "$(BUILD_DIR)/CMakeLists.txt" ]; then \
		echo "$(BUILD_DIR) holds a CMakeLists.txt: not a build folder, nothing removed" >&2; \
		exit 1; \
	fi
	@if [ -d "$(BUILD_DIR)" ]; then \
		find "$(BUILD_DIR)" -mindepth 1 -maxdepth 1 ! -name run -exec rm -rf {} +; \
		rm -f "$(RUN_DIR)/orbitra.dat" "$(RUN_DIR)/orbitra.ico"; \
		rmdir "$(RUN_DIR)" 2>/dev/null; \
		rmdir "$(BUILD_DIR)" 2>/dev/null; \
		if [ -d "$(RUN_DIR)" ]; then echo "Kept your galaxy and files in $(RUN_DIR)/"; fi; \
	fi

# A developer's tool, not part of CI: puts each one-line fault listed in
# tests/mutants/faults.txt into a copy of the tree (under build-mutants/),
# builds it, runs the tests and lists every fault that no test caught.
MUTANT_JOBS ?= 4
.PHONY: mutants
mutants: deps
	python3 tests/mutants/run_mutants.py --jobs $(MUTANT_JOBS)
