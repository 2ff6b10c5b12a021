# Sourced by run.sh and test.sh: makes sure the build tools are present.
# As root it installs what is missing with apt-get; otherwise it names the
# packages to install and stops.

qm_need_packages() {
    local missing=()
    command -v g++ >/dev/null 2>&1 || missing+=(g++)
    command -v cmake >/dev/null 2>&1 || missing+=(cmake)
    command -v ninja >/dev/null 2>&1 || missing+=(ninja-build)
    [ -e /usr/include/ncursesw/curses.h ] || [ -e /usr/include/ncursesw/ncurses.h ] || missing+=(libncurses-dev)
    [ -e /usr/include/CLI/CLI.hpp ] || missing+=(libcli11-dev)
    if [ "${1:-}" = test ]; then
        [ -e /usr/include/gtest/gtest.h ] || missing+=(libgtest-dev)
        [ -d /usr/src/googletest ] || missing+=(googletest)
        command -v tmux >/dev/null 2>&1 || missing+=(tmux)
        command -v clang++ >/dev/null 2>&1 || missing+=(clang)
        ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 \
            || missing+=(libclang-rt-dev)
        # The game server that the oracle, world and builder-run tests build
        # and boot is C, built with gcc against libcrypt; its build script
        # and worlddiff.py are Python.
        command -v gcc >/dev/null 2>&1 || missing+=(gcc)
        [ -e /usr/include/crypt.h ] || missing+=(libcrypt-dev)
        command -v python3 >/dev/null 2>&1 || missing+=(python3)
        # The install tests check the Debian package with lintian.
        command -v lintian >/dev/null 2>&1 || missing+=(lintian)
    fi
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1; then
        echo "Installing: ${missing[*]}"
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -qq && apt-get install -y -qq "${missing[@]}" >/dev/null || {
            echo "apt-get could not install: ${missing[*]}" >&2
            return 1
        }
    else
        echo "Quillmark needs these packages: ${missing[*]}" >&2
        echo "Install them, for example: sudo apt-get install ${missing[*]}" >&2
        return 1
    fi
}
