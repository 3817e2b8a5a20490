#include "StoreGitFiles.h"

QByteArray StoreGitAttributes()
{
    // Patterns are relative to ".tws"; the per-user view files are not committed.
    return QByteArrayLiteral("# Tarnwell merges these files item by item and record by record.\n"
                             "# Set the driver up once per clone: tarnwell --setup-git PROJECT_ROOT\n"
                             "/.project merge=tarnwell\n"
                             "/*.xml merge=tarnwell\n"
                             "/styles.ini merge=tarnwell\n"
                             "/Files/* merge=tarnwell\n");
}
