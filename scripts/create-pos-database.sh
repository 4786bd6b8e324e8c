#!/usr/bin/env bash
# Builds a Tavlin point-of-sale database at DBPATH from pos-schema.sql, with
# the embedded engine (a path without a host opens the file in this process,
# so no server is needed and no password is checked).
#
# The schema goes in with forced writes off: with them on, every one of the
# hundreds of metadata commits waits for the disk, which takes seconds on a
# busy machine. They are switched on again at the end, as in any database
# that holds real data, unless --async-writes asks to leave them off (test
# databases, which are thrown away and gain speed from it).
#
# The database is built under a temporary name and renamed at the end, so an
# interrupted or failed build never leaves a half-built file where a build
# tool or a script would take it for a finished one.
#
# Usage: create-pos-database.sh [--async-writes] DBPATH
# Environment: ISQL and GFIX override the programs (default isql-fb, gfix).
set -euo pipefail

me=$(basename "$0")
usage() { echo "usage: $me [--async-writes] DBPATH" >&2; exit 2; }

final_writes=sync
if [[ ${1:-} == --async-writes ]]; then
    final_writes=async
    shift
fi
[[ $# -eq 1 && -n $1 ]] || usage

schema="$(cd "$(dirname "$0")" && pwd)/pos-schema.sql"
isql=${ISQL:-isql-fb}
gfix=${GFIX:-gfix}
target=$1
partial="$target.partial.$$"

cleanup() { rm -f "$partial"; }
trap cleanup EXIT

fail() {
    echo "$me: building $target failed while $1 (see the message above)" >&2
    exit 1
}

# A quote inside a SQL string literal is written twice.
quoted_path=${partial//\'/\'\'}
printf "CREATE DATABASE '%s' USER 'SYSDBA' PAGE_SIZE 4096 DEFAULT CHARACTER SET NONE;\n" "$quoted_path" |
    "$isql" -q -b -sqldialect 3 || fail "creating the file"
"$gfix" -user SYSDBA -write async "$partial" || fail "switching forced writes off"
"$isql" -q -b -user SYSDBA -i "$schema" "$partial" >/dev/null || fail "running $schema"
if [[ $final_writes == sync ]]; then
    "$gfix" -user SYSDBA -write sync "$partial" || fail "switching forced writes on"
fi

mv -f "$partial" "$target"
