# Shared by ./run, ./test and .ci/run: installs what is missing and builds.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${VELTRANO_BUILD_DIR:-$ROOT/build}"
SANITIZE_BUILD="${VELTRANO_SANITIZE_BUILD_DIR:-$ROOT/build-san}"
FUZZ_BUILD="${VELTRANO_FUZZ_BUILD_DIR:-$ROOT/build-fuzz}"
JOBS="${VELTRANO_JOBS:-$(nproc)}"

install_packages() {
    local missing=()
    while read -r pkg; do
        [[ -z "$pkg" || "$pkg" == \#* ]] && continue
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
    done < "$ROOT/scripts/packages.txt"
    if ((${#missing[@]})); then
        local sudo=""
        if [[ $(id -u) -ne 0 ]]; then
            if ! command -v sudo >/dev/null 2>&1; then
                echo "These packages are missing: ${missing[*]}" >&2
                echo "Neither root nor sudo is available here: ask an administrator to run" >&2
                echo "    apt-get install --no-install-recommends ${missing[*]}" >&2
                echo "or run this script as root." >&2
                exit 1
            fi
            sudo="sudo"
        fi
        echo "Installing: ${missing[*]}"
        $sudo apt-get update -qq
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
}

configure() {
    cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
}

# Everything: the programs, the tests and the benchmarks (./test).
build_all() {
    configure "$@"
    cmake --build "$BUILD" -j "$JOBS"
}

# Only what ./run starts: the programs, the views library, the report
# generator and the data folder beside them (the target "programs").
build_programs() {
    configure "$@"
    cmake --build "$BUILD" -j "$JOBS" --target programs
}

# The programs and tests with the address and undefined-behaviour sanitizers,
# lightly optimised and with line tables only, to keep the build short; the
# benchmarks are left out.
build_sanitized() {
    cmake -S "$ROOT" -B "$SANITIZE_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1" -DVELTRANO_SANITIZE=ON -DVELTRANO_BENCH=OFF
    cmake --build "$SANITIZE_BUILD" -j "$JOBS"
}

# The libFuzzer targets with clang (built, not run).
build_fuzz() {
    cmake -S "$ROOT" -B "$FUZZ_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_COMPILER=clang++ -DVELTRANO_FUZZ=ON -DVELTRANO_TESTS=OFF -DVELTRANO_BENCH=OFF
    cmake --build "$FUZZ_BUILD" -j "$JOBS"
}
