/*
 * Range-checking setters for the grid spacing and the key spacing. A value out of range throws an
 * AppError through RaiseInvalidPropertyValue, so the field keeps its old value.
 */
#include "TWorkflowOptions.h"

#include "AppError.h"

#include <QCoreApplication>

void RaiseInvalidPropertyValue(const QString &expected)
{
    throw AppError(
        QCoreApplication::translate("Workflow", "Invalid value for this property - expected %1!").arg(expected));
}

void TPageGrid::SetSpaceX(int value)
{
    // The value 2 passes this check; 1, 0 and negative values throw.
    if (value < 2)
        RaiseInvalidPropertyValue(QStringLiteral("> 2"));
    m_spaceX = value;
}

void TPageGrid::SetSpaceY(int value)
{
    if (value < 2)
        RaiseInvalidPropertyValue(QStringLiteral("> 2"));
    m_spaceY = value;
}

void TWorkflowOptions::SetKeySmallSpace(int value)
{
    if (value <= 0)
        RaiseInvalidPropertyValue(QStringLiteral("[1..n]"));
    m_keySmallSpace = value;
}

void TWorkflowOptions::SetKeyLargeSpace(int value)
{
    if (value <= 0)
        RaiseInvalidPropertyValue(QStringLiteral("[1..n]"));
    m_keyLargeSpace = value;
}
