// Writes the scripting reference as a Word document: the OOXML parts are
// written with QXmlStreamWriter (which escapes every text) and zipped by
// libzip in memory, then the file is replaced whole.
#include "scriptref.h"

#include "pack.h"

#include "core/errors.h"
#include "core/paths.h"
#include "script/script.h"

#include <QDir>
#include <QHash>
#include <QSet>
#include <QXmlStreamWriter>

#include <zip.h>

#include <functional>
#include <memory>
#include <vector>

namespace pack {

namespace {

// Path of the source that holds the command and keyword tables; every table error message starts
// with it.
const QString kTables = QStringLiteral("tools/pack/docs/scriptref_tables.cpp");

// Throws instead of returning, so the first bad entry stops the whole build before any output is
// made; the message is the tables path, a colon and the given text.
[[noreturn]] void tableError(const QString& what)
{
    throw mf::GameError(QStringLiteral("%1: %2").arg(kTables, what));
}

// The statements of a one-line example, spaces dropped as the engine drops them.
QStringList statements(const QString& example)
{
    QString s = example;
    // Example: "SetInt 5,1;" becomes "SetInt5,1" and then ["SetInt5,1"]; "A;B;" gives ["A","B"].
    // An example without a final ";" gives no statements, so both checkExample overloads then
    // fail.
    s.remove(QLatin1Char(' '));
    if (!s.endsWith(QLatin1Char(';')))
        return {};
    // The final ";" is cut before splitting, so the list gets no empty last statement.
    s.chop(1);
    return s.split(QLatin1Char(';'));
}

// The example must hold the command as one statement with exactly its parameters.
void checkExample(const ScriptCommandDoc& d)
{
    // Statements are tried in turn, and the first match ends the check. Statements of other
    // commands are passed over, so an example may set up values before using the command.
    for (const QString& st : statements(d.example)) {
        if (!st.startsWith(d.name))
            continue;
        // Spaces are gone, so the parameters follow the name directly: "SetInt5,1" with name
        // SetInt leaves "5,1", which splits into ["5","1"].
        const QStringList words = st.mid(d.name.size()).split(QLatin1Char(','));
        // A command without parameters must be the whole statement, because an empty rest splits
        // into one empty string. With parameters, the count must match and none may be empty, so
        // "SetInt5," fails for two parameters.
        if (d.params.isEmpty() ? words == QStringList{QString()}
                               : words.size() == d.params.size() && !words.contains(QString()))
            return;
    }
    tableError(QStringLiteral("the example of %1 (\"%2\") is not one statement of %1 with its %3 parameter(s), ended by \";\"")
                   .arg(d.name, d.example)
                   .arg(d.params.size()));
}

// A keyword passes when any parameter of any statement is ^name. With spaces removed, a first
// parameter sticks to the command name: "Cmd ^k,1;" gives the words "Cmd^k" and "1", and endsWith
// accepts "Cmd^k". A word that starts with "^" must equal ^name exactly.
void checkExample(const ScriptKeywordDoc& d)
{
    const QString word = QLatin1Char('^') + d.name;
    for (const QString& st : statements(d.example))
        for (const QString& w : st.split(QLatin1Char(',')))
            if (w == word || (w.endsWith(word) && !w.startsWith(QLatin1Char('^'))))
                return;
    tableError(QStringLiteral("the example of keyword %1 (\"%2\") does not use %3 as a parameter, ended by \";\"")
                   .arg(d.name, d.example, word));
}

// Checks a documentation table against the names the engine knows. No entry may appear twice. Each
// engine name needs an entry that says what it does and has a valid example. No entry may name
// something the engine lacks. The result holds copies of the entries in the engine's order, not
// the table's.
template <class Entry>
QList<Entry> inEngineOrder(const QList<Entry>& table, const QStringList& engineNames, const QString& what)
{
    // The pointers point into table, which is only read while byName exists.
    QHash<QString, const Entry*> byName;
    for (const Entry& d : table) {
        if (byName.contains(d.name))
            tableError(QStringLiteral("the %1 %2 has two entries").arg(what, d.name));
        byName.insert(d.name, &d);
    }
    QList<Entry> out;
    for (const QString& n : engineNames) {
        // value() gives nullptr for a name with no entry, which the next check turns into an
        // error.
        const Entry* d = byName.value(n);
        if (!d)
            tableError(QStringLiteral("the script %1 %2 has no entry in the scripting reference").arg(what, n));
        if (d->does.isEmpty())
            tableError(QStringLiteral("the %1 %2 does not say what it does").arg(what, n));
        checkExample(*d);
        out.append(*d);
    }
    // Built from engineNames so the reverse check can find entries the engine does not know.
    const QSet<QString> known(engineNames.cbegin(), engineNames.cend());
    for (const Entry& d : table)
        if (!known.contains(d.name))
            tableError(QStringLiteral("the entry %1 is no script %2").arg(d.name, what));
    return out;
}

// ------------------------------------------------------------ XML

const QString kW = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");

// XML 1.0 cannot carry control characters, unpaired surrogates or U+FFFE/U+FFFF.
QString xmlSafe(const QString& s)
{
    QString out;
    out.reserve(s.size());
    // Walks the UTF-16 units. A high surrogate followed by a low one is copied as a pair, and both
    // units are consumed. Any other unit is kept only if it is a tab or at least 0x20, is not a
    // surrogate and is not one of the two noncharacters. Newline and carriage return fall below
    // 0x20 and are dropped: "a\nb" becomes "ab".
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < s.size() && QChar::isLowSurrogate(s[i + 1].unicode())) {
            out.append(s[i]).append(s[i + 1]);
            ++i;
        } else if ((c >= 0x20 || c == u'\t') && !QChar::isSurrogate(c) && c != 0xFFFE && c != 0xFFFF) {
            out.append(s[i]);
        }
    }
    return out;
}

// Writes the main document part into the given byte array. The constructor opens document and
// body. paragraph, prose and table append blocks in call order. finish closes the section, body
// and document, and the array holds complete XML only after it. Style names passed in must be ids
// that styles() defines.
class Doc {
public:
    explicit Doc(QByteArray* out) : w_(out)
    {
        w_.writeStartDocument(QStringLiteral("1.0"), true);
        w_.writeNamespace(kW, QStringLiteral("w"));
        w_.writeStartElement(kW, QStringLiteral("document"));
        w_.writeStartElement(kW, QStringLiteral("body"));
    }

    void finish()
    {
        // A4 landscape with 2 cm margins: room for four columns.
        w_.writeStartElement(kW, QStringLiteral("sectPr"));
        // Units are twentieths of a point. w carries the longer side, so the page is wider than
        // tall, and the table width below is derived from these two constants.
        w_.writeEmptyElement(kW, QStringLiteral("pgSz"));
        attr("w", QString::number(kPageW));
        attr("h", QStringLiteral("11906"));
        attr("orient", QStringLiteral("landscape"));
        w_.writeEmptyElement(kW, QStringLiteral("pgMar"));
        for (const char* side : {"top", "right", "bottom", "left"})
            attr(side, QString::number(kMargin));
        // Header and footer sit 567 twentieths of a point (1 cm) from the page edge.
        attr("header", QStringLiteral("567"));
        attr("footer", QStringLiteral("567"));
        attr("gutter", QStringLiteral("0"));
        w_.writeEndElement(); // sectPr
        w_.writeEndElement(); // body
        w_.writeEndElement(); // document
        w_.writeEndDocument();
    }

    // One styled paragraph holding a single plain run. The style must be a paragraph style id from
    // styles(), such as Title or Heading1.
    void paragraph(const QString& style, const QString& text)
    {
        startParagraph(style);
        run(text, Plain);
        w_.writeEndElement();
    }

    // A paragraph of plain text with words in code type, written `like this`.
    void prose(const QString& text)
    {
        startParagraph({});
        // The text splits at backticks, and the odd-numbered parts are code: "a `b` c" gives ["a
        // ","b"," c"], with "b" in code type. Empty parts, such as those from a leading or
        // trailing backtick, write no run.
        const QStringList parts = text.split(QLatin1Char('`'));
        for (int i = 0; i < parts.size(); ++i)
            if (!parts[i].isEmpty())
                run(parts[i], i % 2 ? Code : Plain);
        w_.writeEndElement();
    }

    // Code uses the Code character style defined in styles(); Bold and Italic use direct run
    // formatting.
    enum Look { Plain, Bold, Code, Italic };
    // One run of text. look defaults to Plain, so S{text} in the builders below writes plain text.
    struct Span {
        QString text;
        Look look = Plain;
    };
    using Cell = QList<QList<Span>>; // paragraphs of runs

    // widths are column widths in twentieths of a point, meant to add up to kPageW - 2 * kMargin =
    // 16838 - 2268 = 14570, the width the table declares. Every table in this file does this, for
    // example 2400 + 12170. Each row gives one cell per column, in the order of header.
    void table(const QList<int>& widths, const QStringList& header, const QList<QList<Cell>>& rows)
    {
        w_.writeStartElement(kW, QStringLiteral("tbl"));
        w_.writeStartElement(kW, QStringLiteral("tblPr"));
        w_.writeEmptyElement(kW, QStringLiteral("tblW"));
        attr("w", QString::number(kPageW - 2 * kMargin));
        attr("type", QStringLiteral("dxa"));
        w_.writeStartElement(kW, QStringLiteral("tblBorders"));
        for (const char* b : {"top", "left", "bottom", "right", "insideH", "insideV"}) {
            w_.writeEmptyElement(kW, QLatin1String(b));
            attr("val", QStringLiteral("single"));
            attr("sz", QStringLiteral("4"));
            attr("space", QStringLiteral("0"));
            attr("color", QStringLiteral("808080"));
        }
        w_.writeEndElement(); // tblBorders
        // Fixed layout keeps the grid widths instead of fitting the columns to their content.
        w_.writeEmptyElement(kW, QStringLiteral("tblLayout"));
        attr("type", QStringLiteral("fixed"));
        w_.writeEndElement(); // tblPr
        w_.writeStartElement(kW, QStringLiteral("tblGrid"));
        for (int wd : widths) {
            w_.writeEmptyElement(kW, QStringLiteral("gridCol"));
            attr("w", QString::number(wd));
        }
        w_.writeEndElement(); // tblGrid

        // The header row is built like any other row, with each title as one bold span; row() then
        // marks it as the header and shades it.
        QList<Cell> head;
        for (const QString& h : header)
            head.append(Cell{{Span{h, Bold}}});
        row(widths, head, true);
        for (const QList<Cell>& r : rows)
            row(widths, r, false);
        w_.writeEndElement(); // tbl
        // Word wants a paragraph between a table and what follows.
        startParagraph({});
        w_.writeEndElement();
    }

private:
    static constexpr int kPageW = 16838;
    static constexpr int kMargin = 1134;

    // Every attribute goes in the w namespace, which the constructor declared on the root, so each
    // one is written as w:name.
    void attr(const char* name, const QString& v) { w_.writeAttribute(kW, QLatin1String(name), v); }

    // Opens a w:p and leaves it open for the caller's runs, and the caller must close it. An empty
    // style writes no pPr, so the paragraph takes the default Normal style.
    void startParagraph(const QString& style)
    {
        w_.writeStartElement(kW, QStringLiteral("p"));
        if (!style.isEmpty()) {
            w_.writeStartElement(kW, QStringLiteral("pPr"));
            w_.writeEmptyElement(kW, QStringLiteral("pStyle"));
            attr("val", style);
            w_.writeEndElement();
        }
    }

    void run(const QString& text, Look look)
    {
        w_.writeStartElement(kW, QStringLiteral("r"));
        // Run properties must come before the text element; a plain run writes none.
        if (look != Plain) {
            w_.writeStartElement(kW, QStringLiteral("rPr"));
            if (look == Code) {
                w_.writeEmptyElement(kW, QStringLiteral("rStyle"));
                attr("val", QStringLiteral("Code"));
            } else {
                w_.writeEmptyElement(kW, look == Bold ? QStringLiteral("b") : QStringLiteral("i"));
            }
            w_.writeEndElement();
        }
        w_.writeStartElement(kW, QStringLiteral("t"));
        // preserve keeps leading and trailing spaces, which spans such as " (" in the parameter
        // cells depend on.
        w_.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
        // The writer escapes markup characters; xmlSafe removes the characters that XML cannot
        // hold at all.
        w_.writeCharacters(xmlSafe(text));
        w_.writeEndElement();
        w_.writeEndElement();
    }

    // Writes one table row. A cell beyond the end of widths gets width 0 from value(). Fewer cells
    // than columns give a short row.
    void row(const QList<int>& widths, const QList<Cell>& cells, bool header)
    {
        w_.writeStartElement(kW, QStringLiteral("tr"));
        w_.writeStartElement(kW, QStringLiteral("trPr"));
        // cantSplit keeps a whole row on one page.
        w_.writeEmptyElement(kW, QStringLiteral("cantSplit"));
        if (header)
            w_.writeEmptyElement(kW, QStringLiteral("tblHeader")); // repeated on every page
        w_.writeEndElement();
        for (int i = 0; i < cells.size(); ++i) {
            w_.writeStartElement(kW, QStringLiteral("tc"));
            w_.writeStartElement(kW, QStringLiteral("tcPr"));
            w_.writeEmptyElement(kW, QStringLiteral("tcW"));
            attr("w", QString::number(widths.value(i)));
            attr("type", QStringLiteral("dxa"));
            if (header) {
                w_.writeEmptyElement(kW, QStringLiteral("shd"));
                attr("val", QStringLiteral("clear"));
                attr("color", QStringLiteral("auto"));
                attr("fill", QStringLiteral("D9D9D9"));
            }
            w_.writeEndElement(); // tcPr
            // A cell holds at least one paragraph.
            const Cell paras = cells[i].isEmpty() ? Cell{QList<Span>{}} : cells[i];
            for (const QList<Span>& p : paras) {
                startParagraph(QStringLiteral("TableText"));
                for (const Span& s : p)
                    run(s.text, s.look);
                w_.writeEndElement();
            }
            w_.writeEndElement(); // tc
        }
        w_.writeEndElement(); // tr
    }

    QXmlStreamWriter w_;
};

// The name shown for each parameter kind in both tables; Variable shows as &N because it must be
// written that way. The empty return is reached only for a value outside the listed enumerators.
QString kindName(ParamKind k)
{
    switch (k) {
    case ParamKind::Number: return QStringLiteral("number");
    case ParamKind::Text: return QStringLiteral("text");
    case ParamKind::Word: return QStringLiteral("word");
    case ParamKind::Variable: return QStringLiteral("&N");
    case ParamKind::VariableNumber: return QStringLiteral("variable");
    case ParamKind::Operator: return QStringLiteral("operator");
    }
    return {};
}

// Writes the XML declaration with standalone set and lets body write the root element.
// writeEndDocument then closes any element that body left open.
QByteArray xmlPart(const std::function<void(QXmlStreamWriter&)>& body)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.writeStartDocument(QStringLiteral("1.0"), true);
    body(w);
    w.writeEndDocument();
    return out;
}

// Gives every part its content type: by extension for .rels and .xml, and by exact name for the
// three parts whose type differs. These names carry a leading "/" while the zip entry names do
// not, but both lists must name the same parts.
QByteArray contentTypes()
{
    return xmlPart([](QXmlStreamWriter& w) {
        const QString ns = QStringLiteral("http://schemas.openxmlformats.org/package/2006/content-types");
        w.writeDefaultNamespace(ns);
        w.writeStartElement(ns, QStringLiteral("Types"));
        auto def = [&](const char* ext, const char* type) {
            w.writeEmptyElement(ns, QStringLiteral("Default"));
            w.writeAttribute(QStringLiteral("Extension"), QLatin1String(ext));
            w.writeAttribute(QStringLiteral("ContentType"), QLatin1String(type));
        };
        auto part = [&](const char* name, const char* type) {
            w.writeEmptyElement(ns, QStringLiteral("Override"));
            w.writeAttribute(QStringLiteral("PartName"), QLatin1String(name));
            w.writeAttribute(QStringLiteral("ContentType"), QLatin1String(type));
        };
        def("rels", "application/vnd.openxmlformats-package.relationships+xml");
        def("xml", "application/xml");
        part("/word/document.xml", "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml");
        part("/word/styles.xml", "application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml");
        part("/docProps/core.xml", "application/vnd.openxmlformats-package.core-properties+xml");
        w.writeEndElement();
    });
}

// Ids count from 1 in the order given, so two pairs give rId1 and rId2. Targets are relative to
// the folder of the part the relationships belong to, so the document's list reaches
// word/styles.xml as styles.xml.
QByteArray relationships(const QList<std::pair<const char*, const char*>>& rels)
{
    return xmlPart([&](QXmlStreamWriter& w) {
        const QString ns = QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships");
        w.writeDefaultNamespace(ns);
        w.writeStartElement(ns, QStringLiteral("Relationships"));
        int id = 0;
        for (const auto& [type, target] : rels) {
            w.writeEmptyElement(ns, QStringLiteral("Relationship"));
            w.writeAttribute(QStringLiteral("Id"), QStringLiteral("rId%1").arg(++id));
            w.writeAttribute(QStringLiteral("Type"), QLatin1String(type));
            w.writeAttribute(QStringLiteral("Target"), QLatin1String(target));
        }
        w.writeEndElement();
    });
}

// Shown both as the title paragraph and as the title in the core properties.
const QString kTitle = QStringLiteral("Morrowfen scripting reference");

QByteArray coreProperties()
{
    return xmlPart([](QXmlStreamWriter& w) {
        const QString cp = QStringLiteral("http://schemas.openxmlformats.org/package/2006/metadata/core-properties");
        const QString dc = QStringLiteral("http://purl.org/dc/elements/1.1/");
        w.writeNamespace(cp, QStringLiteral("cp"));
        w.writeNamespace(dc, QStringLiteral("dc"));
        w.writeStartElement(cp, QStringLiteral("coreProperties"));
        w.writeTextElement(dc, QStringLiteral("title"), kTitle);
        w.writeTextElement(dc, QStringLiteral("language"), QStringLiteral("en"));
        w.writeEndElement();
    });
}

// Defines every style id that Doc uses: Normal, Title, Heading1 and TableText for paragraphs, and
// Code for runs. Sizes are in half-points and spacing in twentieths of a point.
QByteArray styles()
{
    return xmlPart([](QXmlStreamWriter& w) {
        w.writeNamespace(kW, QStringLiteral("w"));
        w.writeStartElement(kW, QStringLiteral("styles"));
        auto val = [&](const char* el, const QString& v) {
            w.writeEmptyElement(kW, QLatin1String(el));
            w.writeAttribute(kW, QStringLiteral("val"), v);
        };
        auto fonts = [&](const char* name) {
            w.writeEmptyElement(kW, QStringLiteral("rFonts"));
            for (const char* a : {"ascii", "hAnsi", "cs", "eastAsia"})
                w.writeAttribute(kW, QLatin1String(a), QLatin1String(name));
        };
        auto size = [&](int halfPoints) {
            val("sz", QString::number(halfPoints));
            val("szCs", QString::number(halfPoints));
        };
        auto spacing = [&](int before, int after) {
            w.writeEmptyElement(kW, QStringLiteral("spacing"));
            w.writeAttribute(kW, QStringLiteral("before"), QString::number(before));
            w.writeAttribute(kW, QStringLiteral("after"), QString::number(after));
        };
        // Style elements go in the schema's order: name, basedOn, next, qFormat, pPr, rPr.
        auto style = [&](const char* type, const char* id, const char* name, bool isDefault,
                         const std::function<void()>& pPr, const std::function<void()>& rPr) {
            // Only Normal gets the default flag. Other paragraph styles inherit from it through
            // basedOn, and the paragraph after them returns to it through next. qFormat is written
            // for every style, and pPr or rPr only when a callback is given.
            w.writeStartElement(kW, QStringLiteral("style"));
            w.writeAttribute(kW, QStringLiteral("type"), QLatin1String(type));
            if (isDefault)
                w.writeAttribute(kW, QStringLiteral("default"), QStringLiteral("1"));
            w.writeAttribute(kW, QStringLiteral("styleId"), QLatin1String(id));
            val("name", QLatin1String(name));
            // Character styles such as Code, and the default style itself, get no basedOn or next.
            if (!isDefault && QLatin1String(type) == QLatin1String("paragraph")) {
                val("basedOn", QStringLiteral("Normal"));
                val("next", QStringLiteral("Normal"));
            }
            w.writeEmptyElement(kW, QStringLiteral("qFormat"));
            if (pPr) {
                w.writeStartElement(kW, QStringLiteral("pPr"));
                pPr();
                w.writeEndElement();
            }
            if (rPr) {
                w.writeStartElement(kW, QStringLiteral("rPr"));
                rPr();
                w.writeEndElement();
            }
            w.writeEndElement();
        };

        // Document defaults are Arial at 20 half-points (10 pt), British English, and 120
        // twentieths (6 pt) after each paragraph; styles without values of their own use these.
        w.writeStartElement(kW, QStringLiteral("docDefaults"));
        w.writeStartElement(kW, QStringLiteral("rPrDefault"));
        w.writeStartElement(kW, QStringLiteral("rPr"));
        fonts("Arial");
        size(20);
        val("lang", QStringLiteral("en-GB"));
        w.writeEndElement();
        w.writeEndElement();
        w.writeStartElement(kW, QStringLiteral("pPrDefault"));
        w.writeStartElement(kW, QStringLiteral("pPr"));
        spacing(0, 120);
        w.writeEndElement();
        w.writeEndElement();
        w.writeEndElement(); // docDefaults

        style("paragraph", "Normal", "Normal", true, {}, {});
        // Title is 20 pt bold with 12 pt after.
        style("paragraph", "Title", "Title", false, [&] { spacing(0, 240); }, [&] {
            w.writeEmptyElement(kW, QStringLiteral("b"));
            size(40);
        });
        // keepNext keeps a heading on the same page as the paragraph after it. Outline level 0
        // makes headings top-level entries in the document's outline. There are 18 pt before each
        // heading.
        style("paragraph", "Heading1", "heading 1", false,
              [&] {
                  w.writeEmptyElement(kW, QStringLiteral("keepNext"));
                  spacing(360, 120);
                  val("outlineLvl", QStringLiteral("0"));
              },
              [&] {
                  w.writeEmptyElement(kW, QStringLiteral("b"));
                  size(30);
              });
        // 1 pt above and below and 9 pt type; row() uses this style for every table cell.
        style("paragraph", "TableText", "Table Text", false, [&] { spacing(20, 20); }, [&] { size(18); });
        style("character", "Code", "Code", false, {}, [&] { fonts("Courier New"); });
        w.writeEndElement(); // styles
    });
}

// libzip owns the archive; these free it on every path.
struct ZipCloser {
    // zip_discard frees an archive without writing it. It runs only while the pointer still holds
    // the archive, that is, before zip_close succeeds or after it fails.
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct SourceFreer {
    // zip_source_free drops one reference, and the source is freed when the last one goes.
    void operator()(zip_source_t* s) const { zip_source_free(s); }
};

// Every archive failure stops the build with the file name, the step that failed and libzip's
// message.
[[noreturn]] void zipError(const char* what, const char* why)
{
    throw mf::GameError(QStringLiteral("scripting_ref.docx: %1: %2").arg(QLatin1String(what), QString::fromUtf8(why)));
}

// Pairs zip_error_init with zip_error_fini, so the error object is released on normal return and
// when zipError throws.
struct ZipErrorScope {
    zip_error_t e;
    ZipErrorScope() { zip_error_init(&e); }
    ~ZipErrorScope() { zip_error_fini(&e); }
};

// The parts zipped in memory, in the order given, each dated 1980-01-01 so
// the same entries give the same bytes.
QByteArray zipParts(const std::vector<std::pair<const char*, QByteArray>>& parts)
{
    ZipErrorScope err;
    // An empty, growable buffer source that will receive the archive bytes.
    std::unique_ptr<zip_source_t, SourceFreer> buffer(zip_source_buffer_create(nullptr, 0, 0, &err.e));
    if (!buffer)
        zipError("cannot make a buffer", zip_error_strerror(&err.e));
    // ZIP_TRUNCATE starts an empty archive inside the buffer.
    std::unique_ptr<zip_t, ZipCloser> za(zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &err.e));
    if (!za)
        zipError("cannot start the archive", zip_error_strerror(&err.e));
    // The archive now holds the buffer; a reference of our own reads it back after the close.
    zip_source_keep(buffer.get());
    for (const auto& [name, data] : parts) {
        // The data outlives the archive, so libzip may read it in place.
        zip_source_t* src = zip_source_buffer(za.get(), data.constData(), zip_uint64_t(data.size()), 0);
        // A null source becomes idx -1, so one branch handles both failures. The archive takes the
        // source only when zip_file_add succeeds, so on failure the source is freed here before
        // throwing.
        const zip_int64_t idx = src ? zip_file_add(za.get(), name, src, ZIP_FL_ENC_UTF_8) : -1;
        if (idx < 0) {
            if (src)
                zip_source_free(src);
            zipError(name, zip_strerror(za.get()));
        }
        // Level 9 is the strongest deflate. A DOS date holds the day in bits 0–4, the month in
        // bits 5–8 and the years since 1980 from bit 9. So (1 << 5) | 1 = 33 means month 1, day 1,
        // year offset 0, and time 0 is midnight.
        if (zip_set_file_compression(za.get(), zip_uint64_t(idx), ZIP_CM_DEFLATE, 9) != 0 ||
            zip_file_set_dostime(za.get(), zip_uint64_t(idx), 0, (1 << 5) | 1, 0) != 0)
            zipError(name, zip_strerror(za.get()));
    }
    // zip_close writes the whole archive into the buffer and frees the archive on success. On
    // failure the archive stays open, and za discards it when zipError throws.
    if (zip_close(za.get()) != 0)
        zipError("cannot finish the archive", zip_strerror(za.get()));
    za.release(); // closed

    zip_stat_t st;
    zip_stat_init(&st);
    // The size comes from the buffer's stat, and a stat without a valid size counts as a failure.
    // The source must also be opened before it can be read.
    if (zip_source_stat(buffer.get(), &st) != 0 || !(st.valid & ZIP_STAT_SIZE) || zip_source_open(buffer.get()) != 0)
        zipError("cannot read the archive back", zip_error_strerror(zip_source_error(buffer.get())));
    // Uninitialized skips zero-filling bytes that the read overwrites at once.
    QByteArray out(qsizetype(st.size), Qt::Uninitialized);
    const zip_int64_t n = zip_source_read(buffer.get(), out.data(), st.size);
    zip_source_close(buffer.get());
    // One read must return the whole archive; a short read counts as a failure.
    if (n != zip_int64_t(st.size))
        zipError("cannot read the archive back", zip_error_strerror(zip_source_error(buffer.get())));
    return out;
}

} // namespace

// Returns the command entries in engine order, or throws GameError at the first mismatch;
// "command" names the entry kind in the error texts.
QList<ScriptCommandDoc> scriptCommandDocs(const QList<ScriptCommandDoc>& table, const QStringList& engineNames)
{
    return inEngineOrder(table, engineNames, QStringLiteral("command"));
}

QList<ScriptKeywordDoc> scriptKeywordDocs(const QList<ScriptKeywordDoc>& table, const QStringList& engineNames)
{
    return inEngineOrder(table, engineNames, QStringLiteral("keyword"));
}

// Builds the main part in reading order: the title, the rules for writing scripts, then the kinds,
// commands and keywords tables. The entries are written as given, so callers pass the checked,
// engine-ordered lists. finish() must come last.
QByteArray scriptRefDocumentXml(const QList<ScriptCommandDoc>& commands, const QList<ScriptKeywordDoc>& keywords)
{
    QByteArray out;
    Doc d(&out);
    d.paragraph(QStringLiteral("Title"), kTitle);
    d.prose(QStringLiteral("Every command and keyword that level, card and choice scripts can use, as the game "
                           "understands them. This document is written by the pack builder from the game's own "
                           "tables."));

    d.paragraph(QStringLiteral("Heading1"), QStringLiteral("Writing scripts"));
    d.prose(QStringLiteral("A script is a text file of statements. A statement is a command name, its parameters "
                           "separated by \",\", and a closing \";\": `SetInt 5,1;`. Spaces are ignored everywhere and "
                           "line breaks separate nothing, so every statement with parameters must end with \";\". "
                           "Names are case-sensitive. A parameter is one word: it cannot hold a space, \",\" or "
                           "\";\", and \"&\" and \"^\" only mark it (below)."));
    d.prose(QStringLiteral("`&N` stands for script variable N (0..1000): number variable N where a number is wanted, "
                           "text variable N where a text is wanted. `^` before a keyword reads a value of the game "
                           "(see Keywords). Any other word is a literal: a whole number, or the text itself."));
    d.prose(QStringLiteral("Conditions: `If a,op,b; ... Else; ... EndIf;`. A false condition skips to the next word "
                           "Else or EndIf, whatever If it belongs to: conditions do not nest. Else and EndIf must "
                           "stand between \";\", and every statement inside must end with \";\"."));
    d.prose(QStringLiteral("Where scripts live: cell scripts `levels/<map>/script_<x>_<y>.txt` run when the cell is "
                           "used or entered, search scripts `levels/<map>/sscript_<x>_<y>.txt` when it is searched, "
                           "card scripts `cards/<n>_script.txt` when the card is played, choice scripts "
                           "`scripts/<name>.txt` when a choice button is clicked. \"This cell\" below is the cell "
                           "whose cell script runs (in other scripts, the last one that ran)."));
    d.prose(QStringLiteral("A script's last character is never read: end it with \";\". A failed command (a missing "
                           "text file, a number outside its table) stops where it failed, and the script goes on."));

    d.paragraph(QStringLiteral("Heading1"), QStringLiteral("Parameter kinds"));
    using C = Doc::Cell;
    using S = Doc::Span;
    // Lists every ParamKind with the meaning shown in the first table.
    const QList<std::pair<ParamKind, QString>> kinds{
        {ParamKind::Number, QStringLiteral("a whole number, &N for the content of number variable N, or a ^keyword")},
        {ParamKind::Text, QStringLiteral("a word, &N for the content of text variable N, or a ^keyword's text")},
        {ParamKind::Word, QStringLiteral("the word as written: &N gives the text N, not a variable")},
        {ParamKind::Variable, QStringLiteral("must be written &N: names variable N itself")},
        {ParamKind::VariableNumber, QStringLiteral("N or &N: both name variable N")},
        {ParamKind::Operator, QStringLiteral("the word itself")},
    };
    QList<QList<C>> kindRows;
    for (const auto& [k, what] : kinds)
        kindRows.append(QList<C>{C{{S{kindName(k), Doc::Code}}}, C{{S{what}}}});
    d.table({2400, 12170}, {QStringLiteral("Kind"), QStringLiteral("What the command takes")}, kindRows);

    d.paragraph(QStringLiteral("Heading1"), QStringLiteral("Commands"));
    QList<QList<C>> rows;
    for (const ScriptCommandDoc& c : commands) {
        C params;
        // Each parameter gets its own paragraph in the cell: the bold name, then " (kind): " and
        // the meaning, for example "n (number): the value".
        for (const ScriptParam& p : c.params)
            params.append({S{p.name, Doc::Bold}, S{QStringLiteral(" (") + kindName(p.kind) + QStringLiteral("): ")},
                           S{p.meaning}});
        // A command without parameters shows an italic "none" instead of an empty cell.
        if (params.isEmpty())
            params.append({S{QStringLiteral("none"), Doc::Italic}});
        rows.append(QList<C>{C{{S{c.name, Doc::Code}}}, params, C{{S{c.does}}}, C{{S{c.example, Doc::Code}}}});
    }
    // The four widths add up to 14570, the text width of the page.
    d.table({2300, 4900, 4370, 3000},
            {QStringLiteral("Command"), QStringLiteral("Parameters"), QStringLiteral("What it does"),
             QStringLiteral("Example")},
            rows);

    d.paragraph(QStringLiteral("Heading1"), QStringLiteral("Keywords"));
    d.prose(QStringLiteral("Written `^name` as a parameter. A keyword gives a number, a text or both; where it has "
                           "no text of its own, its text is \"^\"."));
    // rows is reused for the keywords table after the commands table has been written from it.
    rows.clear();
    for (const ScriptKeywordDoc& k : keywords)
        rows.append(QList<C>{C{{S{QLatin1Char('^') + k.name, Doc::Code}}}, C{{S{k.value}}}, C{{S{k.does}}},
                             C{{S{k.example, Doc::Code}}}});
    d.table({2300, 2000, 7270, 3000},
            {QStringLiteral("Keyword"), QStringLiteral("Value"), QStringLiteral("What it gives"), QStringLiteral("Example")}, rows);
    d.finish();
    return out;
}

QByteArray scriptRefDocx(const QList<ScriptCommandDoc>& commands, const QList<ScriptKeywordDoc>& keywords)
{
    // Assembles the package in memory, with [Content_Types].xml first. These entry names must
    // agree with contentTypes() and with the relationship targets.
    return zipParts({
        {"[Content_Types].xml", contentTypes()},
        {"_rels/.rels",
         relationships({{"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument",
                         "word/document.xml"},
                        {"http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties",
                         "docProps/core.xml"}})},
        {"docProps/core.xml", coreProperties()},
        {"word/_rels/document.xml.rels",
         relationships({{"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles", "styles.xml"}})},
        {"word/styles.xml", styles()},
        {"word/document.xml", scriptRefDocumentXml(commands, keywords)},
    });
}

void buildScriptRef(const Options& o)
{
    // Both tables are checked, and the whole archive is built, before anything is written, so a
    // table error leaves the output folder untouched.
    const auto commands = scriptCommandDocs(scriptCommandTable(), mf::scriptCommandNames());
    const auto keywords = scriptKeywordDocs(scriptKeywordTable(), mf::scriptKeywordNames());
    // Creates the output folder, with any missing parents, before writing.
    QDir().mkpath(o.outDir);
    mf::writeFileAtomic(o.outDir + QStringLiteral("/scripting_ref.docx"), scriptRefDocx(commands, keywords));
}

} // namespace pack
