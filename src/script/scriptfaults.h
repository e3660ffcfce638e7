#pragma once
// A script step swallows its failures and the scan goes on, as the game has
// it; every failure is still told to the handler, so that an author can learn
// why a script did nothing. A fault is the script's own (a missing text, an
// index outside its table, a statement cut off by the end of the text) or a
// fault in the game's code (anything else, or a run that reached the hard
// step limit), which tests and the fuzzer treat as a failure.
#include <QString>

#include <functional>

namespace mf {

struct ScriptFault {
    bool own = true;  // the script's own fault
    QString origin;   // where the script came from: its file, or its level and cell
    int line = 0;     // the line of that text, from 1; 0 when not known
    QString message;
};

using ScriptFaultHandler = std::function<void(const ScriptFault& fault)>;
void setScriptFaultHandler(ScriptFaultHandler h);

// The fault as one line of text: origin, line and what went wrong.
QString scriptFaultLine(const ScriptFault& f);

// The game's handler: one line per fault on standard error.
void reportScriptFaultsOnStderr();

} // namespace mf
