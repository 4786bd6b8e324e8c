#!/usr/bin/env bash
# Packs a Windows build's files with scripts/package-windows.sh and checks
# the archive: named by the version the build's programs carry, exactly the
# files a technician needs, the programs built for the build's processor
# with that version in each, the texts with Windows line ends, and
# definition files that name the Tavlin connection and fbclient.dll and
# carry no password.
#
# Usage: check-package.sh PACKAGE_SCRIPT win64|win32 BINDIR WORKDIR
# Environment: OBJDUMP, an objdump that reads the build's files.
set -euo pipefail

script=$1 kind=$2 bindir=$3 workdir=$4
rm -rf "$workdir"
mkdir -p "$workdir/dist"
"$script" --pack "$kind" "$bindir" "$workdir/dist"

# The resources' reader of the checks of the built files.
readers=$(cd "$(dirname "$0")/../windows_build" && pwd)
python3 - "$kind" "$bindir" "$workdir" "$readers" <<'PYTHON'
import os, subprocess, sys, zipfile

kind, bindir, workdir, readers = sys.argv[1:]
sys.path.insert(0, readers)
import pe_resources

failures = []

def check(condition, what):
    if not condition:
        failures.append(what)

def version_of(path):
    """The version the file's version resource gives (FileVersion)."""
    with open(path, "rb") as file:
        versions = pe_resources.of_type(pe_resources.resources(file.read()), pe_resources.RT_VERSION)
    if len(versions) != 1:
        return None
    tables = pe_resources.version_info(versions[0][2])["strings"].values()
    return next(iter(tables), {}).get("FileVersion")

# The package is named by the version of what it holds.
version = version_of(os.path.join(bindir, "EmptyTrigger.exe"))
check(version, "EmptyTrigger.exe in the build carries no version")
made = sorted(os.listdir(os.path.join(workdir, "dist")))
expected_name = f"EmptyTrigger-{version}-{kind}.zip"
check(made == [expected_name], f"the package is {made}, not {expected_name}")
if len(made) != 1:
    print("\n".join(failures))
    sys.exit(1)

with zipfile.ZipFile(os.path.join(workdir, "dist", made[0])) as package:
    names = sorted(package.namelist())
    expected = sorted(["EmptyTrigger.exe", "dbexpint.dll", "emptytrigger-cli.exe", "dbxconnections.ini",
                       "dbxdrivers.ini", "README-Windows.txt"])
    check(names == expected, f"the archive holds {names}, not {expected}")
    check(all(info.compress_type == zipfile.ZIP_DEFLATED for info in package.infolist()), "stored uncompressed")

    for name in ("README-Windows.txt", "dbxconnections.ini", "dbxdrivers.ini"):
        text = package.read(name).decode("ascii")
        check(text.endswith("\r\n") and text.count("\n") == text.count("\r\n"), f"{name}: not CRLF throughout")
    lines = lambda name: package.read(name).decode("ascii").splitlines()
    connections, drivers = lines("dbxconnections.ini"), lines("dbxdrivers.ini")
    check("[Tavlin]" in connections, "dbxconnections.ini: no [Tavlin] section")
    check("Password=" in connections, "dbxconnections.ini: a password, or no Password line")
    check("VendorLib=fbclient.dll" in drivers, "dbxdrivers.ini: VendorLib is not fbclient.dll")
    check("LibraryName=dbexpint.dll" in drivers, "dbxdrivers.ini: LibraryName is not dbexpint.dll")
    check(any(line.startswith(";") and "gds32.dll" in line for line in drivers), "dbxdrivers.ini: gds32.dll unnamed")
    readme = package.read("README-Windows.txt").decode("ascii")
    for needed in ("Connection Registry File", "Driver Registry File", "HKEY_CURRENT_USER\\Software\\Borland\\DBExpress"):
        check(needed in readme, f"README-Windows.txt does not name {needed}")
    # How to choose between the packages, in this package's own terms: the
    # point-of-sale system's client decides, and the text the command line
    # gives for a client of the other kind.
    bits, other = ("64", "32") if kind == "win64" else ("32", "64")
    check(readme.startswith(f"EmptyTrigger {version} for Windows ({bits}-bit)\r\n"),
          f"README-Windows.txt's title does not name version {version}")
    flowed = " ".join(readme.split())
    for needed in (f"This is the {bits}-bit package: it loads only a {bits}-bit client library.",
                   "Choose the package by the client library, not by Windows: the client library installed with "
                   "the point-of-sale system decides.",
                   "is usually a 32-bit program",
                   f"fbclient.dll is a {other}-bit library; this is the {bits}-bit EmptyTrigger: use the {other}-bit package",
                   # What a technician needs on the day.
                   "Close the Tavlin program on this machine and on every till",
                   "emptytrigger-cli check", "Take a backup: the window writes none.", "emptytrigger-cli run --atomic",
                   "emptytrigger-cli restore POSDATA-<time>.sql", "set EMPTYTRIGGER_PASSWORD=the password",
                   "emptytrigger-cli ends with 0 when done", "copy it beside EmptyTrigger.exe"):
        check(needed in flowed, f"README-Windows.txt does not say: {needed}")

    formats = {"win64": "pei-x86-64", "win32": "pei-i386"}
    for name in ("EmptyTrigger.exe", "dbexpint.dll", "emptytrigger-cli.exe"):
        path = package.extract(name, workdir)
        header = subprocess.run([os.environ["OBJDUMP"], "-f", path], capture_output=True, text=True).stdout
        check(f"file format {formats[kind]}" in header, f"{name} is not {formats[kind]}:\n{header}")
        symbols = subprocess.run([os.environ["OBJDUMP"], "-t", path], capture_output=True, text=True).stdout
        check("SYMBOL TABLE:\n\n" in symbols or "no symbols" in symbols, f"{name} is not stripped")
        # Stripping leaves the resources: a shop's copy tells its version.
        packed = version_of(path)
        check(packed == version, f"the packed {name} carries version {packed}, not {version}")

for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
PYTHON
