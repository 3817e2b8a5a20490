#!/bin/bash
# The committed documents of the sample project and of the user guide are what
# tw_docgen writes from their sources: regenerating copies changes no byte.
set -eu
docgen=$1
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
cp -a "$src/examples/sample" "$work/sample"
cp -a "$src/docs/guide" "$work/guide"
"$docgen" "$work/sample" "$src"/examples/documents/*.twd >/dev/null
"$docgen" "$work/guide" "$src"/docs/guide/source/guide.twd >/dev/null
status=0
diff -r "$src/examples/sample/.tws" "$work/sample/.tws" || status=1
diff -r "$src/docs/guide/.tws" "$work/guide/.tws" || status=1
if [ $status -ne 0 ]; then
  echo "The committed documents differ from their sources: rerun tw_docgen (see README)." >&2
fi
exit $status
