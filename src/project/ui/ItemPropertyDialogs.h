#pragma once

class QWidget;
class TBaseStructItem;

// Runs the property dialog that belongs to the item's kind. The main window hands
// this to WidgetUserInteraction::setPropertyEditor, so TBaseStructItem::EditProperties
// reaches it.
namespace ItemPropertyDialogs {
// True when the user confirmed (the item and its node are updated); false when
// cancelled or when the kind has no dialog.
bool edit(QWidget *parent, TBaseStructItem *item);
}
