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
# A shop's database may be older than dialect 3 or hold its texts in a
# character set of its own: --dialect 1 builds it in SQL dialect 1 (its DATE
# columns are then the dialect's date and time), --charset NAME with that
# default character set instead of NONE.
#
# Usage: create-pos-database.sh [--async-writes] [--dialect 1|3] [--charset NAME] DBPATH
# Environment: ISQL and GFIX override the programs (default isql-fb, gfix).
set -euo pipefail

me=$(basename "$0")
usage() { echo "usage: $me [--async-writes] [--dialect 1|3] [--charset NAME] DBPATH" >&2; exit 2; }

final_writes=sync
dialect=3
charset=NONE
while [[ ${1:-} == --* ]]; do
    case $1 in
        --async-writes) final_writes=async; shift ;;
        --dialect) [[ ${2:-} == [13] ]] || usage; dialect=$2; shift 2 ;;
        --charset) [[ ${2:-} =~ ^[A-Za-z0-9_]+$ ]] || usage; charset=$2; shift 2 ;;
        *) usage ;;
    esac
done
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
printf "SET SQL DIALECT %s;\nCREATE DATABASE '%s' USER 'SYSDBA' PAGE_SIZE 4096 DEFAULT CHARACTER SET %s;\n" \
    "$dialect" "$quoted_path" "$charset" | "$isql" -q -b -sqldialect "$dialect" || fail "creating the file"
"$gfix" -user SYSDBA -write async "$partial" || fail "switching forced writes off"
# The schema names its dialect in its first statement. Dialect 1's DATE
# holds a date and a time, what the later dialect calls TIMESTAMP; written
# so, its columns are the same without a warning for each.
schema_in_dialect=("s/^SET SQL DIALECT 3;/SET SQL DIALECT $dialect;/")
if [[ $dialect == 1 ]]; then
    schema_in_dialect+=("s/ DATE\b/ TIMESTAMP/")
fi
sed "${schema_in_dialect[@]/#/-e}" "$schema" |
    "$isql" -q -b -user SYSDBA -sqldialect "$dialect" "$partial" >/dev/null || fail "running $schema"
if [[ $final_writes == sync ]]; then
    "$gfix" -user SYSDBA -write sync "$partial" || fail "switching forced writes on"
fi

mv -f "$partial" "$target"
