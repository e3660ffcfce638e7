/*
 * Turns a .lvl source into a LevelSource and loads a LevelSource into the game state. Parser::run
 * reads the file in one pass, sorting lines into the [level] header, the legend, free sprites, the
 * grid and keyed text blocks. Anything that names a cell by its symbol (event values, sprite
 * cells, {L} references in block text) is held back until grid() has recorded where each symbol is
 * drawn; resolve() then fills these in and checks the start, the exit and the closed border.
 * applyLevel resets the entire 101 by 101 cell array and every free sprite before copying the
 * level in, so no part of an earlier level remains in the game state.
 */
#include "levelsource.h"
#include "contentio.h"

#include "core/gamestate.h"
#include "core/paths.h"

#include <QRegularExpression>

namespace pack {

namespace {

// One parse of one file; the pending lists carry values from the line pass to resolve().
struct Parser {
    QString file;
    LevelSource src;
    // Legend values that name a cell (@L), resolved once the grid is known.
    struct Pending {
        QChar sym;
        int line;
        QStringList args;
    };
    std::vector<Pending> events;
    // The sprite index is src.sprites.size() taken before the sprite is pushed, so it is the index
    // the sprite will have.
    std::vector<std::pair<int, QString>> spriteCells; // sprite index, "@L" or "x,y"

    [[noreturn]] void fail(int line, const QString& what) { sourceError(file, line, what); }
    int num(const QString& s, int line, const QString& what) { return toInt(s, file, line, what); }

    // A reference must name a symbol drawn exactly once. Example: '@D' with D drawn at two cells
    // fails, and so does a symbol drawn nowhere.
    QPoint label(QChar l, int line)
    {
        const auto it = src.where.find(l);
        if (it == src.where.end())
            fail(line, QStringLiteral("no cell is drawn as '%1'").arg(l));
        if (it->second.size() != 1)
            fail(line, QStringLiteral("'%1' is drawn %2 times; a reference needs exactly one").arg(l).arg(it->second.size()));
        return it->second.front();
    }

    // "5" -> {5}; "@L" -> {x, y}
    QList<int> values(const QString& word, int line)
    {
        if (word.startsWith(QLatin1Char('@'))) {
            if (word.size() != 2)
                fail(line, QStringLiteral("\"%1\": @ takes one symbol").arg(word));
            const QPoint p = label(word[1], line);
            return {p.x(), p.y()};
        }
        return {num(word, line, QStringLiteral("value"))};
    }

    // Replaces {L} with "x,y" and {L.x} or {L.y} with one coordinate. Example: A at (4, 2) turns
    // "go {A}" into "go 4,2" and "{A.y}" into "2". The pattern takes exactly one character between
    // the braces, so "{AB}" is not matched, keeps its braces and fails below; a block therefore
    // cannot hold a literal brace.
    QString substitute(const QString& text, int line)
    {
        static const QRegularExpression ref(QStringLiteral("\\{(.)(\\.[xy])?\\}"));
        QString out;
        qsizetype pos = 0;
        auto it = ref.globalMatch(text);
        while (it.hasNext()) {
            const auto m = it.next();
            out += text.mid(pos, m.capturedStart() - pos);
            const QPoint p = label(m.captured(1)[0], line);
            if (m.captured(2) == QLatin1String(".x"))
                out += QString::number(p.x());
            else if (m.captured(2) == QLatin1String(".y"))
                out += QString::number(p.y());
            else
                out += QStringLiteral("%1,%2").arg(p.x()).arg(p.y());
            pos = m.capturedEnd();
        }
        out += text.mid(pos);
        if (out.contains(QLatin1Char('{')) || out.contains(QLatin1Char('}')))
            fail(line, QStringLiteral("a {label} reference is malformed"));
        return out;
    }

    // Each key matches only with its exact word count; any other count reaches the final branch
    // and fails as malformed.
    void header(const QString& l, int n)
    {
        const QStringList w = l.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QString& k = w[0];
        if (k == QLatin1String("mapid") && w.size() == 2) {
            if (!mf::isSafeName(w[1]))
                fail(n, QStringLiteral("the map id must be a plain folder name"));
            src.mapid = w[1];
        } else if (k == QLatin1String("envir") && w.size() == 2) {
            src.envir = num(w[1], n, k);
            if (src.envir < 0 || src.envir > 3)
                fail(n, QStringLiteral("environment sets are 0..3"));
        } else if (k == QLatin1String("skybox") && w.size() == 2) {
            src.skybox = num(w[1], n, k);
            if (src.skybox < 0)
                fail(n, QStringLiteral("sky box numbers are 0 (none) or above"));
        } else if (k == QLatin1String("light") && w.size() == 7) {
            src.hasLight = true;
            // Six numbers; only the last three, the colours, are range-checked here. The level
            // builder divides the first three by 100 and the colours by 255.
            for (int i = 0; i < 6; ++i)
                src.light[i] = num(w[i + 1], n, k);
            for (int i = 3; i < 6; ++i)
                if (src.light[i] < 0 || src.light[i] > 255)
                    fail(n, QStringLiteral("light colours are 0..255"));
        } else if (k == QLatin1String("monsters") && w.size() >= 2) {
            src.hasMonsters = true;
            // "monsters all" sets hasMonsters with an empty list, which applyLevel reads as every
            // monster allowed.
            if (w.size() == 2 && w[1] == QLatin1String("all"))
                return;
            for (int i = 1; i < w.size(); ++i) {
                const int m = num(w[i], n, k);
                if (m < 0 || m > 100)
                    fail(n, QStringLiteral("monster %1 is outside 0..100").arg(m));
                src.monsters << m;
            }
        } else {
            fail(n, QStringLiteral("unknown or malformed level line \"%1\"").arg(l));
        }
    }

    // A line is a symbol, a kind and then properties. Example: "D door power=2 id=5".
    void legendLine(const QString& l, int n)
    {
        const QStringList w = l.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (w[0].size() != 1)
            fail(n, QStringLiteral("a legend line starts with one symbol"));
        const QChar sym = w[0][0];
        // The built-in symbols keep their meaning, a space cannot be a symbol because words are
        // split on spaces, and '[' would let a grid row such as "[ab]" match the section header
        // pattern.
        if (QStringLiteral("#.+$[").contains(sym) || sym.isSpace())
            fail(n, QStringLiteral("'%1' cannot be redefined").arg(sym));
        if (src.legend.count(sym))
            fail(n, QStringLiteral("'%1' is defined twice").arg(sym));
        if (w.size() < 2)
            fail(n, QStringLiteral("'%1' needs a kind").arg(sym));
        CellSpec c = kind(w[1], n);
        c.line = n;
        for (int i = 2; i < w.size(); ++i)
            property(c, sym, w[i], n);
        src.legend[sym] = c;
    }

    // Sets the kind's default flags; properties that follow may override them, for example pass=1
    // on a wall.
    CellSpec kind(const QString& k, int n)
    {
        CellSpec c;
        if (k == QLatin1String("wall"))
            c.wall = true;
        else if (k == QLatin1String("floor"))
            c.passable = c.floor = c.ceil = true;
        else if (k == QLatin1String("sky"))
            c.passable = c.floor = true; // open to the sky box
        else if (k == QLatin1String("door"))
            c.door = c.floor = c.ceil = true;
        else if (k == QLatin1String("chest"))
            c.chest = c.floor = c.ceil = true;
        else if (k == QLatin1String("solid"))
            c.floor = c.ceil = true; // not passable, used from the next cell (altars, shrines)
        else if (k == QLatin1String("void"))
            ; // nothing at all
        else
            fail(n, QStringLiteral("unknown kind \"%1\"").arg(k));
        return c;
    }

    // Only the exact words "0" and "1" are accepted.
    bool flagValue(const QString& v, int n, const QString& key)
    {
        if (v != QLatin1String("0") && v != QLatin1String("1"))
            fail(n, QStringLiteral("%1 takes 0 or 1").arg(key));
        return v == QLatin1String("1");
    }

    QString material(const QString& v, int n)
    {
        if (!mf::isSafeName(v))
            fail(n, QStringLiteral("\"%1\" is not a plain material or mesh name").arg(v));
        return v;
    }

    void property(CellSpec& c, QChar sym, const QString& p, int n)
    {
        if (p == QLatin1String("start")) {
            c.start = true;
            return;
        }
        if (p == QLatin1String("exit")) {
            c.exit = true;
            return;
        }
        const qsizetype eq = p.indexOf(QLatin1Char('='));
        if (eq <= 0)
            fail(n, QStringLiteral("\"%1\" is not key=value").arg(p));
        const QString k = p.left(eq), v = p.mid(eq + 1);
        if (k == QLatin1String("power")) {
            c.power = num(v, n, k);
            // 0 to 3 is accepted; the message explains the role of 3.
            if (c.power < 0 || c.power > 3)
                fail(n, QStringLiteral("lock power is 0..2 (3 stays shut for scripts to open)"));
        } else if (k == QLatin1String("sprite")) {
            // "0" is kept as given; it is also the sprite name applyLevel puts in every cell
            // before copying the level.
            c.sprite = v == QLatin1String("0") ? v : material(v, n);
        } else if (k == QLatin1String("id")) {
            c.textid = num(v, n, k);
        } else if (k == QLatin1String("facing")) {
            c.facing = num(v, n, k);
            if (c.facing < 0 || c.facing > 3)
                fail(n, QStringLiteral("facing is 0 (east), 1 (north), 2 (west) or 3 (south)"));
        } else if (k == QLatin1String("event")) {
            // The cell is marked at once; its values are resolved and range-checked in resolve(),
            // after the grid is known.
            c.trap = true;
            events.push_back({sym, n, v.split(QLatin1Char(','))});
        } else if (k == QLatin1String("wall")) {
            c.wall = flagValue(v, n, k);
        } else if (k == QLatin1String("pass")) {
            c.passable = flagValue(v, n, k);
        } else if (k == QLatin1String("floor")) {
            c.floor = flagValue(v, n, k);
        } else if (k == QLatin1String("ceil")) {
            c.ceil = flagValue(v, n, k);
        } else if (k == QLatin1String("wtex")) {
            c.wco = material(v, n);
        } else if (k == QLatin1String("ftex")) {
            c.fco = material(v, n);
        } else if (k == QLatin1String("ctex")) {
            c.cco = material(v, n);
        } else if (k == QLatin1String("fmesh")) {
            c.fmo = material(v, n);
        } else if (k == QLatin1String("wmesh")) {
            // With the name alone the six offsets keep their CellSpec defaults; with seven parts
            // they are read in the order turn, roll, pitch, dx, dy, dz.
            const QStringList a = v.split(QLatin1Char(','));
            if (a.size() != 1 && a.size() != 7)
                fail(n, QStringLiteral("wmesh=name or wmesh=name,turn,roll,pitch,dx,dy,dz"));
            c.mesh = true;
            c.wmo = material(a[0], n);
            if (a.size() == 7) {
                int* f[] = {&c.ta, &c.ra, &c.pa, &c.dx, &c.dy, &c.dz};
                for (int i = 0; i < 6; ++i)
                    *f[i] = num(a[i + 1], n, QStringLiteral("wmesh"));
            }
        } else {
            fail(n, QStringLiteral("unknown property \"%1\"").arg(k));
        }
    }

    // A sprite line is its number 0..200 followed by flags and key=value words; name= and a
    // placement are both required.
    void spriteLine(const QString& l, int n)
    {
        const QStringList w = l.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        SpriteSpec s;
        s.line = n;
        s.n = num(w[0], n, QStringLiteral("free sprite"));
        if (s.n < 0 || s.n > 200)
            fail(n, QStringLiteral("free sprites are 0..200"));
        for (const SpriteSpec& o : src.sprites)
            if (o.n == s.n)
                fail(n, QStringLiteral("free sprite %1 is defined twice").arg(s.n));
        bool placed = false;
        for (int i = 1; i < w.size(); ++i) {
            const QString& p = w[i];
            if (p == QLatin1String("fixed")) {
                s.fixed = true;
                continue;
            }
            if (p == QLatin1String("hidden")) {
                s.enabled = false;
                continue;
            }
            const qsizetype eq = p.indexOf(QLatin1Char('='));
            if (eq <= 0)
                fail(n, QStringLiteral("\"%1\" is not key=value").arg(p));
            const QString k = p.left(eq), v = p.mid(eq + 1);
            const QStringList a = v.split(QLatin1Char(','));
            if (k == QLatin1String("name")) {
                s.name = material(v, n);
            } else if (k == QLatin1String("cell")) {
                // cell= is resolved later into 20 units per cell; pos= gives the units directly.
                // Giving both means the resolved cell= position replaces the x and y of pos=.
                spriteCells.push_back({int(src.sprites.size()), v});
                placed = true;
            } else if (k == QLatin1String("pos") && a.size() == 3) {
                s.x = num(a[0], n, k);
                s.y = num(a[1], n, k);
                s.z = num(a[2], n, k);
                placed = true;
            } else if (k == QLatin1String("z")) {
                s.z = num(v, n, k);
            } else if (k == QLatin1String("size") && a.size() == 2) {
                s.w = num(a[0], n, k);
                s.h = num(a[1], n, k);
            } else if (k == QLatin1String("dir") && a.size() == 2) {
                s.dirx = num(a[0], n, k);
                s.diry = num(a[1], n, k);
            } else {
                fail(n, QStringLiteral("unknown or malformed sprite property \"%1\"").arg(p));
            }
        }
        // Example: "5 name=torch" fails, since it has a name but no placement.
        if (s.name.isEmpty() || !placed)
            fail(n, QStringLiteral("a free sprite needs name= and cell= or pos="));
        src.sprites.push_back(s);
    }

    // The width comes from the first row and every row must match it; up to 101 by 101 cells fit
    // the 0..100 arrays that applyLevel fills.
    void grid(int firstLine)
    {
        if (src.grid.isEmpty())
            fail(firstLine, QStringLiteral("the level has no [grid]"));
        const int w = int(src.grid[0].size());
        if (w < 1 || w > 101 || src.grid.size() > 101)
            fail(firstLine, QStringLiteral("a level is 1..101 cells each way"));
        for (int y = 0; y < src.grid.size(); ++y) {
            if (src.grid[y].size() != w)
                fail(firstLine + y, QStringLiteral("row %1 is %2 wide, the first row %3").arg(y).arg(src.grid[y].size()).arg(w));
            for (int x = 0; x < w; ++x) {
                const QChar c = src.grid[y][x];
                if (!src.legend.count(c))
                    fail(firstLine + y, QStringLiteral("'%1' at (%2, %3) is not in the legend").arg(c).arg(x).arg(y));
                // Cells of each symbol are recorded row by row, left to right.
                src.where[c].push_back(QPoint(x, y));
            }
        }
        src.dw = w - 1;
        src.dh = int(src.grid.size()) - 1;
    }

    // Tracks the current section; a header clears the current block, so text never runs into an
    // earlier block.
    void run()
    {
        const QStringList lines = readSource(file);
        QString section;
        TextBlock* block = nullptr;
        int gridLine = -1;
        // Matches "[name]" or "[name arg]" alone on a line, where arg is one word without spaces.
        static const QRegularExpression head(QStringLiteral("^\\[(\\w+)(?: (\\S+))?\\]\\s*$"));
        for (int n = 0; n < lines.size(); ++n) {
            const QString& l = lines[n];
            // This check comes before block text is gathered, so lines starting with // are
            // dropped inside scripts and other blocks too.
            if (l.startsWith(QLatin1String("//")))
                continue;
            const auto h = head.match(l);
            if (h.hasMatch()) {
                section = h.captured(1);
                const QString arg = h.captured(2);
                block = nullptr;
                const bool needsArg = section == QLatin1String("script") || section == QLatin1String("search") ||
                                      section == QLatin1String("events") || section == QLatin1String("choice");
                // script, search, events and choice need an argument; every other section must
                // have none.
                if (needsArg != !arg.isEmpty())
                    fail(n, QStringLiteral("malformed section header"));
                if (section == QLatin1String("grid")) {
                    if (gridLine >= 0)
                        fail(n, QStringLiteral("a second [grid]"));
                    gridLine = n + 1;
                } else if (section == QLatin1String("script")) {
                    src.scripts.push_back({n, arg, {}});
                    // The block pointer addresses the vector's last element; it stays valid
                    // because each header clears it before any further push onto that vector.
                    block = &src.scripts.back();
                } else if (section == QLatin1String("search")) {
                    src.searches.push_back({n, arg, {}});
                    block = &src.searches.back();
                } else if (section == QLatin1String("events")) {
                    src.eventLists.push_back({n, arg, {}});
                    block = &src.eventLists.back();
                } else if (section == QLatin1String("choice")) {
                    if (!mf::isSafeName(arg))
                        fail(n, QStringLiteral("a choice script needs a plain file name"));
                    src.choices.push_back({n, arg, {}});
                    block = &src.choices.back();
                } else if (section != QLatin1String("level") && section != QLatin1String("legend") &&
                           section != QLatin1String("sprites")) {
                    fail(n, QStringLiteral("unknown section [%1]").arg(section));
                }
                if ((section == QLatin1String("script") || section == QLatin1String("search")) && arg.size() != 1)
                    fail(n, QStringLiteral("[%1 X] names one grid symbol").arg(section));
                continue;
            }
            if (block) {
                // Blank lines before a block's first text are dropped; later blank lines are kept,
                // and trailing ones are cut in resolve().
                if (!block->text.isEmpty() || !l.trimmed().isEmpty())
                    block->text += (block->text.isEmpty() ? QString() : QStringLiteral("\n")) + l;
                continue;
            }
            if (section == QLatin1String("grid")) {
                if (l.trimmed().isEmpty())
                    continue;
                // gridLine is the index of the line after [grid], so the row at index n must be
                // row n - gridLine. A blank line or a // line before or between rows therefore
                // fails; blank lines after the last row are skipped.
                if (src.grid.size() != n - gridLine)
                    fail(n, QStringLiteral("the grid must not contain blank lines"));
                src.grid << l;
                continue;
            }
            if (l.trimmed().isEmpty())
                continue;
            if (section == QLatin1String("level"))
                header(l.trimmed(), n);
            else if (section == QLatin1String("legend"))
                legendLine(l.trimmed(), n);
            else if (section == QLatin1String("sprites"))
                spriteLine(l.trimmed(), n);
            else
                fail(n, QStringLiteral("text outside a section"));
        }
        // Built-in symbols.
        auto builtin = [&](QChar s, const char* k) {
            // The legend check at the top of legendLine rejects these symbols, so all four are
            // always added here with their default kinds.
            if (!src.legend.count(s))
                src.legend[s] = kind(QString::fromLatin1(k), 0);
        };
        builtin(QLatin1Char('#'), "wall");
        builtin(QLatin1Char('.'), "floor");
        builtin(QLatin1Char('+'), "door");
        builtin(QLatin1Char('$'), "chest");
        if (src.mapid.isEmpty())
            fail(0, QStringLiteral("the level needs a mapid in [level]"));
        // grid() needs the whole legend and resolve() needs the symbol positions and dw and dh, so
        // this order is required. Without a [grid] section the grid is empty and grid() fails.
        grid(gridLine);
        resolve();
    }

    void resolve()
    {
        for (const Pending& e : events) {
            QList<int> v;
            for (const QString& a : e.args)
                v += values(a.trimmed(), e.line);
            // Example: with T at (10, 3), event=8,@T gives {8, 10, 3}; event=8,@T,1 gives four
            // values and fails.
            if (v.isEmpty() || v.size() > 3)
                fail(e.line, QStringLiteral("event=type[,a[,b]] (a cell @L counts for two)"));
            // Values go into the legend entry, so every cell drawn with the symbol shares the same
            // event; missing a or b become 0 through value().
            CellSpec& c = src.legend[e.sym];
            c.traptype = v[0];
            c.doorno = v.value(1);
            c.chestno = v.value(2);
            if (c.traptype < 0 || c.traptype > 17)
                fail(e.line, QStringLiteral("event types are 0..17"));
        }
        for (auto& [i, where] : spriteCells) {
            SpriteSpec& s = src.sprites[i];
            QList<int> v;
            for (const QString& a : where.split(QLatin1Char(',')))
                v += values(a.trimmed(), s.line);
            if (v.size() != 2)
                fail(s.line, QStringLiteral("cell=x,y or cell=@L"));
            // Cell coordinates become 20 units each. Example: cell=3,4 gives x 60 and y 80.
            s.x = 20 * v[0];
            s.y = 20 * v[1];
        }
        for (int y = 0; y <= src.dh; ++y)
            for (int x = 0; x <= src.dw; ++x) {
                const CellSpec& c = src.at(x, y);
                // A non-negative x means a start was already found; the start cell's legend facing
                // becomes the level's facing.
                if (c.start) {
                    if (src.start.x() >= 0)
                        fail(c.line, QStringLiteral("more than one start cell"));
                    src.start = QPoint(x, y);
                    src.facing = c.facing;
                }
                if (c.exit) {
                    if (src.exit.x() >= 0)
                        fail(c.line, QStringLiteral("more than one exit cell"));
                    src.exit = QPoint(x, y);
                }
                const bool border = x == 0 || y == 0 || x == src.dw || y == src.dh;
                // Every passable cell on the outer row or column fails, so the player can never
                // reach the grid's edge.
                if (border && c.passable)
                    fail(c.line, QStringLiteral("(%1, %2) on the border is passable; the level must be closed").arg(x).arg(y));
            }
        if (src.start.x() < 0)
            fail(0, QStringLiteral("the level has no start cell"));
        if (!src.at(src.start.x(), src.start.y()).passable)
            fail(src.at(src.start.x(), src.start.y()).line, QStringLiteral("the start cell is not passable"));
        for (auto* list : {&src.scripts, &src.searches, &src.eventLists, &src.choices})
            for (TextBlock& b : *list) {
                if (b.text.trimmed().isEmpty())
                    fail(b.line, QStringLiteral("an empty block"));
                // Trailing whitespace, including blank lines before the next section, is cut
                // before the {L} references are replaced.
                while (!b.text.isEmpty() && b.text.back().isSpace()) // blank lines before the next section
                    b.text.chop(1);
                b.text = substitute(b.text, b.line);
            }
        for (auto* list : {&src.scripts, &src.searches})
            for (const TextBlock& b : *list)
                if (!src.where.count(b.key[0]))
                    fail(b.line, QStringLiteral("no cell is drawn as '%1'").arg(b.key));
    }
};

} // namespace

LevelSource parseLevelSource(const QString& file)
{
    Parser p;
    p.file = file;
    p.src.file = file;
    p.run();
    return p.src;
}

// Resets all 101 by 101 cells, not only the level's area, so cells outside dw and dh hold no
// leftovers.
void applyLevel(const LevelSource& src)
{
    mf::GameState& g = mf::G();
    for (int x = 0; x <= 100; ++x)
        for (int y = 0; y <= 100; ++y) {
            mf::lcell c;
            c.spritename = QStringLiteral("0");
            c.textid = -1;
            c.x = x;
            c.y = y;
            g.cells[x][y] = c;
        }
    for (auto& s : g.gfreesprite)
        s = mf::freesprite{};
    g.mapid = src.mapid;
    g.dw = src.dw;
    g.dh = src.dh;
    g.envir = src.envir;
    g.skybox = src.skybox;
    g.spx = src.start.x();
    g.spy = src.start.y();
    // A level without an exit cell gets exit (0, 0).
    g.epx = src.exit.x() >= 0 ? src.exit.x() : 0;
    g.epy = src.exit.y() >= 0 ? src.exit.y() : 0;
    g.stdx = src.facing;
    g.stdy = 0;
    for (int x = 0; x <= src.dw; ++x)
        for (int y = 0; y <= src.dh; ++y) {
            const CellSpec& s = src.at(x, y);
            mf::lcell& c = g.cells[x][y];
            c.wall = s.wall;
            c.passable = s.passable;
            c.floor = s.floor;
            c.ceil = s.ceil;
            c.door = s.door;
            c.chest = s.chest;
            c.power = s.power;
            c.spritename = s.sprite;
            c.textid = s.textid;
            c.trap = s.trap;
            c.traptype = s.traptype;
            c.doorno = s.doorno;
            c.chestno = s.chestno;
            c.wco = s.wco;
            c.fco = s.fco;
            c.cco = s.cco;
            c.wmo = s.wmo;
            c.fmo = s.fmo;
            c.ta = s.ta;
            c.ra = s.ra;
            c.pa = s.pa;
            c.dx = s.dx;
            c.dy = s.dy;
            c.dz = s.dz;
        }
    for (const SpriteSpec& s : src.sprites) {
        // The sprite's own number 0..200 selects the slot, so numbers need not be consecutive.
        mf::freesprite& f = g.gfreesprite[s.n];
        f.enabled = s.enabled;
        f.fixed = s.fixed;
        f.x = s.x;
        f.y = s.y;
        f.z = s.z;
        f.w = s.w;
        f.h = s.h;
        f.dirx = s.dirx;
        f.diry = s.diry;
        f.name = s.name;
    }
    // No monsters line, or "monsters all", allows every id 0..100; otherwise only the listed ids.
    // Example: "monsters 3 7" leaves only 3 and 7 set.
    for (int m = 0; m <= 100; ++m)
        g.monsterlist[m] = !src.hasMonsters || src.monsters.isEmpty() || src.monsters.contains(m);
}

} // namespace pack
