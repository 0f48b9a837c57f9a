# Shared by ./run, ./test and .ci/run: installs what is missing and builds.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${VELTRANO_BUILD_DIR:-$ROOT/build}"
SANITIZE_BUILD="${VELTRANO_SANITIZE_BUILD_DIR:-$ROOT/build-san}"
FUZZ_BUILD="${VELTRANO_FUZZ_BUILD_DIR:-$ROOT/build-fuzz}"
JOBS="${VELTRANO_JOBS:-$(nproc)}"

# The C library, kernel and C++ library headers every compile reads: CI
# brings them to the current release so that it builds against what a new
# machine gets, not against whatever an older image happened to have.
TOOLCHAIN_HEADERS=(libc6-dev linux-libc-dev libstdc++-12-dev)

listed_packages() {
    while read -r pkg; do
        [[ -z "$pkg" || "$pkg" == \#* ]] && continue
        echo "$pkg"
    done < "$ROOT/scripts/packages.txt"
}

# A user's ./test installs only what is missing. With CI=true the package
# lists are refreshed and every listed package, with the toolchain headers,
# is installed or brought to the current version.
install_packages() {
    local wanted=() missing=()
    mapfile -t wanted < <(listed_packages)
    if [[ "${CI:-}" == "true" ]]; then
        missing=("${wanted[@]}" "${TOOLCHAIN_HEADERS[@]}")
    else
        local pkg
        for pkg in "${wanted[@]}"; do
            dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
        done
    fi
    if ((${#missing[@]})); then
        local sudo=""
        if [[ $(id -u) -ne 0 ]]; then
            if ! command -v sudo >/dev/null 2>&1; then
                echo "These packages are missing or to be updated: ${missing[*]}" >&2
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
        if [[ "${CI:-}" == "true" ]]; then
            dpkg-query -W -f='Building against ${Package} ${Version}\n' "${TOOLCHAIN_HEADERS[@]}"
        fi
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
