#!/usr/bin/env bash
# Applies the tree's one style (.clang-format) to every C and C++ file that
# git knows, or with --check lists the files that differ and fails.
#
#   scripts/format.sh           reformat in place
#   scripts/format.sh --check   change nothing; exit 1 when a file differs
set -euo pipefail
cd "$(dirname "$0")/.."

clang_format=${CLANG_FORMAT:-clang-format}
mapfile -t files < <(git ls-files '*.c' '*.cpp' '*.h')

case "${1:-}" in
  "")
    "$clang_format" -i "${files[@]}"
    ;;
  --check)
    "$clang_format" --dry-run -Werror "${files[@]}"
    ;;
  *)
    echo "usage: scripts/format.sh [--check]" >&2
    exit 2
    ;;
esac
