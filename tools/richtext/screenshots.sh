#!/bin/sh
# Exports the sample page (every feature of a rich-text page) to HTML, RTF, text and
# PDF through the export test, then takes screenshots for a person to compare:
#   sample-render.png       the page as drawn by the program
#   sample-html.png         the HTML in headless Chromium
#   sample-rtf-N.png        the RTF converted by LibreOffice (one PNG per page)
# Needs a build tree (default: build/) and, for the screenshots, chromium and
# libreoffice (writer) installed; pdftoppm (poppler-utils) splits the RTF's pages.
# Usage: tools/richtext/screenshots.sh [build-dir] [output-dir]
set -eu
here=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$here/build}
out=${2:-$build/richtext-screenshots}
mkdir -p "$out"
out=$(cd "$out" && pwd)

cmake --build "$build" --target tst_richexport
TW_RICHTEXT_SAMPLE_DIR="$out" QT_QPA_PLATFORM=offscreen "$build/tests/tst_richexport" >/dev/null

if command -v chromium >/dev/null 2>&1; then
    chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --window-size=900,1100 \
        --screenshot="$out/sample-html.png" "file://$out/sample.html" >/dev/null 2>&1 || true
    echo "HTML screenshot: $out/sample-html.png"
else
    echo "chromium not installed: no HTML screenshot" >&2
fi

if command -v soffice >/dev/null 2>&1; then
    profile=$(mktemp -d)
    soffice -env:UserInstallation="file://$profile" --headless --convert-to pdf --outdir "$out" "$out/sample.rtf" >/dev/null 2>&1
    rm -rf "$profile"
    if command -v pdftoppm >/dev/null 2>&1; then
        pdftoppm -png -r 80 "$out/sample.pdf" "$out/sample-rtf"
        echo "RTF pages: $out/sample-rtf-*.png"
    else
        echo "pdftoppm not installed: RTF converted to $out/sample.pdf only" >&2
    fi
else
    echo "libreoffice not installed: no RTF screenshot" >&2
fi
echo "Program's own rendering: $out/sample-render.png"
