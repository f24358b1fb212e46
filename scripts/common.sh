# Shared by scripts/test and scripts/run: install what a fresh machine lacks, configure, build.
ZORVIK_SRC=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
ZORVIK_BUILD=${ZORVIK_BUILD:-$ZORVIK_SRC/build}
ZORVIK_PACKAGES=(cmake g++ ninja-build pkg-config python3 qt6-base-dev libgtest-dev libgmock-dev
                 libbenchmark-dev libsodium-dev xvfb xauth fonts-liberation)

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

zorvik_build() {
    if [ ! -f "$ZORVIK_BUILD/build.ninja" ]; then
        cmake -S "$ZORVIK_SRC" -B "$ZORVIK_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
    fi
    cmake --build "$ZORVIK_BUILD" --parallel "$(nproc)"
}
