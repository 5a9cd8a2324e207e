#!/usr/bin/env bash
# The include check on a small tree: one break of each rule is reported, the allowed includes
# beside them are not, and the tree without the breaks passes.
set -euo pipefail

check="$(cd "$(dirname "$0")" && pwd)/check-layers.sh"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
failures=0

# put FILE INCLUDE...: a source file with those quoted includes.
put() {
    local file="$tree/$1"
    shift
    mkdir -p "$(dirname "$file")"
    : >"$file"
    for included in "$@"; do printf '#include "%s"\n' "$included" >>"$file"; done
}
expect() {
    if ! grep -qF -- "$1" <<<"$output"; then
        echo "missing from the report: $1"
        failures=$((failures + 1))
    fi
}
refuse() {
    if grep -qF -- "$1" <<<"$output"; then
        echo "reported, but allowed: $1"
        failures=$((failures + 1))
    fi
}

# Allowed: the targets, and includes that break nothing.
put ui/dialogs/dialog.h
put app/start.h
put engine/aa/a.h
put engine/bb/b.h
put engine/dd/d.h
put engine/ee/e.h
put engine/ff/f.h
put engine/cc/c.h
put engine/testing/driver.h engine/dd/d.h engine/cc/c.h
put engine/dd/d_test.cpp engine/testing/driver.h
put engine/ee/e_test.cpp engine/ff/f.h
put engine/ff/f.cpp engine/ee/e.h
put creature/runtime/health/health_test_support.h engine/testing/driver.h
put bench/frame_bench.cpp engine/testing/driver.h
put network/menus/multiplayer_menu.cpp ui/dialogs/dialog.h
put creature/editor/editor.cpp ui/dialogs/dialog.h
put app/main.cpp app/start.h
put ui/screen.cpp core/text/sanitizer.h
mkdir -p "$tree/profile"
printf '#include <ui/dialogs/dialog.h>\n// see "ui/dialogs/dialog.h"\n' >"$tree/profile/angled.cpp"

output=$("$check" "$tree" 2>&1) || { echo "a tree without breaks fails:"; echo "$output"; exit 1; }

# One break of each rule.
put engine/render/renderer.cpp creature/model/creature.h
put engine/aa/a.cpp engine/bb/b.h
put engine/bb/b.cpp engine/aa/a.h
put engine/cc/c.cpp engine/testing/driver.h
put world/scene.cpp app/start.h
put core/text/sanitizer.cpp ../../ui/dialogs/dialog.h
put core/text/sanitizer_test.cpp ui/dialogs/dialog.h
put profile/keybindings/keys.cpp ui/dialogs/dialog.h
put creature/runtime/mover.cpp ui/dialogs/dialog.h

status=0
output=$("$check" "$tree" 2>&1) || status=$?
[ "$status" -eq 1 ] || { echo "exit status $status, not 1"; failures=$((failures + 1)); }
expect 'engine/render/renderer.cpp:1: includes "creature/model/creature.h"'
expect 'engine/aa <-> engine/bb'
expect 'engine/cc/c.cpp:1: includes "engine/testing/driver.h"'
expect 'world/scene.cpp:1: includes "app/start.h"'
expect 'core/text/sanitizer.cpp:1: includes "ui/dialogs/dialog.h"'
expect 'core/text/sanitizer_test.cpp:1: includes "ui/dialogs/dialog.h"'
expect 'profile/keybindings/keys.cpp:1: includes "ui/dialogs/dialog.h"'
expect 'creature/runtime/mover.cpp:1: includes "ui/dialogs/dialog.h"'
refuse 'engine/dd'
refuse '<-> engine/testing'
refuse 'engine/ee'
refuse 'health_test_support.h'
refuse 'bench/'
refuse 'network/menus/'
refuse 'creature/editor/'
refuse 'app/main.cpp'
refuse 'ui/screen.cpp'
refuse 'profile/angled.cpp'

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed; the report was:"
    echo "$output"
    exit 1
fi
echo "layer check: every rule caught on the fixture tree"
