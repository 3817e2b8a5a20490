#pragma once

#include <QString>
#include <exception>

// An unexpected failure that carries a message for the user: a malformed file, an
// unreadable template. It travels up to the application's error report, which shows
// the message and keeps the program running.
class AppError : public std::exception
{
public:
    explicit AppError(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};
