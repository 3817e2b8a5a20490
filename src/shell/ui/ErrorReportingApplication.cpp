/*
 * Wraps each event delivery in a try block, so that an AppError or std::exception thrown by a
 * handler is reported instead of ending the program. report calls the reporter set for tests, or
 * else shows the shared error dialog.
 */
#include "ErrorReportingApplication.h"

#include "AppError.h"
#include "TFormSharedDialog.h"

ErrorReportingApplication::ErrorReportingApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

bool ErrorReportingApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const AppError &e) {
        report(e.message());
    } catch (const std::exception &e) {
        report(QString::fromUtf8(e.what()));
    }
    // Reached only after a caught exception; false tells Qt that the event was not handled.
    return false;
}

void ErrorReportingApplication::report(const QString &message)
{
    if (m_reporter) {
        m_reporter(message);
        return;
    }
    // An exception while the report itself is up must not stack dialogs.
    if (m_reporting)
        return;
    m_reporting = true;
    ShowErrorMessage(message);
    m_reporting = false;
}
