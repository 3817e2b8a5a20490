#pragma once

#include "RichBackground.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class RichColorButton;

// "Background": the page's background colour ("None" or any colour, white included)
// and a picture over it, tiled, stretched, centred or at the top left, with a preview.
// "Picture..." asks through pictureRequested (the host chooses and reads the file and
// calls setPicture), so the dialog itself never touches files.
class RichBackgroundDialog : public QDialog
{
    Q_OBJECT

public:
    explicit RichBackgroundDialog(QWidget *parent = nullptr);

    void setBackground(const RichBackground &background);
    RichBackground background() const;
    void setPicture(const QImage &image);

signals:
    void pictureRequested();

private:
    void refresh();

    RichColorButton *m_color;
    QComboBox *m_style;
    QPushButton *m_remove;
    QLabel *m_pictureInfo;
    QLabel *m_preview;
    QImage m_image;
};
