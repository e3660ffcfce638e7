#pragma once
// The scripting reference: a Word document (scripting_ref.docx in the game
// folder) listing every command and keyword of the script engine with its
// parameters, what it does and an example. The names come from the engine's
// own tables; the words about them from the tables in scriptref.cpp, which
// must cover the engine exactly, or the pack is not built.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace pack {

struct Options;

// How a command takes a parameter.
enum class ParamKind {
    Number,         // a whole number, &N for number variable N, or a ^keyword
    Text,           // a word, &N for text variable N, or a ^keyword's text
    Word,           // the word as written (&N is the text "N")
    Variable,       // must be written &N: names variable N
    VariableNumber, // N or &N: both name variable N
    Operator,       // the word itself
};

struct ScriptParam {
    QString name;
    ParamKind kind;
    QString meaning;
};

struct ScriptCommandDoc {
    QString name;
    QList<ScriptParam> params;
    QString does;
    QString example;
};

struct ScriptKeywordDoc {
    QString name;
    QString value; // "number", "text" or "number and text"
    QString does; // what it gives
    QString example;
};

// The hand-written tables, in no particular order.
const QList<ScriptCommandDoc>& scriptCommandTable();
const QList<ScriptKeywordDoc>& scriptKeywordTable();

// The entries of a table in the engine's order. Throws a GameError when an
// engine name has no entry, an entry names nothing in the engine, or an
// example does not use its entry as documented.
QList<ScriptCommandDoc> scriptCommandDocs(const QList<ScriptCommandDoc>& table, const QStringList& engineNames);
QList<ScriptKeywordDoc> scriptKeywordDocs(const QList<ScriptKeywordDoc>& table, const QStringList& engineNames);

// word/document.xml of the reference.
QByteArray scriptRefDocumentXml(const QList<ScriptCommandDoc>& commands, const QList<ScriptKeywordDoc>& keywords);
// The whole .docx package, the same bytes for the same entries.
QByteArray scriptRefDocx(const QList<ScriptCommandDoc>& commands, const QList<ScriptKeywordDoc>& keywords);

// Writes <game folder>/scripting_ref.docx from the engine's tables.
void buildScriptRef(const Options& o);

} // namespace pack
