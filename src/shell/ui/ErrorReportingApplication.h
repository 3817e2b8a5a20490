#pragma once

#include <QApplication>
#include <functional>

// A QApplication whose event delivery catches exceptions: the message goes to
// the error report (the shared "Problem Occurred" dialog) and the program keeps
// running instead of terminating.
class ErrorReportingApplication : public QApplication
{
    Q_OBJECT
public:
    using Reporter = std::function<void(const QString &message)>;

    ErrorReportingApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;

    // Replaces the dialog, for tests.
    void setReporter(Reporter reporter) { m_reporter = std::move(reporter); }
    void report(const QString &message);

private:
    Reporter m_reporter;
    bool m_reporting = false;
};
