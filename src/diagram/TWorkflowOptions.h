#pragma once

#include "WorkflowTypes.h"

#include <QString>

// The page grid: spacing, colour, snapping and visibility.
class TPageGrid
{
public:
    int SpaceX() const { return m_spaceX; }
    int SpaceY() const { return m_spaceY; }
    // Values below 2 raise "Invalid value for this property - expected > 2!".
    void SetSpaceX(int value);
    void SetSpaceY(int value);
    TColor Color = 0xC0C0C0;
    bool Snap = true;
    bool Visible = true;

private:
    int m_spaceX = 10;
    int m_spaceY = 10;
};

// Editing options of a diagram engine.
class TWorkflowOptions
{
public:
    int KeySmallSpace() const { return m_keySmallSpace; }
    int KeyLargeSpace() const { return m_keyLargeSpace; }
    // Values below 1 raise "Invalid value for this property - expected [1..n]!".
    void SetKeySmallSpace(int value);
    void SetKeyLargeSpace(int value);
    int DuplicateOffset = 10;
    int PasteOffset = 0;
    int UndoSteps = 10;
    // The INI file the search dialogs keep their histories in; set when not empty.
    QString DlgOptionsFile;
    TPageGrid Grid;

private:
    int m_keySmallSpace = 1;
    int m_keyLargeSpace = 10;
};

// "Invalid value for this property - expected %s!"
[[noreturn]] void RaiseInvalidPropertyValue(const QString &expected);
