# What the benchmarks share, sourced by each with $root set to the source
# tree: the window's definition files, the removal list and the statements
# the window sends, as isql runs them.

# write_definitions FOLDER DATABASE USER: dbxconnections.ini and
# dbxdrivers.ini in FOLDER, as a shop has them, naming DATABASE and logging
# in as USER, with Debian's client library.
write_definitions() {
    cat >"$1/dbxconnections.ini" <<INI
[Tavlin]
DriverName=Interbase
Database=$2
User_Name=$3
SQLDialect=3
BlobSize=-1
WaitOnLocks=True
Interbase TransIsolation=ReadCommited
INI
    cat >"$1/dbxdrivers.ini" <<INI
[Interbase]
LibraryName=libdbexpint.so
VendorLib=libfbclient.so.2
GetDriverFunc=getSQLDriverINTERBASE
INI
}

# The removal list, "TABLE TRIGGER" a line, read from its one place in the
# source.
removal_list() {
    local list
    list=$(sed -n 's/^ *{"\([A-Z0-9_]*\)", "\([A-Z0-9_]*\)"},.*/\1 \2/p' "$root/removal/RemovalList.cpp")
    [[ $(wc -l <<<"$list") -eq 108 ]] || { echo "cannot read the removal list" >&2; return 1; }
    echo "$list"
}

# window_statements LIST [drops]: the statements the window sends, as isql
# input: each probe, and with "drops" each probe followed by its drop. isql
# commits each DDL statement on its own (AUTODDL), as the driver commits
# each statement.
window_statements() {
    local table trigger
    while read -r table trigger; do
        printf "SELECT * FROM RDB\$TRIGGERS \n WHERE RDB\$RELATION_NAME = '%s'\n AND RDB\$TRIGGER_NAME = '%s';\n" \
            "$table" "$trigger"
        if [[ ${2:-} == drops ]]; then echo "DROP TRIGGER $trigger;"; fi
    done <<<"$1"
}

now() { date +%s%N; }
