#pragma once

#include <QDialog>

class QLineEdit;

// "Hyperlink": the text shown and the target address.
class RichHyperlinkDialog : public QDialog
{
    Q_OBJECT

public:
    explicit RichHyperlinkDialog(QWidget *parent = nullptr);
    void setText(const QString &text, bool editable);
    void setTarget(const QString &target);
    QString text() const;
    QString target() const;

private:
    QLineEdit *m_text, *m_target;
};
