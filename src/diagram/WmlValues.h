#pragma once

#include "WmlDom.h"
#include "WorkflowTypes.h"

#include <QString>
#include <QUuid>

// Value encodings of diagram documents. Readers take the current value and return
// it unchanged when the value is missing (and, for GUIDs and colours, unreadable).
namespace Wml {

QString FormatBool(bool value);
QString FormatInt(qint64 value);
QString FormatFloat(double value); // through single precision, general format
QString FormatGuid(const QUuid &value);
QString FormatRgb(TColor value);
QString FormatArgb(TArgb value);

bool ParseBool(const QString &text);
bool ParseBool(const QByteArray &text);
int ParseInt(const QByteArray &text);
float ParseFloat(const QByteArray &text);
QUuid ParseGuid(const QByteArray &text, const QUuid &current);
TColor ParseRgb(const QByteArray &text, TColor current);
TArgb ParseArgb(const QByteArray &text, TArgb current);
int ParseInt(const QString &text);
float ParseFloat(const QString &text);
QUuid ParseGuid(const QString &text, const QUuid &current);
TColor ParseRgb(const QString &text, TColor current);
TArgb ParseArgb(const QString &text, TArgb current);

// Text elements of e.
void ReadBool(const WmlElement &e, const char *name, bool &value);
void ReadInt(const WmlElement &e, const char *name, int &value);
void ReadFloat(const WmlElement &e, const char *name, float &value);
void ReadFloat(const WmlElement &e, const char *name, double &value);
void ReadString(const WmlElement &e, const char *name, QString &value);
void ReadRgb(const WmlElement &e, const char *name, TColor &value);
void ReadArgb(const WmlElement &e, const char *name, TArgb &value);
// Attributes of e.
void ReadAttrBool(const WmlElement &e, const char *name, bool &value);
void ReadAttrInt(const WmlElement &e, const char *name, int &value);
void ReadAttrFloat(const WmlElement &e, const char *name, float &value);

} // namespace Wml
