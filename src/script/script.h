#pragma once
// The script interpreter: cell, search, card and choice scripts. One script
// runs at a time over the global interpreter state (stext, cp, aname, sp, ip,
// rvs, rvi, ifworked), which carries from one script to the next.
#include <QString>

namespace mf {

// Removes every CR and LF from stext.
void preparescript();
// Runs the script; st is stext. A run that would start inside another does nothing.
void readscript(const QString& st);
// The next parameter word after the cursor; the cursor stays on its terminator.
QString readnextword(const QString& st, int cup);
// Evaluates a parameter word at position pno (1..10) into rvs, rvi, sp, ip.
void processparam(const QString& ptxt, int pno, int pt);
// The command table: runs the command named sfn, if any (then aname is cleared).
// Returns whether one ran.
bool dofunc(const QString& sfn);

// The names of the commands, in table order (for the pack's checks).
const QStringList& scriptCommandNames();
// The keywords a parameter may name after "^", in table order.
const QStringList& scriptKeywordNames();

// The five steps every caller takes: when the file exists, it is loaded into
// the line buffer, its text becomes stext and the script runs. Returns whether
// the file existed. The path is the caller's, already checked. The origin
// names the script in its fault reports (by default the file under the game
// folder).
bool runScriptFile(const QString& path, const QString& origin = QString());
// The same for a text already loaded (stext := text, then prepare and run).
void runScriptText(const QString& text, const QString& origin = QString());

} // namespace mf
