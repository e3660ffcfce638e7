// Prints the script engine's dictionary: every command and keyword, with the
// punctuation a statement uses.
#include "script/script.h"

#include <QStringList>
#include <cstdio>

int main()
{
    auto put = [](const QString& s) { std::printf("\"%s\"\n", qPrintable(s)); };
    for (const QString& c : mf::scriptCommandNames())
        put(c);
    for (const QString& k : mf::scriptKeywordNames())
        put(QLatin1Char('^') + k);
    for (const char* p : {";", ",", "&", "^", "If ", "Else;", "EndIf;", "=", "<>", "<=", ">=", "+", "-", "*", "/"})
        put(QString::fromLatin1(p));
    return 0;
}
