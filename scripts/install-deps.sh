#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running need,
# only those missing, so that a fresh machine is ready in one step.
set -euo pipefail

packages=(
  cmake g++ make pkg-config libgtest-dev   # build and unit tests
  clang-format git                         # the style check (scripts/format.sh)
  nlohmann-json3-dev                       # reading the command-line tool's JSON reports in its tests
  qt6-base-dev qt6-qpa-plugins fonts-dejavu-core  # the window (offscreen and X11 platforms, a font)
  libfbclient2 firebird-dev                # the database client and its C API header
  firebird3.0-server-core                  # the embedded engine (databases opened in-process)
  firebird3.0-utils                        # isql-fb, to build the demo and test databases
  firebird3.0-server                       # a real server on loopback, for login and network tests
  xvfb xdotool x11-utils                   # end-to-end tests under a real X server
  clang libclang-rt-dev llvm               # sanitizer and fuzzing builds, readable sanitizer reports
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix  # the Windows builds (64- and 32-bit)
  wine wine64 fonts-wine                   # the Windows builds' tests (64-bit programs)
  wine64-tools                             # winegcc: the Firebird client stand-in for the Windows end-to-end tests
)

# 32-bit Windows programs need 32-bit Wine (wine32:i386), which runs only
# where the kernel runs 32-bit programs at all: the loader of the i386 C
# library, small, tells. Without it (and not root), the 32-bit Windows
# tests are skipped and say why.
if [[ $(id -u) -eq 0 && ! -x /lib/ld-linux.so.2 ]]; then
  dpkg --add-architecture i386
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq libc6:i386 >/dev/null
fi
if [[ -x /lib/ld-linux.so.2 ]] && /lib/ld-linux.so.2 --version >/dev/null 2>&1; then
  packages+=(wine32:i386)
fi

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

if [[ $(id -u) -ne 0 ]]; then
  echo "Missing packages: ${missing[*]}. Install them as root (apt-get install ${missing[*]})." >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq "${missing[@]}" >/dev/null
