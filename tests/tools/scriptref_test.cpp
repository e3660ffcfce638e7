// The scripting reference in the game folder: a Word package that libzip can
// open, whose parts parse and whose tables list exactly the engine's commands
// and keywords; and the checks that keep the pack from building when the
// reference no longer matches the engine.
#include "docs/scriptref.h"

#include "core/errors.h"
#include "script/script.h"

#include <QFile>
#include <QMap>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <zip.h>

#include <optional>

namespace {

using pack::ScriptCommandDoc;
using pack::ScriptKeywordDoc;

// Built into the game folder by the pack build; the two tests that read it fail at their first
// assert when the file is absent.
const QString kBuilt = QStringLiteral(MF_GAME_DIR "/scripting_ref.docx");

// Every entry of the archive by name; nullopt when libzip cannot open it.
std::optional<QMap<QString, QByteArray>> zipEntries(zip_t* za)
{
    // A failed zip_open hands in null, which becomes nullopt here rather than a crash in libzip.
    if (!za)
        return std::nullopt;
    QMap<QString, QByteArray> out;
    const zip_int64_t n = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        // The entry is stat'ed first so its size is known before reading; a failed stat leaves f
        // null and takes the same rejection path as a failed open.
        zip_file_t* f = zip_stat_index(za, zip_uint64_t(i), 0, &st) == 0 ? zip_fopen_index(za, zip_uint64_t(i), 0) : nullptr;
        if (!f) {
            // Each return path discards the archive, so this function owns za from the moment it
            // is called.
            zip_discard(za);
            return std::nullopt;
        }
        // The buffer is sized from the stat, and a read shorter than that rejects the whole
        // archive instead of keeping a truncated part.
        QByteArray data(qsizetype(st.size), Qt::Uninitialized);
        const zip_int64_t got = zip_fread(f, data.data(), st.size);
        zip_fclose(f);
        if (got != zip_int64_t(st.size)) {
            zip_discard(za);
            return std::nullopt;
        }
        // QMap::insert overwrites, so if two entries share a name only the later one is kept.
        out.insert(QString::fromUtf8(st.name), data);
    }
    zip_discard(za);
    return out;
}

std::optional<QMap<QString, QByteArray>> openFile(const QString& path)
{
    int err = 0;
    // ZIP_CHECKCONS adds libzip's consistency checks, so a damaged package fails here. Only
    // success matters, so the error code is not read.
    return zipEntries(zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &err));
}

std::optional<QMap<QString, QByteArray>> openBytes(const QByteArray& bytes)
{
    zip_error_t err;
    zip_error_init(&err);
    // The 0 tells libzip not to free the bytes; zipEntries finishes reading inside this call,
    // while the caller's array is still alive.
    zip_source_t* src = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &err);
    zip_t* za = src ? zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &err) : nullptr;
    // Only after a failed open does the caller still own the source; after success the archive
    // owns it and zip_discard releases it.
    if (src && !za)
        zip_source_free(src);
    zip_error_fini(&err);
    return zipEntries(za);
}

// The XML error, or empty when the part is well-formed.
QString xmlError(const QByteArray& xml)
{
    // The reader stops at its first error and atEnd() then turns true, so the loop always ends.
    QXmlStreamReader r(xml);
    while (!r.atEnd())
        r.readNext();
    return r.hasError() ? r.errorString() : QString();
}

// Attribute values of every element of the given local name.
QList<QXmlStreamAttributes> elements(const QByteArray& xml, const QString& name)
{
    QList<QXmlStreamAttributes> out;
    QXmlStreamReader r(xml);
    // name() is the local name, so a prefix such as "w:" is ignored and nested matches are
    // collected too.
    while (!r.atEnd())
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == name)
            out.append(r.attributes());
    return out;
}

// The document's tables: rows of cells, a cell's paragraphs joined by "\n".
using Table = QList<QStringList>;
// A cell with paragraphs "a" and "b" yields "a\nb"; text from several runs in one paragraph is
// simply concatenated.
QList<Table> tables(const QByteArray& documentXml)
{
    QList<Table> out;
    QXmlStreamReader r(documentXml);
    QString cell;
    bool firstPara = true;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            // Rows and cells are appended to the last table, so a row needs an open table before
            // it.
            if (r.name() == u"tbl")
                out.append(Table{});
            else if (r.name() == u"tr")
                out.last().append(QStringList{});
            else if (r.name() == u"tc") {
                // Each cell starts empty, and its first paragraph adds no separator.
                cell.clear();
                firstPara = true;
            } else if (r.name() == u"p" && !out.isEmpty()) {
                if (!firstPara)
                    cell += QLatin1Char('\n');
                firstPara = false;
            } else if (r.name() == u"t") {
                // readElementText consumes up to the closing tag, so the reader never sees the end
                // of a "t" element.
                cell += r.readElementText();
            }
        } else if (r.isEndElement() && r.name() == u"tc") {
            // The cell is stored only at its closing tag, after all of its paragraphs.
            out.last().last().append(cell);
        }
    }
    return out;
}

QStringList column(const Table& t, int c)
{
    QStringList out;
    // value(c) gives an empty string for a row with fewer than c+1 cells, so short rows show up as
    // mismatches, not crashes.
    for (int i = 1; i < t.size(); ++i) // the header row first
        out.append(t[i].value(c));
    return out;
}

// ------------------------------------------------------------ the built file

TEST(ScriptRef, BuiltPackHoldsAWordDocumentListingTheEngine)
{
    const auto parts = openFile(kBuilt);
    ASSERT_TRUE(parts) << "libzip cannot open " << kBuilt.toStdString();
    for (const char* name : {"[Content_Types].xml", "_rels/.rels", "word/document.xml", "word/styles.xml",
                             "word/_rels/document.xml.rels", "docProps/core.xml"})
        ASSERT_TRUE(parts->contains(QLatin1String(name))) << name;
    // Every part must parse as XML, not only the ones read below.
    for (auto it = parts->cbegin(); it != parts->cend(); ++it)
        EXPECT_EQ(xmlError(it.value()), QString()) << it.key().toStdString();

    // A word processor finds the main part through the package relationships
    // and knows it by its content type.
    QString main;
    // If several relationships point at an office document, the last one wins.
    for (const QXmlStreamAttributes& a : elements(parts->value("_rels/.rels"), QStringLiteral("Relationship")))
        if (a.value(QLatin1String("Type")).endsWith(u"/officeDocument"))
            main = a.value(QLatin1String("Target")).toString();
    EXPECT_EQ(main, QStringLiteral("word/document.xml"));
    QMap<QString, QString> types;
    for (const QXmlStreamAttributes& a : elements(parts->value("[Content_Types].xml"), QStringLiteral("Override")))
        types.insert(a.value(QLatin1String("PartName")).toString(), a.value(QLatin1String("ContentType")).toString());
    EXPECT_EQ(types.value("/word/document.xml"),
              QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"));
    // PartName starts with "/", and zip entry names do not, so the slash is dropped before the
    // lookup.
    for (const QString& part : types.keys())
        EXPECT_TRUE(parts->contains(part.mid(1))) << part.toStdString() << " is typed but missing";
    // Targets in the document's relationships are relative to the word/ folder.
    for (const QXmlStreamAttributes& a : elements(parts->value("word/_rels/document.xml.rels"), QStringLiteral("Relationship")))
        EXPECT_TRUE(parts->contains(QStringLiteral("word/") + a.value(QLatin1String("Target")).toString()));

    // Tables: parameter kinds, commands, keywords; one row per name, in the engine's order.
    const QList<Table> t = tables(parts->value("word/document.xml"));
    ASSERT_EQ(t.size(), 3);
    EXPECT_EQ(column(t[1], 0), mf::scriptCommandNames());
    QStringList keywords;
    // The keyword table shows each name with its "^" prefix, as scripts write it.
    for (const QString& k : mf::scriptKeywordNames())
        keywords << QLatin1Char('^') + k;
    EXPECT_EQ(column(t[2], 0), keywords);
    // Every row must have as many cells as its table's header.
    for (const Table& table : t)
        for (const QStringList& row : table)
            EXPECT_EQ(row.size(), table[0].size());

    // Every command's parameters and example as written in the tables (the
    // examples carry "&" and "<", which must come back unchanged).
    const auto docs = pack::scriptCommandDocs(pack::scriptCommandTable(), mf::scriptCommandNames());
    for (int i = 0; i < docs.size(); ++i) {
        const QStringList& row = t[1][i + 1];
        // Column 1 holds one paragraph per parameter, and a command without parameters still has
        // one: 3 parameters give 3 lines, 0 give 1.
        EXPECT_EQ(row[1].split(QLatin1Char('\n')).size(), std::max<qsizetype>(1, docs[i].params.size())) << row[0].toStdString();
        EXPECT_EQ(row[3], docs[i].example);
    }
    // A literal check that escaped "&" and "<" come back from the XML unchanged.
    EXPECT_TRUE(column(t[1], 3).contains(QStringLiteral("If &20,<,1;AddItem 5,1;EndIf;")));
}

TEST(ScriptRef, TheSameTablesGiveTheSameFile)
{
    const auto commands = pack::scriptCommandDocs(pack::scriptCommandTable(), mf::scriptCommandNames());
    const auto keywords = pack::scriptKeywordDocs(pack::scriptKeywordTable(), mf::scriptKeywordNames());
    // Building twice must give the same bytes, so nothing in the output may vary from run to run.
    const QByteArray a = pack::scriptRefDocx(commands, keywords);
    EXPECT_EQ(a, pack::scriptRefDocx(commands, keywords));
    QFile f(kBuilt);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file on disk must be byte-identical to what the current tables produce.
    EXPECT_EQ(f.readAll(), a) << "the built reference is not the one the tables give";
}

// ------------------------------------------------------------ table checks

QList<ScriptCommandDoc> withCommand(const QString& name, const QString& example)
{
    // A copy of the table with the named entry's example replaced; a name that is not in the table
    // leaves the copy unchanged.
    QList<ScriptCommandDoc> t = pack::scriptCommandTable();
    for (ScriptCommandDoc& d : t)
        if (d.name == name)
            d.example = example;
    return t;
}

TEST(ScriptRef, CommandTableMustMatchTheEngine)
{
    const QStringList engine = mf::scriptCommandNames();
    // The engine without ToggleWall, so the unchanged table holds an entry the engine lacks.
    QStringList lacking = engine;
    lacking.removeAll(QStringLiteral("ToggleWall"));
    QList<ScriptCommandDoc> twice = pack::scriptCommandTable();
    // Duplicates the first entry; the case below expects the error to name SetInt.
    twice.append(twice.first());
    QList<ScriptCommandDoc> silent = pack::scriptCommandTable();
    silent[0].does.clear();

    struct Case {
        const char* what;
        QList<ScriptCommandDoc> table;
        QStringList engine;
        const char* named; // must appear in the error
    };
    // Each case must throw mf::GameError, and the message must name the offending entry and the
    // tables source to edit.
    const Case cases[] = {
        {"a new engine command", pack::scriptCommandTable(), engine + QStringList{"Frobnicate"}, "Frobnicate"},
        {"an entry the engine lacks", pack::scriptCommandTable(), lacking, "ToggleWall"},
        {"two entries", twice, engine, "SetInt"},
        {"no description", silent, engine, "SetInt"},
        {"too few parameters", withCommand("SetInt", "SetInt 5;"), engine, "SetInt"},
        {"too many parameters", withCommand("RemoveWall", "RemoveWall 1,2,3;"), engine, "RemoveWall"},
        {"an empty parameter", withCommand("Random", "Random &1,;"), engine, "Random"},
        {"no closing ;", withCommand("NoSearch", "NoSearch"), engine, "NoSearch"},
        {"parameters to a bare command", withCommand("KeepTurn", "KeepTurn 1;"), engine, "KeepTurn"},
        {"another command's example", withCommand("Else", "If 1,=,1;KeepTurn;"), engine, "Else"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            pack::scriptCommandDocs(c.table, c.engine);
            // Reached only when nothing was thrown; any other exception type escapes the catch and
            // fails the test.
            ADD_FAILURE() << "accepted";
        } catch (const mf::GameError& e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(c.named))) << e.what();
            EXPECT_TRUE(e.message().contains(QLatin1String("scriptref_tables.cpp"))) << e.what();
        }
    }
    // The unchanged table must be accepted, so the failures above come from the edits alone.
    EXPECT_NO_THROW(pack::scriptCommandDocs(pack::scriptCommandTable(), engine));
}

TEST(ScriptRef, KeywordTableMustMatchTheEngine)
{
    const QStringList engine = mf::scriptKeywordNames();
    QList<ScriptKeywordDoc> unused = pack::scriptKeywordTable();
    unused[1].example = QStringLiteral("SetInt 40,^tsw;"); // sw's example names tsw
    QList<ScriptKeywordDoc> bare = pack::scriptKeywordTable();
    bare[11].example = QStringLiteral("If choice,=,1;KeepTurn;EndIf;"); // no "^"

    // An extra engine keyword, then a missing one (mid(1) drops the engine's first), must both be
    // rejected.
    EXPECT_THROW(pack::scriptKeywordDocs(pack::scriptKeywordTable(), engine + QStringList{"hp"}), mf::GameError);
    EXPECT_THROW(pack::scriptKeywordDocs(pack::scriptKeywordTable(), engine.mid(1)), mf::GameError);
    EXPECT_THROW(pack::scriptKeywordDocs(unused, engine), mf::GameError);
    EXPECT_THROW(pack::scriptKeywordDocs(bare, engine), mf::GameError);
    // The unchanged table yields one doc per engine keyword.
    EXPECT_EQ(pack::scriptKeywordDocs(pack::scriptKeywordTable(), engine).size(), engine.size());
}

// ------------------------------------------------------------ text

TEST(ScriptRef, AnyTextStaysWellFormed)
{
    // Markup-like text, quotes, "]]>", U+0001, U+FFFF, a lone surrogate and characters outside
    // ASCII; kept shows the three odd code points removed and everything else kept verbatim.
    const QString nasty = QStringLiteral("<w:t>&amp; \"x\" 'y' ]]> ") + QChar(1) + QChar(0xFFFF) + QChar(0xD800) +
                          QStringLiteral(" \u00e9\U0001F600");
    const QString kept = QStringLiteral("<w:t>&amp; \"x\" 'y' ]]>  \u00e9\U0001F600");
    // Every field is set to nasty, including the one parameter, which is of Text kind.
    ScriptCommandDoc c{nasty, {{nasty, pack::ParamKind::Text, nasty}}, nasty, nasty};
    ScriptKeywordDoc k{nasty, nasty, nasty, nasty};
    const QByteArray xml = pack::scriptRefDocumentXml({c}, {k});
    ASSERT_EQ(xmlError(xml), QString());
    const QList<Table> t = tables(xml);
    ASSERT_EQ(t.size(), 3);
    // Row 1 is the first row after the header; the parameter cell has the form "name (text):
    // description".
    EXPECT_EQ(t[1][1], (QStringList{kept, kept + QStringLiteral(" (text): ") + kept, kept, kept}));
    EXPECT_EQ(t[2][1][0], QLatin1Char('^') + kept);

    const auto parts = openBytes(pack::scriptRefDocx({c}, {k}));
    ASSERT_TRUE(parts);
    // The package must carry exactly the XML that scriptRefDocumentXml gives for the same input.
    EXPECT_EQ(parts->value("word/document.xml"), xml);
}

} // namespace
