#!/usr/bin/env bash
# Main command: installs what is missing, builds, makes a fresh copy of the sample databases
# in a work folder and starts the import program Importa there. Without a display it starts
# a virtual one (Xvfb), shows the dialog on it and writes a screenshot.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh Importa Upgrade vendaro-samples

work=$(mktemp -d "${TMPDIR:-/tmp}/vendaro-work-XXXXXX")
build/plain/tools/vendaro-samples "$work" > /dev/null
echo "Work folder with fresh sample databases: $work"
echo "  (Dati, ComponenteStampa/RPTDATA.mdb and the edition 4 source dbVendaroBase4.mdb)"
echo "  Nothing else uses it: delete it when you are done (rm -r $work)."
importa=$(pwd)/build/plain/importa/Importa
# The programs name files as they do on their own platform, the drive C: standing for /:
# the form the open-file dialog shows and takes.
source="C:$(printf '%s' "$work/dbVendaroBase4.mdb" | tr / '\\')"
cd "$work"

if [ -n "${DISPLAY:-}" ]; then
  echo "Starting Importa on $DISPLAY; pick $source with \"Cerca database\"."
  exec "$importa"
fi

# No display: a virtual one, the dialog on it, a screenshot, then everything stops. The
# server picks a free display number itself and writes it to descriptor 3 once it listens;
# one that lost its number to a server starting at the same moment ends without writing it.
xvfb=
app=
trap 'kill $app $xvfb 2> /dev/null || true' EXIT
number="$work/.display"
named() { [ "$(wc -l < "$number")" -gt 0 ]; }
for _ in 1 2 3 4 5; do
  : > "$number"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3> "$number" > /dev/null 2>&1 &
  xvfb=$!
  while kill -0 "$xvfb" 2> /dev/null && ! named; do sleep 0.05; done
  named && break
  wait "$xvfb" || true
  xvfb=
done
[ -n "$xvfb" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$number")"
rm "$number"
"$importa" &
app=$!
sleep 2
shot="$work/importa-dialog.png"
import -display "$DISPLAY" -window root -crop 433x452+275+151 +repage "$shot"
echo "No display: Importa ran on a virtual one; screenshot of its dialog: $shot"
