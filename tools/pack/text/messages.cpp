// Message texts (signs, books, script messages) and choice captions, one
// source file per language: text/<lang>/messages.txt.
//
//   [txt 12]          -> text/<lang>/txt_12_h.txt (the title line) and txt_12.txt
//   Title             (the body: every line after "---")
//   ---
//   Body lines
//   [caption ch_yes]  -> text/<lang>/ch_yes.txt (one line; caption names start with ch_)
//   Yes
//
// Lines starting with "//" are comments.
#include "contentbuild.h"
#include "contentio.h"

#include "core/paths.h"

#include <QRegularExpression>
#include <map>

namespace pack {

namespace {

// One section: the line of its header, then the raw lines that follow it up to the next header.
struct Entry {
    int line = 0;
    QStringList lines;
};

struct Messages {
    std::map<int, Entry> texts;
    std::map<QString, Entry> captions;
};

// Each header line starts a new entry and the following non-comment lines go to it until the next
// header; text before the first header must be blank.
Messages parse(const QString& file)
{
    // The name may not hold spaces or "]", so a line like "[txt 1 2]" is not a header and is taken
    // as text of the current section.
    static const QRegularExpression head(QStringLiteral("^\\[(txt|caption) ([^\\]\\s]+)\\]\\s*$"));
    Messages m;
    Entry* cur = nullptr;
    const QStringList lines = readSource(file);
    for (int n = 0; n < lines.size(); ++n) {
        const QString& l = lines[n];
        // Comment lines are dropped inside bodies too, so no message line can begin with "//".
        if (l.startsWith(QLatin1String("//")))
            continue;
        const auto h = head.match(l);
        if (h.hasMatch()) {
            if (h.captured(1) == QLatin1String("txt")) {
                const int id = toInt(h.captured(2), file, n, QStringLiteral("text number"));
                if (id < 0)
                    sourceError(file, n, QStringLiteral("text numbers are not negative"));
                if (m.texts.count(id))
                    sourceError(file, n, QStringLiteral("text %1 is defined twice").arg(id));
                // operator[] creates the empty entry; the pointer stays valid because later
                // inserts into a std::map do not move its elements.
                cur = &m.texts[id];
            } else {
                const QString name = h.captured(2);
                // "ch_" keeps captions apart from the string tables in the same folder.
                if (!mf::isSafeName(name) || !name.startsWith(QLatin1String("ch_")))
                    sourceError(file, n, QStringLiteral("\"%1\" cannot be a caption name; captions are named ch_...").arg(name));
                if (m.captions.count(name))
                    sourceError(file, n, QStringLiteral("caption %1 is defined twice").arg(name));
                cur = &m.captions[name];
            }
            cur->line = n;
            continue;
        }
        if (!cur) {
            if (!l.trimmed().isEmpty())
                sourceError(file, n, QStringLiteral("text outside a [txt n] or [caption name] section"));
            continue;
        }
        cur->lines << l;
    }
    // Only trailing blank lines are removed, so blank lines between sections do not end up in the
    // previous body; leading and inner blank lines stay.
    auto trim = [](QStringList& ls) {
        while (!ls.isEmpty() && ls.last().trimmed().isEmpty())
            ls.removeLast();
    };
    for (auto& [id, e] : m.texts) {
        trim(e.lines);
        // "Title", "---", "Hello" passes; "Title", "---" fails as having no body; the separator
        // must be exactly "---", with no spaces around it.
        if (e.lines.size() < 2 || e.lines[1] != QLatin1String("---"))
            sourceError(file, e.line, QStringLiteral("text %1 needs a title line, then \"---\", then its body").arg(id));
        if (e.lines.size() < 3)
            sourceError(file, e.line, QStringLiteral("text %1 has no body").arg(id));
    }
    for (auto& [name, e] : m.captions) {
        trim(e.lines);
        // After trimming, a caption must be a single line that is not blank.
        if (e.lines.size() != 1 || e.lines[0].trimmed().isEmpty())
            sourceError(file, e.line, QStringLiteral("caption %1 must be one line").arg(name));
    }
    return m;
}

} // namespace

// For each language, parses its source and writes the text and caption files; the first language's
// numbers and names become the index, and every later language must have the same sets.
void buildMessages(const Options& o, ContentIndex& idx)
{
    bool first = true;
    for (const QString& lang : packLanguages()) {
        const QString file = o.contentDir + QStringLiteral("/text/%1/messages.txt").arg(lang);
        const Messages m = parse(file);
        QSet<int> texts;
        QSet<QString> captions;
        for (const auto& [id, e] : m.texts) {
            texts.insert(id);
            const QString base = o.outDir + QStringLiteral("/text/%1/txt_%2").arg(lang).arg(id);
            writeText(base + QStringLiteral("_h.txt"), e.lines[0]);
            // The title goes to the _h file, and the body is every line after "---" joined with
            // "\n".
            writeText(base + QStringLiteral(".txt"), e.lines.mid(2).join(QLatin1Char('\n')));
        }
        for (const auto& [name, e] : m.captions) {
            captions.insert(name);
            writeText(o.outDir + QStringLiteral("/text/%1/%2.txt").arg(lang, name), e.lines[0].trimmed());
        }
        // The index is never changed after the first language, so each later language is compared
        // with that one alone.
        if (first) {
            idx.texts = texts;
            idx.captions = captions;
            first = false;
            continue;
        }
        // Every language must carry every text: a missing one silently drops the message.
        for (int id : idx.texts + texts)
            if (!texts.contains(id) || !idx.texts.contains(id))
                sourceError(file, 0, QStringLiteral("text %1 is not in every language").arg(id));
        // A name in only one of the two sets fails: if the first language has ch_yes and ch_no and
        // the second only ch_yes, ch_no is reported against the second language's file.
        for (const QString& c : idx.captions + captions)
            if (!captions.contains(c) || !idx.captions.contains(c))
                sourceError(file, 0, QStringLiteral("caption %1 is not in every language").arg(c));
    }
}

} // namespace pack
