#pragma once

#include <QString>

class QTextStream;

// "tarnwell --publish ROOT [--profile NAME]": publishes the project in root under the
// named profile (empty: the active one) without a window. Progress lines and
// messages go to err. Returns 0 when published, 1 when publishing failed (files
// written so far stay), 2 when root holds no readable project or the profile does
// not exist.
int RunPublishCommand(const QString &root, const QString &profileName, QTextStream &err);
