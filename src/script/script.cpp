#include "script/script.h"

#include <QStringList>

// Placeholder until the interpreter lands.
namespace mf {
void preparescript() {}
void readscript(const QString&) {}
QString readnextword(const QString&, int) { return {}; }
void processparam(const QString&, int, int) {}
bool dofunc(const QString&) { return false; }
const QStringList& scriptCommandNames()
{
    static const QStringList n;
    return n;
}
bool runScriptFile(const QString&) { return false; }
void runScriptText(const QString&) {}
} // namespace mf
