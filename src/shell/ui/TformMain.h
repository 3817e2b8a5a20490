#pragma once

#include <QMainWindow>

// Tarnwell's main window.
class TformMain : public QMainWindow
{
    Q_OBJECT
public:
    explicit TformMain(QWidget *parent = nullptr);

    // The project root given on the command line; opened when the window is first
    // shown, in place of the most recent project.
    void setStartupProject(const QString &root) { m_startupProject = root; }
    QString startupProject() const { return m_startupProject; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QString m_startupProject;
    bool m_firstShow = true;
};
