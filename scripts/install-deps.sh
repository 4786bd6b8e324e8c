#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running need,
# only those missing, so that a fresh machine is ready in one step.
set -euo pipefail

packages=(
  cmake g++ make pkg-config libgtest-dev   # build and unit tests
  clang-format git                         # the style check (scripts/format.sh)
  nlohmann-json3-dev                       # reading the command-line tool's JSON reports in its tests
  qt6-base-dev qt6-qpa-plugins fonts-dejavu-core  # the window (offscreen and X11 platforms, a font)
  libxcb1-dev                              # the X connection's state: a display that is gone
  libfbclient2 firebird-dev                # the database client and its C API header
  firebird3.0-server-core                  # the embedded engine (databases opened in-process)
  firebird3.0-utils                        # isql-fb, to build the demo and test databases
  firebird3.0-server                       # a real server on loopback, for login and network tests
  xvfb xdotool x11-utils                   # end-to-end tests under a real X server
  openbox                                  # a window manager that frames the windows in the end-to-end tests and
                                           # lists the Windows program's taskbar entries
  clang libclang-rt-dev llvm               # sanitizer and fuzzing builds, readable sanitizer reports
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix  # the Windows builds (64- and 32-bit)
  wine wine64 fonts-wine                   # the Windows builds' tests (64-bit programs)
  wine64-tools libwine-dev                 # winegcc and the 64-bit Wine libraries it links: the Firebird client stand-in
                                           # of the Windows end-to-end tests (a recommendation only, which the i386
                                           # libwine-dev installed beside it can leave out)
  locales                                  # localedef: the Japanese locale below
)

# 32-bit Windows programs need 32-bit Wine (wine32:i386), which runs only
# where the kernel runs 32-bit programs at all: the loader of the i386 C
# library (libc6-i386, an amd64 package, small) tells. Where it runs, the
# i386 architecture is added, and with 32-bit Wine come what the 32-bit
# client stand-in of the end-to-end tests is built from and calls: the i386
# client and embedded engine, Wine's i386 libraries, gcc's 32-bit support.
# Where it does not run (or not root), the 32-bit Windows tests are skipped
# and say why.
packages_i386=()
if [[ $(id -u) -eq 0 && ! -e /lib/ld-linux.so.2 ]]; then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq libc6-i386 >/dev/null
fi
if [[ -x /lib/ld-linux.so.2 ]] && /lib/ld-linux.so.2 --version >/dev/null 2>&1; then
  if [[ $(id -u) -eq 0 ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
    dpkg --add-architecture i386
  fi
  packages+=(wine32:i386 libwine-dev:i386 gcc-multilib)
  packages_i386=(libfbclient2:i386 firebird3.0-server-core:i386)
fi

# missing <package>...: those of the packages not installed. A name without
# an architecture means the machine's own (or "all"): with the i386 client
# installed as well, "libfbclient2" alone names both.
own_architectures="$(dpkg --print-architecture)|all"
missing() {
  local package architectures
  for package in "$@"; do
    architectures=$own_architectures
    [[ $package == *:* ]] && architectures=${package#*:}
    dpkg-query -W -f='${Architecture} ${Status}\n' "${package%%:*}" 2>/dev/null |
      grep -Eq "^($architectures) install ok installed$" || echo "$package"
  done
}
# Wine takes a process's ANSI code page from its locale and names files in
# the locale's character set: the Windows tests under the Japanese code page
# (932) run in ja_JP.UTF-8, which must exist for file names to reach the disk.
japanese_locale() {
  locale -a 2>/dev/null | grep -qx 'ja_JP.utf8' && return
  if [[ $(id -u) -ne 0 ]]; then
    echo "Missing locale: ja_JP.UTF-8. Make it as root (localedef -i ja_JP -f UTF-8 ja_JP.UTF-8)." >&2
    return 1
  fi
  echo "Making the locale ja_JP.UTF-8"
  localedef -i ja_JP -f UTF-8 ja_JP.UTF-8
}

mapfile -t missing_native < <(missing "${packages[@]}")
mapfile -t missing_i386 < <(missing "${packages_i386[@]}")
if [[ ${#missing_native[@]} -eq 0 && ${#missing_i386[@]} -eq 0 ]]; then
  japanese_locale
  exit
fi

if [[ $(id -u) -ne 0 ]]; then
  all=("${missing_native[@]}" "${missing_i386[@]}")
  echo "Missing packages: ${all[*]}. Install them as root (apt-get install ${all[*]})." >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
if [[ ${#missing_native[@]} -gt 0 ]]; then
  echo "Installing: ${missing_native[*]}"
  apt-get install -y -qq "${missing_native[@]}" >/dev/null
fi
# The i386 client and engine after the machine's own packages, and without
# recommendations: the i386 engine recommends the i386 firebird3.0-utils,
# which would replace the machine's isql-fb and take firebird3.0-server with
# it. libib-util's two architectures ship different lintian overrides, which
# dpkg refuses for packages installed side by side; those files matter to
# lintian alone.
if [[ ${#missing_i386[@]} -gt 0 ]]; then
  echo "Installing: ${missing_i386[*]}"
  apt-get install -y -qq --no-install-recommends -o 'Dpkg::Options::=--path-exclude=/usr/share/lintian/overrides/*' \
    "${missing_i386[@]}" >/dev/null
fi
japanese_locale
