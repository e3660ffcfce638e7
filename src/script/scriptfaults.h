#pragma once
// A script step swallows its failures. A GameError is the script's own fault
// (a missing text, an index outside its table); anything else is a fault in
// the game's code, so it is passed to this handler (tests set one). Reaching
// the hard step limit of a run is reported the same way.
#include <QString>

#include <functional>

namespace mf {

using ScriptFaultHandler = std::function<void(const QString& message)>;
void setScriptFaultHandler(ScriptFaultHandler h);

} // namespace mf
