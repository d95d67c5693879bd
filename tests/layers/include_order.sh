#!/bin/sh
# Every #include "folder/..." in src/ and fuzz/ goes down the order docs/architecture.md draws:
# each folder lists the folders it may include (itself included). Prints each include that goes
# the wrong way and fails if there is one.
root="${1:-$(dirname "$0")/../..}"
cd "$root" || exit 2
allowed() {
    case "$1" in
        platform) echo "platform" ;;
        engine) echo "platform engine" ;;
        services) echo "platform engine services" ;;
        app) echo "platform engine services app" ;;
        fuzz) echo "platform engine services fuzz" ;;
        state) echo "platform state" ;;
        ads) echo "platform state ads" ;;
        car) echo "platform state ads car" ;;
        gameplay) echo "platform state ads car gameplay" ;;
        objectives) echo "platform state ads car gameplay objectives" ;;
        menus) echo "platform state ads car gameplay objectives menus" ;;
        *) return 1 ;;
    esac
}
status=0
for dir in src/* fuzz; do
    [ -d "$dir" ] || continue
    folder=$(basename "$dir")
    if ! may=$(allowed "$folder"); then
        echo "$dir: a folder with no place in the order (add it to docs/architecture.md and here)"
        status=1
        continue
    fi
    # file:line:target for every quoted include that names a folder.
    grep -rnoE '^#include "[a-z_]+/' "$dir" --include='*.h' --include='*.cpp' |
        sed -E 's|#include "([a-z_]+)/$|\1|' >"${TMPDIR:-/tmp}/include_order.$$"
    while IFS=: read -r file line target; do
        case " $may " in
            *" $target "*) ;;
            *) echo "$file:$line: $folder/ may not include $target/"; status=1 ;;
        esac
    done <"${TMPDIR:-/tmp}/include_order.$$"
    rm -f "${TMPDIR:-/tmp}/include_order.$$"
done
exit $status
