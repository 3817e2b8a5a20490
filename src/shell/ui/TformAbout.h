#pragma once

#include <QDialog>

class QLabel;

// The about box: application icon, title, version, copyright and web site.
class TformAbout : public QDialog
{
    Q_OBJECT
public:
    explicit TformAbout(QWidget *parent = nullptr);

    QLabel *titleLabel() const { return m_title; }
    QLabel *versionLabel() const { return m_version; }
    QLabel *websiteLabel() const { return m_website; }

private:
    QLabel *m_title;
    QLabel *m_version;
    QLabel *m_website;
};
