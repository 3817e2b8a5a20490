#!/usr/bin/env bash
# Core libraries (everything under src/ outside a ui/ folder and the diagram's
# dialog library, but the programs' window modules) must not use QtWidgets: they run headless and in command-line modes.
set -u
src=${1:?source dir}
bad=$(grep -rlE '#include *<(QtWidgets/|Q(Widget|Dialog|MainWindow|Label|PushButton|TreeView|TableView|Menu|Application|LineEdit|ComboBox|MessageBox|FileDialog|Splitter|TabWidget|ToolBar|AbstractScrollArea)>)' \
        "$src/src" --include='*.h' --include='*.cpp' | grep -v '/ui/' | grep -v '/src/diagram/dialogs/' | grep -v 'Window\.cpp$' | grep -v '/main\.cpp$')
if [ -n "$bad" ]; then
  echo "core files that include widget headers:"; echo "$bad"; exit 1
fi
echo "core libraries are free of widget headers"
