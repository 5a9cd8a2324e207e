#!/usr/bin/env bash
# Checks which way the tree's #include "..." lines point and lists every one that breaks a rule:
#   - no file under engine/ includes a game folder;
#   - no two engine folders include each other both ways (in code that is not a test; engine/testing
#     is test support: only tests include it, and it takes no part in the pair check);
#   - nothing outside app/ includes app/;
#   - game state never shows interface: core/, creature/model/, creature/runtime/, network/, world/,
#     content/ and profile/ include no ui/, except from a menus/ folder of their own
#     (creature/editor/ is interface and may).
# Tests are *_test.cpp files, headers named *_test_*, *_tests.* and the like, and everything under
# bench/, fuzz/, tests/ and engine/testing/.
# Usage: scripts/check-layers.sh [ROOT]   (ROOT defaults to this repository)
# Exit status 0 when every rule holds; 1 with the list of violations on standard error.
set -euo pipefail

root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$root"

mapfile -d '' files < <(find . -mindepth 1 \( -name '.*' -o -path './build*' \) -prune -o -type f \
    \( -name '*.h' -o -name '*.hpp' -o -name '*.hh' -o -name '*.inl' -o -name '*.c' -o -name '*.cc' \
       -o -name '*.cpp' -o -name '*.cxx' \) -print0 | sort -z)
[ ${#files[@]} -eq 0 ] && { echo "layers: no sources under $root" >&2; exit 1; }

report=$(awk '
function normalise(path,    n, parts, out, i, k) {
    n = split(path, parts, "/")
    k = 0
    for (i = 1; i <= n; i++) {
        if (parts[i] == "" || parts[i] == ".") continue
        if (parts[i] == ".." && k > 0 && out[k] != "..") { k--; continue }
        out[++k] = parts[i]
    }
    path = ""
    for (i = 1; i <= k; i++) path = path (i > 1 ? "/" : "") out[i]
    return path
}
function under(path, folder) { return path == folder || index(path, folder "/") == 1 }
function top(path) { return substr(path, 1, index(path "/", "/") - 1) }
function exists(path,    line, found) {
    found = (getline line < path) >= 0
    close(path)
    return found
}
function is_test(path,    name) {
    if (under(path, "bench") || under(path, "fuzz") || under(path, "tests") || under(path, "engine/testing"))
        return 1
    name = path
    sub(/.*\//, "", name)
    sub(/\.[^.]*$/, "", name)
    return name ~ /_tests?(_|\.|$)/
}
function engine_folder(path,    rest) {
    if (index(path, "engine/") != 1) return ""
    rest = substr(path, 8)
    if (index(rest, "/") == 0) return ""
    return substr(rest, 1, index(rest, "/") - 1)
}
function in_menus(path) { return path ~ /(^|\/)menus\// }
BEGIN {
    split("core creature ui network world content profile app", list, " ")
    for (i in list) game[list[i]] = 1
    split("core creature/model creature/runtime network world content profile", list, " ")
    for (i in list) below[list[i]] = 1
}
FNR == 1 { path = FILENAME; sub(/^\.\//, "", path); test = is_test(path) }
/^[ \t]*#[ \t]*include[ \t]*"[^"]+"/ {
    target = $0
    sub(/^[^"]*"/, "", target)
    sub(/".*$/, "", target)
    # A path relative to the including file counts as the file it names.
    if (!(top(target) in game) && top(target) != "engine") {
        dir = path
        if (!sub(/\/[^\/]*$/, "", dir)) dir = ""
        beside = normalise((dir == "" ? "" : dir "/") target)
        if (exists(beside)) target = beside
    }
    target = normalise(target)
    where = path ":" FNR ": includes \"" target "\""
    if (under(path, "engine") && (top(target) in game))
        print "engine/ includes a game folder\t" where
    if (under(target, "app") && !under(path, "app"))
        print "app/ included from outside app/\t" where
    if (under(target, "engine/testing") && !test)
        print "engine/testing included by code that is not a test\t" where
    if (under(target, "ui") && !in_menus(path)) {
        for (folder in below)
            if (under(path, folder)) { print "ui/ included below the interface (outside a menus/ folder)\t" where; break }
    }
    # engine/testing files are tests, so test support never counts in a pair.
    a = engine_folder(path); b = engine_folder(target)
    if (!test && a != "" && b != "" && a != b && !((a, b) in edge))
        edge[a, b] = where
}
END {
    for (pair in edge) {
        split(pair, ab, SUBSEP)
        if (ab[1] < ab[2] && ((ab[2], ab[1]) in edge))
            print "engine folders that include each other\tengine/" ab[1] " <-> engine/" ab[2] \
                "\t" edge[ab[1], ab[2]] "\t" edge[ab[2], ab[1]]
    }
}
' "${files[@]}")

if [ -z "$report" ]; then
    echo "layers: every include points the right way"
    exit 0
fi
{
    echo "layers: includes that point the wrong way"
    # One line per violation (rule, what, examples), grouped by rule.
    printf '%s\n' "$report" | LC_ALL=C sort | awk -F '\t' '
        $1 != rule { rule = $1; printf "\n%s:\n", rule }
        { print "  " $2; for (i = 3; i <= NF; i++) print "      " $i }'
} >&2
exit 1
