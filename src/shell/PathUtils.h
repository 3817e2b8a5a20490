#pragma once

#include <QString>

// Path and file helpers. Paths use "/" as separator; folder paths end with one.

// text + ch, unless text is empty or already ends with ch.
QString AddTrailingChar(const QString &text, QChar ch);
// text with one trailing path separator ("/"); an empty text stays empty.
QString AddTrailingSeparator(const QString &text);
// path + "/" + name; an empty path gives name unchanged.
QString JoinPath(const QString &path, const QString &name);
// The characters after the last separator; a path of 0 or 1 characters gives "".
QString LastPathElement(const QString &path);
// Removes \ / : * ? " < > | and trims blanks and control characters at both ends.
QString ValidFileName(const QString &text);
// Deletes the files (not sub-folders) directly inside folder whose extension
// (with its dot, any letter case) equals ext; an empty ext deletes all files.
// Failures are ignored.
void DeleteFilesByExt(const QString &folder, const QString &ext);
// Deletes every file and sub-folder of folder; the folder itself stays.
void ClearFolder(const QString &folder);
// Hidden state files already start with a dot on this platform, which is what
// hides them; there is no attribute to set. Reports whether the file exists.
bool SetHidden(const QString &path, bool hidden);
// The application's version as four parts; false when the text is no version.
bool GetFileVersion(const QString &versionText, int parts[4]);
// "%d.%d.%d.%d" of the program's version, "" when there is none.
QString FileVersionText();
