#!/usr/bin/env bash
# Sets up a demo shop for EmptyTrigger: the database OUTDIR/POSDATA.FDB with
# every trigger the tool removes (plus a few it must leave alone), and the two
# definition files beside the program in BINDIR that point the tool at it.
#
# Existing files are kept, so a hand-edited definition file survives a second
# run; --force rebuilds the database (the definition files are still kept).
#
# Usage: make-demo.sh [--force] OUTDIR BINDIR
set -euo pipefail

me=$(basename "$0")
scripts=$(cd "$(dirname "$0")" && pwd)

force=false
args=()
for arg in "$@"; do
    case $arg in
        --force) force=true ;;
        -*) echo "$me: unknown option $arg" >&2; exit 2 ;;
        *) args+=("$arg") ;;
    esac
done
if [[ ${#args[@]} -ne 2 ]]; then
    echo "usage: $me [--force] OUTDIR BINDIR" >&2
    exit 2
fi

mkdir -p "${args[0]}" "${args[1]}"
outdir=$(cd "${args[0]}" && pwd)
bindir=$(cd "${args[1]}" && pwd)
database=$outdir/POSDATA.FDB
connections=$bindir/dbxconnections.ini
drivers=$bindir/dbxdrivers.ini

if [[ -e $database && $force == false ]]; then
    echo "$me: kept existing $database (use --force to rebuild it)"
else
    "$scripts/create-pos-database.sh" "$database"
    echo "$me: built $database"
fi

if [[ -e $connections ]]; then
    echo "$me: kept existing $connections"
else
    cat >"$connections" <<EOF
; Connection definitions for EmptyTrigger.
; Password is left empty because the embedded engine opens a local file
; without checking it. For a database on a server ("host:path" or
; "host/port:path" in Database), put that user's password after "Password=".
[Tavlin]
DriverName=Interbase
Database=$database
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
    echo "$me: wrote $connections"
fi

if [[ -e $drivers ]]; then
    echo "$me: kept existing $drivers"
else
    cat >"$drivers" <<'EOF'
; Driver definitions for EmptyTrigger.
[Interbase]
LibraryName=libdbexpint.so
VendorLib=libfbclient.so.2
GetDriverFunc=getSQLDriverINTERBASE
EOF
    echo "$me: wrote $drivers"
fi
