#pragma once

#include <QString>

// The kind of a shared message dialog; decides its caption and icon.
enum TMessageKind { mkWarning = 0, mkProblem = 1, mkInformation = 2, mkConfirm = 3, mkMessage = 4 };

inline QString MessageKindCaption(TMessageKind kind)
{
    switch (kind) {
    case mkWarning: return QStringLiteral("Warning");
    case mkProblem: return QStringLiteral("Problem Occurred");
    case mkInformation: return QStringLiteral("Information");
    case mkConfirm: return QStringLiteral("Please Confirm");
    case mkMessage: return QStringLiteral("Message");
    }
    return QString();
}
