# Shared by scripts/test, scripts/run, scripts/fuzz and the measure scripts: install what a fresh machine lacks,
# configure, build.
ZORVIK_SRC=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
ZORVIK_BUILD=${ZORVIK_BUILD:-$ZORVIK_SRC/build}
# The sanitizer build (clang): the suite under AddressSanitizer and UndefinedBehaviorSanitizer,
# and the fuzz targets.
ZORVIK_SANITIZER_BUILD=${ZORVIK_SANITIZER_BUILD:-$ZORVIK_BUILD-asan}
ZORVIK_PACKAGES=(cmake g++ ninja-build pkg-config python3 qt6-base-dev libgtest-dev libgmock-dev
                 libbenchmark-dev libsodium-dev libudev-dev xvfb xauth openbox x11-utils libxcb1-dev
                 fonts-liberation clang libclang-rt-dev mold qt6-translations-l10n locales)

zorvik_install_packages() {
    local missing=()
    for p in "${ZORVIK_PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing packages: ${missing[*]}" >&2
        echo "Run this script as root once, or install them with: sudo apt-get install ${missing[*]}" >&2
        exit 1
    fi
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# The normal build's compiler: the system's (GCC) unless ZORVIK_NORMAL_COMPILER names another
# (clang++); the sanitizer build is clang's either way. Only a build folder configured anew takes it.
zorvik_configure() {
    if [ ! -f "$ZORVIK_BUILD/build.ninja" ]; then
        local compiler=()
        [ -z "${ZORVIK_NORMAL_COMPILER:-}" ] || compiler=("-DCMAKE_CXX_COMPILER=$ZORVIK_NORMAL_COMPILER")
        cmake -S "$ZORVIK_SRC" -B "$ZORVIK_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            "${compiler[@]}" "$@"
    fi
}

zorvik_build() {
    zorvik_configure "$@"
    cmake --build "$ZORVIK_BUILD" --parallel "$(nproc)"
}

# What the sanitizers report and leave out, for every program of the sanitizer build (its build
# runs programs too). Every leak is reported but for those of fontconfig, Qt and the system
# libraries at exit, which the suppression file names. The leak check does not scan thread-local
# storage (use_tls=0): with this clang's LeakSanitizer and this glibc its scan of the dynamic
# thread-local blocks crashes ("Tracer caught signal 11") once the Qt tests have loaded their
# libraries in some orders; what only the libraries keep there is suppressed by name.
zorvik_sanitizer_env() {
    export ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:strict_init_order=1
    export UBSAN_OPTIONS=print_stacktrace=1
    export LSAN_OPTIONS=suppressions=$ZORVIK_SRC/tests/lsan_suppressions.txt:print_suppressions=0:use_tls=0
}

# ZORVIK_SANITIZE_TEST_CODE=OFF instruments only the code under test, not the test programs' own
# code (CMakeLists.txt); only a build folder configured anew takes it.
zorvik_configure_sanitized() {
    if [ ! -f "$ZORVIK_SANITIZER_BUILD/build.ninja" ]; then
        cmake -S "$ZORVIK_SRC" -B "$ZORVIK_SANITIZER_BUILD" -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
            -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -gline-tables-only" \
            -DZORVIK_SANITIZE=ON -DZORVIK_BUILD_FUZZERS=ON -DZORVIK_BUILD_BENCHMARKS=OFF \
            "-DZORVIK_SANITIZE_TEST_CODE=${ZORVIK_SANITIZE_TEST_CODE:-ON}"
    fi
}

zorvik_build_sanitized() {
    zorvik_configure_sanitized
    zorvik_sanitizer_env
    cmake --build "$ZORVIK_SANITIZER_BUILD" --parallel "$(nproc)"
}

# The CTest resource file with SLOTS places of each resource NAME, written into the build folder
# DIR; prints its path:  zorvik_test_places_file DIR NAME SLOTS [NAME SLOTS]...
# A test that computes takes one of the "cores" places, one that only waits on the real clock
# (labelled "waits") one of the "waits" places, a fuzz target one of the "fuzz" places
# (CMakeLists.txt, "Computing and waiting tests"); run it with --parallel the sum of the slots.
zorvik_test_places_file() {
    # Absolute: CTest reads it after changing into its test folder.
    local file resources=()
    file="$(cd "$1" && pwd)/test-places.json"
    shift
    while [ $# -ge 2 ]; do
        resources+=("$(printf '"%s": [{"id": "0", "slots": %d}]' "$1" "$2")")
        shift 2
    done
    local IFS=,
    printf '{"version": {"major": 1, "minor": 0}, "local": [{%s}]}\n' "${resources[*]}" > "$file"
    echo "$file"
}

# A folder for the tests' temporary files in memory (/dev/shm) when it has room for them, else
# under the usual temporary folder; prints its path. Every test lays its home and a copy of the
# install tree there and the program writes its files with fsync: on the disk that was a fifth
# of a sanitizer shard's processor time and a quarter of its time on the clock.
ZORVIK_TEST_TEMP_MIN_KB=$((1024 * 1024))
zorvik_test_temp_dir() {
    local base=${TMPDIR:-/tmp} free_kb
    if [ -d /dev/shm ] && [ -w /dev/shm ]; then
        free_kb=$(df -Pk /dev/shm | awk 'NR == 2 { print $4 }')
        [ "${free_kb:-0}" -ge "$ZORVIK_TEST_TEMP_MIN_KB" ] && base=/dev/shm
    fi
    mktemp -d "$base/zorvik-tests-XXXXXX"
}

# Phase timing: `zorvik_timed NAME COMMAND...` runs the command and notes its wall time and the
# processor time (user + system) of everything it started; `zorvik_phase_report` prints the notes,
# one line a phase. The processor time is read from the shell's own account of its waited-for
# children, so the command must run in this shell, not in a pipeline or the background.
ZORVIK_PHASES=()

zorvik_children_cpu_ticks() {
    local stat fields
    stat=$(< "/proc/$$/stat")
    read -r -a fields <<< "${stat##*) }"
    # After the command name: cutime and cstime are the 14th and 15th fields.
    echo $(( fields[13] + fields[14] ))
}

# Milliseconds as seconds with one decimal.
zorvik_seconds() { echo "$(( $1 / 1000 )).$(( $1 % 1000 / 100 ))"; }

zorvik_timed() {
    local name=$1; shift
    local start_ns start_ticks status=0
    start_ns=$(date +%s%N)
    start_ticks=$(zorvik_children_cpu_ticks)
    "$@" || status=$?
    local wall_ms=$(( ($(date +%s%N) - start_ns) / 1000000 ))
    local cpu_ms=$(( ($(zorvik_children_cpu_ticks) - start_ticks) * 1000 / $(getconf CLK_TCK) ))
    ZORVIK_PHASES+=("$(printf '%-18s %8s s wall %9s s cpu' "$name" "$(zorvik_seconds $wall_ms)" \
        "$(zorvik_seconds $cpu_ms)")")
    return $status
}

zorvik_phase_report() {
    echo "Phase times:"
    printf '  %s\n' "${ZORVIK_PHASES[@]}" "$@"
}

# Qt's offscreen platform with a screen of 1280 x 1024 for the programs started after it (its own
# is 800 x 600, where the program's start-up stops at the notice that the screen is too small).
# The screen's description is written into DIR.
zorvik_offscreen_screen() {
    local config="$1/offscreen-screen.json"
    printf '{"screens": [{"name": "screen", "x": 0, "y": 0, "width": 1280, "height": 1024, %s}]}\n' \
        '"logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1' > "$config"
    export QT_QPA_PLATFORM="offscreen:configfile=$config"
}

# What each of PID's threads has counted so far, one "TID WAKEUPS CPU_NS" line each: its
# voluntary context switches (each one is a sleep the program woke from) and the nanoseconds it
# spent on a processor (from schedstat: finer than the clock ticks of /proc/PID/stat, which cannot
# resolve a tenth of a per cent over a few seconds).
zorvik_thread_counts() {
    local task n ns
    for task in /proc/"$1"/task/*; do
        n=$(awk '/^voluntary_ctxt_switches:/ { print $2 }' "$task/status" 2>/dev/null) || continue
        read -r ns _ < "$task/schedstat" 2>/dev/null || continue
        echo "${task##*/} ${n:-0} ${ns:-0}"
    done
}

# "WAKEUPS CPU_NS" of PID since SNAPSHOT (an output of zorvik_thread_counts), over the threads it
# has now: a thread begun since counts whole, one that ended since drops out instead of taking
# its earlier counts off the sum (Qt's pooled threads end after half a minute without work).
zorvik_counts_since() {
    zorvik_thread_counts "$1" | awk -v snapshot="$2" '
        BEGIN {
            n = split(snapshot, lines, "\n")
            for (i = 1; i <= n; i++) {
                split(lines[i], f, " ")
                wakeups[f[1]] = f[2]
                ns[f[1]] = f[3]
            }
        }
        { w += $2 - wakeups[$1]; c += $3 - ns[$1] }
        END { printf "%d %d\n", w, c }'
}

# The process below PARENT (or PARENT itself) that runs the executable PROGRAM; empty if none.
zorvik_descendant_running() {
    local parent=$1 program=$2 child found
    [ "$(readlink "/proc/$parent/exe" 2>/dev/null)" = "$(readlink -f "$program")" ] && {
        echo "$parent"
        return
    }
    for child in $(cat /proc/"$parent"/task/*/children 2>/dev/null); do
        found=$(zorvik_descendant_running "$child" "$program")
        [ -n "$found" ] && { echo "$found"; return; }
    done
}

# Wake-ups a second of PROGRAM, started below PARENT to run for SECONDS, and the share of one core
# it used meanwhile (per cent): "WAKEUPS SHARE", both counted from two seconds after it came up
# (past the start-up) to a second before it ends; "n/a n/a" if it never came up.
zorvik_steady_rate() {
    local parent=$1 program=$2 seconds=$3 pid="" from=2 span before wakeups cpu_ns start_ns
    for _ in $(seq 100); do
        pid=$(zorvik_descendant_running "$parent" "$program")
        [ -n "$pid" ] && break
        sleep 0.05
    done
    [ -n "$pid" ] || { echo "n/a n/a"; return; }
    span=$((seconds - from - 1))
    [ "$span" -ge 1 ] || { from=0; span=$((seconds > 1 ? seconds - 1 : 1)); }
    sleep "$from"
    before=$(zorvik_thread_counts "$pid")
    start_ns=$(date +%s%N)
    sleep "$span"
    read -r wakeups cpu_ns < <(zorvik_counts_since "$pid" "$before")
    awk -v w="$wakeups" -v c="$cpu_ns" -v ns="$(( $(date +%s%N) - start_ns ))" \
        'BEGIN { printf "%.1f %.3f\n", w / (ns / 1e9), 100 * c / ns }'
}
