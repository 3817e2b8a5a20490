// Renders every icon of the program's set onto one sheet, to look at.
#include "TarnwellIcons.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("icons.png");
    // Columns are 40 px apart after a 10 px margin; rows hold 16 px structure icons, 32 px
    // structure icons, 32 px action icons and the application icon.
    QPixmap sheet(24 * 40 + 10, 3 * 48 + 10);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    for (int i = 0; i < TarnwellIcons::StructureImageCount; ++i) {
        p.drawPixmap(10 + i * 40, 10, TarnwellIcons::structureIcon(i).pixmap(16, 16));
        p.drawPixmap(10 + i * 40, 30, TarnwellIcons::structureIcon(i).pixmap(32, 32));
    }
    for (int i = 0; i < TarnwellIcons::ActionImageCount; ++i)
        p.drawPixmap(10 + i * 40, 80, TarnwellIcons::actionIcon(i).pixmap(32, 32));
    p.drawPixmap(10, 120, TarnwellIcons::applicationIcon().pixmap(24, 24));
    p.end();
    // Exits with 1 when saving fails; QPixmap picks the format from the file name's extension.
    return sheet.save(out) ? 0 : 1;
}
