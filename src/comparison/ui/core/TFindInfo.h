#pragma once

#include <QString>

// The last find or replace request of the file view.
struct TFindInfo
{
    QString FindText;
    QString ReplaceText;
    bool Forwards = true;
    bool IgnoreCase = true;
    bool WholeWords = false;
    bool PromptOnReplace = true;
    bool ReplaceAll = false;
};

// The answers of the replace prompt.
enum class TReplaceAnswer { Replace, Skip, All, Cancel };
