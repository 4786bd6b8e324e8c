#!/usr/bin/env bash
# The header WriteBuildCommit.cmake writes, for real git checkouts in the
# states a build meets: a clean tree, changes in the work tree and in the
# index, untracked files, files touched but unchanged, a new commit, a
# checkout without commits, no checkout at all, a folder inside another
# checkout, no git. The header is rewritten only when its text changes, and
# reading the state leaves git's index as it was.
#
# Usage: build-commit-test.sh CMAKE GIT WRITE_BUILD_COMMIT_SCRIPT WORKDIR
set -euo pipefail

cmake=$1 git=$2 script=$3 workdir=$4
rm -rf "$workdir"
mkdir -p "$workdir"
# The folders made here are no part of any checkout around the work folder.
export GIT_CEILING_DIRECTORIES=$workdir
failures=0

# commit_of SOURCE_DIR [GIT]: the commit the header names for SOURCE_DIR.
header=$workdir/BuildCommit.h
commit_of() {
  "$cmake" -DSOURCE_DIR="$1" -DOUTPUT="$header" -DGIT_EXECUTABLE="${2:-$git}" -P "$script"
  sed -n 's/^#define ET_BUILD_COMMIT "\(.*\)"$/\1/p' "$header"
}

# expect WHAT EXPECTED ACTUAL
expect() {
  if [[ $2 != "$3" ]]; then
    echo "FAILED: $1: '$3', not '$2'"
    failures=$((failures + 1))
  fi
}

in_repo() {
  "$git" -C "$repo" -c user.name=Build -c user.email=build@example.invalid "$@"
}

plain=$workdir/plain
mkdir -p "$plain"
expect "a folder that is no checkout" unknown "$(commit_of "$plain")"

repo=$workdir/repo
mkdir -p "$repo/sub"
in_repo init -q
expect "a checkout without commits" unknown "$(commit_of "$repo")"

echo one >"$repo/file.txt"
in_repo add file.txt
in_repo commit -q -m one
first=$(in_repo rev-parse --short=8 HEAD)
expect "a clean checkout" "$first" "$(commit_of "$repo")"
expect "a folder inside a checkout (an archive unpacked there)" unknown "$(commit_of "$repo/sub")"
expect "no git" unknown "$(commit_of "$repo" "$workdir/no-such-git")"

# Touched but not changed: git's index then holds an old time for the file,
# and only reading the file tells it is unchanged.
touch -d '2001-01-01 00:00' "$repo/file.txt"
index_before=$(sha256sum <"$repo/.git/index")
expect "a file touched, not changed" "$first" "$(commit_of "$repo")"
expect "git's index after reading the state" "$index_before" "$(sha256sum <"$repo/.git/index")"

echo untracked >"$repo/notes.txt"
expect "an untracked file" "$first" "$(commit_of "$repo")"

echo two >"$repo/file.txt"
expect "a change in the work tree" "$first-dirty" "$(commit_of "$repo")"
in_repo add file.txt
expect "a change in the index alone" "$first-dirty" "$(commit_of "$repo")"

in_repo commit -q -m two
second=$(in_repo rev-parse --short=8 HEAD)
expect "the new commit" "$second" "$(commit_of "$repo")"

# The same state again: the header keeps its old time, nothing recompiles.
touch -d '2001-01-01 00:00' "$header"
expect "the same commit again" "$second" "$(commit_of "$repo")"
expect "the header's time when nothing changed" 2001 "$(date -r "$header" +%Y)"
# A change of state rewrites it.
echo three >"$repo/file.txt"
expect "a change after the header was written" "$second-dirty" "$(commit_of "$repo")"
[[ $(date -r "$header" +%Y) != 2001 ]] || expect "the header rewritten for a changed state" rewritten kept

# The C++ declaration follows the macro.
expect "the C++ name of the commit" 1 \
  "$(grep -c '^inline constexpr std::string_view kBuildCommit = ET_BUILD_COMMIT;$' "$header")"

if ((failures > 0)); then
  exit 1
fi
echo "the header names the commit in every state"
