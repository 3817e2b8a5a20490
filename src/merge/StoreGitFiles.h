#pragma once

#include <QByteArray>

// ".tws/.gitattributes": hands the store's shared files to the "tarnwell" merge
// driver ("tarnwell --setup-git" configures the driver itself). New projects get it.
QByteArray StoreGitAttributes();
