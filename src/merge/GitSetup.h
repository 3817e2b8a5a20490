#pragma once

#include <QString>

class QTextStream;

// "tarnwell --setup-git ROOT": makes git merge the project's files with Tarnwell.
// Sets merge.tarnwell.name and merge.tarnwell.driver in the repository's own
// configuration (program: how git is to start Tarnwell), writes
// ".tws/.gitattributes" naming the driver for the store's files and keeps the
// conflicts file out of version control (".tws/.gitignore"). What is already so is
// left alone, so running it again changes nothing. Returns 0 when done, 2 when ROOT
// holds no project, is in no git working tree or a file cannot be written.
int RunSetupGitCommand(const QString &root, const QString &program, QTextStream &out, QTextStream &err);

// The command git runs for a merge: program --merge %O %A %B %P, the program quoted
// for the shell when it needs it.
QString MergeDriverCommand(const QString &program);
