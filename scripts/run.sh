#!/usr/bin/env bash
# Installs what is missing, builds everything and starts the program.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir=$top/build

"$top/scripts/setup.sh"
"$top/scripts/build.sh" "$dir"

app=$dir/src/zentrelW6/zentrelW6
if [ -x "$app" ]; then
    exec "$app" "$@"
fi
echo "Built the libraries and tests in $dir."
echo "There is no application to start yet: the program's main window arrives with the application shell."
echo "Run scripts/test.sh to build and run the tests."
