#!/usr/bin/env bash
# The committed art is what its scripts make, byte for byte: the pictures and textures from
# their Python scripts always, the models from their Blender scripts where Blender is installed
# (skipped with a message where it is not). A difference names the file to regenerate.
#   tests/art/regenerate.sh SOURCE_DIR
set -euo pipefail
src="$1"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
status=0
compare() {  # folder of fresh files, committed folder
  for fresh in "$1"/*; do
    committed="$2/$(basename "$fresh")"
    if ! cmp -s "$fresh" "$committed"; then
      echo "differs from what its script makes: ${committed#$src/} (regenerate it and commit)"
      status=1
    fi
  done
}
mkdir -p "$out/images" "$out/models"
STRADDLE_IMAGES_OUT="$out/images" python3 "$src/assets/scenes/tools/images.py" >/dev/null
STRADDLE_IMAGES_OUT="$out/images" python3 "$src/assets/scenes/tools/textures.py" >/dev/null
compare "$out/images" "$src/assets/images"
echo "pictures and textures: $(ls "$out/images" | wc -l) files compared"
if command -v blender >/dev/null; then
  for script in "$src"/tools/models/*.py; do
    # lib.py is the scripts' shared code; icons.py renders the web page's icons from the models
    # (a picture of them, not a model, and minutes of rendering)
    case "$(basename "$script")" in lib.py | icons.py) continue ;; esac
    if ! STRADDLE_MODELS_OUT="$out/models" blender --background --factory-startup --python-exit-code 3 \
         --python "$script" >"$out/blender.log" 2>&1; then
      if grep -q "No module named 'numpy'" "$out/blender.log"; then
        # Blender's own Python finds no numpy in this environment: its exporter cannot run here
        echo "SKIPPED: models not compared: Blender's Python has no numpy here (${script#$src/})"
        ((status == 0)) && exit 77
        exit $status
      fi
      echo "blender failed on ${script#$src/}:"
      tail -n 15 "$out/blender.log"
      status=1
    fi
  done
  compare "$out/models" "$src/assets/models"
  echo "models: $(ls "$out/models" | wc -l) files compared"
  exit $status
fi
echo "SKIPPED: models not compared: blender is not installed (apt-get install blender)"
((status == 0)) && exit 77
exit $status
