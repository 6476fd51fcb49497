# make run   installs what is missing, builds, and starts the program
# make test  installs what is missing, builds, and runs every test on SQLite and on PostgreSQL
# make sanitize  builds the tests with AddressSanitizer and UBSan (build-asan) and runs them on SQLite

BUILD_DIR ?= build
SANITIZE_DIR ?= build-asan
JOBS ?= $(shell nproc)
# The PostgreSQL tests one more at once than there are cores, as their processes wait on the
# server: measured on 2 cores of a loaded machine, three runs each (the pool of test databases),
# -j 2 took 256, 299 and 298 s, -j 3 284, 228 and 313 s, -j 4 286, 293 and 283 s.
PG_JOBS ?= $(shell echo $$(($(JOBS) + 1)))
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

# Every Debian package the build, the tests and the program need.
PACKAGES := \
  cmake ninja-build g++ pkg-config ccache mold \
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-psql libqt6sql6-odbc \
  qt6-charts-dev qt6-multimedia-dev libqt6opengl6-dev libxkbcommon-dev libgl-dev fonts-dejavu-core \
  libgtest-dev libgmock-dev libbenchmark-dev \
  postgresql postgresql-contrib \
  libsodium-dev libcurl4-openssl-dev libsqlite3-dev libpq-dev libzint-dev libxlsxwriter-dev \
  poppler-utils qpdf unzip python3-aiosmtpd openssl xdg-utils xvfb xauth fonts-liberation2 fonts-urw-base35 \
  fonts-croscore fonts-freefont-ttf

.PHONY: all deps configure build run test test-sqlite test-postgres sanitize bench clean

all: build

deps:
	@missing=$$(for p in $(PACKAGES); do \
	    dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	    echo "Installing:" $$missing; \
	    $(SUDO) apt-get update && \
	    DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y --no-install-recommends $$missing; \
	fi

# Line tables only: a backtrace still names file and line, and the build is much lighter than
# with full debug information (a developer's own cmake build keeps full; so does make sanitize).
# The packages come first: under make -j an order-only prerequisite is still waited for, and it
# does not make the build folder look out of date.
$(BUILD_DIR)/build.ninja: | deps
	cmake -S . -B $(BUILD_DIR) -G Ninja -DVITALORA_DEBUG_INFO=lines

configure: deps $(BUILD_DIR)/build.ninja

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/src/app/vitalora

# The two suites run at once: the PostgreSQL run spends much of its time waiting on its server and
# on the network tests' timeouts, time the SQLite run fills. The tests are listed once first (each
# folder's list is read from its executable), so that the two runs never write the lists together;
# each suite's output is shown whole when it ends. Each suite writes its results (JUnit XML), and
# the run fails when a test was skipped in every suite that ran it, unless tools/allowed-skips
# lets it skip here.
RESULTS_DIR = $(BUILD_DIR)/test-results
# More options for both suites' ctest, e.g. CTEST_ARGS='-R ^network\.' for one folder.
CTEST_ARGS ?=

test: build
	@cd $(BUILD_DIR) && ctest -N > /dev/null
	@rm -rf $(RESULTS_DIR) && mkdir -p $(RESULTS_DIR)
	@$(MAKE) --no-print-directory -j 2 --output-sync=target test-sqlite test-postgres
	@tools/check-skips $(RESULTS_DIR)/sqlite.xml $(RESULTS_DIR)/postgres.xml

# SQLite: every test but those of a server of their own (label "server").
test-sqlite:
	@echo "==== Tests on SQLite ===="
	cd $(BUILD_DIR) && env -u VITALORA_TEST_PG ctest -j $(JOBS) -LE '^server$$' $(CTEST_ARGS) --output-on-failure \
	    --output-junit $(abspath $(RESULTS_DIR))/sqlite.xml

test-postgres:
	@echo "==== Database and server tests on PostgreSQL ===="
	tools/pg-test-server -- sh -c 'cd $(BUILD_DIR) && ctest -j $(PG_JOBS) -L "^(db|server)$$" $(CTEST_ARGS) --output-on-failure \
	    --output-junit $(abspath $(RESULTS_DIR))/postgres.xml'

# Leaks are not checked: the Qt and font libraries keep their caches to the end of the process.
sanitize: deps
	cmake -S . -B $(SANITIZE_DIR) -G Ninja -DVITALORA_SANITIZE=ON -DVITALORA_BUILD_BENCH=OFF
	cmake --build $(SANITIZE_DIR) -j $(JOBS)
	@echo "==== Tests on SQLite with AddressSanitizer and UBSan ===="
	cd $(SANITIZE_DIR) && env -u VITALORA_TEST_PG \
	    ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	    ctest -j $(JOBS) --output-on-failure

bench: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target bench_vitalora
	$(BUILD_DIR)/bench/bench_vitalora

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR)
