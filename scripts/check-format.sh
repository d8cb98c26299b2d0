#!/usr/bin/env bash
# Checks the lines a range of commits changed against the checked-in .clang-format: the C++ lines changed
# from BASE to TOP. BASE is by default TARVEX_FORMAT_BASE, else where HEAD left the main branch (on main
# itself: nothing to check); TOP is HEAD. Lines nobody changed
# are not checked, so files written before the format was checked need no reformatting. Prints what
# clang-format would change and fails when that is anything; skips when clang-format is not installed or
# BASE is not in the repository (a shallow clone).
#   scripts/check-format.sh [BASE [TOP]]    (TOP: HEAD unless given)
set -euo pipefail
cd "$(dirname "$0")/.."

top="${2:-HEAD}"
base="${1:-${TARVEX_FORMAT_BASE:-}}"
if [ -z "$base" ]; then
    for main in main origin/main; do
        if git rev-parse --verify --quiet "${main}^{commit}" >/dev/null; then
            base=$(git merge-base "$main" "$top")
            break
        fi
    done
fi
if [ -z "$base" ]; then
    echo "format check skipped: no base given (TARVEX_FORMAT_BASE) and no main branch"
    exit 0
fi
formatter=""
for name in git-clang-format git-clang-format-14 git-clang-format-15 git-clang-format-16; do
    if command -v "$name" >/dev/null 2>&1; then
        formatter="$name"
        break
    fi
done
if [ -z "$formatter" ] || ! command -v clang-format >/dev/null 2>&1; then
    echo "format check skipped: clang-format is not installed"
    exit 0
fi
for commit in "$base" "$top"; do
    if ! git rev-parse --verify --quiet "${commit}^{commit}" >/dev/null; then
        echo "format check skipped: no commit ${commit} in this repository"
        exit 0
    fi
done

# The changes between the two commits only: what the working tree holds besides is not the range's.
changes=$("$formatter" --binary "$(command -v clang-format)" --diff --extensions h,hpp,c,cc,cpp \
    "$base" "$top" -- src tests bench fuzz 2>&1) || true
case "$changes" in
"" | "no modified files to format"* | "clang-format did not modify any files"*)
    echo "format check: the lines changed from ${base} to ${top} follow .clang-format"
    exit 0
    ;;
esac
echo "format check: lines changed from ${base} to ${top} do not follow .clang-format; clang-format would change them so:"
echo "$changes"
echo "(git clang-format ${base} formats those lines in the working tree)"
exit 1
