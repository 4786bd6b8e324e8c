#!/usr/bin/env bash
# Makes the Windows packages a technician copies to a shop's machine:
# dist/EmptyTrigger-VERSION-win64.zip and dist/EmptyTrigger-VERSION-win32.zip
# (VERSION as the top-level CMakeLists.txt's project() gives it, 1.0.0 say),
# each with the program, its driver library, the command-line tool, example
# definition files and README-Windows.txt.
#
#   scripts/package-windows.sh
#       Builds the three programs in the Windows build trees build-win64 and
#       build-win32 (configured as ./test configures them, so that the tests
#       and the packages share one build) and packs both.
#   scripts/package-windows.sh --pack win64|win32 BINDIR FOLDER
#       Packs what is built in BINDIR into FOLDER/EmptyTrigger-VERSION-KIND.zip
#       and builds nothing (the step the tests run on a build tree's files).
#
# The packed copies are stripped of their symbols: the trees keep theirs for
# debugging, a shop's machine has no use for them.
set -euo pipefail

me=$(basename "$0")
root=$(cd "$(dirname "$0")/.." && pwd)

usage() {
  echo "usage: $me [--pack win64|win32 BINDIR FOLDER]" >&2
  exit 2
}

# The version's one place is the project() line: the packages are named by it.
version=$(sed -nE 's/^project\(EmptyTrigger VERSION ([0-9]+\.[0-9]+\.[0-9]+)[ )].*/\1/p' "$root/CMakeLists.txt")
if [[ -z $version ]]; then
  echo "$me: no version in $root/CMakeLists.txt's project()" >&2
  exit 1
fi

# mingw_processor win64|win32
mingw_processor() {
  case $1 in
    win64) echo x86_64 ;;
    win32) echo i686 ;;
    *) usage ;;
  esac
}

# Text files for Windows: CRLF line ends, as Notepad of every version shows them.
crlf() {
  sed 's/$/\r/'
}

write_connections() {
  crlf <<'EOF'
; Connection definitions for EmptyTrigger: where the shop's database is and
; how to log in.
;
; Database: the database as the client library names it: a file on this
; machine (C:\Tavlin\POSDATA.FDB), or on the shop's server
; (SERVER:C:\Tavlin\POSDATA.FDB, or SERVER/3050:C:\Tavlin\POSDATA.FDB for
; another port).
; User_Name and Password: an account allowed to drop triggers. Put its
; password after "Password=" on the shop's machine only; this example
; carries none.
[Tavlin]
DriverName=Interbase
Database=C:\Tavlin\POSDATA.FDB
RoleName=RoleName
User_Name=sysdba
Password=
ServerCharSet=
SQLDialect=3
BlobSize=-1
CommitRetain=False
WaitOnLocks=True
ErrorResourceFile=
LocaleCode=0000
Interbase TransIsolation=ReadCommited
Trim Char=False
EOF
}

write_drivers() {
  crlf <<'EOF'
; Driver definitions for EmptyTrigger.
;
; VendorLib: the database client library. fbclient.dll is Firebird's; on a
; machine that has only an InterBase-era client installed, write
; VendorLib=gds32.dll instead. The client library must be built for the
; same kind of Windows program as EmptyTrigger: the 32-bit package for a
; 32-bit client, the 64-bit package for a 64-bit one.
[Interbase]
LibraryName=dbexpint.dll
VendorLib=fbclient.dll
GetDriverFunc=getSQLDriverINTERBASE
EOF
}

# write_readme win64|win32
write_readme() {
  local bits=64 other=32
  if [[ $1 == win32 ]]; then
    bits=32 other=64
  fi
  local title="EmptyTrigger $version for Windows ($bits-bit)"
  crlf <<EOF
$title
${title//?/=}

EmptyTrigger removes a fixed list of 108 triggers from the Tavlin
point-of-sale database. It has one window with one button, "Empty Trigger".
Triggers that are not on its list are never touched.

Files
-----
Put all of these files in one folder, for example C:\Tavlin\EmptyTrigger:

  EmptyTrigger.exe      the program
  dbexpint.dll          its database driver; it must lie beside the program
  dbxconnections.ini    where the database is and how to log in (edit it)
  dbxdrivers.ini        which client library the driver loads
  emptytrigger-cli.exe  the command-line tool for technicians (plan, run
                        with a backup, restore); run it with --help

The database client library (fbclient.dll, or gds32.dll on InterBase-era
installations) comes with Firebird or InterBase, not with this package. It
is found beside the program first, then in the Windows system folders and
the folders on PATH.

32-bit or 64-bit
----------------
This is the $bits-bit package: it loads only a $bits-bit client library.
Choose the package by the client library, not by Windows: the client
library installed with the point-of-sale system decides. Tavlin, like the
client library that came with it, is usually a 32-bit program, on 64-bit
Windows too, so the 32-bit package is the usual choice.

- On 64-bit Windows, a client library under "C:\Program Files (x86)" or
  in C:\Windows\SysWOW64 is a 32-bit one.
- "emptytrigger-cli check" names the client library it loads and whether
  it is 32-bit or 64-bit.
- With a client library of the other kind, a press of the button shows
  "Unable to Load fbclient.dll." (or gds32.dll), and emptytrigger-cli says
  "fbclient.dll is a $other-bit library; this is the $bits-bit EmptyTrigger:
  use the $other-bit package".

Registry
--------
Without registry values, the program reads the two .ini files beside
itself. Two values of the current user can point at files elsewhere (for
example one shared folder for every till):

  Key:    HKEY_CURRENT_USER\Software\Borland\DBExpress
  Value:  Connection Registry File   (REG_SZ)  full path of dbxconnections.ini
  Value:  Driver Registry File       (REG_SZ)  full path of dbxdrivers.ini

A value of another type is refused with "Invalid data type for ...".

Which build
-----------
This is EmptyTrigger $version. Each program's Properties, Details tab shows
its version; "Product version" also names the commit it was built from,
such as "$version (commit 1a2b3c4d)". Give both when you report a problem.

Before you start
----------------
- Close the Tavlin program on this machine and on every till that works
  with the same database. A trigger that another connection uses cannot be
  dropped: the run waits for that connection, and fails when it does not
  let go. "emptytrigger-cli check" counts the other connections.
- Check first, in a Command Prompt in this folder:

    emptytrigger-cli check

  It changes nothing. Each line is marked ok, warn or fail (the definition
  files, the client library, the server, the other connections, the listed
  triggers, the backup folder), and the last line says "A run can go
  ahead." or why not.
- Take a backup: the window writes none. The command line does what the
  button does, and first writes each trigger to a backup file:

    emptytrigger-cli run --atomic

  drops all of the listed triggers or, after a failure, none, and prints
  the backup file's full path (POSDATA-<time>.sql in the current folder).
  Start it in a folder you can write to and find again, not under
  "Program Files" or C:\Windows (check warns of those). To put the
  triggers back:

    emptytrigger-cli restore POSDATA-<time>.sql

The password
------------
dbxconnections.ini may keep "Password=" empty; the command line then takes
the password from the environment, for this Command Prompt only:

    set EMPTYTRIGGER_PASSWORD=the password

No blanks around "=" and no quotes (cmd would keep them as part of the
password). In PowerShell: \$env:EMPTYTRIGGER_PASSWORD = "the password".
The command line never takes a password from its own arguments, and never
shows or writes one. The window reads only dbxconnections.ini.

Exit codes
----------
emptytrigger-cli ends with 0 when done (check: a run can go ahead), 1 after
a failure (its text is shown, nothing after it was tried), 2 when its
command line is wrong, and 3 when it refused to go ahead because something
could not be backed up or brought back; then nothing was changed.
"emptytrigger-cli --help" tells every command, and "emptytrigger-cli help
run" one of them.

Where the client library is
---------------------------
Usually one of these (a 32-bit one on 64-bit Windows under
"Program Files (x86)", in a WOW64 folder or in C:\Windows\SysWOW64):

  C:\Program Files\Firebird\Firebird_5_0\fbclient.dll
      Firebird 3 to 5 (the folder Firebird_3_0, Firebird_4_0 or Firebird_5_0);
      its 32-bit client in the WOW64 folder beside it
  C:\Program Files\Firebird\Firebird_2_5\bin\fbclient.dll
      Firebird 1.5 to 2.5 (Firebird_1_5, Firebird_2_0, Firebird_2_1 ...)
  C:\Program Files (x86)\Borland\InterBase\bin\gds32.dll
      InterBase
  C:\Windows\System32 or C:\Windows\SysWOW64
      where an installer copied fbclient.dll or gds32.dll
  the folder of the Tavlin program itself

When it is found nowhere, copy it beside EmptyTrigger.exe, with the
libraries it needs from the same folder: Microsoft's C runtime of its
version where Windows lacks it (msvcr71.dll for Firebird 2.0, msvcr80.dll
for 2.1 and 2.5, msvcr100.dll for 3.0, msvcp140.dll and vcruntime140.dll
for 4.0 and 5.0), and for Firebird 2.0's embedded client its icuuc30.dll,
icuin30.dll and icudt30.dll. "emptytrigger-cli check" names a library that
is missing.

Use
---
Start EmptyTrigger.exe and press "Empty Trigger". When every listed trigger
has been removed (or none was there), the window closes by itself.

A failure box
-------------
If something goes wrong, the run stops and a box captioned with the
program's name shows the text that the database, the client library or the
driver gave (a wrong path or password, a trigger in use, a library that is
not there). The window stays open.

- Triggers removed before the failure stay removed. The one that failed and
  every trigger after it on the list were not dropped.
- Fix the cause, then press the button again: the run starts over from the
  top, and the triggers already gone are simply found absent.
- The connection settings (dbxconnections.ini) are read once per start:
  after changing them, close the program and start it again before
  pressing.
EOF
}

# pack win64|win32 BINDIR FOLDER
pack() {
  local kind=$1 bindir=$2 zip=$3/EmptyTrigger-$version-$1.zip
  local strip
  strip=$(mingw_processor "$kind")-w64-mingw32-strip
  local staging
  staging=$(mktemp -d)
  trap 'rm -rf "$staging"' RETURN

  local files=(EmptyTrigger.exe dbexpint.dll)
  [[ -f $bindir/emptytrigger-cli.exe ]] && files+=(emptytrigger-cli.exe)
  local file
  for file in "${files[@]}"; do
    cp "$bindir/$file" "$staging/$file"
    "$strip" "$staging/$file"
  done
  write_connections >"$staging/dbxconnections.ini"
  write_drivers >"$staging/dbxdrivers.ini"
  write_readme "$kind" >"$staging/README-Windows.txt"
  files+=(dbxconnections.ini dbxdrivers.ini README-Windows.txt)

  mkdir -p "$(dirname "$zip")"
  rm -f "$zip"
  # Python's zipfile needs no archiver installed, and compresses where its
  # command line would only store.
  python3 - "$zip" "$staging" "${files[@]}" <<'EOF'
import sys, zipfile
archive, folder, names = sys.argv[1], sys.argv[2], sys.argv[3:]
with zipfile.ZipFile(archive, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as out:
    for name in names:
        out.write(f"{folder}/{name}", name)
EOF
  echo "$me: made $zip ($(stat -c %s "$zip") bytes)"
}

if [[ ${1:-} == --pack ]]; then
  [[ $# -eq 4 ]] || usage
  pack "$2" "$3" "$4"
  exit 0
fi
[[ $# -eq 0 ]] || usage

cd "$root"
for kind in win64 win32; do
  folder=build-$kind
  cmake -S . -B "$folder" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_TOOLCHAIN_FILE="cmake/toolchains/mingw-w64-$(mingw_processor $kind).cmake" >/dev/null
  cmake --build "$folder" -j2 --target EmptyTrigger dbexpint emptytrigger-cli
  pack "$kind" "$folder/bin" dist
done
